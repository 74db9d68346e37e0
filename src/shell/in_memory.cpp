/*
 * Lends the program three in-memory streams as its console, runs it in a session that is gone
 * before they are closed, and then collects what it wrote and its status.
 */
#include "shell/in_memory.h"

#include <cstdio>
#include <cstdlib>

#include "shell/session.h"
#include "shell/start.h"

namespace kef {
namespace {

// A captured output stream.
struct Capture {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);

    // Closing comes first because it brings buffer and size up to date; the text is copied before
    // the buffer is freed. Call it once only.
    std::string close() {
        std::fclose(file);
        std::string text(buffer, size);
        std::free(buffer);
        return text;
    }
};

}  // namespace

InMemoryRun run_in_memory(MemoryFileSystem& files, const std::vector<std::string>& arguments,
                          std::string_view console_in) {
    static const std::string console_name = "\x01console";  // no command can name it
    files.files[console_name] = std::string(console_in);
    std::FILE* in = files.open_read(console_name);
    // The input is read through the open stream from here on, so neither the run nor the caller
    // finds this entry among the files.
    files.files.erase(console_name);
    Capture out, err;
    InMemoryRun run;
    {
        Session session(files, in, out.file, err.file);
        run.status = run_program(session, arguments);
    }
    std::fclose(in);
    run.out = out.close();
    run.err = err.close();
    return run;
}

}  // namespace kef
