// Output that cannot be written and input that cannot be read: each run ends with its
// message and status 1, and never crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/terminal.h"
#include "shell/start.h"
#include "streams/streams.h"
#include "testing/in_memory.h"
#include "text/cp437.h"

namespace kef {
namespace {

// The first two echoes and the help text go to out.txt; the bare `aus` returns the output to the
// console, so the last echo shows that the run goes on there. Only "konsole" may therefore reach
// the console.
constexpr const char* job = "aus out\necho eins\necho zwei\nhilfe\naus\necho konsole\n";

// The limit grows by one byte per run, so the write fails once at each offset of the output:
// before the first byte, within a line, in the middle of the help text. The first run with status
// 0 is the one whose whole output fitted, and it ends the loop.
TEST(Faults, AnOutputFileThatFailsAfterAnyNumberOfBytesIsReported) {
    for (std::size_t limit = 0;; ++limit) {
        MemoryFileSystem files;
        files.files["job.kef"] = job;
        files.write_limits["out.txt"] = limit;
        const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
        EXPECT_EQ("konsole\n", run.out) << limit;
        if (run.status == 0) {
            EXPECT_EQ(std::string::npos, run.err.find("geschrieben")) << limit;
            // A status of 0 at a small limit would mean a lost write went unreported, since the
            // help text alone needs more room.
            EXPECT_GT(limit, 100u);
            break;
        }
        EXPECT_EQ(1, run.status) << limit;
        // The three messages must follow each other directly: the failure is told when `aus`
        // closes the file, before the console takes over again. Status 1 stays although the later
        // echo succeeds.
        EXPECT_NE(std::string::npos, run.err.find("out.txt: Datei wurde zur Ausgabe geöffnet.\n"_cp
                                                  "out.txt: Datei kann nicht geschrieben werden.\n"
                                                  "Standard: ist wieder Ausgabe-Datei\n"))
            << limit << run.err;
        // ASSERT leaves the test; with EXPECT the loop would run on without end if no limit ever
        // gave status 0.
        ASSERT_LT(limit, 10000u);
    }
}

// No `aus` closes the file here, so the failure has to come out when the run itself ends. Of
// "eins" the two bytes below the limit stay in the file.
TEST(Faults, AnOutputFileStillOpenAtTheEndIsReported) {
    MemoryFileSystem files;
    files.files["job.kef"] = "aus out\necho eins\n";
    files.write_limits["out.txt"] = 2;
    const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "");
    EXPECT_EQ(1, run.status);
    EXPECT_TRUE(run.err.ends_with("out.txt: Datei kann nicht geschrieben werden.\n")) << run.err;
    EXPECT_EQ("ei", files.files["out.txt"]);
}

// Several commands still write after the first failure, which gives the message the chance to
// appear again; it must not.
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
    // The first line takes 10 bytes, so the read breaks off after "ec" of the second. That
    // fragment is not run as a command.
    const InMemoryRun run = run_in_memory(files, {"job", "-z"}, "");
    EXPECT_EQ(1, run.status);
    // The message is expected in the normal output, not in the error stream, because the command
    // loop reports a failed read to the current output.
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
    // Unlike a failed read of the command file, a failed table read only fails its command: the
    // next line still runs and the status stays 0.
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(
        run.out.starts_with("t.dat:4: Zeile kann nicht gelesen werden.\n"
                            "Handelswert-Tabelle\n"))
        << run.out;
    // This row does not come from the file's 1 2 3, so the three lines read before the failure
    // were not taken over.
    EXPECT_NE(std::string::npos, run.out.find("tT      200  500"));
}

TEST(Faults, NestingEndsWhenNoMoreFilesCanBeOpened) {
    MemoryFileSystem files;
    // A chain of command files, each opening the next, longer than files can be open.
    for (std::size_t i = 0; i <= files.max_open_files; ++i) {
        files.files["n" + std::to_string(i) + ".kef"] =
            "ein n" + std::to_string(i + 1) + "\necho zurück\n"_cp;
    }
    const InMemoryRun run = run_in_memory(files, {"-z", "n0"}, "");
    EXPECT_EQ(0, run.status);
    // Three of the open files are not available to the chain. With a maximum of 8, n0 to n4 open
    // and n5 is refused.
    const std::string last = "n" + std::to_string(files.max_open_files - 3);
    EXPECT_NE(std::string::npos,
              run.err.find(last + ".kef: Datei kann nicht geöffnet werden.\n"_cp));
    // Each file that opened goes on after its `ein`, also the innermost one whose `ein` failed,
    // and prints one line: five for a maximum of 8.
    EXPECT_EQ(files.max_open_files - 3, std::count(run.out.begin(), run.out.end(), '\n'));
}

