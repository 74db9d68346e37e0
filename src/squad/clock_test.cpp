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
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.time, time_named(c.value)) << (c.value ? c.value : "(none)");
    EXPECT_EQ("2026-12-18 20:15:00", clock_from_environment("2026-12-18 20:15:00")());
    // Without a time the clock is the system's: a local time of the same form.
    EXPECT_TRUE(time_named(clock_from_environment("gestern")().c_str()));
}

}  // namespace
}  // namespace kef
