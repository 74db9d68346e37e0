// Captures what a piece of code writes to an Output, so tests can compare it byte for byte.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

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

}  // namespace kef
