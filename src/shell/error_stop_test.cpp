// The option -e: which messages are errors, and where the run stops. Every handler's error
// message must end the run; informational lines and silent commands must not.
#include <gtest/gtest.h>

#include "testing/in_memory.h"
#include "text/cp437.h"

namespace kef {
namespace {

constexpr const char* table_line = "10 20 30 40 50 60 70 80 90 100 110 120 130 140\n";

void seed(MemoryFileSystem& files) {
    std::string table;
    for (int row = 0; row < 7; ++row)
        table += table_line;
    files.files["gut.dat"] = table;
    files.files["kurz.dat"] = "1 2\n3\n";
    files.files["schlecht.dat"] = std::string(table_line) + "1 2 x\n";
    files.files["leer.kef"] = "";
}

// Runs the line as the first line of job.kef under -e, followed by a line that shows whether
// the run went on: "weiter" in the output, which `aus` and `durch` send to their files.
struct FirstLineRun : InMemoryRun {
    bool went_on = false;
};
FirstLineRun run_first_line(const std::string& line) {
    MemoryFileSystem files;
    seed(files);
    files.files["job.kef"] = line + "\necho weiter\n";
    FirstLineRun run{run_in_memory(files, {"-ez", "job"}, "")};
    run.went_on = (run.out + files.files["out.txt"] + files.files["leer.txt"]).find("weiter\n") !=
                  std::string::npos;
    return run;
}

TEST(ErrorStop, EveryErrorMessageEndsTheRun) {
    const char* const lines[] = {
        "wurst",                       // unknown command
        "e",                           // ambiguous command
        "5",                           // an empty command word is ambiguous
        "setze Wurst 1",               // unknown parameter
        "setze Geduld 300",            // out of range
        "setze Geduld x",              // a number expected
        "setze GHW-Extra vielleicht",  // ja or nein expected
        "setze Spiele [3 1",           // "]" expected
        "setze Spiele [12] 1",         // index out of range
        "setze St\x84rke [3,",         // something went wrong
        "setze A-Platz x",             // a Platz value that cannot be read
        "setze Training [iii] x",      // a row that cannot be filled
        "memory x",                    // no memory operator
        "ghw fehlt",                   // table file cannot be opened
        "ghw kurz",                    // table file too short
        "ghw schlecht",                // table value not a number
        "ein fehlt",                   // command file cannot be opened
        "durch fehlt",                 // command file cannot be opened
        "aus job.kef",                 // the command file being read is not written
        "plan -x",                     // no plan option
        "plan -c",                     // the file name missing
        "plan -c job.kef",             // the command file being read is not replaced
        "liste -x",                    // no liste option
        "liste -lN",                   // emptying takes no other option
        "liste -c",                    // the file name missing
        "liste -c job.kef",            // the command file being read is not replaced
        "liste -e",                    // the current player has no row
        // Under -e every note on passed-over input is an error as well.
        ": ?! unsinn",           // text the entry does not read
        ": 'Meier' M iii 25",    // no level
        "wert -x",               // no wert option
        "wert 2 3 4",            // a third number
        "kauf",                  // no price
        "setze Geduld 50 Tage",  // text behind the value
    };
    for (const std::string line : lines) {
        const FirstLineRun run = run_first_line(line);
        EXPECT_EQ(2, run.status) << line;
        EXPECT_TRUE(run.err.ends_with("kef: Abbruch nach einem Fehler in job.kef, Zeile 1.\n"))
            << line << "\n"
            << run.err;
        EXPECT_FALSE(run.went_on) << line;
    }
}

TEST(ErrorStop, InformationalAndSilentCommandsGoOn) {
    const char* const lines[] = {
        "",
        "# Kommentar",
        "echo x",
        "hilfe",
        "version",
        "setze",
        "setze =",
        "setze Geduld 50",
        "ghw",
        "ghw gut",
        "ein leer",
        "aus out",
        "durch leer",
        ": 'Meier' M iii 5",
        "wert -rs",
        "memory",
        "memory +",
        "plan",
        "plan -c neu",
        "liste",
        "liste -l",
        "liste -c neu",
        "kauf 1500",  // no value yet: "RV-Wert = 0, RV-Diff ist nicht definiert."
    };
    for (const std::string line : lines) {
        const FirstLineRun run = run_first_line(line);
        EXPECT_EQ(0, run.status) << line;
        EXPECT_EQ(std::string::npos, run.err.find("Abbruch")) << line << "\n" << run.err;
        EXPECT_TRUE(run.went_on) << line;
    }
}

TEST(ErrorStop, WithoutTheOptionEveryErrorIsOnlyReported) {
    MemoryFileSystem files;
    seed(files);
    files.files["job.kef"] = "wurst\nghw fehlt\nein fehlt\necho weiter\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(run.out.ends_with("weiter\n")) << run.out;
    EXPECT_EQ(std::string::npos, run.err.find("Abbruch"));
}

TEST(ErrorStop, AFailedWriteKeepsItsStatus) {
    MemoryFileSystem files;
    files.files["job.kef"] = "aus out\necho eins\naus\necho nie\n";
    files.write_limits["out.txt"] = 2;
    const InMemoryRun run = run_in_memory(files, {"-ez", "job"}, "");
    EXPECT_EQ(1, run.status);
    EXPECT_TRUE(
        run.err.ends_with("out.txt: Datei kann nicht geschrieben werden.\n"
                          "Standard: ist wieder Ausgabe-Datei\n"
                          "kef: Abbruch nach einem Fehler in job.kef, Zeile 3.\n"))
        << run.err;
    EXPECT_EQ("", run.out);
}

TEST(ErrorStop, TheConsoleCountsItsOwnLines) {
    MemoryFileSystem files;
    seed(files);
    files.files["gehawert.dat"] = files.files["gut.dat"];
    files.files["a.kef"] = "echo a1\necho a2\necho a3\n";
    const InMemoryRun run = run_in_memory(files, {"-e"}, "ein a\necho zwei\nwurst\necho nie\n");
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(
        "gehawert.dat: neue GHW-Tabelle\na1\na2\na3\nzwei\nwurst: unbekannter Befehl.\n"
        "Mit dem Befehl `HILFE' erh\x84lt man eine Befehls\x81"
        "bersicht.\n",
        run.out);
    EXPECT_TRUE(run.err.ends_with("kef: Abbruch nach einem Fehler in Standard, Zeile 3.\n"))
        << run.err;
}

// A line end in a file's argument would cut the name there and run the file of its first part
// (a.kef for "a\nb"): the argument is refused, an error under -e, for a command file, a table
// and the file of -d alike.
TEST(ErrorStop, AnArgumentWithALineEndNamesNoFile) {
    const struct {
        std::vector<std::string> arguments;
        const char* shown;
    } cases[] = {
        {{"-z", "a\nb", "b"}, "a\\nb"},
        {{"-z", "t.dat\nb", "b"}, "t.dat\\nb"},
        {{"-z", "-d", "a\nx", "b"}, "a\\nx"},
    };
    for (const auto& c : cases) {
        MemoryFileSystem files;
        seed(files);
        files.files["a.kef"] = "echo a lief\n";
        files.files["b.kef"] = "echo b lief\n";
        files.files["t.dat"] = files.files["gut.dat"];
        const std::string message = std::string("kef: Argument `") + c.shown +
                                    "' hat ein Zeilenende und nennt keine Datei.\n";
        const InMemoryRun run = run_in_memory(files, c.arguments, "");
        EXPECT_EQ(0, run.status) << c.shown;
        EXPECT_EQ("b lief\n", run.out) << c.shown;
        EXPECT_TRUE(run.err.starts_with(message)) << run.err;

        std::vector<std::string> stopping = c.arguments;
        stopping[0] = "-ez";
        const InMemoryRun stopped = run_in_memory(files, stopping, "");
        EXPECT_EQ(2, stopped.status) << c.shown;
        EXPECT_EQ("", stopped.out) << c.shown;
        EXPECT_EQ(message + "kef: Abbruch nach einem Fehler im Argument `" + c.shown + "'.\n",
                  stopped.err);
    }
}

}  // namespace
}  // namespace kef
