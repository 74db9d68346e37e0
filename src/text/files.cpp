#include "text/files.h"

#include <sys/stat.h>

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

int RealFileSystem::close(std::FILE* file) { return std::fclose(file); }

std::FILE* MemoryFileSystem::open_read(const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    // fmemopen cannot open an empty buffer for reading; an empty file reads as one at its end.
    if (found->second.empty()) return fmemopen(const_cast<char*>(""), 1, "r");
    return fmemopen(found->second.data(), found->second.size(), "r");
}

std::FILE* MemoryFileSystem::open_write(const std::string& name) {
    auto writing = std::make_unique<Writing>();
    writing->name = name;
    std::FILE* file = open_memstream(&writing->buffer, &writing->size);
    if (file != nullptr) writing_[file] = std::move(writing);
    return file;
}

int MemoryFileSystem::close(std::FILE* file) {
    const auto found = writing_.find(file);
    if (found == writing_.end()) return std::fclose(file);
    const std::unique_ptr<Writing> writing = std::move(found->second);
    writing_.erase(found);
    const int status = std::fclose(file);
    files[writing->name] = std::string(writing->buffer, writing->size);
    std::free(writing->buffer);
    return status;
}

LineStatus read_line(std::FILE* file, std::string& line) {
    line.clear();
    bool cut = false;  // a NUL byte was met: the rest of the line is dropped
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\n') {
            if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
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
