// kef: computes what a player is worth. The whole program runs in one Session over the
// console, as the terminal seam sets it up, and the real file system.
#include <cstdio>

#include "console/signals.h"
#include "console/terminal.h"
#include "shell/session.h"
#include "shell/start.h"
#include "text/files.h"

int main(int argc, char** argv) {
    kef::occupy_closed_console_descriptors();
    kef::catch_ending_signals();
    kef::RealFileSystem host_files;
    kef::Terminal terminal(kef::console_setup_from_environment(), stdin, stdout, stderr);
    kef::Session session(terminal.files_over(host_files), terminal.in(), terminal.out(),
                         terminal.err());
    session.terminal = &terminal;
    session.charset = terminal.charset();
    session.console_files = {stdin, stdout, stderr};
    return kef::run_program(session, terminal.arguments(argc, argv));
}
