#include "console/charset.h"

#include <algorithm>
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

// One converting stream: the stream below it, how to close that, and the converted bytes of
// the current line that are not yet handed out.
struct ConvertingStream {
    std::FILE* inner;
    CloseInner close_inner;
    std::string pending;
    std::size_t handed_out = 0;
};

// Reads the next line of inner, line end included, into pending. Gives false on a read error.
bool fill_pending(ConvertingStream& stream) {
    std::string raw;
    int c;
    while ((c = std::getc(stream.inner)) != EOF) {
        raw.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    if (std::ferror(stream.inner)) return false;
    stream.pending = line_to_cp437(raw);
    stream.handed_out = 0;
    return true;
}

ssize_t read_converted(void* cookie, char* buffer, std::size_t size) {
    auto& stream = *static_cast<ConvertingStream*>(cookie);
    if (stream.handed_out == stream.pending.size() && !fill_pending(stream)) return -1;
    const std::size_t count = std::min(size, stream.pending.size() - stream.handed_out);
    std::memcpy(buffer, stream.pending.data() + stream.handed_out, count);
    stream.handed_out += count;
    return static_cast<ssize_t>(count);
}

ssize_t write_converted(void* cookie, const char* buffer, std::size_t size) {
    auto& stream = *static_cast<ConvertingStream*>(cookie);
    const std::string utf8 = cp437_to_utf8(std::string_view(buffer, size));
    // What leaves the converting stream's buffer goes on at once, so a failure to write
    // shows on the converting stream when it is flushed.
    if (std::fwrite(utf8.data(), 1, utf8.size(), stream.inner) != utf8.size() ||
        std::fflush(stream.inner) != 0) {
        return -1;
    }
    return static_cast<ssize_t>(size);
}

int close_converted(void* cookie) {
    const std::unique_ptr<ConvertingStream> stream(static_cast<ConvertingStream*>(cookie));
    return stream->close_inner(stream->inner);
}

std::FILE* open_converting(std::FILE* inner, CloseInner close_inner, const char* mode,
                           cookie_io_functions_t functions) {
    auto* stream = new ConvertingStream{inner, std::move(close_inner), {}, 0};
    std::FILE* file = fopencookie(stream, mode, functions);
    if (file == nullptr) delete stream;
    return file;
}

}  // namespace

Charset choose_charset(const char* override_name, const char* codeset) {
    if (override_name != nullptr) {
        if (equal_ignoring_case(override_name, "utf-8")) return Charset::utf8;
        if (equal_ignoring_case(override_name, "cp437")) return Charset::cp437;
    }
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0 ? Charset::utf8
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

std::string line_to_cp437(std::string_view line) {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string converted;
    if (ascii || !utf8_to_cp437(line, converted)) return std::string(line);
    return converted;
}

std::FILE* open_converting_reader(std::FILE* inner, CloseInner close_inner) {
    return open_converting(inner, std::move(close_inner), "r",
                           {read_converted, nullptr, nullptr, close_converted});
}

std::FILE* open_converting_writer(std::FILE* inner, int mode, CloseInner close_inner) {
    std::FILE* file = open_converting(inner, std::move(close_inner), "w",
                                      {nullptr, write_converted, nullptr, close_converted});
    if (file != nullptr) std::setvbuf(file, nullptr, mode, BUFSIZ);
    return file;
}

std::FILE* ConvertingFileSystem::open_read(const std::string& name) {
    std::FILE* inner = inner_.open_read(cp437_to_utf8(name));
    if (inner == nullptr) return nullptr;
    std::FILE* file =
        open_converting_reader(inner, [this](std::FILE* f) { return inner_.close(f); });
    if (file == nullptr) inner_.close(inner);
    return file;
}

bool ConvertingFileSystem::same_file(const std::string& a, const std::string& b) {
    return inner_.same_file(cp437_to_utf8(a), cp437_to_utf8(b));
}

std::FILE* ConvertingFileSystem::open_write(const std::string& name) {
    std::FILE* inner = inner_.open_write(cp437_to_utf8(name));
    if (inner == nullptr) return nullptr;
    std::FILE* file =
        open_converting_writer(inner, _IOFBF, [this](std::FILE* f) { return inner_.close(f); });
    if (file == nullptr) inner_.close(inner);
    return file;
}

std::FILE* ConvertingFileSystem::create_new(const std::string& name) {
    return inner_.create_new(cp437_to_utf8(name));
}

int ConvertingFileSystem::rename(const std::string& from, const std::string& to) {
    return inner_.rename(cp437_to_utf8(from), cp437_to_utf8(to));
}

int ConvertingFileSystem::remove(const std::string& name) {
    return inner_.remove(cp437_to_utf8(name));
}

}  // namespace kef
