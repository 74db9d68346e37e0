// The squad's database: the one seam through which kef talks to the SQLite library. It owns a
// connection and its prepared statements (RAII, move-only) and turns the library's result
// codes into the few outcomes that kef reports. Every statement is fixed text of the program,
// prepared once; values are always bound, never written into the text.
//
// A database lives in one of two places: a file of the host, which SQLite reads and locks
// itself (the program), or an image of its bytes, held in memory and written back whole by
// the caller (tests and the fuzz target, whose files are in memory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kef {

// What a call into the database came to.
enum class StoreStatus {
    ok,
    not_database,  // the file is no database (or a damaged one)
    cannot_open,   // the file cannot be opened or created
    cannot_write,  // the database cannot be written: read-only, disk full, an I/O error
    busy,          // another program holds the database locked beyond the busy timeout
    unavailable,   // this kef was built without SQLite, or its library cannot be loaded
};

// True when this kef was built with SQLite and its library loads; without it every database is
// unavailable.
bool database_built();
// The shared-object name that kef loads SQLite by ("libsqlite3.so.0"); nullptr in a kef built
// without it.
const char* database_library();

// How long a second kef that saves at the same time waits for the first, in milliseconds.
inline constexpr int busy_timeout_ms = 5000;

class Database {
  public:
    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the host's file at path, for reading or for writing; create makes a missing file
    // (for writing only). Either way the file is written where it can be, so that the journal
    // of a save that was cut off is rolled back. The busy timeout is set.
    StoreStatus open_file(const std::string& path, bool writable, bool create);
    // Opens a database in memory from the bytes of a file image; empty bytes are a new,
    // empty database.
    StoreStatus open_image(std::string_view bytes);
    // The bytes of a database opened with open_image, for writing back; none on failure.
    std::optional<std::string> image() const;

    // How long a call waits for a lock that another connection holds (busy_timeout_ms after
    // open_file).
    void set_busy_timeout(int milliseconds);

    // Runs fixed statement text that returns no rows (schema, transactions, pragmas).
    StoreStatus execute(const char* sql);
    // The outcome of the connection's last failed call.
    StoreStatus last_status() const;

  private:
    friend class Statement;  // prepares its statement on the connection

    sqlite3* handle() const { return handle_; }
    void close();
    sqlite3* handle_ = nullptr;
};

// One prepared statement of fixed text. Parameters are numbered from 1, columns from 0.
class Statement {
  public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when the statement could not be prepared (the database lacks kef's schema).
    bool ready() const { return statement_ != nullptr; }

    // A text or bytes bound must stay alive until the statement is stepped, reset or
    // finalized: the library reads them where they are.
    void bind(int index, int64_t value);
    void bind(int index, std::string_view text);  // bound as text (kef writes UTF-8)
    void bind_bytes(int index, std::string_view bytes);
    void bind_null(int index);

    enum class Step { row, done, error };
    Step step();
    // Makes the statement ready to run again; every parameter is bound anew before then.
    void reset();

    int64_t integer(int column) const;
    bool is_null(int column) const;
    std::string text(int column) const;  // a text or blob column's bytes

  private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace kef
