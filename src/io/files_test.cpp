#include "io/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "testing/temporary_directory.h"

namespace kef {
namespace {

struct stat info_of(const std::string& name) {
    struct stat info {};
    EXPECT_EQ(0, lstat(name.c_str(), &info)) << name;
    return info;
}

// Both ways of the temporary file: without a name, and with a unique one where the system has
// no files without a name.
class ReplaceHostFileBothWays : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Temporary, ReplaceHostFileBothWays, testing::Values(true, false),
                         [](const auto& test) { return test.param ? "unnamed" : "named"; });

TEST_P(ReplaceHostFileBothWays, KeepsTheModeAndTheFileALinkNames) {
    TemporaryDirectory dir("kef-files-test");
    const std::string file = dir.name("kader.csv");
    const bool unnamed = GetParam();
    const auto replace = [unnamed](const std::string& name, std::string_view bytes) {
        return replace_host_file(name, bytes, 0666, unnamed);
    };

    dir.write("kader.csv", "alt");
    chmod(file.c_str(), 0600);
    EXPECT_TRUE(replace(file, "neu").ok());
    EXPECT_EQ("neu", dir.read("kader.csv"));
    EXPECT_EQ(0600u, info_of(file).st_mode & 07777);

    // The setgid bit stays with the file's own group.
    chmod(file.c_str(), 02640);
    EXPECT_TRUE(replace(file, "neuer").ok());
    EXPECT_EQ(02640u, info_of(file).st_mode & 07777);

    // A hard link: both names keep naming one file, with the new data.
    ASSERT_EQ(0, link(file.c_str(), dir.name("zweiter.csv").c_str()));
    EXPECT_TRUE(replace(file, "beide").ok());
    EXPECT_EQ("beide", dir.read("zweiter.csv"));
    EXPECT_EQ(info_of(file).st_ino, info_of(dir.name("zweiter.csv")).st_ino);

    // A symbolic link stays a link; the file it names gets the data, also through a second
    // link, and a link to a file that is not there yet makes it.
    dir.write("ziel.csv", "alt");
    ASSERT_EQ(0, symlink("ziel.csv", dir.name("link.csv").c_str()));
    ASSERT_EQ(0, symlink(dir.name("link.csv").c_str(), dir.name("link2.csv").c_str()));
    ASSERT_EQ(0, symlink("neu.csv", dir.name("offen.csv").c_str()));
    EXPECT_TRUE(replace(dir.name("link2.csv"), "durch zwei").ok());
    EXPECT_TRUE(replace(dir.name("offen.csv"), "gemacht").ok());
    EXPECT_TRUE(S_ISLNK(info_of(dir.name("link.csv")).st_mode));
    EXPECT_TRUE(S_ISLNK(info_of(dir.name("link2.csv")).st_mode));
    EXPECT_TRUE(S_ISLNK(info_of(dir.name("offen.csv")).st_mode));
    EXPECT_EQ("durch zwei", dir.read("ziel.csv"));
    EXPECT_EQ("gemacht", dir.read("neu.csv"));

    // A loop of links, a directory and a file that may not be written are refused.
    ASSERT_EQ(0, symlink("schleife", dir.name("schleife").c_str()));
    EXPECT_EQ(Status::Kind::cannot_open, replace(dir.name("schleife"), "x").kind());
    std::filesystem::create_directory(dir.path / "ordner.csv");
    EXPECT_EQ(Status::Kind::cannot_open, replace(dir.name("ordner.csv"), "x").kind());
    EXPECT_EQ(Status::Kind::cannot_open, replace(dir.name("fehlt/kader.csv"), "x").kind());
    EXPECT_EQ(
        (std::vector<std::string>{"kader.csv", "link.csv", "link2.csv", "neu.csv", "offen.csv",
                                  "ordner.csv", "schleife", "ziel.csv", "zweiter.csv"}),
        dir.files());
}

TEST(ReplaceHostFile, WritesIntoAFifo) {
    TemporaryDirectory dir("kef-files-test");
    const std::string fifo = dir.name("rohr.csv");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(replace_host_file(fifo, "durchs Rohr").ok());
    char got[32] = {};
    EXPECT_EQ(11, read(reader, got, sizeof got));
    EXPECT_EQ("durchs Rohr", std::string(got));
    close(reader);
    EXPECT_TRUE(S_ISFIFO(info_of(fifo).st_mode));
}

TEST(ReplaceHostFile, KeepsTheOwnerOfAnotherUsersFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TemporaryDirectory dir("kef-files-test");
    const std::string file = dir.name("verlauf");
    dir.write("verlauf", "alt");
    ASSERT_EQ(0, chown(file.c_str(), 4321, 4321));
    chmod(file.c_str(), 0600);
    EXPECT_TRUE(replace_host_file(file, "neu").ok());
    const struct stat info = info_of(file);
    EXPECT_EQ(4321u, info.st_uid);
    EXPECT_EQ(4321u, info.st_gid);
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ("neu", dir.read("verlauf"));
}

// A replacement killed while it writes leaves the old file and nothing beside it; a file
// beside it that kef did not make stays as it is.
TEST(ReplaceHostFile, AKillLeavesNothingBesideTheFile) {
    TemporaryDirectory dir("kef-files-test");
    dir.write("kader.csv", "alt");
    dir.write("kader.csv.tmp", "nicht von kef");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit ends the process by SIGXFSZ in the middle of the write.
        const rlimit no_core{0, 0};
        const rlimit small{1000, 1000};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &small);
        replace_host_file(dir.name("kader.csv"), std::string(100000, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(SIGXFSZ, WTERMSIG(status));
    EXPECT_EQ("alt", dir.read("kader.csv"));
    EXPECT_EQ("nicht von kef", dir.read("kader.csv.tmp"));
    EXPECT_EQ((std::vector<std::string>{"kader.csv", "kader.csv.tmp"}), dir.files());

    EXPECT_TRUE(replace_host_file(dir.name("kader.csv"), "neu").ok());
    EXPECT_EQ("neu", dir.read("kader.csv"));
    EXPECT_EQ((std::vector<std::string>{"kader.csv", "kader.csv.tmp"}), dir.files());
}

TEST(ReadLine, TheFirstLineDropsAByteOrderMarkAndAFileOfTheMarkAloneIsEmpty) {
    struct Case {
        std::string text;
        LineStatus status;
        std::string line;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF", LineStatus::end, ""},
        {"", LineStatus::end, ""},
        {"\xEF\xBB\xBF\n", LineStatus::ok, "\n"},
        {"\xEF\xBB\xBF"
         "echo\r\nx",
         LineStatus::ok, "echo\n"},
        {"\xEF\xBB", LineStatus::ok, "\xEF\xBB"},
        {"\xEF\xBBx\n", LineStatus::ok, "\xEF\xBBx\n"},
        {"\xEF\n", LineStatus::ok, "\xEF\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", LineStatus::ok, "\xEF\xBB\xBF"},
        {std::string("\xEF\xBB\xBF"
                     "a\0b\n",
                     7),
         LineStatus::ok, "a"},
    };
    for (const Case& c : cases) {
        std::FILE* file = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "r");
        if (c.text.empty()) file = std::fopen("/dev/null", "r");
        ASSERT_NE(nullptr, file);
        std::string line = "vorher";
        EXPECT_EQ(c.status, read_line(file, line, LinePlace::first)) << c.text;
        EXPECT_EQ(c.line, line) << c.text;
        std::fclose(file);
    }
    // Later lines keep the mark.
    std::string text = "a\n\xEF\xBB\xBF";
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    std::string line;
    EXPECT_EQ(LineStatus::ok, read_line(file, line, LinePlace::first));
    EXPECT_EQ(LineStatus::ok, read_line(file, line, LinePlace::later));
    EXPECT_EQ("\xEF\xBB\xBF", line);
    std::fclose(file);
}

// The lines are taken from the stream's buffer a piece at a time: a line end, a CR LF, a NUL
// byte and the limit of a line's length split between two fillings of the buffer read as in
// one, whatever the buffer's size.
TEST(ReadLine, ReadsTheSameLinesWhateverTheStreamsBuffer) {
    static const char text[] =
        "eins\r\nzwei\r\r\nd\0rei\r\nvier\n\n\0\nzw\xF6lf45\n123456789\nf\xFCnf";
    const std::pair<LineStatus, std::string> expected[] = {
        {LineStatus::ok, "eins\n"},       {LineStatus::ok, "zwei\r\n"}, {LineStatus::ok, "d"},
        {LineStatus::ok, "vier\n"},       {LineStatus::ok, "\n"},       {LineStatus::ok, ""},
        {LineStatus::ok, "zw\xF6lf45\n"}, {LineStatus::error, ""},
    };
    for (const std::size_t size : std::initializer_list<std::size_t>{1, 2, 3, 5, 7, 64, BUFSIZ}) {
        std::string bytes(text, sizeof text - 1);
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(0, std::setvbuf(file, nullptr, _IOFBF, size));
        std::string line;
        for (const auto& [status, want] : expected) {
            const LineStatus got = read_line(file, line, 8);
            EXPECT_EQ(status, got) << "buffer " << size << ", line " << want;
            if (status == LineStatus::ok) {
                EXPECT_EQ(want, line) << "buffer " << size;
            }
        }
        // The read that failed took one byte more than a line may hold, no further.
        EXPECT_EQ('\n', std::getc(file)) << "buffer " << size;
        EXPECT_EQ(LineStatus::ok, read_line(file, line, 8));
        EXPECT_EQ("f\xFCnf", line);
        EXPECT_EQ(LineStatus::end, read_line(file, line, 8));
        std::fclose(file);
    }
}

}  // namespace
}  // namespace kef

