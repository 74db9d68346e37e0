#include "console/charset.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "text/ascii.h"
#include "text/cp437.h"

namespace kef {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// One converting stream: the stream below it and how to close that.
struct ConvertingStream {
    std::FILE* inner;
    CloseInner close_inner;
    bool to_utf8 = true;            // CP437 turned into UTF-8
    bool visible_controls = false;  // control characters shown, not sent
    std::string shown = {};         // the last write with its control characters shown
    // Where a part of a write is converted: grown with the parts, so that the error stream's
    // short messages take little.
    std::unique_ptr<char[]> utf8 = {};
    std::size_t utf8_size = 0;
};

// The most of a write that is converted at once: a full buffer of the converting stream.
constexpr std::size_t converted_part = BUFSIZ;

ssize_t write_converted(void* cookie, const char* buffer, std::size_t size) {
    auto& stream = *static_cast<ConvertingStream*>(cookie);
    std::string_view text(buffer, size);
    if (stream.visible_controls) {
        stream.shown.clear();
        append_visible_controls(stream.shown, text);
        text = stream.shown;
    }
    // What leaves the converting stream's buffer goes on at once, so a failure to write
    // shows on the converting stream when it is flushed. kef writes from one thread only: the
    // stream below needs no lock.
    if (!stream.to_utf8) {
        if (fwrite_unlocked(text.data(), 1, text.size(), stream.inner) != text.size()) return -1;
    } else {
        while (!text.empty()) {
            const std::string_view part = text.substr(0, converted_part);
            if (utf8_room(part.size()) > stream.utf8_size) {
                // Twice the room before, at the least: few parts take a new one.
                stream.utf8_size = std::min(std::max(utf8_room(part.size()), 2 * stream.utf8_size),
                                            utf8_room(converted_part));
                stream.utf8 = std::make_unique_for_overwrite<char[]>(stream.utf8_size);
            }
            char* const utf8 = stream.utf8.get();
            const auto length = static_cast<std::size_t>(put_cp437_as_utf8(utf8, part) - utf8);
            if (fwrite_unlocked(utf8, 1, length, stream.inner) != length) return -1;
            text.remove_prefix(part.size());
        }
    }
    if (std::fflush(stream.inner) != 0) return -1;
    return static_cast<ssize_t>(size);
}

int close_converted(void* cookie) {
    const std::unique_ptr<ConvertingStream> stream(static_cast<ConvertingStream*>(cookie));
    return stream->close_inner(stream->inner);
}

// A stream of ours is fully buffered, by BUFSIZ bytes, without a word: it has no descriptor
// that could be a terminal. Its buffer is then taken at its first write, where setvbuf would
// take it at once, so that a stream that is never written takes none.
void set_buffering(std::FILE* file, int mode) {
    if (mode != _IOFBF) std::setvbuf(file, nullptr, mode, BUFSIZ);
}

std::FILE* open_converting(std::FILE* inner, CloseInner close_inner, const char* mode,
                           cookie_io_functions_t functions) {
    auto* stream = new ConvertingStream{inner, std::move(close_inner)};
    std::FILE* file = fopencookie(stream, mode, functions);
    if (file == nullptr) delete stream;
    return file;
}

}  // namespace

CharsetName charset_named(const char* override_name) {
    if (override_name == nullptr) return CharsetName::none;
    std::string_view name = override_name;
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return CharsetName::none;
    name = name.substr(first, name.find_last_not_of(" \t") + 1 - first);
    for (const std::string_view spelling : {"utf-8", "utf8"}) {
        if (equal_ignoring_case(name, spelling)) return CharsetName::utf8;
    }
    for (const std::string_view spelling : {"cp437", "ibm437", "437"}) {
        if (equal_ignoring_case(name, spelling)) return CharsetName::cp437;
    }
    return CharsetName::unknown;
}

Charset choose_charset(const char* override_name, const char* codeset) {
    switch (charset_named(override_name)) {
        case CharsetName::utf8:
            return Charset::utf8;
        case CharsetName::cp437:
            return Charset::cp437;
        case CharsetName::none:
        case CharsetName::unknown:
            break;
    }
    return codeset != nullptr && std::string_view(codeset) == "UTF-8" ? Charset::utf8
                                                                      : Charset::cp437;
}

std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* name : {lc_all, lc_ctype, lang}) {
        if (name != nullptr && *name != '\0') return name;
    }
    return {};
}

