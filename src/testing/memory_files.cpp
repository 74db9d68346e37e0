/*
 * Backs each open file with a MemoryFile behind a custom stdio stream, so that code under test
 * uses ordinary FILE functions. Opening a file creates the record, the read and write callbacks
 * work on its text, and close_memory stores written text in the map and frees the record. The
 * streams point back into the MemoryFileSystem, which must therefore outlive them.
 */
#include "testing/memory_files.h"

#include <algorithm>
#include <cstdint>

namespace kef {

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

// A name without an entry gets SIZE_MAX, which means no fault.
std::size_t limit_of(const std::map<std::string, std::size_t>& limits, const std::string& name) {
    const auto found = limits.find(name);
    return found == limits.end() ? SIZE_MAX : found->second;
}

ssize_t read_memory(void* cookie, char* buffer, std::size_t size) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    // The fault shows only if text remains beyond the limit. With 8 bytes and a limit of 5, the
    // first read gives at most 5 and the read at position 5 fails; with a limit of 8 the file ends
    // normally.
    if (file.read_pos >= file.limit && file.read_pos < file.text.size()) return -1;
    const std::size_t count =
        std::min({size, file.text.size() - file.read_pos, file.limit - file.read_pos});
    file.text.copy(buffer, count, file.read_pos);
    file.read_pos += count;
    return static_cast<ssize_t>(count);
}

ssize_t write_memory(void* cookie, const char* buffer, std::size_t size) {
    auto& file = *static_cast<MemoryFile*>(cookie);
    // Text never grows past the limit, so the subtraction can't wrap around. With room for 5
    // bytes, a write of 8 stores 5.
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
    // What was written before a fault is stored as well, so a failed write leaves a truncated file
    // behind.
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
    // The reader gets a copy of the text, so later changes to the map don't reach a stream that is
    // already open.
    auto* file =
        new MemoryFile{found->second, 0, nullptr, {}, limit_of(read_limits, name), &open_files};
    return open_cookie(file, "r", {read_memory, nullptr, nullptr, close_memory});
}

std::FILE* MemoryFileSystem::open_write(const std::string& name) {
    if (open_files >= max_open_files) return nullptr;
    auto* file = new MemoryFile{{}, 0, &files, name, limit_of(write_limits, name), &open_files};
    return open_cookie(file, "w", {nullptr, write_memory, nullptr, close_memory});
}

std::FILE* MemoryFileSystem::create_new(const std::string& name) {
    if (files.count(name) != 0 || open_files >= max_open_files) return nullptr;
    std::FILE* file = open_write(name);
    // open_write stores nothing until the close; without this entry a second create_new of the
    // name would succeed in the meantime.
    if (file != nullptr) files[name];
    return file;
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const auto found = files.find(from);
    if (found == files.end() || rename_faults.count(to) != 0) return -1;
    // Taking the text out before the erase lets a file be renamed to its own name without losing
    // it.
    std::string text = std::move(found->second);
    files.erase(found);
    files[to] = std::move(text);
    return 0;
}

int MemoryFileSystem::remove(const std::string& name) {
    return files.erase(name) == 1 ? 0 : -1;
}

std::FILE* MemoryFileSystem::open_cookie(void* file, const char* mode,
                                         cookie_io_functions_t functions) {
    std::FILE* stream = fopencookie(file, mode, functions);
    if (stream == nullptr) {
        // Without a stream close_memory will never run, so the record is freed here and open_files
        // stays uncounted.
        delete static_cast<MemoryFile*>(file);
        return nullptr;
    }
    ++open_files;
    return stream;
}

}  // namespace kef
