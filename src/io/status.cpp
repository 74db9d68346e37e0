/*
 * Turns a status into the words and the outcome that a command shows and returns. report() takes
 * both from the status and writes at most one line. That line is built whole before the single
 * write, and a NUL byte cuts the item and the text separately, so the text still follows a cut
 * name.
 */
#include "io/status.h"

#include "text/cp437.h"

namespace kef {

std::string_view Status::text() const {
    // A text given by the maker wins over the shared one, so lost output can name its own reason.
    if (!text_.empty()) return text_;
    switch (kind_) {
        case Kind::cannot_open:
            return "Datei kann nicht geöffnet werden."_cp;
        case Kind::cannot_write:
        case Kind::output_lost:
            return "Datei kann nicht geschrieben werden.";
        case Kind::ok:
        case Kind::refused:
        case Kind::failed:
            break;
    }
    // Reached for ok, and for a refusal or another failure that was made without words.
    return {};
}

Outcome Status::outcome() const {
    switch (kind_) {
        case Kind::ok:
            return Outcome::ok;
        case Kind::refused:
            return Outcome::refused;
        case Kind::output_lost:
            return Outcome::lost;
        case Kind::cannot_open:
        case Kind::cannot_write:
        case Kind::failed:
            break;
    }
    return Outcome::failed;
}

namespace {

std::string_view until_nul(std::string_view text) {
    // Without a NUL find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\0'));
}

}  // namespace

Outcome report(const Status& status, Output& out) {
    if (status.ok()) return Outcome::ok;
    if (status.item().empty()) {
        std::string line(until_nul(status.text()));
        line.push_back('\n');
        out.write(line);
    } else {
        print_about(out, status.item(), status.text());
    }
    return status.outcome();
}

void print_about(Output& out, std::string_view item, std::string_view text) {
    std::string line(until_nul(item));
    line.append(": ").append(until_nul(text)).push_back('\n');
    out.write(line);
}

}  // namespace kef
