// The program start: the options and arguments of the command line, the default trade value
// table, and the keyboard loop.
#pragma once

#include <string>
#include <vector>

#include "squad/squad_file.h"
#include "streams/streams.h"
#include "text/output.h"

namespace kef {

// Collects what the arguments (without the program name) ask for, builds the run's policy and
// a fresh workbench over the streams, runs it in their order and then the keyboard loop unless -z,
// and closes every file still open. Returns the exit status: 0 after a normal end and after -h, 1
// after an unknown option, a missing file name after -d, a read error of the input, or output that
// could not be written; 2 under -e after the first error; 128 + its number after a signal that ends
// kef.
// databases says where the squad's databases live and what dates their snapshots (by default
// the host's files and the system's clock; tests and the fuzz target choose images of their
// files in memory).
int run_program(Streams& streams, const std::vector<std::string>& arguments,
                const DatabaseSetup& databases = {});

// Writes the usage text to err (the console's error stream, or its standard output for
// --help) and returns status.
int print_usage(Output& err, int status);

}  // namespace kef
