// Formatted output to one stream: the console or an output file. All of kef's output goes
// through an Output, so every text leaves the program by one path. An Output only writes: what
// a command's work came to is the Outcome it hands back (text/outcome.h).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace kef {

// Appends the text formatted as printf does to out: the one formatting of kef's texts, for
// the streams as for texts built in memory.
[[gnu::format(printf, 2, 3)]] void append_format(std::string& out, const char* format, ...);
[[gnu::format(printf, 2, 0)]] void append_vformat(std::string& out, const char* format,
                                                  std::va_list args);

class Output {
  public:
    explicit Output(std::FILE* file = nullptr) : file_(file) {}

    std::FILE* file() const { return file_; }
    void set_file(std::FILE* file) { file_ = file; }

    // Writes the text formatted as printf does.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    // Writes the bytes of text unchanged.
    void write(std::string_view text);
    void flush();

  private:
    [[gnu::format(printf, 2, 0)]] void print_list(const char* format, std::va_list args);

    std::FILE* file_;
};

}  // namespace kef
