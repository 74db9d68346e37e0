// Runs the whole program in-process over an in-memory console and file system, so tests
// and the fuzz target can drive kef without touching a real file or terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testing/memory_files.h"

namespace kef {

// The names under which the console streams live in the memory file system, so a test can
// inject a fault into them like into any file (no command can name them).
inline constexpr const char* memory_console_in = "\x01stdin";
inline constexpr const char* memory_console_out = "\x01stdout";
inline constexpr const char* memory_console_err = "\x01stderr";

// The time that dates every snapshot saved in a run in memory.
inline constexpr std::string_view memory_clock_time = "2026-01-02 18:30:00";

struct InMemoryRun {
    std::string out;  // what the console's standard output received
    std::string err;  // what the console's error stream received
    int status = 0;
};

// Runs kef with the arguments (without the program name), the console input console_in and
// the files of files, which the run may read and change. With utf8_files the run is in the
// UTF-8 setting: each line read is decoded, files are written in UTF-8, and file names reach
// files as they were typed.
InMemoryRun run_in_memory(MemoryFileSystem& files, const std::vector<std::string>& arguments,
                          std::string_view console_in, bool utf8_files = false);

// Runs kef as run_in_memory does, but over the host's files in the working directory, with the
// squad's databases as SQLite keeps them there; only the console is in memory.
InMemoryRun run_on_host_files(const std::vector<std::string>& arguments,
                              std::string_view console_in, bool utf8_files = false);

}  // namespace kef
