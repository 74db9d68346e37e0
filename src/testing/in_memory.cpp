/*
 * Runs the whole program once inside the calling process and hands back its status and both
 * console outputs as strings. Both entry points go through one helper and differ in where files
 * and databases live: in the caller's memory file system, or on the host with just the console in
 * memory. The helper stores the input, opens the console streams, runs, closes them and then
 * collects the output.
 */
#include "testing/in_memory.h"

#include <cstdio>

#include "console/charset.h"
#include "shell/start.h"
#include "streams/streams.h"

namespace kef {

namespace {

// Runs kef over the files and the databases of the medium, with the console's streams in
// console_files.
InMemoryRun run_over(MemoryFileSystem& console_files, FileSystem& files, DatabaseMedium medium,
                     const std::vector<std::string>& arguments, std::string_view console_in,
                     bool utf8_files) {
    // The input must be stored before the open below, which looks it up by name.
    console_files.files[memory_console_in] = std::string(console_in);
    std::FILE* in = console_files.open_read(memory_console_in);
    std::FILE* out = console_files.open_write(memory_console_out);
    std::FILE* err = console_files.open_write(memory_console_err);
    // Declared outside the block so that the status outlives the streams, which are destroyed
    // before the console files they use are closed.
    InMemoryRun run;
    {
        ConvertingFileSystem converting(files);
        const Console console{
            in, out, err, {in, out, err}, utf8_files ? Charset::utf8 : Charset::cp437};
        Streams streams(utf8_files ? static_cast<FileSystem&>(converting) : files, console);
        const DatabaseSetup databases{medium, fixed_clock(std::string(memory_clock_time))};
        run.status = run_program(streams, arguments, databases);
    }
    // Output is stored under its name only on closing, so reading it earlier would miss text.
    for (std::FILE* console : {in, out, err})
        console_files.close(console);
    run.out = console_files.files[memory_console_out];
    run.err = console_files.files[memory_console_err];
    // Removes the console entries so that a caller comparing files afterwards finds none of them,
    // and a later run starts without them.
    for (const char* name : {memory_console_in, memory_console_out, memory_console_err}) {
        console_files.files.erase(name);
    }
    return run;
}

}  // namespace

InMemoryRun run_in_memory(MemoryFileSystem& files, const std::vector<std::string>& arguments,
                          std::string_view console_in, bool utf8_files) {
    // One object plays both parts, so the console and the run's files share its injected faults.
    return run_over(files, files, DatabaseMedium::file_images, arguments, console_in, utf8_files);
}

InMemoryRun run_on_host_files(const std::vector<std::string>& arguments,
                              std::string_view console_in, bool utf8_files) {
    // Lives for this call only; the result holds its own copies of the output.
    MemoryFileSystem console_files;
    RealFileSystem host_files;
    return run_over(console_files, host_files, DatabaseMedium::host_files, arguments, console_in,
                    utf8_files);
}

}  // namespace kef
