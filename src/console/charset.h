// The console's character set, and the conversion at kef's boundary. Inside, every text is
// code page 437, one byte per character. In the UTF-8 setting the bytes change only where they
// cross the boundary: what kef writes (console, output files) is turned into UTF-8 byte by
// byte, every line it reads that is UTF-8 with a non-ASCII character is turned into CP437, so
// command files of either kind work, and file names reach the host as they were typed. In the
// CP437 setting nothing is converted.
//
// What is written is converted by converting streams (custom stdio streams over another
// stream), so the rest of kef writes CP437 through plain FILE pointers. What is read is read
// as it stands, with the one line reader (read_line), and then decoded (decode_line).
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "io/files.h"
#include "text/line.h"

namespace kef {

enum class Charset { cp437, utf8 };

// What a value of KEF_CHARSET names: UTF-8 for "utf-8" and "utf8", CP437 for "cp437", "ibm437"
// and "437", in any letter case and with blanks or tabs around them; none for a value that is
// missing, empty or blank; unknown for any other.
enum class CharsetName { none, utf8, cp437, unknown };
CharsetName charset_named(const char* override_name);

// The setting: the override (the value of KEF_CHARSET) when it names one; otherwise UTF-8 when
// the locale's codeset is "UTF-8", else CP437. An override that names none counts as none (the
// caller warns of an unknown one).
Charset choose_charset(const char* override_name, const char* codeset);

// The name of the locale that the environment gives for the character type: lc_all, else
// lc_ctype, else lang (the values of LC_ALL, LC_CTYPE and LANG), the first that is set and not
// empty; empty when none is.
std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang);

// The codeset that a locale name names, for a locale that is named but not installed: the
// part after the full stop up to an "@" ("de_DE.utf8@euro" names "utf8"). Any spelling of
// UTF-8 ("UTF-8", "utf8", "Utf8" and the like) gives "UTF-8", as the locale itself would;
// another codeset is given as written, and a name without one gives "".
std::string codeset_of_locale_name(std::string_view name);

// A line as read, in its two spellings (text/line.h): text is what kef works with (CP437); the
// host spells it as the host's file system knows names: in the UTF-8 setting UTF-8, the bytes as
// they were typed where the line was UTF-8 (also for a character that text shows as "?"), else
// the CP437 line turned into UTF-8; in the CP437 setting the same bytes as text.
DecodedLine decode_line(Charset charset, std::string line);
// The same into decoded, whose buffers are reused; line is left with a buffer to read into.
void decode_line_into(Charset charset, std::string& line, DecodedLine& decoded);
// The same for a line read into decoded.text itself: a line whose text and host spelling are
// one stays where it is; spare is a buffer for the others.
void decode_line_in_place(Charset charset, DecodedLine& decoded, std::string& spare);

// How the host spells a CP437 text (a name kef made, such as "gehawert.dat"): in UTF-8 in the
// UTF-8 setting, unchanged in the CP437 setting.
std::string host_spelling(Charset charset, std::string_view text);

// What closes the stream below a converting stream when the converting stream is closed;
// gives 0 on success, as fclose.
using CloseInner = std::function<int(std::FILE*)>;

// A stream that writes to inner every byte as UTF-8, buffered by mode (_IOFBF, _IOLBF or
// _IONBF, as setvbuf). What it hands on, it flushes at once, so a write error shows on the
// converting stream when that is flushed. Gives nullptr (and leaves inner open) when it
// cannot be made.
std::FILE* open_converting_writer(std::FILE* inner, int mode, CloseInner close_inner);

// Appends text to out with each control character but the tab and the line end (and DEL)
// shown as a caret and a character, as terminals show typed control keys: ESC as "^[", a
// carriage return as "^M", DEL as "^?".
void append_visible_controls(std::string& out, std::string_view text);

// A stream for the console as open_converting_writer makes it, turning CP437 into UTF-8 only
// when utf8, and with visible_controls showing control characters (append_visible_controls):
// at a terminal, a text from a file or typed at kef then cannot move the cursor, retitle the
// window or otherwise command the terminal. Gives nullptr (and leaves inner open) when it
// cannot be made.
std::FILE* open_console_writer(std::FILE* inner, int mode, bool utf8, bool visible_controls,
                               CloseInner close_inner);

// A file system that opens every file through another one and writes the files it opens for
// writing through open_converting_writer, so that a report is UTF-8. Files are read as they
// stand (kef decodes each line it reads), and names are given on unchanged: kef hands over
// names in the host's spelling. Closing a stream closes the file below it, and reports a
// failure of either.
class ConvertingFileSystem : public FileSystem {
  public:
    explicit ConvertingFileSystem(FileSystem& inner) : inner_(inner) {}

    std::FILE* open_read(const std::string& name) override { return inner_.open_read(name); }
    std::FILE* open_write(const std::string& name) override;
    int close(std::FILE* file) override;
    bool same_file(const std::string& a, const std::string& b) override {
        return inner_.same_file(a, b);
    }
    bool same_file(std::FILE* open, const std::string& name) override {
        return inner_.same_file(open, name);
    }
    // A new file gets its bytes unconverted, exactly as they are given.
    std::FILE* create_new(const std::string& name) override { return inner_.create_new(name); }
    int sync(std::FILE* file) override { return inner_.sync(file); }
    int rename(const std::string& from, const std::string& to) override {
        return inner_.rename(from, to);
    }
    int remove(const std::string& name) override { return inner_.remove(name); }
    // A converting stream writes to a regular file when the file below it is one.
    bool is_regular_file(std::FILE* file) override;
    // The bytes go to the file unconverted, as the file system below writes them.
    Status replace_streamed(const std::string& name, const ByteSource& source) override {
        return inner_.replace_streamed(name, source);
    }
    bool holds_database(const std::string& name) override { return inner_.holds_database(name); }
    bool exists(const std::string& name) override { return inner_.exists(name); }

  private:
    FileSystem& inner_;
    // The converting streams that open_write made, each with the file below it.
    std::map<std::FILE*, std::FILE*> writers_;
};

}  // namespace kef
