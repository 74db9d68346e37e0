#include "text/files.h"

#include <sys/stat.h>
#include <unistd.h>

namespace kef {

std::FILE* RealFileSystem::open_read(const std::string& name) {
    std::FILE* file = std::fopen(name.c_str(), "r");
    if (file == nullptr) return nullptr;
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::FILE* RealFileSystem::open_write(const std::string& name) {
    struct stat info;
    if (stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
    return std::fopen(name.c_str(), "w");
}

int RealFileSystem::close(std::FILE* file) {
    return std::fclose(file);
}

bool RealFileSystem::same_file(const std::string& a, const std::string& b) {
    struct stat first, second;
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return a == b;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool RealFileSystem::same_file(std::FILE* open, const std::string& name) {
    struct stat first, second;
    const int descriptor = fileno(open);
    if (descriptor < 0 || fstat(descriptor, &first) != 0 || !S_ISREG(first.st_mode)) return false;
    return stat(name.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void drop_byte_order_mark(std::string& first_line) {
    if (first_line.starts_with("\xEF\xBB\xBF")) first_line.erase(0, 3);
}

std::FILE* RealFileSystem::create_new(const std::string& name) {
    return std::fopen(name.c_str(), "wbx");  // "x": fails when the name exists
}

int RealFileSystem::sync(std::FILE* file) {
    if (std::fflush(file) != 0) return -1;
    return fsync(fileno(file));
}

int RealFileSystem::rename(const std::string& from, const std::string& to) {
    struct stat info;
    if (stat(to.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || access(to.c_str(), W_OK) != 0)) {
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

int RealFileSystem::remove(const std::string& name) {
    return unlink(name.c_str());  // never a directory, as std::remove would
}

std::string temporary_name(const std::string& name, int attempt) {
    return attempt <= 1 ? name + ".tmp" : name + ".tmp" + std::to_string(attempt);
}

namespace {

bool file_exists(FileSystem& files, const std::string& name) {
    std::FILE* file = files.open_read(name);
    if (file == nullptr) return false;
    files.close(file);
    return true;
}

}  // namespace

ReplaceStatus replace_file(FileSystem& files, const std::string& name, std::string_view bytes) {
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 1; attempt <= 99 && file == nullptr; ++attempt) {
        temporary = temporary_name(name, attempt);
        file = files.create_new(temporary);
        // Only a name that is taken calls for the next one; a directory that is missing or
        // closed to kef refuses them all.
        if (file == nullptr && !file_exists(files, temporary)) break;
    }
    if (file == nullptr) return ReplaceStatus::cannot_open;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = files.sync(file) == 0 && written;
    written = !std::ferror(file) && written;
    written = files.close(file) == 0 && written;
    if (!written) {
        files.remove(temporary);
        return ReplaceStatus::cannot_write;
    }
    if (files.rename(temporary, name) != 0) {
        files.remove(temporary);
        return ReplaceStatus::cannot_open;
    }
    return ReplaceStatus::done;
}

namespace {

// Reads the rest of a line whose first bytes (a part of a byte-order mark that was not one) are
// in line already, length bytes read so far.
LineStatus read_rest_of_line(std::FILE* file, std::string& line, std::size_t length,
                             std::size_t max_length) {
    bool cut = false;  // a NUL byte was met: the rest of the line is dropped
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (++length > max_length) return LineStatus::error;
        if (c == '\n') {
            if (cut) return LineStatus::ok;  // the line end too stands behind the NUL byte
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line.push_back('\n');
            return LineStatus::ok;
        }
        if (c == '\0') cut = true;
        if (!cut) line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file)) return LineStatus::error;
    return line.empty() && !cut ? LineStatus::end : LineStatus::ok;
}

}  // namespace

LineStatus read_line(std::FILE* file, std::string& line, std::size_t max_length) {
    line.clear();
    return read_rest_of_line(file, line, 0, max_length);
}

LineStatus read_line(std::FILE* file, std::string& line, LinePlace place, std::size_t max_length) {
    line.clear();
    if (place == LinePlace::later) return read_rest_of_line(file, line, 0, max_length);
    // The mark is taken byte by byte: bytes that begin it but are not all of it belong to the
    // line, and a file of the mark alone is at its end after it.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    std::size_t matched = 0;
    while (matched < mark.size()) {
        const int c = std::getc(file);
        if (c == EOF) {
            line.assign(mark.substr(0, matched));
            if (std::ferror(file)) return LineStatus::error;
            return line.empty() ? LineStatus::end : LineStatus::ok;
        }
        if (static_cast<char>(c) != mark[matched]) {
            line.assign(mark.substr(0, matched));
            std::ungetc(c, file);
            return read_rest_of_line(file, line, matched, max_length);
        }
        ++matched;
    }
    return read_rest_of_line(file, line, matched, max_length);
}

}  // namespace kef
