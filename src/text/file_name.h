// File names: the first word of a command's text, and the completion of a name with the
// directory of a reference name and a default extension.
//
// Both "/" and "\" separate directories; a completed name uses "/". A colon is an ordinary
// character. The extension is the text from the last full stop of the last path component,
// so "out." keeps its "." and gets no default.
#pragma once

#include <string>
#include <string_view>

namespace kef {

struct FileNameParts {
    std::string directory;  // up to and including the last separator, or empty
    std::string base;       // the last component without its extension
    std::string extension;  // from the last full stop of the last component, or empty
};

// The first word of text: leading white space skipped, ending at the next white space.
// Empty when the text holds no word.
std::string_view first_word(std::string_view text);

FileNameParts split_file_name(std::string_view name);
std::string join_file_name(const FileNameParts& parts);

// Completes name: a missing directory comes from reference, a relative one is appended to the
// reference's directory, one that begins with a separator is kept; a missing extension
// becomes default_extension.
std::string complete_file_name(std::string_view name, std::string_view reference,
                               std::string_view default_extension);

}  // namespace kef
