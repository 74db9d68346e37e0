/*
 * Checks the conversion between CP437 and UTF-8 from the single byte up to the whole console, with
 * the host's iconv as an independent judge of the character table. That agreement carries the
 * later tests, whose expected texts are partly built with cp437_to_utf8 itself. After the choice
 * of the setting and the decoding of lines come the streams: a test writes CP437 into a converting
 * stream and reads the result back from a Captured memory stream or from the files of a
 * MemoryFileSystem. A Captured has to be flushed before its text is read. Each test builds its own
 * streams and files; the numeric locale, which belongs to the whole process, is put back by the
 * test that changes it.
 */
#include "console/charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/terminal.h"
#include "testing/memory_files.h"
#include "testing/optional_parts.h"
#include "text/cp437.h"

namespace kef {
namespace {

// The host's own conversion of one CP437 byte to UTF-8.
std::string iconv_cp437_to_utf8(char byte) {
    // iconv_open takes the target first and the source second. A failed check is only recorded
    // here, because gtest's ASSERT macros return without a value and this function returns a
    // string.
    const iconv_t converter = iconv_open("UTF-8", "CP437");
    EXPECT_NE(reinterpret_cast<iconv_t>(-1), converter);
    char in[1] = {byte};
    char out[8] = {};
    // iconv moves the pointers it is given, so copies are passed and the arrays' own starts stay
    // known.
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    EXPECT_NE(static_cast<std::size_t>(-1), iconv(converter, &in_at, &in_left, &out_at, &out_left));
    iconv_close(converter);
    // out_at now stands just after the last byte written, so the range from out to out_at is the
    // whole character, whether it took one byte or several.
    return std::string(out, out_at);
}

TEST(Cp437Table, AgreesWithTheHostsConversionForEveryByte) {
    // The counter is an int because an 8-bit one could never reach 256, and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string cp437(1, static_cast<char>(byte));
        const std::string utf8 = iconv_cp437_to_utf8(static_cast<char>(byte));
        EXPECT_EQ(utf8, cp437_to_utf8(cp437)) << "byte " << byte;
        std::string back;
        // The way back must succeed for plain ASCII bytes too, so true does not mean that the text
        // held a non-ASCII character.
        EXPECT_TRUE(utf8_to_cp437(utf8, back)) << "byte " << byte;
        EXPECT_EQ(cp437, back) << "byte " << byte;
    }
}

TEST(Charset, KefCharsetOverridesTheLocaleInAnyLetterCase) {
    struct Case {
        const char* override_name;
        const char* codeset;
        Charset expected;
    };
    // An override that names no setting is paired with different codesets: "latin1" gives utf8
    // beside "UTF-8" and cp437 beside "ANSI_X3.4-1968". Only the pair shows that the locale
    // decides then, and not a fixed default. The codeset may be null when the override decides
    // alone.
    const Case cases[] = {
        {nullptr, "UTF-8", Charset::utf8},
        {nullptr, "ANSI_X3.4-1968", Charset::cp437},
        {nullptr, "ISO-8859-1", Charset::cp437},
        {"", "UTF-8", Charset::utf8},
        {"cp437", "UTF-8", Charset::cp437},
        {"CP437", "UTF-8", Charset::cp437},
        {"utf-8", "ANSI_X3.4-1968", Charset::utf8},
        {"UTF-8", nullptr, Charset::utf8},
        {"latin1", "UTF-8", Charset::utf8},
        {"latin1", "ANSI_X3.4-1968", Charset::cp437},
        {"utf8", "ANSI_X3.4-1968", Charset::utf8},
        {"UTF8", "ANSI_X3.4-1968", Charset::utf8},
        {" utf-8", "ISO-8859-1", Charset::utf8},
        {"\tUtf8 \t", "ISO-8859-1", Charset::utf8},
        {"ibm437", "UTF-8", Charset::cp437},
        {"IBM437 ", "UTF-8", Charset::cp437},
        {"437", "UTF-8", Charset::cp437},
        {"  ", "UTF-8", Charset::utf8},
        {"utf-16", "ANSI_X3.4-1968", Charset::cp437},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, choose_charset(c.override_name, c.codeset))
            << (c.override_name ? c.override_name : "(none)") << " / "
            << (c.codeset ? c.codeset : "(none)");
    }
}

