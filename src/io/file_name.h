// File names: the completion of a name with the
// directory of a reference name and a default extension.
//
// Both "/" and "\" separate directories; a completed name uses "/". A colon is an ordinary
// character. The extension is the text from the last full stop of the last path component,
// so "out." keeps its "." and gets no default.
#pragma once

#include <string>
#include <string_view>

#include "text/line.h"

namespace kef {

struct FileNameParts {
    std::string directory;  // up to and including the last separator, or empty
    std::string base;       // the last component without its extension
    std::string extension;  // from the last full stop of the last component, or empty
};

FileNameParts split_file_name(std::string_view name);
std::string join_file_name(const FileNameParts& parts);

// Completes name: a missing directory comes from reference, a relative one is appended to the
// reference's directory, one that begins with a separator is kept; a missing extension
// becomes default_extension.
std::string complete_file_name(std::string_view name, std::string_view reference,
                               std::string_view default_extension);

// A file name in its two spellings: shown, as kef shows it in its messages (CP437), and host,
// the bytes that the host's file system is given. In the CP437 setting they are the same; in
// the UTF-8 setting host is UTF-8 and keeps a character that CP437 lacks (shown as "?").
struct FileName {
    std::string shown;
    std::string host;
};

// Completes both spellings alike. The completion looks only at separators, full stops and
// their places, which both spellings hold in the same order.
FileName complete_file_name(const FileName& name, const FileName& reference,
                            std::string_view default_extension);
// The name with its extension replaced by extension, in both spellings.
FileName with_extension(const FileName& name, std::string_view extension);

// A file name taken from a line, owned, in both spellings.
inline FileName file_name_of(const LineText& word) {
    return {std::string(word.text()), std::string(word.host())};
}

}  // namespace kef
