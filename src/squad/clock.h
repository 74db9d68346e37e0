// The clock that dates a snapshot: the local date and time as "JJJJ-MM-TT hh:mm:ss". main
// gives the system's clock, or a fixed time when KEF_TIME names one (read once at the start,
// so that the transcripts are reproducible); tests give a fixed one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kef {

using Clock = std::function<std::string()>;

// The local time now.
std::string system_time_text();
// A clock that always gives text.
Clock fixed_clock(std::string text);
// The time that a value of KEF_TIME names: "JJJJ-MM-TT hh:mm:ss" with digits in their places;
// none for a missing value or another form.
std::optional<std::string> time_named(const char* value);
// The clock of the program: a fixed one when kef_time (the value of KEF_TIME) names a time,
// else the system's clock.
Clock clock_from_environment(const char* kef_time);

}  // namespace kef
