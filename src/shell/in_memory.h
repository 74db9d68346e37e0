// Runs the whole program in-process over an in-memory console and file system, so tests
// and the fuzz target can drive kef without touching a real file or terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/files.h"

namespace kef {

struct InMemoryRun {
    std::string out;  // what the console's standard output received
    std::string err;  // what the console's error stream received
    int status = 0;
};

// Runs kef with the arguments (without the program name), the console input console_in and
// the files of files, which the run may read and change.
InMemoryRun run_in_memory(MemoryFileSystem& files, const std::vector<std::string>& arguments,
                          std::string_view console_in);

}  // namespace kef
