#include "text/files.h"

#include <sys/stat.h>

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
