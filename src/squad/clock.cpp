/*
 * Renders a time as text of one fixed form and checks given text against that same form.
 * clock_from_environment passes its value through time_named: text that passes becomes a clock
 * repeating it, and everything else falls back to system_time_text, which asks the system anew at
 * each call. Failure is reported by value, as an empty string or nullopt.
 */
#include "squad/clock.h"

#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

#include "text/ascii.h"

namespace kef {

namespace {

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table directly.
int days_in_month(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// The number of the digits from position at of text, which holds only digits there.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::string time_text_of(std::time_t time) {
    std::tm local{};
    // localtime_r gives null when the year does not fit into tm_year, and the text is then empty.
    if (localtime_r(&time, &local) == nullptr) return {};
    // tm_year counts from 1900; the years 1 to 9999 are the ones with four digits.
    if (local.tm_year < 1 - 1900 || local.tm_year > 9999 - 1900) return {};
    // Four digits for every year: strftime's %Y gives the year 1 as "1".
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string system_time_text() {
    return time_text_of(std::time(nullptr));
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
        // A '0' in the form takes any digit, while every other character must match exactly, so a
        // 'T' at index 10 is refused.
        if (form[i] == '0' ? !is_ascii_digit(text[i]) : text[i] != form[i]) return std::nullopt;
    }
    const int year = digits_at(text, 0, 4);
    const int month = digits_at(text, 5, 2);
    const int day = digits_at(text, 8, 2);
    // The month's range is tested before days_in_month indexes with it; || stops at the first
    // failure.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
        digits_at(text, 11, 2) > 23 || digits_at(text, 14, 2) > 59 || digits_at(text, 17, 2) > 59) {
        return std::nullopt;
    }
    return std::string(text);
}

Clock clock_from_environment(const char* kef_time) {
    if (const auto fixed = time_named(kef_time)) return fixed_clock(*fixed);
    return system_time_text;
}

}  // namespace kef
