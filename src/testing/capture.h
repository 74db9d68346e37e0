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

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace kef
