// Files: the one interface through which kef opens every file (command files, output files,
// table files, exports, the squad's database images), and the reading of whole lines from a
// stream. What an opening or a replacement came to is a Status (io/status.h) that names the
// file as kef shows it.
//
// The program runs on the real file system; tests and the fuzz target hand the Session an
// in-memory one (testing/memory_files.h), so that no input can reach a real file and read or
// write failures can be injected.
//
// A few host files are opened past this seam, by a library or by the console itself, because
// what opens them needs a name or a descriptor of the host that no stream of the seam can give:
// - the squad's database, its journal and its lock (squad/store.cpp): SQLite opens, locks and
//   writes them itself, so that two kef that save at once, or a save that is cut off, leave a
//   whole database; in the program the database setup's host mode hands it the name, and only
//   tests and the fuzz target choose images of their files through this seam;
// - the workbook's scratch files (io/workbook.cpp): libxlsxwriter writes a workbook only to a
//   file by name, so it gets a file without a name in the host's directory for temporary
//   files, named by its descriptor, which is read back; the target itself is written through
//   replace_file;
// - the line editor's history (console/line_editor.cpp): a file of the user's home, read and
//   written under a lock that the editor takes on its descriptor, and replaced whole through
//   replace_host_file below;
// - the console's own streams, which the terminal sets up from the host's (console/terminal.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "io/file_name.h"
#include "io/status.h"

namespace kef {

// The first 16 bytes of every SQLite database file.
inline constexpr std::string_view database_header{"SQLite format 3\0", 16};

// The bytes of a file that is made a piece at a time, never whole: a source hands each piece, in
// order, to the sink, and gives false when the sink refused one (or it could not make them). A
// source may be called more than once, each time for all of its bytes.
using ByteSink = std::function<bool(std::string_view piece)>;
using ByteSource = std::function<bool(const ByteSink& sink)>;
// The source of bytes that are there already, whole.
ByteSource whole(std::string_view bytes);

// True when the stream is open on a regular file of the host (not a terminal, a pipe, a
// FIFO, a socket or a device; nor a stream of memory).
bool is_regular_stream(std::FILE* file);

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Opens a text file for reading, or returns nullptr. A directory is no file.
    virtual std::FILE* open_read(const std::string& name) = 0;
    // Opens a text file for writing (an existing file is emptied), or returns nullptr.
    virtual std::FILE* open_write(const std::string& name) = 0;
    // Closes a stream that open_read or open_write returned; 0 on success, as fclose.
    virtual int close(std::FILE* file) = 0;
    // True when the two names name the same file.
    virtual bool same_file(const std::string& a, const std::string& b) { return a == b; }
    // True when the stream, which this file system did not open (a console stream), is open on
    // the regular file that name names. A terminal, a pipe or a device is never that file.
    virtual bool same_file(std::FILE* /*open*/, const std::string& /*name*/) { return false; }
    // True when a stream that this file system opened for writing writes to a regular file,
    // which nobody waits on for each line.
    virtual bool is_regular_file(std::FILE* open) { return is_regular_stream(open); }

    // Creates a new file for writing the bytes exactly as they are given: its content is
    // never converted. Returns nullptr when a file of that name exists already or the file
    // cannot be created.
    virtual std::FILE* create_new(const std::string& name) = 0;
    // Flushes a stream that create_new returned and makes its bytes durable, so that a file
    // renamed afterwards is never found empty; 0 on success.
    virtual int sync(std::FILE* file) { return std::fflush(file); }
    // Gives the file from the name to, replacing a file of that name; 0 on success. Fails, and
    // changes nothing, when to is a directory or a file that kef could not open for writing.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Removes the file name; 0 on success.
    virtual int remove(const std::string& name) = 0;
    // Writes bytes as the whole new content of the file name (see replace_file). This one
    // writes a new file under a temporary name beside it (name with ".tmp", or ".tmp2" to
    // ".tmp99" while that is taken) and renames it over name; the host's file system does
    // better (replace_host_file).
    // Gives ok, or cannot_open or cannot_write about name.
    virtual Status replace(const std::string& name, std::string_view bytes) {
        return replace_streamed(name, whole(bytes));
    }
    // The same with the bytes that source makes as they are written.
    virtual Status replace_streamed(const std::string& name, const ByteSource& source);
    // True when name is a regular file that begins with database_header. Only a regular file is
    // looked into: asking never blocks on a FIFO nor reads from a device.
    virtual bool holds_database(const std::string& name);
    // True when a file of any kind has the name. Asking opens nothing on the host, so it
    // never blocks on a FIFO.
    virtual bool exists(const std::string& name);
};

// replace_file on the host's file system, keeping what the file is: a symbolic link is
// followed and the file it names is replaced (made when it does not exist); the mode, owner and
// group of a file that exists stay as they were. The bytes go to a file without a name in the
// file's directory (O_TMPFILE), which gets a unique name and is renamed over the file with
// every signal held back, so no kill leaves a file beside it; where the system has no such
// files, the temporary file has a unique name from the start. Where a rename would change the
// file (it has more than one link, another owner, a group kef cannot give the new file, or it
// is no regular file, as a FIFO or a device), the bytes are written into the file itself.
// cannot_open for a directory, a file that kef may not write, and a loop of links. new_mode:
// the permissions of a file that is made new, less the umask. With unnamed false the temporary
// file has a unique name from the start, as on a system without O_TMPFILE.
// Gives ok, or cannot_open or cannot_write about name.
Status replace_host_file(const std::string& name, std::string_view bytes, unsigned new_mode = 0666,
                         bool unnamed = true);
