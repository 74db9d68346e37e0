// kef: computes what a player is worth. The whole program runs in one Session over the
// console, as the terminal seam sets it up, and the real file system.
#include <cstdio>
#include <cstdlib>

#include "console/signals.h"
#include "console/terminal.h"
#include "shell/session.h"
#include "shell/start.h"
#include "text/files.h"

int main(int argc, char** argv) {
    kef::occupy_closed_console_descriptors();
    kef::catch_ending_signals();
    int status = 0;
    {
        kef::RealFileSystem host_files;
        kef::Terminal terminal(kef::console_setup_from_environment(), stdin, stdout, stderr);
        kef::Session session(terminal.files_over(host_files), terminal.in(), terminal.out(),
                             terminal.err());
        session.terminal = &terminal;
        session.charset = terminal.charset();
        session.console_files = {stdin, stdout, stderr};
        session.database_medium = kef::DatabaseMedium::host_files;
        session.clock = kef::clock_from_environment(std::getenv("KEF_TIME"));
        status = kef::run_program(session, terminal.arguments(argc, argv));
    }  // every file closed, the console written out, the history saved
    std::fflush(nullptr);
    kef::end_by_arrived_signal();
    return status;
}
