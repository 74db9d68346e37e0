// The clock that dates a snapshot: the local date and time as "JJJJ-MM-TT hh:mm:ss". main
// gives the system's clock, or a fixed time when KEF_TIME names one (read once at the start,
// so that the transcripts are reproducible); tests give a fixed one.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace kef {

using Clock = std::function<std::string()>;

// The local time now; empty when the system's clock shows a time outside the years 1 to 9999,
// which the form cannot hold.
std::string system_time_text();
// The local time of time, as system_time_text gives it.
std::string time_text_of(std::time_t time);
// A clock that always gives text.
Clock fixed_clock(std::string text);
// The time that a value of KEF_TIME names: "JJJJ-MM-TT hh:mm:ss" with digits in their places,
// a day of the calendar in the years 1 to 9999 and a time of that day (00:00:00 to 23:59:59);
// none for a missing value, another form or a date that is none.
std::optional<std::string> time_named(const char* value);
// The clock of the program: a fixed one when kef_time (the value of KEF_TIME) names a time,
// else the system's clock.
Clock clock_from_environment(const char* kef_time);

}  // namespace kef
