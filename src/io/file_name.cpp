/*
 * Splits a file name into directory, base and extension, and completes a partial name by filling
 * its empty parts before joining them again. Splitting accepts both separators, and joining turns
 * them all into "/". The FileName versions run the same steps on each spelling separately.
 */
#include "io/file_name.h"

#include <algorithm>

#include "text/cursor.h"

namespace kef {
namespace {

constexpr std::string_view separators = "/\\";

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

FileNameParts split_file_name(std::string_view name) {
    FileNameParts parts;
    const std::size_t last_separator = name.find_last_of(separators);
    if (last_separator != std::string_view::npos) {
        parts.directory = name.substr(0, last_separator + 1);
        name.remove_prefix(last_separator + 1);
    }
    // The directory is already cut off here, so the stop in "dir.d/b" is not taken for an
    // extension. A name such as ".kef" is all extension, with an empty base.
    const std::size_t last_stop = name.rfind('.');
    if (last_stop != std::string_view::npos) {
        parts.extension = name.substr(last_stop);
        name = name.substr(0, last_stop);
    }
    parts.base = name;
    return parts;
}

std::string join_file_name(const FileNameParts& parts) {
    std::string name = parts.directory + parts.base + parts.extension;
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string complete_file_name(std::string_view name, std::string_view reference,
                               std::string_view default_extension) {
    FileNameParts parts = split_file_name(name);
    const FileNameParts reference_parts = split_file_name(reference);
    if (parts.directory.empty()) {
        parts.directory = reference_parts.directory;
    } else if (!is_separator(parts.directory.front())) {
        // The reference's directory is empty or ends in its separator, so plain joining suffices:
        // "job/" and "sub/" give "job/sub/".
        parts.directory = reference_parts.directory + parts.directory;
    }
    if (parts.extension.empty()) parts.extension = default_extension;
    return join_file_name(parts);
}

FileName complete_file_name(const FileName& name, const FileName& reference,
                            std::string_view default_extension) {
    return {complete_file_name(name.shown, reference.shown, default_extension),
            complete_file_name(name.host, reference.host, default_extension)};
}

FileName with_extension(const FileName& name, std::string_view extension) {
    const auto replaced = [&](const std::string& spelling) {
        FileNameParts parts = split_file_name(spelling);
        // The extension must bring its own full stop, since none is added; an empty one removes
        // the old extension.
        parts.extension = extension;
        return join_file_name(parts);
    };
    return {replaced(name.shown), replaced(name.host)};
}

}  // namespace kef
