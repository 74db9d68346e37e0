// What a step that can fail came to: ok, or the kind of its failure with the file or item it
// concerns and the words of its message. Every function of kef that can fail hands one back,
// from the file seam up to the commands; report() prints it, once, where the command decides
// to, and gives the command's Outcome. A message is thus written in one place, and the texts
// that many steps share ("Datei kann nicht geöffnet werden.") in one function.
#pragma once

#include <string>
#include <string_view>

#include "text/outcome.h"
#include "text/output.h"

namespace kef {

class Status {
  public:
    enum class Kind {
        ok,
        cannot_open,   // the file cannot be opened or made: "Datei kann nicht geöffnet werden."
        cannot_write,  // its bytes could not be written: "Datei kann nicht geschrieben werden."
        output_lost,   // what a command wrote to an output stream is lost (cannot_write's text):
                       // the run ends with status 1
        refused,       // the input was refused and nothing changed; the text says why
        failed,        // another failure; the text says which
    };

    // ok.
    Status() = default;
    static Status cannot_open(std::string item) { return {Kind::cannot_open, std::move(item)}; }
    static Status cannot_write(std::string item) { return {Kind::cannot_write, std::move(item)}; }
    // text: CP437, as every message; empty for cannot_write's.
    static Status output_lost(std::string item, std::string text = {}) {
        return {Kind::output_lost, std::move(item), std::move(text)};
    }
    static Status refused(std::string item, std::string text) {
        return {Kind::refused, std::move(item), std::move(text)};
    }
    static Status failed(std::string item, std::string text) {
        return {Kind::failed, std::move(item), std::move(text)};
    }

    bool ok() const { return kind_ == Kind::ok; }
    Kind kind() const { return kind_; }
    // The file or item as the message names it; empty for a message about none.
    const std::string& item() const { return item_; }
    // The words of the message after the item, in CP437.
    std::string_view text() const;
    // The outcome that the status gives its command: failed for a file that could not be
    // opened or written, lost for lost output, refused for a refusal.
    Outcome outcome() const;

    // The same status about another spelling of its item: the file seam names a file as the
    // host spells it, a message names it as kef shows it.
    Status about(std::string item) && {
        if (kind_ != Kind::ok) item_ = std::move(item);
        return std::move(*this);
    }

    friend bool operator==(const Status&, const Status&) = default;

  private:
    Status(Kind kind, std::string item, std::string text = {})
        : kind_(kind), item_(std::move(item)), text_(std::move(text)) {}

    Kind kind_ = Kind::ok;
    std::string item_;
    std::string text_;
};

// Writes the message of a status that is not ok to out, "item: text" and a line end (the text
// alone when it names no item), and gives its outcome; writes nothing for ok and gives ok.
// The one place where kef writes a failure's message.
Outcome report(const Status& status, Output& out);
// Writes "item: text" and the line's end to out in one piece, one write on the unbuffered error
// stream, as report() writes a failure's message and the streams say what they opened and
// closed. Each ends at a NUL byte, where a name given to the host ends.
void print_about(Output& out, std::string_view item, std::string_view text);

}  // namespace kef
