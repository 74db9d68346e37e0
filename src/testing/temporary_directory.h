// A fresh directory on the real file system for a test, removed with everything in it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kef {

struct TemporaryDirectory {
    // The directory's name begins with prefix and holds the process number, so that test
    // binaries that run at once do not share one.
    explicit TemporaryDirectory(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TemporaryDirectory() { std::filesystem::remove_all(path); }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    std::string name(const char* file) const { return (path / file).string(); }
    // Every name in the directory, paths relative to it, sorted. A link is listed and not
    // followed, so a loop of links is listed too.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        list(path, names);
        std::sort(names.begin(), names.end());
        return names;
    }
    void write(const char* file, const std::string& text) const {
        std::ofstream(name(file), std::ios::binary) << text;
    }
    std::string read(const char* file) const {
        std::ifstream in(name(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path path;

  private:
    void list(const std::filesystem::path& directory, std::vector<std::string>& names) const {
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            names.push_back(entry.path().lexically_relative(path).string());
            if (entry.symlink_status().type() == std::filesystem::file_type::directory) {
                list(entry.path(), names);
            }
        }
    }
};

}  // namespace kef