TEST(Faults, AFileThatIsBeingReadIsNotReadAgain) {
    // Two includes of itself would open files without end; each is refused, nothing else
    // changes.
    MemoryFileSystem files;
    files.max_open_files = 8;  // so that a run without the refusal ends soon
    files.files["zwei.kef"] = "ein zwei\nein zwei\necho fertig\ndurch b\n";
    // While b.kef is read, zwei.kef is still open beneath it, so the refusal must look at all
    // inputs being read, not just the current one. `durch zwei` is refused without opening an
    // output file.
    files.files["b.kef"] = "durch zwei\nein b\necho b\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "zwei"}, "");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("fertig\n", run.out);
    EXPECT_EQ("b\n", files.files["b.txt"]);
    EXPECT_EQ(
        "zwei.kef: Datei wurde zur Eingabe geöffnet.\n"
        "zwei.kef: Datei wird schon gelesen.\n"
        "zwei.kef: Datei wird schon gelesen.\n"
        "b.kef: Datei wurde zur Eingabe geöffnet.\n"
        "b.txt: Datei wurde zur Ausgabe geöffnet.\n"
        "zwei.kef: Datei wird schon gelesen.\n"
        "b.kef: Datei wird schon gelesen.\n"
        "zwei.kef: ist wieder Eingabe-Datei\n"
        "Standard: ist wieder Eingabe-Datei\n"_cp,
        run.err);
}

}  // namespace
}  // namespace kef

namespace kef {
namespace {

TEST(Faults, ALineLongerThanAnyMemoryShouldHoldEndsTheProgram) {
    for (const bool utf8 : {false, true}) {
        MemoryFileSystem files;
        // With its two leading characters the second line is two longer than the limit and has no
        // line end; the first line must still have run.
        files.files["job.kef"] = "echo eins\n# " + std::string(max_line_length, 'x');
        const InMemoryRun run = run_in_memory(files, {"-z", "job"}, "", utf8);
        EXPECT_EQ(1, run.status) << utf8;
        EXPECT_EQ(std::string("eins\n") + "Nächste Zeile kann nicht gelesen werden."_cp + "\n",
                  run.out)
            << utf8;
    }
}

// A console input of zeros without a line end (as /dev/zero), of four times the longest line,
// that counts the bytes read from it.
struct Zeros {
    // The supply is finite, so a reader that ignored the limit would fail the byte count below
    // instead of hanging the test.
    std::size_t left = 4 * max_line_length;
    std::size_t given = 0;

    // Returns 0 once nothing is left, which stdio takes as the end of the input.
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto& zeros = *static_cast<Zeros*>(cookie);
        const std::size_t count = std::min(size, zeros.left);
        std::memset(buffer, 0, count);
        zeros.left -= count;
        zeros.given += count;
        return static_cast<ssize_t>(count);
    }
};

TEST(Faults, AnEndlessConsoleLineIsReadOnlyToItsLimitInEitherSetting) {
    for (const Charset charset : {Charset::cp437, Charset::utf8}) {
        Zeros zeros;
        // Without a close function, closing the stream leaves zeros alone, so its count can still
        // be read afterwards.
        std::FILE* in = fopencookie(&zeros, "r", {Zeros::read, nullptr, nullptr, nullptr});
        char* out_text = nullptr;
        char* err_text = nullptr;
        std::size_t out_size = 0, err_size = 0;
        std::FILE* out = open_memstream(&out_text, &out_size);
        std::FILE* err = open_memstream(&err_text, &err_size);
        MemoryFileSystem files;
        int status = 0;
        {
            // The inner block destroys the streams and the terminal before the files they were
            // given are closed.
            Terminal terminal(ConsoleSetup{charset, false, {}}, in, out, err);
            const Console console{
                terminal.in(), terminal.out(), terminal.err(), {in, out, err}, terminal.charset()};
            Streams streams(terminal.files_over(files), console);
            status = run_program(streams, {}, {DatabaseMedium::file_images});
        }
        // Closing brings the memory streams' text and size up to date; the buffers then belong to
        // the test, which frees them.
        for (std::FILE* stream : {in, out, err})
            std::fclose(stream);
        EXPECT_EQ(1, status);
        EXPECT_TRUE(std::string(out_text, out_size).ends_with("kann nicht gelesen werden.\n"));
        // The one line reader stops at the limit; nothing reads the line on to its end.
        EXPECT_LT(zeros.given, max_line_length + (std::size_t{1} << 20));
        std::free(out_text);
        std::free(err_text);
    }
}

TEST(Faults, ReadLineStopsAtItsLimitAlsoBehindANulByte) {
    MemoryFileSystem files;
    // The explicit length keeps the NUL in the string. The first line has 24 bytes: 2 letters, the
    // NUL, 20 times x and the line end.
    files.files["a"] = std::string("ab\0", 3) + std::string(20, 'x') + "\nok\n";
    std::FILE* file = files.open_read("a");
    std::string line;
    // The limit counts the bytes read, not the text before the NUL: "ab" alone would fit into 10.
    EXPECT_EQ(LineStatus::error, read_line(file, line, 10));
    files.close(file);
    file = files.open_read("a");
    // Exactly 24 bytes are still allowed, and the line then ends at its NUL.
    EXPECT_EQ(LineStatus::ok, read_line(file, line, 24));
    EXPECT_EQ("ab", line);
    files.close(file);
}

}  // namespace
}  // namespace kef
