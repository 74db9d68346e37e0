// Formatted output to one stream: the console or an output file. All of kef's output goes
// through an Output, so every text leaves the program by one path.
//
// Error messages (a command refuses its input or cannot do its work) are written with error
// in place of print. They look the same, but each one is counted in the ErrorCount that the
// Output is given, so the program start can end the run at the first error (option -e).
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

// The number of error messages written through the Outputs that share it.
struct ErrorCount {
    unsigned long long messages = 0;
};

class Output {
  public:
    explicit Output(std::FILE* file = nullptr) : file_(file) {}

    std::FILE* file() const { return file_; }
    void set_file(std::FILE* file) { file_ = file; }
    // From now on, every error message is counted in errors (none: not counted).
    void count_errors_in(ErrorCount* errors) { errors_ = errors; }

    // Writes the text formatted as printf does.
    [[gnu::format(printf, 2, 3)]] void print(const char* format, ...);
    // Writes an error message formatted as printf does and counts it.
    [[gnu::format(printf, 2, 3)]] void error(const char* format, ...);
    // Writes the bytes of text unchanged.
    void write(std::string_view text);
    void flush();

  private:
    [[gnu::format(printf, 2, 0)]] void print_list(const char* format, std::va_list args);

    std::FILE* file_;
    ErrorCount* errors_ = nullptr;
    std::string buffer_;  // what print formats, kept to be reused
};

}  // namespace kef