namespace kef {
namespace {

// A file that create_host_file made is removed only while the name still holds that very file,
// empty: a file that another process filled, or put in its place, stays.
TEST(CreatedHostFile, IsRemovedOnlyWhileItIsTheFileThatWasMadeAndEmpty) {
    struct Case {
        const char* what;
        void (*meanwhile)(const std::string& name);
        bool removed;
    };
    const Case cases[] = {
        {"left as it was made", [](const std::string&) {}, true},
        {"filled by another process",
         [](const std::string& name) { std::ofstream(name, std::ios::app) << "Stand"; }, false},
        {"another empty file put in its place",
         [](const std::string& name) {
             // Made while the first still exists, so it cannot take over its inode.
             std::ofstream(name + ".neu").flush();
             std::filesystem::rename(name + ".neu", name);
         },
         false},
    };
    for (const Case& c : cases) {
        TemporaryDirectory dir("kef-created-test");
        const std::string name = dir.name("kader.db");
        int error = 0;
        const std::optional<HostFileInfo> made = create_host_file(name, error);
        ASSERT_TRUE(made) << c.what;
        EXPECT_EQ(HostFileInfo::Type::regular, made->type);
        EXPECT_FALSE(create_host_file(name, error)) << c.what;  // it exists now
        EXPECT_EQ(EEXIST, error) << c.what;
        c.meanwhile(name);
        EXPECT_EQ(c.removed, remove_created_host_file(name, *made)) << c.what;
        EXPECT_EQ(!c.removed, std::filesystem::exists(name)) << c.what;
    }
}

// Whoever reads lines from a pipe is told before each read that would wait for its writer,
// also within a line and within a byte-order mark, and never while the buffer holds bytes:
// the writer here hands on the next piece only when told, and a read it was not told of meets
// the empty pipe (which does not wait here) as an error.
TEST(ReadLine, TellsBeforeItReadsOnFromAnEmptyBuffer) {
    struct Case {
        LinePlace place;
        std::vector<std::string> pieces;  // one written at each telling
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {LinePlace::later,
         {"eins\nzw", "ei\n", "drei\nvier\n"},
         {"eins\n", "zwei\n", "drei\n", "vier\n"}},
        {LinePlace::first,
         {"\xEF", "\xBB",
          "\xBF"
          "f\xFCnf\n"},
         {"f\xFCnf\n"}},
        {LinePlace::first, {"\xEF\xBB", "x\n"}, {"\xEF\xBBx\n"}},
    };
    struct Writer : BeforeReadingOn {
        int descriptor = -1;
        std::vector<std::string> pieces;
        std::size_t told = 0;
        void before_reading_on(std::FILE*) override {
            if (told < pieces.size()) {
                const std::string& piece = pieces[told];
                EXPECT_EQ(static_cast<ssize_t>(piece.size()),
                          ::write(descriptor, piece.data(), piece.size()));
            } else if (descriptor >= 0) {
                ::close(descriptor);
                descriptor = -1;
            }
            ++told;
        }
    };
    for (const Case& c : cases) {
        int ends[2];
        ASSERT_EQ(0, pipe(ends));
        ASSERT_EQ(0, fcntl(ends[0], F_SETFL, O_NONBLOCK));
        std::FILE* file = fdopen(ends[0], "r");
        ASSERT_NE(nullptr, file);
        Writer writer;
        writer.descriptor = ends[1];
        writer.pieces = c.pieces;
        std::string line;
        for (const std::string& want : c.lines) {
            EXPECT_EQ(LineStatus::ok, read_line(file, line, c.place, writer)) << want;
            EXPECT_EQ(want, line);
        }
        EXPECT_EQ(LineStatus::end, read_line(file, line, c.place, writer));
        // Told once for each piece and once more, when the writer closed the pipe.
        EXPECT_EQ(c.pieces.size() + 1, writer.told);
        std::fclose(file);
        if (writer.descriptor >= 0) ::close(writer.descriptor);
    }
}

}  // namespace
}  // namespace kef
