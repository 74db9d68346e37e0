// The line editor at a terminal: lines are typed with editing keys, and earlier lines are
// recalled from a history that lives on in a file between runs. It is built over libedit
// when the build found it, which is loaded when the first editor opens; without it there is
// no line editor and kef reads plainly.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "io/files.h"

namespace kef {

// The history: at most this many lines are kept.
inline constexpr int history_size = 1000;

class LineEditor {
  public:
    // A line editor that reads from the terminal in and draws on the terminal out, with the
    // history of history_file (none when it is empty). Gives nullptr when kef was built
    // without a line editor, its library cannot be loaded or the editor cannot be set up.
    static std::unique_ptr<LineEditor> open(std::FILE* in, std::FILE* out,
                                            const std::string& history_file);
    // Writes the history file when lines were added to the history.
    virtual ~LineEditor() = default;

    // Shows prompt (in the console's character set) and reads one line as typed, with its
    // line end. Gives end at the end of the input, error when the terminal cannot be read.
    // A line that is not blank and differs from the line before it joins the history.
    virtual LineStatus read_line(const std::string& prompt, std::string& line) = 0;
};

// Whether this build has a line editor.
bool line_editor_built_in();

}  // namespace kef