TEST(Charset, OnlyAValueThatNamesNoSettingIsUnknown) {
    // The near misses fix how a value is compared: as a whole ("utf-8x" is unknown), with a blank
    // inside it kept ("4 37"), and with nothing but blanks and tabs trimmed at the ends, so that a
    // trailing line end makes "utf-8\n" unknown.
    const std::pair<const char*, CharsetName> cases[] = {
        {nullptr, CharsetName::none},     {"", CharsetName::none},
        {" \t ", CharsetName::none},      {"utf-8", CharsetName::utf8},
        {" UTF8\t", CharsetName::utf8},   {"Cp437", CharsetName::cp437},
        {"437", CharsetName::cp437},      {"utf", CharsetName::unknown},
        {"utf-8x", CharsetName::unknown}, {"4 37", CharsetName::unknown},
        {"latin1", CharsetName::unknown}, {"utf-8\n", CharsetName::unknown},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(expected, charset_named(name)) << (name ? name : "(none)");
}

TEST(Charset, TheNameOfALocaleThatIsNotInstalledNamesItsCodeset) {
    // "de_DE.utf-8x" and "de_DE.utf16" guard against matching by prefix: they come back as written
    // and are not taken for UTF-8. A full stop with nothing after it counts as no codeset.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "UTF-8"},
        {"xx_YY.utf8", "UTF-8"},
        {"de_DE.Utf-8@euro", "UTF-8"},
        {"C.UTF8", "UTF-8"},
        {"de_DE.ISO-8859-1", "ISO-8859-1"},
        {"de_DE@euro", ""},
        {"de_DE", ""},
        {"de_DE.", ""},
        {"de_DE.utf16", "utf16"},
        {"de_DE.utf-8x", "utf-8x"},
        {"", ""},
    };
    for (const auto& [name, codeset] : cases)
        EXPECT_EQ(codeset, codeset_of_locale_name(name)) << name;
}

TEST(Charset, TheLocaleNameIsLcAllThenLcCtypeThenLang) {
    EXPECT_EQ("a", ctype_locale_name("a", "b", "c"));
    // An empty value is passed over just as a missing one is, so "b" is chosen here although the
    // first argument is not null.
    EXPECT_EQ("b", ctype_locale_name("", "b", "c"));
    EXPECT_EQ("c", ctype_locale_name(nullptr, "", "c"));
    EXPECT_EQ("", ctype_locale_name(nullptr, nullptr, ""));
}

TEST(Charset, ConvertsOnlyLinesThatAreUtf8WithNonAsciiCharacters) {
    // The line with a zero byte needs its length given, or the string would end at that byte: "a",
    // the zero, two bytes of ü and the line end make 5. It shows that decoding goes by the
    // string's length and does not stop at a zero.
    const std::pair<std::string, std::string> cases[] = {
        {"echo abc\n", "echo abc\n"},
        {"setze Stärke [3] 5\n", "setze Stärke [3] 5\n"_cp},
        {"setze Stärke [3] 5\n"_cp, "setze Stärke [3] 5\n"_cp},  // CP437 already
        {"5 € für Ö\r\n", "5 ? für Ö\r\n"_cp},
        {"Grü\x81\n", "Grü\x81\n"},  // a stray byte: not UTF-8 as a whole, so CP437
        {std::string("a\0ü\n", 5), std::string("a\0", 2) + "ü\n"_cp},
        {"", ""},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(expected, decode_line(Charset::utf8, line).text) << line;
}

// A line is seen to hold a non-ASCII character wherever in the line it stands, for lines of
// every length up to a few words of eight bytes.
TEST(Charset, FindsANonAsciiCharacterAtEveryPlace) {
    // At length 0 the inner loop does not run, so length - 1 below is never computed from zero.
    // The longest line is 25 bytes, three words of eight and one byte more, which also puts the
    // two bytes of ü on either side of a word's end.
    for (std::size_t length = 0; length <= 24; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            // The line has length characters but length + 1 bytes, since ü takes two in UTF-8. For
            // length 3 and at 1 it is "a", C3, BC, "a", and the expected text is "a", 81, "a".
            std::string line(length - 1, 'a');
            line.insert(at, "\xC3\xBC");  // ü
            std::string expected(length - 1, 'a');
            expected.insert(at, "\x81");  // ü in CP437
            EXPECT_EQ(expected, decode_line(Charset::utf8, line).text) << length << " " << at;
        }
    }
}

// Joins the lines as read_line gives them, line ends included, and leaves in last the status that
// ended the loop. The caller needs it to tell the end of the file from a read error, as the text
// alone looks the same. What a failing read leaves in line is not added.
std::string read_all_lines(std::FILE* file, LineStatus& last) {
    std::string text, line;
    while ((last = read_line(file, line)) == LineStatus::ok)
        text += line;
    return text;
}

