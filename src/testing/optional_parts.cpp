/*
 * Answers whether the environment demands every optional part, and whether a locale exists or how
 * to make it.
 */
#include "testing/optional_parts.h"

#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace kef {

bool all_parts_required() {
    const char* value = std::getenv("KEF_REQUIRE_ALL");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool locale_installed(const std::string& name) {
    // Builds a separate locale object, so the process's own locale stays unchanged.
    const locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    freelocale(locale);
    return true;
}

std::string how_to_make_locale(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return "localedef -i " + name + " " + name;
    // "de_DE.UTF-8" gives "localedef -i de_DE -f UTF-8 de_DE.UTF-8".
    return "localedef -i " + name.substr(0, dot) + " -f " + name.substr(dot + 1) + " " + name;
}

}  // namespace kef
