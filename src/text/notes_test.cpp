#include "text/notes.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/capture.h"

namespace kef {
namespace {

TEST(Notes, EachNoteIsOneLineAndMakesTheOutcomeNoted) {
    Outcome outcome = Outcome::ok;
    const std::string written = capture_output([&](Output& err) {
        Notes notes(err);
        EXPECT_TRUE(notes.enabled());
        EXPECT_EQ(Outcome::ok, notes.outcome());
        notes.note("`%s' wurde %s.", "x", "weggelassen");
        // The precision 2 cuts "abc" to ab, which shows that notes take printf's full formats.
        notes.note("`%.*s'", 2, "abc");
        outcome = notes.outcome();
    });
    EXPECT_EQ("Hinweis: `x' wurde weggelassen.\nHinweis: `ab'\n", written);
    EXPECT_EQ(Outcome::noted, outcome);
}

TEST(Notes, WithoutAnOutputNothingIsWrittenAndTheOutcomeStaysOk) {
    Notes notes;
    EXPECT_FALSE(notes.enabled());
    notes.note("%s", "nie");
    EXPECT_FALSE(notes.given());
    EXPECT_EQ(Outcome::ok, notes.outcome());
    EXPECT_FALSE(notes.passed_over());
}

// Counting tells a caller that input was passed over, without a line written and without
// making the outcome noted: a run without notes stays as it is.
TEST(Notes, CountedNotesAreKnownButNeitherWrittenNorNoted) {
    Notes notes;
    notes.count_always();
    EXPECT_TRUE(notes.enabled());
    EXPECT_FALSE(notes.passed_over());
    notes.note("%s", "gezählt");
    EXPECT_TRUE(notes.passed_over());
    EXPECT_FALSE(notes.given());
    EXPECT_EQ(Outcome::ok, notes.outcome());
}

}  // namespace
}  // namespace kef
