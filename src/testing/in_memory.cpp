/*
 * Sets up the console as three memory files, runs the program on them and collects what it wrote.
 * The inner block ends first, so that Streams closes its remaining files while the file systems
 * below still exist. The console files are closed after that, by their owner here.
 */
#include "testing/in_memory.h"

#include <cstdio>

#include "console/charset.h"
#include "shell/start.h"
#include "streams/streams.h"

namespace kef {

InMemoryRun run_in_memory(MemoryFileSystem& files, const std::vector<std::string>& arguments,
                          std::string_view console_in, bool utf8_files) {
    files.files[memory_console_in] = std::string(console_in);
    std::FILE* in = files.open_read(memory_console_in);
    std::FILE* out = files.open_write(memory_console_out);
    std::FILE* err = files.open_write(memory_console_err);
    InMemoryRun run;
    {
        ConvertingFileSystem converting(files);
        const Console console{
            in, out, err, {in, out, err}, utf8_files ? Charset::utf8 : Charset::cp437};
        Streams streams(utf8_files ? static_cast<FileSystem&>(converting) : files, console);
        const DatabaseSetup databases{DatabaseMedium::file_images,
                                      fixed_clock(std::string(memory_clock_time))};
        run.status = run_program(streams, arguments, databases);
    }
    // A memory file's text reaches the map only when it is closed, so the results can't be fetched
    // before this.
    for (std::FILE* console : {in, out, err})
        files.close(console);
    run.out = files.files[memory_console_out];
    run.err = files.files[memory_console_err];
    for (const char* name : {memory_console_in, memory_console_out, memory_console_err}) {
        files.files.erase(name);
    }
    return run;
}

}  // namespace kef
