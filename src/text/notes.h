// Notes: one line on the console's error stream for input that a command passed over, naming
// the item as typed and what kef did instead ("Hinweis: `ib' ist kein Alter und wurde
// übergangen."). A command is given a fresh Notes and hands back notes.outcome(), so that the
// command loop can end the run under -e at the first note.
//
// Whether notes are given is the run's choice (at a terminal, with -w, under -e); a Notes made
// without an Output writes nothing, and the command's outcome stays ok.
#pragma once

#include <string_view>

#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// text without the white space at both ends: what a command left unread of its line, as a
// note names it; empty when only blanks and the line end were left.
std::string_view unread_words(std::string_view text);

class Notes {
  public:
    // Gives no notes.
    Notes() = default;
    // Writes each note to err.
    explicit Notes(Output& err) : out_(&err) {}

    // Counts the notes that would be made also when none is written, so that a caller can tell
    // whether the input was taken whole (passed_over) whatever the run's choice.
    void count_always() { counting_ = true; }
    // True when notes are written or counted; a caller may skip the work of building a note
    // otherwise.
    bool enabled() const { return out_ != nullptr || counting_; }
    // True once a note was made, written or only counted.
    bool passed_over() const { return made_; }
    // Writes "Hinweis: " and the text formatted as printf does, and a line end.
    [[gnu::format(printf, 2, 3)]] void note(const char* format, ...);
    bool given() const { return given_; }
    // noted once a note was written, else ok.
    Outcome outcome() const { return given_ ? Outcome::noted : Outcome::ok; }

  private:
    Output* out_ = nullptr;
    bool given_ = false;
    bool counting_ = false;
    bool made_ = false;
};

}  // namespace kef
