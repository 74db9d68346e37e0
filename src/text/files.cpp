#include "text/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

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

namespace {

// One open memory file: the text read from, or the text written and where it is stored.
struct MemoryFile {
    std::string text;
    std::size_t read_pos = 0;
    std::map<std::string, std::string>* store = nullptr;  // set for a file being written
    std::string name;
    std::size_t limit = SIZE_MAX;  // bytes that can be read or written before a failure
    std::size_t* open_files = nullptr;
    bool failed = false;
};

std::size_t limit_of(const std::map<std::string, std::size_t>& limits, const std::string& name) {
    const auto found = limits.find(name);
    return found == limits.end() ? SIZE_MAX : found->second;
}

ssize_t read_memory(void* cookie, char* buffer, std::size_t size) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    if (file.read_pos >= file.limit && file.read_pos < file.text.size()) return -1;
    const std::size_t count =
        std::min({size, file.text.size() - file.read_pos, file.limit - file.read_pos});
    file.text.copy(buffer, count, file.read_pos);
    file.read_pos += count;
    return static_cast<ssize_t>(count);
}

ssize_t write_memory(void* cookie, const char* buffer, std::size_t size) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    const std::size_t count = std::min(size, file.limit - file.text.size());
    file.text.append(buffer, count);
    if (count == 0) {
        file.failed = true;
        return -1;
    }
    return static_cast<ssize_t>(count);
}

int close_memory(void* cookie) {
    auto* file = static_cast<MemoryFile*>(cookie);
    if (file->store != nullptr) (*file->store)[file->name] = file->text;
    const int status = file->failed ? -1 : 0;
    --*file->open_files;
    delete file;
    return status;
}

}  // namespace

std::FILE* MemoryFileSystem::open_read(const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end() || open_files >= max_open_files) return nullptr;
    auto* file =
        new MemoryFile{found->second, 0, nullptr, {}, limit_of(read_limits, name), &open_files};
    return open_cookie(file, "r", {read_memory, nullptr, nullptr, close_memory});
}

std::FILE* MemoryFileSystem::open_write(const std::string& name) {
    if (open_files >= max_open_files) return nullptr;
    auto* file = new MemoryFile{{}, 0, &files, name, limit_of(write_limits, name), &open_files};
    return open_cookie(file, "w", {nullptr, write_memory, nullptr, close_memory});
}

std::FILE* MemoryFileSystem::open_cookie(void* file, const char* mode,
                                         cookie_io_functions_t functions) {
    std::FILE* stream = fopencookie(file, mode, functions);
    if (stream == nullptr) {
        delete static_cast<MemoryFile*>(file);
        return nullptr;
    }
    ++open_files;
    return stream;
}

LineStatus read_line(std::FILE* file, std::string& line, std::size_t max_length) {
    line.clear();
    bool cut = false;  // a NUL byte was met: the rest of the line is dropped
    std::size_t length = 0;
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

}  // namespace kef
