#include "io/status.h"

#include "text/cp437.h"

namespace kef {

std::string_view Status::text() const {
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

Outcome report(const Status& status, Output& out) {
    if (status.ok()) return Outcome::ok;
    const std::string_view text = status.text();
    if (status.item().empty()) {
        out.print("%.*s\n", static_cast<int>(text.size()), text.data());
    } else {
        out.print("%s: %.*s\n", status.item().c_str(), static_cast<int>(text.size()), text.data());
    }
    return status.outcome();
}

}  // namespace kef
