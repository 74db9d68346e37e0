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

// What a value of KEF_CHARSET names: UTF-8 for "utf-8" and "utf8", CP437 for "cp437", "ibm437"
// and "437", in any letter case and with blanks or tabs around them; none for a value that is
// missing, empty or blank; unknown for any other.
enum class CharsetName { none, utf8, cp437, unknown };
CharsetName charset_named(const char* override_name);

// The setting: the override (the value of KEF_CHARSET) when it names one; otherwise UTF-8 when
// the locale's codeset is "UTF-8", else CP437. An override that names none counts as none (the
// caller warns of an unknown one).
Charset choose_charset(const char* override_name, const char* codeset);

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

  private:
    FileSystem& inner_;
};

}  // namespace kef
