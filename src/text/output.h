// Formatted output to one stream: the console or an output file. All of kef's output goes
// through an Output, so every text leaves the program by one path.
#pragma once

#include <cstdio>
#include <string_view>

namespace kef {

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
    std::FILE* file_;
};

}  // namespace kef