TEST(Charset, DecodesALineIntoItsTextAndTheHostsSpelling) {
    struct Case {
        Charset charset;
        std::string line, text, host;
    };
    const Case cases[] = {
        {Charset::utf8, "aus bericht\n", "aus bericht\n", "aus bericht\n"},
        {Charset::utf8, "aus März\n", "aus März\n"_cp, "aus März\n"},
        // A character that CP437 lacks: "?" in the text, as typed for the host.
        {Charset::utf8, "aus 北京 Preis€\n", "aus ?? Preis?\n", "aus 北京 Preis€\n"},
        // A CP437 line: the text as it is, the host's names in UTF-8.
        {Charset::utf8, "aus März\n"_cp, "aus März\n"_cp, "aus März\n"},
        {Charset::cp437, "aus 北京\n", "aus 北京\n", "aus 北京\n"},
        {Charset::cp437, "aus März\n"_cp, "aus März\n"_cp, "aus März\n"_cp},
    };
    for (const Case& c : cases) {
        const DecodedLine decoded = decode_line(c.charset, c.line);
        EXPECT_EQ(c.text, decoded.text) << c.line;
        EXPECT_EQ(c.host, decoded.host_spelling()) << c.line;
        // Each character of the text is found at the same place in the host's spelling.
        const std::size_t at = decoded.text.find(' ') + 1;
        const std::size_t count = decoded.text.find_first_of(" \n", at) - at;
        const std::size_t host_at = c.host.find(' ') + 1;
        // The host's word is cut out by its own blanks, independently of host_part. For the line
        // above it is the 6 bytes of 北京, which host_part has to find from position 4 and count 2
        // in the text.
        EXPECT_EQ(c.host.substr(host_at, c.host.find_first_of(" \n", host_at) - host_at),
                  host_part(decoded, at, count))
            << c.line;
    }
    // A position past the end of the text gives an empty part, not a failure.
    EXPECT_EQ("", host_part(decode_line(Charset::utf8, "ä"), 5, 1));
    EXPECT_EQ("北", host_part(decode_line(Charset::utf8, "a北京"), 1, 1));
}

TEST(ConvertingFileSystem, ReadsFilesAsTheyStandAndWritesUtf8) {
    MemoryFileSystem memory;
    // The same word stands in the file once in UTF-8 and once in CP437, so a conversion of either
    // line while reading would show.
    memory.files["job.kef"] = "Stärke\n" + std::string("Stärke\n"_cp);
    ConvertingFileSystem files(memory);

    std::FILE* in = files.open_read("job.kef");
    ASSERT_NE(nullptr, in);
    LineStatus last;
    EXPECT_EQ("Stärke\n" + std::string("Stärke\n"_cp), read_all_lines(in, last));
    EXPECT_EQ(LineStatus::end, last);
    EXPECT_EQ(0, files.close(in));

    std::FILE* out = files.open_write("out.txt");
    ASSERT_NE(nullptr, out);
    std::fputs("Grüße\n"_cp, out);
    EXPECT_EQ(0, files.close(out));
    EXPECT_EQ("Grüße\n", memory.files["out.txt"]);
    // Closing through the converting file system must have closed the files below as well, for the
    // one read and the one written.
    EXPECT_EQ(0u, memory.open_files);
    EXPECT_EQ(nullptr, files.open_read("missing.kef"));
}

TEST(ConvertingFileSystem, GivesNamesOnAsTheHostSpellsThem) {
    MemoryFileSystem memory;
    memory.files["März.kef"] = "echo\n";
    ConvertingFileSystem files(memory);
    std::FILE* in = files.open_read("März.kef");
    ASSERT_NE(nullptr, in);
    files.close(in);
    files.close(files.open_write("北京.txt"));
    EXPECT_EQ(1u, memory.files.count("北京.txt"));
}

TEST(ConvertingFileSystem, PassesReadAndWriteFailuresOn) {
    MemoryFileSystem memory;
    memory.files["job.kef"] = "eins\nzwei\n";
    // The limit of 7 falls inside the second line: "eins" and its line end take 5 bytes, and "zw"
    // the other two. The broken line is not handed out as if it were whole.
    memory.read_limits["job.kef"] = 7;
    memory.write_limits["out.txt"] = 3;
    ConvertingFileSystem files(memory);

    std::FILE* in = files.open_read("job.kef");
    LineStatus last;
    EXPECT_EQ("eins\n", read_all_lines(in, last));
    EXPECT_EQ(LineStatus::error, last);
    files.close(in);

    std::FILE* out = files.open_write("out.txt");
    std::fputs("Grüße\n", out);
    // The result of fputs is not looked at, because a buffered stream can accept text that fails
    // only when it is handed on. The close has to report it.
    EXPECT_NE(0, files.close(out));
    // A failed close must still release the file below.
    EXPECT_EQ(0u, memory.open_files);
}

