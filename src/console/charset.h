// The console's character set, and the conversion at kef's boundary. Inside, every text is
// code page 437, one byte per character. In the UTF-8 setting the bytes change only where they
// cross the boundary: what kef writes (console, output files) is turned into UTF-8 byte by
// byte, and every line it reads that is UTF-8 with a non-ASCII character is turned into
// CP437, so command files of either kind work. In the CP437 setting nothing is converted.
//
// The conversion lives in converting streams (custom stdio streams over another stream), so
// the rest of kef keeps reading and writing CP437 through plain FILE pointers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "text/files.h"

namespace kef {

enum class Charset { cp437, utf8 };

// The setting: the override (the value of KEF_CHARSET) when it is "utf-8" or "cp437" in any
// letter case; otherwise UTF-8 when the locale's codeset is "UTF-8", else CP437. A null or
// unknown override counts as none.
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

// A line read in the UTF-8 setting, as CP437: converted when it is well-formed UTF-8 and
// holds a non-ASCII character (a character CP437 lacks becomes "?"), otherwise unchanged.
std::string line_to_cp437(std::string_view line);

// What closes the stream below a converting stream when the converting stream is closed;
// gives 0 on success, as fclose.
using CloseInner = std::function<int(std::FILE*)>;

// A stream that reads inner line by line and hands out each line converted with
// line_to_cp437. A read error of inner is a read error of the stream. Gives nullptr (and
// leaves inner open) when the stream cannot be made.
std::FILE* open_converting_reader(std::FILE* inner, CloseInner close_inner);

// A stream that writes to inner every byte as UTF-8, buffered by mode (_IOFBF, _IOLBF or
// _IONBF, as setvbuf). What it hands on, it flushes at once, so a write error shows on the
// converting stream when that is flushed. Gives nullptr (and leaves inner open) when it
// cannot be made.
std::FILE* open_converting_writer(std::FILE* inner, int mode, CloseInner close_inner);

// A file system that opens every file through another one and converts: files read through
// open_converting_reader, files written through open_converting_writer, and the names (CP437
// inside kef) as UTF-8, so that "aus März" writes the file the terminal shows as März.txt.
// Closing a stream closes the file below it, and reports a failure of either.
class ConvertingFileSystem : public FileSystem {
  public:
    explicit ConvertingFileSystem(FileSystem& inner) : inner_(inner) {}

    std::FILE* open_read(const std::string& name) override;
    std::FILE* open_write(const std::string& name) override;
    int close(std::FILE* file) override { return std::fclose(file); }
    bool same_file(const std::string& a, const std::string& b) override;
    // A new file is written as it is given: only its name is converted.
    std::FILE* create_new(const std::string& name) override;
    int sync(std::FILE* file) override { return inner_.sync(file); }
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;

  private:
    FileSystem& inner_;
};

}  // namespace kef