std::string codeset_of_locale_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view codeset = name.substr(dot + 1, name.find('@', dot) - dot - 1);
    // Spellings differ only in letter case and in the marks between the letters and the digit.
    std::string letters_and_digits;
    for (const char c : codeset) {
        if (is_ascii_letter(c) || is_ascii_digit(c)) letters_and_digits.push_back(ascii_lower(c));
    }
    return letters_and_digits == "utf8" ? "UTF-8" : std::string(codeset);
}

namespace {

// Eight bytes at a time, the last eight overlapping those before them: their high bits
// gathered into one word. A text shorter than eight bytes is read as two words of four.
bool is_ascii(std::string_view text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    uint64_t high = 0;
    if (size >= 8) {
        uint64_t eight;
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            std::memcpy(&eight, data + at, 8);
            high |= eight;
        }
        std::memcpy(&eight, data + size - 8, 8);
        high |= eight;
    } else if (size >= 4) {
        uint32_t four;
        std::memcpy(&four, data, 4);
        high |= four;
        std::memcpy(&four, data + size - 4, 4);
        high |= four;
    } else {
        for (std::size_t at = 0; at < size; ++at)
            high |= static_cast<unsigned char>(data[at]);
    }
    return (high & 0x8080808080808080u) == 0;
}

}  // namespace

void decode_line_into(Charset charset, std::string& line, DecodedLine& decoded) {
    decoded.host.clear();
    if (charset == Charset::cp437 || is_ascii(line)) {
        // One spelling; the buffers change places so that neither is made anew.
        std::swap(decoded.text, line);
        return;
    }
    decoded.text.clear();
    if (utf8_to_cp437(line, decoded.text)) {
        std::swap(decoded.host, line);
        return;
    }
    // Not UTF-8: a CP437 line, whose names the host knows in UTF-8.
    decoded.host = cp437_to_utf8(line);
    std::swap(decoded.text, line);
}

void decode_line_in_place(Charset charset, DecodedLine& decoded, std::string& spare) {
    decoded.host.clear();
    if (charset == Charset::cp437 || is_ascii(decoded.text)) return;
    std::swap(spare, decoded.text);
    decode_line_into(charset, spare, decoded);
}

DecodedLine decode_line(Charset charset, std::string line) {
    DecodedLine decoded;
    decode_line_into(charset, line, decoded);
    return decoded;
}

std::string host_spelling(Charset charset, std::string_view text) {
    return charset == Charset::utf8 ? cp437_to_utf8(text) : std::string(text);
}

void append_visible_controls(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
            out.push_back('^');
            out.push_back(static_cast<char>(byte ^ 0x40));
        } else {
            out.push_back(c);
        }
    }
}

std::FILE* open_console_writer(std::FILE* inner, int mode, bool utf8, bool visible_controls,
                               CloseInner close_inner) {
    auto* stream = new ConvertingStream{inner, std::move(close_inner), utf8, visible_controls};
    std::FILE* file =
        fopencookie(stream, "w", {nullptr, write_converted, nullptr, close_converted});
    if (file == nullptr) {
        delete stream;
        return nullptr;
    }
    set_buffering(file, mode);
    return file;
}

std::FILE* open_converting_writer(std::FILE* inner, int mode, CloseInner close_inner) {
    std::FILE* file = open_converting(inner, std::move(close_inner), "w",
                                      {nullptr, write_converted, nullptr, close_converted});
    if (file != nullptr) set_buffering(file, mode);
    return file;
}

std::FILE* ConvertingFileSystem::open_write(const std::string& name) {
    std::FILE* inner = inner_.open_write(name);
    if (inner == nullptr) return nullptr;
    std::FILE* file =
        open_converting_writer(inner, _IOFBF, [this](std::FILE* f) { return inner_.close(f); });
    if (file == nullptr) {
        inner_.close(inner);
        return nullptr;
    }
    writers_.emplace(file, inner);
    return file;
}

bool ConvertingFileSystem::is_regular_file(std::FILE* file) {
    const auto writer = writers_.find(file);
    return inner_.is_regular_file(writer == writers_.end() ? file : writer->second);
}

int ConvertingFileSystem::close(std::FILE* file) {
    // A converting stream closes the file below it through inner_.
    if (writers_.erase(file) != 0) return std::fclose(file);
    return inner_.close(file);
}

}  // namespace kef
