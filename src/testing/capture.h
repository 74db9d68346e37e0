// Captures what a piece of code writes to an Output, so tests can compare it byte for byte.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "text/output.h"

namespace kef {

// Calls write with an Output over a memory stream and returns what it wrote.
template <class Write>
std::string capture_output(Write&& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    Output out(file);
    std::forward<Write>(write)(out);
    std::fclose(file);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// An Output to a regular file that someone follows as it grows, over a memory stream and a
// clock of the test's own: reached() is what was handed on to the stream so far, apart from
// what waits in its buffer. The clock shows now_ms and moves on by step_ms at each reading.
class FollowedOutput {
  public:
    explicit FollowedOutput(long long step = 0) {
        now_ms = 1'000'000;
        step_ms = step;
    }
    ~FollowedOutput() {
        std::fclose(file_);
        std::free(buffer_);
    }
    FollowedOutput(const FollowedOutput&) = delete;
    FollowedOutput& operator=(const FollowedOutput&) = delete;

    Output& out() { return out_; }
    std::string reached() const { return std::string(buffer_ == nullptr ? "" : buffer_, size_); }

    static inline long long now_ms = 0;
    static inline long long step_ms = 0;

  private:
    static long long clock() {
        const long long now = now_ms;
        now_ms += step_ms;
        return now;
    }

    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_ = open_memstream(&buffer_, &size_);
    Output out_{file_, Reader::following, &FollowedOutput::clock};
};

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace kef
