// Output that cannot be written and input that cannot be read: each run ends with its
// message and status 1, and never crashes.
#include <gtest/gtest.h>

#include "testing/in_memory.h"
#include "text/cp437.h"

namespace kef {
namespace {

constexpr const char* job = "aus out\necho eins\necho zwei\nhilfe\naus\necho konsole\n";

TEST(Faults, AnOutputFileThatFailsAfterAnyNumberOfBytesIsReported) {
    for (std::size_t limit = 0;; ++limit) {
        MemoryFileSystem files;
        files.files["job.kef"] = job;
        files.write_limits["out.txt"] = limit;
        const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
        EXPECT_EQ("konsole\n", run.out) << limit;
        if (run.status == 0) {
            EXPECT_EQ(std::string::npos, run.err.find("geschrieben")) << limit;
            EXPECT_GT(limit, 100u);
            break;
        }
        EXPECT_EQ(1, run.status) << limit;
        EXPECT_NE(std::string::npos, run.err.find("out.txt: Datei wurde zur Ausgabe geöffnet.\n"_cp
                                                  "out.txt: Datei kann nicht geschrieben werden.\n"
                                                  "Standard: ist wieder Ausgabe-Datei\n"))
            << limit << run.err;
        ASSERT_LT(limit, 10000u);
    }
}

TEST(Faults, AnOutputFileStillOpenAtTheEndIsReported) {
    MemoryFileSystem files;
    files.files["job.kef"] = "aus out\necho eins\n";
    files.write_limits["out.txt"] = 2;
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(1, run.status);
    EXPECT_TRUE(run.err.ends_with("out.txt: Datei kann nicht geschrieben werden.\n")) << run.err;
    EXPECT_EQ("ei", files.files["out.txt"]);
}

TEST(Faults, TheConsoleOutputThatFailsIsReportedOnce) {
    for (std::size_t limit = 0;; ++limit) {
        MemoryFileSystem files;
        files.files["job.kef"] = "echo eins\nhilfe\nhilfe\nhilfe\necho zwei\n";
        files.write_limits[memory_console_out] = limit;
        const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
        if (run.status == 0) {
            EXPECT_GT(limit, 100u);
            break;
        }
        EXPECT_EQ(1, run.status);
        const std::string message = "Standard: Ausgabe kann nicht geschrieben werden.\n";
        const std::size_t first = run.err.find(message);
        EXPECT_NE(std::string::npos, first) << limit;
        EXPECT_EQ(std::string::npos, run.err.find(message, first + 1)) << limit;
        ASSERT_LT(limit, 10000u);
    }
}

TEST(Faults, ACommandFileThatCannotBeReadEndsTheProgram) {
    MemoryFileSystem files;
    files.files["job.kef"] = "echo eins\necho zwei\n";
    files.read_limits["job.kef"] = 12;  // fails inside the second line
    const InMemoryRun run = run_in_memory(files, {"job", "-z"}, "");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(std::string("eins\n") + "Nächste Zeile kann nicht gelesen werden."_cp + "\n",
              run.out);
}

TEST(Faults, ATableFileThatCannotBeReadChangesNothing) {
    MemoryFileSystem files;
    std::string table;
    for (int row = 0; row < 7; ++row)
        table += "1 2 3\n";
    files.files["t.dat"] = table;
    files.read_limits["t.dat"] = 20;  // fails in the fourth line
    files.files["job.kef"] = "ghw t\nghw\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(
        run.out.starts_with("t.dat:4: Zeile kann nicht gelesen werden.\n"
                            "Handelswert-Tabelle\n"))
        << run.out;
    EXPECT_NE(std::string::npos, run.out.find("tT      200  500"));
}

TEST(Faults, NestingEndsWhenNoMoreFilesCanBeOpened) {
    MemoryFileSystem files;
    files.files["self.kef"] = "ein self\necho zurück\n"_cp;
    const InMemoryRun run = run_in_memory(files, {"-z", "self"}, "");
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.err.find("self.kef: Datei kann nicht geöffnet werden.\n"_cp));
    EXPECT_EQ(files.max_open_files - 3, std::count(run.out.begin(), run.out.end(), '\n'));
}

}  // namespace
}  // namespace kef

namespace kef {
namespace {

TEST(Faults, ALineLongerThanAnyMemoryShouldHoldEndsTheProgram) {
    MemoryFileSystem files;
    files.files["job.kef"] = "echo eins\n# " + std::string(max_line_length, 'x');
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(std::string("eins\n") + "Nächste Zeile kann nicht gelesen werden."_cp + "\n",
              run.out);
}

TEST(Faults, ReadLineStopsAtItsLimitAlsoBehindANulByte) {
    MemoryFileSystem files;
    files.files["a"] = std::string("ab\0", 3) + std::string(20, 'x') + "\nok\n";
    std::FILE* file = files.open_read("a");
    std::string line;
    EXPECT_EQ(LineStatus::error, read_line(file, line, 10));
    files.close(file);
    file = files.open_read("a");
    EXPECT_EQ(LineStatus::ok, read_line(file, line, 24));
    EXPECT_EQ("ab", line);
    files.close(file);
}

}  // namespace
}  // namespace kef
