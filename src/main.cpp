// kef: computes what a player is worth. The whole program runs over the console, as the
// terminal seam sets it up, and the real file system.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "console/signals.h"
#include "console/terminal.h"
#include "io/files.h"
#include "shell/start.h"
#include "squad/squad_file.h"
#include "streams/streams.h"

int main(int argc, char** argv) {
    const std::array<bool, 3> at_terminal = kef::occupy_closed_console_descriptors();
    kef::catch_ending_signals();
    int status = 0;
    {
        kef::RealFileSystem host_files;
        kef::Terminal terminal(kef::console_setup_from_environment(at_terminal), stdin, stdout,
                               stderr);
        const kef::Console console{terminal.in(),           terminal.out(),     terminal.err(),
                                   {stdin, stdout, stderr}, terminal.charset(), &terminal};
        kef::Streams streams(terminal.files_over(host_files), console);
        // The snapshots of the squad's databases are dated by the system's clock, or by the
        // time that KEF_TIME names, read once here.
        const kef::DatabaseSetup databases{kef::DatabaseMedium::host_files,
                                           kef::clock_from_environment(std::getenv("KEF_TIME"))};
        status = kef::run_program(streams, terminal.arguments(argc, argv), databases);
    }  // every file closed, the console written out, the history saved
    std::fflush(nullptr);
    kef::end_by_arrived_signal();
    return status;
}