TEST(ConvertingFileSystem, WritesNewFilesAsTheyAreAndGivesTheirNamesOn) {
    MemoryFileSystem memory;
    ConvertingFileSystem files(memory);
    std::FILE* out = files.create_new("Größe.tmp");
    ASSERT_NE(nullptr, out);
    std::fputs("Grüße", out);  // bytes that are UTF-8 already
    EXPECT_EQ(0, files.sync(out));
    EXPECT_EQ(0, files.close(out));
    EXPECT_EQ(nullptr, files.create_new("Größe.tmp"));  // it exists now
    EXPECT_EQ(0, files.rename("Größe.tmp", "Größe.csv"));
    EXPECT_EQ("Grüße", memory.files["Größe.csv"]);
    EXPECT_EQ(0, files.remove("Größe.csv"));
    // An empty map shows both that remove worked and that rename left nothing under the old name.
    EXPECT_TRUE(memory.files.empty());
}

// A memory stream whose text can be read back after the stream is flushed.
struct Captured {
    // buffer and size must stay declared before file. Members are initialized in the order of
    // declaration, and open_memstream keeps the addresses of both, so initializing them afterwards
    // would overwrite what the stream has stored there.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    ~Captured() {
        // The stream is closed first, since it still uses the buffer and may replace it while
        // closing. The memory then belongs to the caller and is released with free.
        std::fclose(file);
        std::free(buffer);
    }
    // buffer and size are brought up to date only by a flush or close of file, so fflush must come
    // before this call. The length is passed along so that zero bytes in the output are kept.
    std::string text() const { return std::string(buffer, size); }
};

// At a terminal a text from a file or typed at kef may not command the terminal: every control
// character but the tab and the line end is shown, in either setting.
TEST(ConsoleWriter, ShowsControlCharactersOnlyWhenAsked) {
    struct Case {
        std::string written;
        std::string shown;
    };
    // The character after the caret is the control character with bit 0x40 flipped: ESC is 0x1B
    // and gives 0x5B, "[", and DEL is 0x7F and gives 0x3F, "?". The literal is split after \x81
    // because the "c" that follows is a hexadecimal digit and would be read as part of the escape.
    const Case cases[] = {
        {"a\tb\n", "a\tb\n"},
        {"\x1b[2J\x1b]0;Titel\x07", "^[[2J^[]0;Titel^G"},
        {"zur\x81"
         "ck\rX\b\x7f\x01",
         "zur\x81"
         "ck^MX^H^?^A"},
    };
    for (const Case& c : cases) {
        for (const bool utf8 : {false, true}) {
            for (const bool visible : {false, true}) {
                Captured inner;
                // The closer given here closes nothing, so inner.file outlives the converting
                // stream. It can then be flushed and read, and Captured closes it once.
                std::FILE* file = open_console_writer(inner.file, _IOFBF, utf8, visible,
                                                      [](std::FILE*) { return 0; });
                ASSERT_NE(nullptr, file);
                std::fputs(c.written.c_str(), file);
                EXPECT_EQ(0, std::fclose(file));
                std::fflush(inner.file);
                // The expected text is built in CP437 first and converted afterwards, so that ü
                // (0x81) must pass the control character step untouched in both settings.
                const std::string cp437 = visible ? c.shown : c.written;
                EXPECT_EQ(utf8 ? cp437_to_utf8(cp437) : cp437, inner.text()) << c.written;
            }
        }
    }
}

