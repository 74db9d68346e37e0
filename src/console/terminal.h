// The console seam: everything kef knows about the terminal it runs at. Whether standard
// input is a terminal, the console's character set, the line editor with its history, and
// the prompt before each line read from the console all stay here; the rest of kef reads and
// writes CP437 lines through plain streams and never asks which terminal it runs on.
//
// Without a Terminal (as in the tests that build a Session over memory streams) the console
// is plain: the prompt goes to the error stream and lines are read from the input stream.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/charset.h"
#include "io/files.h"

namespace kef {

class LineEditor;

// How the console is to be run.
struct ConsoleSetup {
    Charset charset = Charset::cp437;
    bool line_editing = false;  // console lines are read through the line editor
    std::string history_file;   // where the editor keeps its history; empty for nowhere
    // Which of the console's streams (input, output, error stream) are at a terminal.
    std::array<bool, 3> at_terminal = {};
};

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so that no file kef
// opens later takes the number of a console stream (a report would receive the prompts and
// messages, a command file would be read as the keyboard). Each is opened against its stream's
// direction (for writing on 0, for reading on 1 and 2): reading or writing the console then
// fails as it did on the closed descriptor, and is reported as before. Called first of all;
// tells which of the three are at a terminal, each asked once.
std::array<bool, 3> occupy_closed_console_descriptors();

// Takes the character type, and nothing wider, from the locale (so numbers keep the full stop
// as decimal point under every locale) and reads the setting of this process: the character
// set (choose_charset with KEF_CHARSET and the locale's codeset, or the codeset in the name of
// a locale that is not installed), line editing when the build has a line editor,
// standard input and the error stream are terminals and the locale can read what the terminal
// sends, and the history file ~/.kef_history when HOME is set. at_terminal: as
// occupy_closed_console_descriptors found the console.
ConsoleSetup console_setup_from_environment(const std::array<bool, 3>& at_terminal);

class Terminal {
  public:
    // The console over the streams in, out and err, which stay open after the Terminal. In
    // the UTF-8 setting out and err are wrapped in converting streams, and each that is a
    // terminal in a stream that shows control characters (open_console_writer); with line editing,
    // console lines come from the line editor, which draws on err.
    Terminal(const ConsoleSetup& setup, std::FILE* in, std::FILE* out, std::FILE* err);
    // Writes out what is buffered and the history.
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The console streams as kef sees them: lines in as they stand (kef decodes each line it
    // reads in the setting, decode_line), CP437 text out.
    std::FILE* in() const { return in_; }
    std::FILE* out() const { return out_; }
    std::FILE* err() const { return err_; }
    Charset charset() const { return charset_; }

    // The command-line arguments (without the program name) as the host gave them; kef
    // decodes them as lines read.
    std::vector<std::string> arguments(int argc, char** argv) const;

    // The file system to open kef's files through: host itself in the CP437 setting, a
    // converting one over host in the UTF-8 setting.
    FileSystem& files_over(FileSystem& host);

    bool editing() const { return editor_ != nullptr; }
    // True when standard input and the error stream are terminals: someone types at kef and
    // reads what it says there.
    bool interactive() const { return interactive_; }
    // The prompt (CP437) that the line editor shows before the next line.
    void set_prompt(const std::string& prompt);
    // Reads a console line through the line editor, as typed; only when editing().
    LineStatus read_line(std::string& line);

  private:
    Charset charset_;
    bool interactive_;
    std::FILE* in_;
    std::FILE* out_;
    std::FILE* err_;
    std::FILE* raw_out_;
    std::FILE* raw_err_;
    std::unique_ptr<LineEditor> editor_;
    std::unique_ptr<FileSystem> converting_files_;
    std::string prompt_;
};

}  // namespace kef
