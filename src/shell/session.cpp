#include "shell/session.h"

#include "shell/redirect.h"

namespace kef {

Session::Session(FileSystem& files_, std::FILE* console_in, std::FILE* console_out_,
                 std::FILE* console_err_)
    : files(files_), console_out(console_out_), console_err(console_err_), output(console_out_) {
    input.file = console_in;
    output_stream.file = console_out_;
    console_err.count_errors_in(&errors);
    output.count_errors_in(&errors);
}

Session::~Session() {
    close_all_streams(*this);
}

}  // namespace kef
