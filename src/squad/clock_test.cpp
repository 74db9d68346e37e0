#include "squad/clock.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

TEST(Clock, KefTimeNamesATimeOnlyInItsOneForm) {
    struct Case {
        const char* value;
        std::optional<std::string> time;
    };
    const Case cases[] = {
        {"2026-12-18 20:15:00", "2026-12-18 20:15:00"},
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"2026-12-18", std::nullopt},
        {"2026-12-18T20:15:00", std::nullopt},
        {"2026-12-18 20:15:0x", std::nullopt},
        {" 2026-12-18 20:15:00", std::nullopt},
        {"2026-12-18 20:15:00 ", std::nullopt},
        // The form, but no day of the calendar or no time of the day.
        {"9999-99-99 99:99:99", std::nullopt},
        {"0000-01-01 00:00:00", std::nullopt},
        {"2026-00-10 12:00:00", std::nullopt},
        {"2026-13-10 12:00:00", std::nullopt},
        {"2026-04-31 12:00:00", std::nullopt},
        {"2026-02-29 12:00:00", std::nullopt},
        {"1900-02-29 12:00:00", std::nullopt},
        {"2026-12-00 12:00:00", std::nullopt},
        {"2026-12-18 24:00:00", std::nullopt},
        {"2026-12-18 20:60:00", std::nullopt},
        {"2026-12-18 20:15:60", std::nullopt},
        {"2024-02-29 23:59:59", "2024-02-29 23:59:59"},
        {"2000-02-29 00:00:00", "2000-02-29 00:00:00"},
        {"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time, time_named(c.value)) << (c.value ? c.value : "(none)");
    EXPECT_EQ("2026-12-18 20:15:00", clock_from_environment("2026-12-18 20:15:00")());
    // Without a time the clock is the system's: a local time of the same form.
    EXPECT_TRUE(time_named(clock_from_environment("gestern")().c_str()));
}

// A system clock set far into the past or the future has no time of the form (strftime would
// give "-1199-02-15" or a fifth digit): the clock gives none.
TEST(Clock, ASystemTimeOutsideTheYearsOneTo9999IsNone) {
    constexpr std::time_t day = 86400;
    constexpr std::time_t year = 366 * day;
    // The years 0001 to 9999 run from about -62135596800 to 253402300799 seconds.
    for (const std::time_t time :
         {std::time_t{-62135596800} - 2 * year, std::time_t{-62135596800} - 3200 * year,
          std::time_t{253402300800} + 2 * year}) {
        EXPECT_EQ("", time_text_of(time)) << time;
    }
    for (const std::time_t time :
         {std::time_t{0}, std::time_t{1798000000}, std::time_t{-62135596800} + 2 * day,
          std::time_t{253402300800} - 2 * day}) {
        EXPECT_TRUE(time_named(time_text_of(time).c_str())) << time;
    }
}

}  // namespace
}  // namespace kef
