#include "io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <string_view>

#include "text/cp437.h"

namespace kef {

bool is_regular_stream(std::FILE* file) {
    struct stat info;
    const int descriptor = file == nullptr ? -1 : fileno(file);
    return descriptor >= 0 && fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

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

ByteSource whole(std::string_view bytes) {
    return [bytes](const ByteSink& sink) { return sink(bytes); };
}

Status FileSystem::replace_streamed(const std::string& name, const ByteSource& source) {
    std::string temporary;
    std::FILE* file = nullptr;
    for (int attempt = 1; attempt <= 99 && file == nullptr; ++attempt) {
        temporary = temporary_name(name, attempt);
        file = create_new(temporary);
        // Only a name that is taken calls for the next one; a directory that is missing or
        // closed to kef refuses them all.
        if (file == nullptr && !exists(temporary)) break;
    }
    if (file == nullptr) return Status::cannot_open(name);
    bool written = source([file](std::string_view piece) {
        return std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
    });
    written = sync(file) == 0 && written;
    written = !std::ferror(file) && written;
    written = close(file) == 0 && written;
    if (!written) {
        remove(temporary);
        return Status::cannot_write(name);
    }
    if (rename(temporary, name) != 0) {
        remove(temporary);
        return Status::cannot_open(name);
    }
    return {};
}

OpenedFile open_for_reading(FileSystem& files, const FileName& name) {
    std::FILE* file = files.open_read(name.host);
    if (file == nullptr) return {nullptr, Status::cannot_open(name.shown)};
    return {file, {}};
}

bool FileSystem::holds_database(const std::string& name) {
    std::FILE* file = open_read(name);
    if (file == nullptr) return false;
    char header[database_header.size()];
    const std::size_t read = std::fread(header, 1, sizeof header, file);
    close(file);
    return std::string_view(header, read) == database_header;
}

bool FileSystem::exists(const std::string& name) {
    std::FILE* file = open_read(name);
    if (file == nullptr) return false;
    close(file);
    return true;
}

bool RealFileSystem::exists(const std::string& name) {
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

bool RealFileSystem::holds_database(const std::string& name) {
    struct stat before;
    if (stat(name.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return false;
    const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat info;
    char header[database_header.size()];
    const bool holds =
        fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        pread(descriptor, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
        std::string_view(header, sizeof header) == database_header;
    ::close(descriptor);
    return holds;
}

Status database_refusal(const std::string& shown) {
    return Status::refused(shown, "ist eine Datenbank und wird nicht überschrieben."_cp);
}

OpenedFile open_for_writing(FileSystem& files, const FileName& name) {
    if (files.holds_database(name.host)) return {nullptr, database_refusal(name.shown)};
    std::FILE* file = files.open_write(name.host);
    if (file == nullptr) return {nullptr, Status::cannot_open(name.shown)};
    return {file, {}};
}

Status replace_file(FileSystem& files, const FileName& name, std::string_view bytes,
                    Replacing replacing) {
    if (replacing == Replacing::no_database && files.holds_database(name.host)) {
        return database_refusal(name.shown);
    }
    Status status = files.replace(name.host, bytes);
    return status.ok() ? status : std::move(status).about(name.shown);
}

Status replace_file(FileSystem& files, const FileName& name, const ByteSource& source,
                    Replacing replacing) {
    if (replacing == Replacing::no_database && files.holds_database(name.host)) {
        return database_refusal(name.shown);
    }
    Status status = files.replace_streamed(name.host, source);
    return status.ok() ? status : std::move(status).about(name.shown);
}

namespace {

// The file that name stands for: name itself, or the end of the chain of symbolic links that
// starts at it, which need not exist. Empty when the chain does not end.
std::string link_end(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string target(PATH_MAX + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) == target.size()) return {};
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (target.front() != '/' && slash != std::string::npos) {
            target.insert(0, path, 0, slash + 1);
        }
        path = std::move(target);
    }
    return {};
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes the pieces of a source to a descriptor through a buffer, so that many small pieces
// take few writes; a piece that fills the buffer goes on as it is.
class DescriptorWriter {
  public:
    explicit DescriptorWriter(int descriptor) : descriptor_(descriptor) {}
    bool put(std::string_view piece) {
        written_ += piece.size();
        if (buffer_.size() + piece.size() > capacity) {
            if (!flush()) return false;
            if (piece.size() >= capacity) return write_all(descriptor_, piece);
        }
        buffer_.append(piece);
        return true;
    }
    bool flush() {
        const bool ok = write_all(descriptor_, buffer_);
        buffer_.clear();
        return ok;
    }
    // The bytes put so far.
    std::size_t written() const { return written_; }

  private:
    static constexpr std::size_t capacity = std::size_t{64} << 10;
    int descriptor_;
    std::string buffer_;
    std::size_t written_ = 0;
};

// Writes what source makes to the descriptor; false when it could not. written: the bytes
// that source made.
bool write_source(int descriptor, const ByteSource& source, std::size_t& written) {
    DescriptorWriter writer(descriptor);
    const bool made = source([&writer](std::string_view piece) { return writer.put(piece); });
    const bool flushed = writer.flush();
    written = writer.written();
    return made && flushed;
}

// Holds back every signal that can be held back while it lives: a rename that must not be
// cut short between its two steps.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// A name beside path that no file is likely to have, another for each attempt: the process
// and the clock's nanoseconds tell it apart from the names of other runs (a name that is
// taken after all calls for the next attempt).
std::string unique_name(const std::string& path, unsigned attempt) {
    const auto now = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return path + ".kef-" + std::to_string(getpid()) + "-" + std::to_string(now + attempt);
}

// Writes bytes into the file path itself, which keeps what it is; a regular file is cut to
// their length.
Status write_into(const std::string& path, const ByteSource& source) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return Status::cannot_open(path);
    struct stat info;
    const bool regular = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    std::size_t size = 0;
    bool written = write_source(descriptor, source, size);
    if (regular) {
        written = ftruncate(descriptor, static_cast<off_t>(size)) == 0 && written;
        written = fsync(descriptor) == 0 && written;
    }
    written = ::close(descriptor) == 0 && written;
    return written ? Status() : Status::cannot_write(path);
}

// The temporary file of a replacement: without a name (O_TMPFILE) where the system can, or
// with a unique one beside path.
struct Temporary {
    int descriptor = -1;
    std::string name;  // empty while the file has none

    void discard() {
        if (descriptor >= 0) ::close(descriptor);
        if (!name.empty()) unlink(name.c_str());
        descriptor = -1;
        name.clear();
    }
};

Temporary make_temporary(const std::string& path, bool anonymous, mode_t mode) {
    Temporary temporary;
    if (anonymous) {
        temporary.descriptor =
            open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        return temporary;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = unique_name(path, attempt);
        temporary.descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (temporary.descriptor >= 0) {
            temporary.name = name;
            break;
        }
        if (errno != EEXIST) break;
    }
    return temporary;
}

// Gives the file without a name a unique name beside path; false where the system cannot.
bool name_temporary(Temporary& temporary, const std::string& path) {
    const std::string link = "/proc/self/fd/" + std::to_string(temporary.descriptor);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string name = unique_name(path, attempt);
        if (linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            linkat(temporary.descriptor, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            temporary.name = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

enum class Beside { done, cannot_open, cannot_write, write_into, try_named };

// One try of the replacement through a temporary file beside path; old is the file that path
// names, or none.
Beside replace_beside(const std::string& path, const ByteSource& source, const struct stat* old,
                      mode_t new_mode, bool anonymous) {
    Temporary temporary = make_temporary(path, anonymous, new_mode);
    if (temporary.descriptor < 0) return anonymous ? Beside::try_named : Beside::cannot_open;
    if (old != nullptr) {
        // The group first: a mode with the setgid bit is kept only for the file's group.
        if (old->st_gid != getegid() &&
            fchown(temporary.descriptor, static_cast<uid_t>(-1), old->st_gid) != 0) {
            temporary.discard();
            return Beside::write_into;
        }
        fchmod(temporary.descriptor, old->st_mode & 07777);
    }
    std::size_t size = 0;
    const bool written =
        write_source(temporary.descriptor, source, size) && fsync(temporary.descriptor) == 0;
    if (!written) {
        temporary.discard();
        return Beside::cannot_write;
    }
    {
        SignalsHeld held;
        if (anonymous && !name_temporary(temporary, path)) {
            temporary.discard();
            return Beside::try_named;
        }
        if (::rename(temporary.name.c_str(), path.c_str()) != 0) {
            temporary.discard();
            return Beside::cannot_open;
        }
    }
    temporary.name.clear();  // it is path now
    return ::close(temporary.descriptor) == 0 ? Beside::done : Beside::cannot_write;
}

}  // namespace

Status replace_host_file(const std::string& name, std::string_view bytes, unsigned new_mode,
                         bool unnamed) {
    return replace_host_file(name, whole(bytes), new_mode, unnamed);
}

Status replace_host_file(const std::string& name, const ByteSource& source, unsigned new_mode,
                         bool unnamed) {
    const std::string path = link_end(name);
    if (path.empty()) return Status::cannot_open(name);
    struct stat old;
    const bool exists = stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Status::cannot_open(name);
    if (exists) {
        if (S_ISDIR(old.st_mode) || access(path.c_str(), W_OK) != 0) {
            return Status::cannot_open(name);
        }
        if (!S_ISREG(old.st_mode) || old.st_nlink > 1 || old.st_uid != geteuid()) {
            return write_into(path, source).about(name);
        }
    }
    const mode_t mode = static_cast<mode_t>(new_mode) & 07777;
    for (const bool anonymous : {true, false}) {
        if (anonymous && !unnamed) continue;
        switch (replace_beside(path, source, exists ? &old : nullptr, mode, anonymous)) {
            case Beside::done:
                return {};
            case Beside::cannot_open:
                return Status::cannot_open(name);
            case Beside::cannot_write:
                return Status::cannot_write(name);
            case Beside::write_into:
                return write_into(path, source).about(name);
            case Beside::try_named:
                break;
        }
    }
    return Status::cannot_open(name);
}

std::string host_link_end(const std::string& name) {
    return link_end(name);
}

namespace {

HostFileInfo info_of(const struct stat& info) {
    HostFileInfo file;
    file.type = S_ISREG(info.st_mode)   ? HostFileInfo::Type::regular
                : S_ISDIR(info.st_mode) ? HostFileInfo::Type::directory
                                        : HostFileInfo::Type::other;
    file.device = static_cast<std::uint64_t>(info.st_dev);
    file.inode = static_cast<std::uint64_t>(info.st_ino);
    file.links = static_cast<std::uint64_t>(info.st_nlink);
    file.size = info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return file;
}

}  // namespace

HostFileInfo host_file_info(const std::string& name, bool follow_links) {
    struct stat info;
    if ((follow_links ? stat(name.c_str(), &info) : lstat(name.c_str(), &info)) == 0) {
        return info_of(info);
    }
    HostFileInfo file;
    if (errno != ENOENT) file.type = HostFileInfo::Type::unknown;
    return file;
}

std::optional<HostFileInfo> create_host_file(const std::string& name, int& error) {
    const int descriptor =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = errno;
        return std::nullopt;
    }
    struct stat info;
    const bool known = fstat(descriptor, &info) == 0;
    error = errno;
    ::close(descriptor);
    if (!known) {
        unlink(name.c_str());
        return std::nullopt;
    }
    return info_of(info);
}

bool remove_created_host_file(const std::string& name, const HostFileInfo& made) {
    const HostFileInfo now = host_file_info(name, false);
    if (!now.same_file(made) || now.size != 0) return false;
    return unlink(name.c_str()) == 0;
}

namespace {

// The bytes that the stream has read from its file and not yet handed out, and taking count
// of them: a line is taken from the buffer a piece at a time, so no more is read from the file
// than the stream reads anyway (a line editor or a child that shares the console's input sees
// what it saw before). Where the C library does not show its buffer, each byte is taken alone.
#if defined(__GLIBC__)
std::string_view buffered(std::FILE* file) {
    return {file->_IO_read_ptr, static_cast<std::size_t>(file->_IO_read_end - file->_IO_read_ptr)};
}
void take_buffered(std::FILE* file, std::size_t count) {
    file->_IO_read_ptr += count;
}
#else
std::string_view buffered(std::FILE*) {
    return {};
}
void take_buffered(std::FILE*, std::size_t) {}
#endif

// Tells before that the stream reads on: rare beside the lines taken from the buffer, and kept
// out of their way.
[[gnu::noinline, gnu::cold]] void tell_reading_on(BeforeReadingOn* before, std::FILE* file) {
    if (before != nullptr) before->before_reading_on(file);
}

// Reads the rest of a line whose first bytes (a part of a byte-order mark that was not one) are
// in line already, length bytes read so far.
LineStatus read_rest_of_line(std::FILE* file, std::string& line, std::size_t length,
                             std::size_t max_length, BeforeReadingOn* before) {
    // kef reads and writes its streams from one thread only: they need no lock.
    bool cut = false;  // a NUL byte was met: the rest of the line is dropped
    char single = 0;
    for (;;) {
        std::string_view piece = buffered(file);
        const bool in_buffer = !piece.empty();
        if (!in_buffer) {
            // The buffer is empty: the stream reads on, and hands out the first byte.
            tell_reading_on(before, file);
            const int c = getc_unlocked(file);
            if (c == EOF) break;
            single = static_cast<char>(c);
            piece = {&single, 1};
        }
        const std::size_t line_end = piece.find('\n');
        const std::size_t count = line_end == std::string_view::npos ? piece.size() : line_end + 1;
        const std::size_t room = length < max_length ? max_length - length : 0;
        if (count > room) {
            // One byte more than a line may hold is read, no further.
            if (in_buffer) take_buffered(file, room + 1);
            return LineStatus::error;
        }
        length += count;
        if (!cut) {
            const std::string_view text = piece.substr(0, line_end);
            const std::size_t nul = text.find('\0');
            line.append(text.substr(0, nul));
            cut = nul != std::string_view::npos;
        }
        if (in_buffer) take_buffered(file, count);
        if (line_end != std::string_view::npos) {
            if (cut) return LineStatus::ok;  // the line end too stands behind the NUL byte
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line.push_back('\n');
            return LineStatus::ok;
        }
    }
    if (ferror_unlocked(file)) return LineStatus::error;
    return line.empty() && !cut ? LineStatus::end : LineStatus::ok;
}

}  // namespace

namespace {

LineStatus read_line_at(std::FILE* file, std::string& line, LinePlace place, std::size_t max_length,
                        BeforeReadingOn* before) {
    line.clear();
    if (place == LinePlace::later) return read_rest_of_line(file, line, 0, max_length, before);
    // A line that the buffer shows not to begin as the mark does is read as any other.
    constexpr char mark_begins = '\xEF';
    if (const std::string_view ahead = buffered(file); !ahead.empty() && ahead[0] != mark_begins) {
        return read_rest_of_line(file, line, 0, max_length, before);
    }
    // The mark is taken byte by byte: bytes that begin it but are not all of it belong to the
    // line, and a file of the mark alone is at its end after it. Without the stream's lock, as
    // the rest of the line.
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    std::size_t matched = 0;
    while (matched < mark.size()) {
        if (buffered(file).empty()) tell_reading_on(before, file);
        const int c = getc_unlocked(file);
        if (c == EOF) {
            line.assign(mark.substr(0, matched));
            if (ferror_unlocked(file)) return LineStatus::error;
            return line.empty() ? LineStatus::end : LineStatus::ok;
        }
        if (static_cast<char>(c) != mark[matched]) {
            line.assign(mark.substr(0, matched));
            std::ungetc(c, file);
            return read_rest_of_line(file, line, matched, max_length, before);
        }
        ++matched;
    }
    return read_rest_of_line(file, line, matched, max_length, before);
}

}  // namespace

LineStatus read_line(std::FILE* file, std::string& line, std::size_t max_length) {
    line.clear();
    return read_rest_of_line(file, line, 0, max_length, nullptr);
}

LineStatus read_line(std::FILE* file, std::string& line, LinePlace place, std::size_t max_length) {
    return read_line_at(file, line, place, max_length, nullptr);
}

LineStatus read_line(std::FILE* file, std::string& line, LinePlace place, BeforeReadingOn& before,
                     std::size_t max_length) {
    return read_line_at(file, line, place, max_length, &before);
}

}  // namespace kef
