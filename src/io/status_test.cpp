#include "io/status.h"

#include <gtest/gtest.h>

#include "testing/capture.h"
#include "text/cp437.h"

namespace kef {
namespace {

// Each kind is reported in its one line with the outcome that its command hands back; a status
// the seam made about the host's spelling names the file as kef shows it once it is told.
TEST(Status, IsReportedInOneLineWithItsOutcome) {
    struct Case {
        Status status;
        std::string message;
        Outcome outcome;
    };
    const Case cases[] = {
        {Status(), "", Outcome::ok},
        {Status::cannot_open("a.txt"), "a.txt: Datei kann nicht geöffnet werden.\n"_cp,
         Outcome::failed},
        {Status::cannot_write("a.csv"), "a.csv: Datei kann nicht geschrieben werden.\n",
         Outcome::failed},
        {Status::output_lost("aus.txt"), "aus.txt: Datei kann nicht geschrieben werden.\n",
         Outcome::lost},
        {Status::output_lost("Standard", "Ausgabe kann nicht geschrieben werden."),
         "Standard: Ausgabe kann nicht geschrieben werden.\n", Outcome::lost},
        {Status::refused("kader.db", "kein Stand 7."), "kader.db: kein Stand 7.\n",
         Outcome::refused},
        {Status::failed("t.dat:3", "Zeile kann nicht gelesen werden."),
         "t.dat:3: Zeile kann nicht gelesen werden.\n", Outcome::failed},
        {Status::failed("", "Nichts."), "Nichts.\n", Outcome::failed},
        {Status::cannot_open("M\xC3\xA4rz.txt").about("M\x84rz.txt"),
         "M\x84rz.txt: " + std::string("Datei kann nicht geöffnet werden.\n"_cp), Outcome::failed},
        {Status().about("ignored"), "", Outcome::ok},
        // A name ends at a NUL byte, where the name given to the host ends.
        {Status::cannot_open(std::string("a\0b.txt", 7)),
         "a: Datei kann nicht geöffnet werden.\n"_cp, Outcome::failed},
    };
    for (const Case& c : cases) {
        Outcome outcome = Outcome::ok;
        EXPECT_EQ(c.message, capture_output([&](Output& out) { outcome = report(c.status, out); }));
        EXPECT_EQ(c.outcome, outcome) << c.message;
        EXPECT_EQ(c.outcome, c.status.outcome()) << c.message;
    }
}

}  // namespace
}  // namespace kef