Status replace_host_file(const std::string& name, const ByteSource& source,
                         unsigned new_mode = 0666, bool unnamed = true);

// The host's file system.
class RealFileSystem : public FileSystem {
  public:
    std::FILE* open_read(const std::string& name) override;
    std::FILE* open_write(const std::string& name) override;
    int close(std::FILE* file) override;
    // The same device and inode, whatever the spelling of the names.
    bool same_file(const std::string& a, const std::string& b) override;
    bool same_file(std::FILE* open, const std::string& name) override;
    std::FILE* create_new(const std::string& name) override;
    int sync(std::FILE* file) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& name) override;
    Status replace_streamed(const std::string& name, const ByteSource& source) override {
        return replace_host_file(name, source);
    }
    bool holds_database(const std::string& name) override;
    bool exists(const std::string& name) override;
};

// What the host's file system holds under a name, asked without opening it, so that asking
// never blocks on a FIFO or acts on a device.
struct HostFileInfo {
    enum class Type {
        missing,
        regular,
        directory,
        other,    // a FIFO, a device, a socket (or, not followed, a symbolic link)
        unknown,  // the name cannot be asked about (a directory on its way closed to kef)
    };
    Type type = Type::missing;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;
    std::uint64_t size = 0;

    bool exists() const { return type != Type::missing && type != Type::unknown; }
    // The same file: the same device and inode.
    bool same_file(const HostFileInfo& other) const {
        return exists() && other.exists() && device == other.device && inode == other.inode;
    }
};
// follow_links: of the file that a symbolic link names (missing for a link that names none), or
// of the link itself (then other).
HostFileInfo host_file_info(const std::string& name, bool follow_links = true);
// The file that name stands for: name itself, or the end of the chain of symbolic links that
// starts at it, which need not exist. Empty when the chain does not end.
std::string host_link_end(const std::string& name);

// Makes name as a new, empty file (mode 0644 less the umask) when no file of that name exists,
// and gives what it made, whose identity (device and inode) tells it from a file that another
// process made under the name later. None when a file of that name exists or none can be made;
// error is then errno.
std::optional<HostFileInfo> create_host_file(const std::string& name, int& error);
// Removes name when it is still the file that create_host_file made and nothing was written
// into it; true when it removed it. A file that another process made or filled in the meantime
// stays.
bool remove_created_host_file(const std::string& name, const HostFileInfo& made);

// A stream that the seam opened, or the status that says why there is none.
struct OpenedFile {
    std::FILE* file = nullptr;
    Status status;
};

// Opens the file name for reading, or gives cannot_open about it.
OpenedFile open_for_reading(FileSystem& files, const FileName& name);
// Opens the file name for writing (an existing file is emptied), or gives cannot_open about it.
// A database (holds_database) is never emptied: its refusal names it (database_refusal).
OpenedFile open_for_writing(FileSystem& files, const FileName& name);

// The refusal of a file that would have been replaced or emptied but is a database.
Status database_refusal(const std::string& shown);

// Writes bytes as the whole new content of the file name, through files.replace: the name
// holds its old content or the complete new one, never a part. On failure name is left as it
// was and nothing is left beside it, and the status (cannot_open or cannot_write) names it.
// Every export and command file goes through here: a file that is a database is never replaced
// by them (database_refusal); only the squad's own save, which writes a database, gives
// Replacing::database.
enum class Replacing { no_database, database };
Status replace_file(FileSystem& files, const FileName& name, std::string_view bytes,
                    Replacing replacing = Replacing::no_database);
// The same with the bytes that source makes as they are written: a long export is never held
// whole.
Status replace_file(FileSystem& files, const FileName& name, const ByteSource& source,
                    Replacing replacing = Replacing::no_database);
// The temporary names that FileSystem::replace tries for name, attempt 1 to 99.
std::string temporary_name(const std::string& name, int attempt);

enum class LineStatus { ok, end, error };

// Reads one whole line, however long, into line, with its line end "\n" when it has one; a
// line end "\r\n" is read as "\n", and a NUL byte ends the text of its line (what follows it,
// its line end included, is dropped, as a C string would end there). Gives end when
// nothing was read because the stream is at its end, error when the stream reports a read
// error or the line is longer than max_length bytes (no memory would hold a stream without
// line ends, such as a device of zeros).
inline constexpr std::size_t max_line_length = std::size_t{64} << 20;
LineStatus read_line(std::FILE* file, std::string& line, std::size_t max_length = max_line_length);

// Where a line stands in its stream. The first line of a file may begin with the UTF-8
// byte-order mark that some editors write; read as the first line, the mark is dropped, so a
// file of the mark alone is an empty file (end at once). Every file kef reads goes through it,
// in either setting.
enum class LinePlace { first, later };
LineStatus read_line(std::FILE* file, std::string& line, LinePlace place,
                     std::size_t max_length = max_line_length);

// Told by read_line before it reads on from a stream whose buffer is empty: the read may wait
// for whoever writes the stream (a pipe, a FIFO, a terminal), and what kef wrote so far may
// be handed on before it does.
class BeforeReadingOn {
  public:
    virtual void before_reading_on(std::FILE* file) = 0;

  protected:
    ~BeforeReadingOn() = default;
};
// Reads a line as read_line does, telling before whenever it reads on from file.
LineStatus read_line(std::FILE* file, std::string& line, LinePlace place, BeforeReadingOn& before,
                     std::size_t max_length = max_line_length);

// Drops the byte-order mark from the front of first_line, the first line of a stream that
// read_line does not read (a line of the line editor), if it is there.
void drop_byte_order_mark(std::string& first_line);

}  // namespace kef
