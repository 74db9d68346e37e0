// The in-memory file system of the tests and the fuzz target: files held by name, with read
// and write faults and a limit of open files to inject. Never part of the program itself.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "io/files.h"

namespace kef {

// Files held in memory by name, read and written through custom streams. A file written is
// stored when it is closed.
class MemoryFileSystem : public FileSystem {
  public:
    std::map<std::string, std::string> files;
    // Faults to inject: reading a file named here fails after the given number of bytes, and
    // so does writing a file named in write_limits (the close then fails too).
    std::map<std::string, std::size_t> read_limits;
    std::map<std::string, std::size_t> write_limits;
    // Renaming a file to a name held here fails, as onto a directory.
    std::set<std::string> rename_faults;
    // Like a process, the memory file system can hold only so many files open at once.
    std::size_t max_open_files = 64;
    std::size_t open_files = 0;

    std::FILE* open_read(const std::string& name) override;
    std::FILE* open_write(const std::string& name) override;
    int close(std::FILE* file) override { return std::fclose(file); }
    // The new file exists, empty, from the moment it is created.
    std::FILE* create_new(const std::string& name) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;

  private:
    std::FILE* open_cookie(void* file, const char* mode, cookie_io_functions_t functions);
};

}  // namespace kef
