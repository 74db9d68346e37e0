/*
 * Builds the snapshot clock as a callable: a text of the right form is captured and given back on
 * each call, while a missing or misshapen one leads to the local time, read anew per call.
 */
#include "squad/clock.h"

#include <ctime>
#include <string_view>
#include <utility>

#include "text/ascii.h"

namespace kef {

std::string system_time_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return "0000-00-00 00:00:00";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) {
        return "0000-00-00 00:00:00";
    }
    return text;
}

Clock fixed_clock(std::string text) {
    return [text = std::move(text)] { return text; };
}

std::optional<std::string> time_named(const char* value) {
    if (value == nullptr) return std::nullopt;
    const std::string_view text = value;
    constexpr std::string_view form = "0000-00-00 00:00:00";
    if (text.size() != form.size()) return std::nullopt;
    for (std::size_t i = 0; i < form.size(); ++i) {
        // A '0' in the form stands for any digit and other characters for themselves: a 'T' at
        // index 10 fails against the blank.
        if (form[i] == '0' ? !is_ascii_digit(text[i]) : text[i] != form[i]) return std::nullopt;
    }
    return std::string(text);
}

Clock clock_from_environment(const char* kef_time) {
    if (const auto fixed = time_named(kef_time)) return fixed_clock(*fixed);
    return system_time_text;
}

}  // namespace kef
