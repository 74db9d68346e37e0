// kef: computes what a player is worth. The whole program runs in one Session over the
// console and the real file system.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/session.h"
#include "shell/start.h"
#include "text/files.h"

int main(int argc, char** argv) {
    kef::RealFileSystem files;
    kef::Session session(files, stdin, stdout, stderr);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kef::run_program(session, arguments);
}