// A write many times the stream's buffer goes to the converter in large pieces, which it
// converts a part at a time: runs of one character across the parts' ends convert as they
// stand.
TEST(ConvertingWriter, ConvertsWritesLongerThanItsBuffer) {
    std::string text;
    for (int i = 0; text.size() < 5 * BUFSIZ; ++i) {
        // Letters alternate with runs of a non-ASCII byte, which grows in UTF-8, so places in the
        // output drift away from those in the input. The run lengths follow cycles of 70 and 53,
        // which varies what stands at a part's end: i = 0 gives no letter and one \xDB, i = 1
        // gives one "b" and two \x84.
        text.append(static_cast<std::size_t>(i % 70), static_cast<char>('a' + i % 26));
        text.append(static_cast<std::size_t>(1 + i % 53), "\xDB\x84\xDD"[i % 3]);
    }
    // The lengths lie just below and just above one buffer, at three buffers with a short rest,
    // and at the whole text.
    for (const std::size_t length : {std::size_t{BUFSIZ} - 1, std::size_t{BUFSIZ} + 1,
                                     3 * std::size_t{BUFSIZ} + 5, text.size()}) {
        Captured inner;
        std::FILE* file = open_converting_writer(inner.file, _IOFBF, [](std::FILE*) { return 0; });
        ASSERT_NE(nullptr, file);
        // The count returned is of the CP437 bytes taken, not of the longer UTF-8 output. A
        // converter that reported its output length would upset the stream's own accounting.
        EXPECT_EQ(length, std::fwrite(text.data(), 1, length, file));
        EXPECT_EQ(0, std::fclose(file));
        std::fflush(inner.file);
        EXPECT_EQ(cp437_to_utf8(text.substr(0, length)), inner.text()) << length;
    }
    // Writes that each reach the converter alone (an unbuffered stream, as the error stream),
    // short ones first and ever longer ones after, each longer than the room taken before.
    Captured inner;
    std::FILE* file = open_converting_writer(inner.file, _IONBF, [](std::FILE*) { return 0; });
    ASSERT_NE(nullptr, file);
    std::size_t written = 0;
    // The lengths run 1, 4, 13, 40, 121 and so on. The loop stops before a write that would pass
    // the end of text, so written, and not text.size(), says how much to expect.
    for (std::size_t length = 1; written + length <= text.size(); length = length * 3 + 1) {
        EXPECT_EQ(length, std::fwrite(text.data() + written, 1, length, file));
        written += length;
    }
    EXPECT_EQ(0, std::fclose(file));
    std::fflush(inner.file);
    EXPECT_EQ(cp437_to_utf8(text.substr(0, written)), inner.text());
}

TEST(Terminal, TheUtf8SettingWrapsTheConsoleOutputAndTheFiles) {
    // fmemopen reads from this string's own buffer, so the string must stay alive and unchanged
    // until in is closed at the end of the test.
    std::string typed = "echo Grüße\n";
    std::FILE* in = fmemopen(typed.data(), typed.size(), "r");
    Captured out, err;
    MemoryFileSystem memory;
    {
        // The terminal lives only in this block, so it is gone before the captured texts are
        // compared. It must leave the three streams open, since the test still flushes out and err
        // and closes in itself.
        Terminal terminal(ConsoleSetup{Charset::utf8, false, {}}, in, out.file, err.file);
        EXPECT_FALSE(terminal.editing());
        EXPECT_EQ(Charset::utf8, terminal.charset());
        // The console's input is read as it stands, as every input, and decoded by the loop.
        EXPECT_EQ(in, terminal.in());
        // Not at a terminal: control characters go on as they are.
        std::fputs("geöffnet\x1b[0m\n"_cp, terminal.out());
        std::fputs("(M III 5) ä"_cp, terminal.err());
        FileSystem& files = terminal.files_over(memory);
        std::FILE* file = files.open_write("out.txt");
        std::fputs("Ä"_cp, file);
        files.close(file);
    }
    std::fflush(out.file);
    std::fflush(err.file);
    EXPECT_EQ("geöffnet\x1b[0m\n", out.text());
    EXPECT_EQ("(M III 5) ä", err.text());
    EXPECT_EQ("Ä", memory.files["out.txt"]);
    std::fclose(in);
}

TEST(Terminal, TheCp437SettingLeavesEveryStreamAsItIs) {
    Captured in, out, err;
    MemoryFileSystem memory;
    // A default ConsoleSetup stands for the CP437 setting. The checks compare pointers, not
    // output, so even a wrapper that changed no byte would fail them.
    Terminal terminal(ConsoleSetup{}, in.file, out.file, err.file);
    EXPECT_EQ(in.file, terminal.in());
    EXPECT_EQ(out.file, terminal.out());
    EXPECT_EQ(err.file, terminal.err());
    EXPECT_EQ(&memory, &terminal.files_over(memory));
}

// The transcripts of numbers under a German locale test something only where that locale
// writes numbers with a decimal comma.
TEST(Locale, TheGermanLocaleOfTheNumberTranscriptsHasADecimalComma) {
    KEF_SKIP_UNLESS(locale_installed("de_DE.UTF-8"),
                    "the locale de_DE.UTF-8 is not installed (make it with: " +
                        how_to_make_locale("de_DE.UTF-8") + ")");
    // Only the numeric category is switched. If this fails, setlocale has changed nothing, and the
    // test can return without putting anything back.
    ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    // The text is copied because localeconv gives a pointer into storage that the next setlocale
    // may overwrite.
    const std::string decimal_point = std::localeconv()->decimal_point;
    // The locale is put back before the check, so that tests run later in the same process write
    // numbers with a point again whatever the check finds.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(",", decimal_point);
}

}  // namespace
}  // namespace kef
