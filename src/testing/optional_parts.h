// Optional parts of the system that some tests need (a locale, the line editor's library,
// groff). Where one is missing, the test is skipped and says what is missing and how to get
// it, so that the tests pass on a fresh machine. With KEF_REQUIRE_ALL=1 in the environment,
// as CI sets it, a missing part fails the test instead: there every part is installed, and
// nothing may go untested unseen.
#pragma once

#include <string>

namespace kef {

// Whether KEF_REQUIRE_ALL asks for every optional part: set, and neither empty nor "0".
bool all_parts_required();

// Whether the locale name is installed (for every category), as setlocale would find it.
bool locale_installed(const std::string& name);

// How to make a locale such as "de_DE.UTF-8": the localedef command of the locales package.
std::string how_to_make_locale(const std::string& name);

}  // namespace kef

// In a GoogleTest test: skips the test with the message when present is false, or fails it
// under KEF_REQUIRE_ALL. The message says what is missing and how to get it.
#define KEF_SKIP_UNLESS(present, message)                                       \
    do {                                                                        \
        if (present) break;                                                     \
        if (::kef::all_parts_required()) {                                      \
            FAIL() << (message) << "; KEF_REQUIRE_ALL lets no test be skipped"; \
        }                                                                       \
        GTEST_SKIP() << (message);                                              \
    } while (false)
