#include "text/output.h"

#include <gtest/gtest.h>

#include "testing/capture.h"

namespace kef {
namespace {

// A regular file gets its bytes at a flush point or a check point of long work once they may
// have waited following_delay_ms since the last time, and at once where kef must hand them on.
TEST(Output, AFollowedFileGetsWhatWaitedTheDelayAtFlushAndCheckPoints) {
    FollowedOutput followed;
    Output& out = followed.out();
    long long& now = FollowedOutput::now_ms;
    out.write("a");
    out.flush();
    EXPECT_EQ("a", followed.reached());  // the first flush of the run
    out.write("b");
    now += following_delay_ms - 1;
    out.flush();
    out.keep_up();
    EXPECT_EQ("a", followed.reached());
    now += 1;
    out.keep_up();
    EXPECT_EQ("ab", followed.reached());
    out.write("c");
    now += following_delay_ms / 2;
    out.flush();
    EXPECT_EQ("ab", followed.reached());
    out.flush_now();
    EXPECT_EQ("abc", followed.reached());
    // The delay runs from the last flush by the clock, not from the last write.
    now += following_delay_ms;
    out.write("d");
    out.flush();
    EXPECT_EQ("abcd", followed.reached());
}

// A waiting reader gets every flush at once; check points of long work leave it alone.
TEST(Output, AWaitingReaderIsFlushedAtItsFlushPointsOnly) {
    FollowedOutput followed;
    Output out(followed.out().file(), Reader::waiting);
    out.write("a");
    out.keep_up();
    EXPECT_EQ("", followed.reached());
    out.flush();
    EXPECT_EQ("a", followed.reached());
    out.write("b");
    out.flush();
    EXPECT_EQ("ab", followed.reached());
}

}  // namespace
}  // namespace kef
