#include "streams/streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace kef {
namespace {

// The bytes a stream handed on to its file so far.
long long size_reached(std::FILE* file) {
    struct stat info {};
    EXPECT_EQ(0, fstat(fileno(file), &info));
    return static_cast<long long>(info.st_size);
}

// The Streams over a console whose output and error stream are regular files and whose input
// is in.
struct FileConsole {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    RealFileSystem files;

    Console over(std::FILE* in) { return {in, out, err, {in, out, err}}; }
    ~FileConsole() {
        std::fclose(out);
        std::fclose(err);
    }
};

// Before a read of the current input that would wait for its writer, what a regular file's
// output holds reaches the file, the current output's as the console's; a read that would
// not wait leaves the bytes in the buffer, to be written in bigger pieces.
TEST(Streams, HandOnWhatWaitsForAFollowerBeforeAReadWaits) {
    enum class Input { empty_pipe, pipe_with_a_line, regular_file, closed_pipe };
    struct Case {
        Input input;
        bool flushed;
    };
    const Case cases[] = {
        {Input::empty_pipe, true},
        {Input::pipe_with_a_line, false},
        {Input::regular_file, false},
        {Input::closed_pipe, false},  // the read gives the end at once
    };
    for (const Case& c : cases) {
        const int index = static_cast<int>(c.input);
        int ends[2] = {-1, -1};
        std::FILE* in = nullptr;
        if (c.input == Input::regular_file) {
            in = std::tmpfile();
            std::fputs("wert\n", in);
            std::rewind(in);
        } else {
            ASSERT_EQ(0, pipe(ends));
            if (c.input == Input::pipe_with_a_line) {
                ASSERT_EQ(5, ::write(ends[1], "wert\n", 5));
            }
            if (c.input == Input::closed_pipe) ::close(ends[1]);
            in = fdopen(ends[0], "r");
        }
        ASSERT_NE(nullptr, in);
        FileConsole console;
        Streams streams(console.files, console.over(in));
        streams.console_out().write("Konsole\n");
        streams.before_reading_on(in);
        EXPECT_EQ(c.flushed ? 8 : 0, size_reached(console.out)) << index;

        // An output file (`aus`) covers the console's, which is handed on when it is covered.
        std::FILE* log = std::tmpfile();
        streams.push(Direction::output, log, {"log.txt", "log.txt"});
        EXPECT_EQ(8, size_reached(console.out)) << index;
        streams.out().write("Datei\n");
        streams.before_reading_on(in);
        EXPECT_EQ(c.flushed ? 6 : 0, size_reached(log)) << index;
        EXPECT_EQ(Outcome::ok, streams.pop(Direction::output));
        std::fclose(in);
        if (c.input != Input::closed_pipe && ends[1] >= 0) ::close(ends[1]);
    }
}

}  // namespace
}  // namespace kef
