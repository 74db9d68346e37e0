#include "squad/store.h"

#include <utility>

#if KEF_HAVE_SQLITE

#include <sqlite3.h>

#include <cstring>
#include <optional>

#include "io/shared_library.h"

namespace kef {
namespace {

// SQLite, loaded when the first database is opened: a run that opens none neither loads it nor
// the libraries it brings. Without the library kef keeps no database, as a build without it.
struct Sqlite {
    decltype(&::sqlite3_bind_blob64) sqlite3_bind_blob64;
    decltype(&::sqlite3_bind_int64) sqlite3_bind_int64;
    decltype(&::sqlite3_bind_null) sqlite3_bind_null;
    decltype(&::sqlite3_bind_text64) sqlite3_bind_text64;
    decltype(&::sqlite3_busy_timeout) sqlite3_busy_timeout;
    decltype(&::sqlite3_close_v2) sqlite3_close_v2;
    decltype(&::sqlite3_column_blob) sqlite3_column_blob;
    decltype(&::sqlite3_column_bytes) sqlite3_column_bytes;
    decltype(&::sqlite3_column_int64) sqlite3_column_int64;
    decltype(&::sqlite3_column_type) sqlite3_column_type;
    decltype(&::sqlite3_deserialize) sqlite3_deserialize;
    decltype(&::sqlite3_exec) sqlite3_exec;
    decltype(&::sqlite3_extended_errcode) sqlite3_extended_errcode;
    decltype(&::sqlite3_extended_result_codes) sqlite3_extended_result_codes;
    decltype(&::sqlite3_finalize) sqlite3_finalize;
    decltype(&::sqlite3_free) sqlite3_free;
    decltype(&::sqlite3_malloc64) sqlite3_malloc64;
    decltype(&::sqlite3_open_v2) sqlite3_open_v2;
    decltype(&::sqlite3_prepare_v2) sqlite3_prepare_v2;
    decltype(&::sqlite3_reset) sqlite3_reset;
    decltype(&::sqlite3_serialize) sqlite3_serialize;
    decltype(&::sqlite3_step) sqlite3_step;
};

std::optional<Sqlite> load_sqlite() {
    void* library = open_shared_library(KEF_SQLITE_SONAME);
    Sqlite found{};
    if (find_shared_function(library, "sqlite3_bind_blob64", found.sqlite3_bind_blob64) &&
        find_shared_function(library, "sqlite3_bind_int64", found.sqlite3_bind_int64) &&
        find_shared_function(library, "sqlite3_bind_null", found.sqlite3_bind_null) &&
        find_shared_function(library, "sqlite3_bind_text64", found.sqlite3_bind_text64) &&
        find_shared_function(library, "sqlite3_busy_timeout", found.sqlite3_busy_timeout) &&
        find_shared_function(library, "sqlite3_close_v2", found.sqlite3_close_v2) &&
        find_shared_function(library, "sqlite3_column_blob", found.sqlite3_column_blob) &&
        find_shared_function(library, "sqlite3_column_bytes", found.sqlite3_column_bytes) &&
        find_shared_function(library, "sqlite3_column_int64", found.sqlite3_column_int64) &&
        find_shared_function(library, "sqlite3_column_type", found.sqlite3_column_type) &&
        find_shared_function(library, "sqlite3_deserialize", found.sqlite3_deserialize) &&
        find_shared_function(library, "sqlite3_exec", found.sqlite3_exec) &&
        find_shared_function(library, "sqlite3_extended_errcode", found.sqlite3_extended_errcode) &&
        find_shared_function(library, "sqlite3_extended_result_codes",
                             found.sqlite3_extended_result_codes) &&
        find_shared_function(library, "sqlite3_finalize", found.sqlite3_finalize) &&
        find_shared_function(library, "sqlite3_free", found.sqlite3_free) &&
        find_shared_function(library, "sqlite3_malloc64", found.sqlite3_malloc64) &&
        find_shared_function(library, "sqlite3_open_v2", found.sqlite3_open_v2) &&
        find_shared_function(library, "sqlite3_prepare_v2", found.sqlite3_prepare_v2) &&
        find_shared_function(library, "sqlite3_reset", found.sqlite3_reset) &&
        find_shared_function(library, "sqlite3_serialize", found.sqlite3_serialize) &&
        find_shared_function(library, "sqlite3_step", found.sqlite3_step)) {
        return found;
    }
    return std::nullopt;
}

// The library once loaded, or nullptr when it cannot be. Loaded once per run.
const Sqlite* loaded_sqlite() {
    return loaded_once<Sqlite, load_sqlite>();
}

// The library of an open database or statement, which is loaded.
const Sqlite& sqlite() {
    return *loaded_sqlite();
}

StoreStatus status_of(int code) {
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return StoreStatus::ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        // A fixed statement of kef's fails by itself only on a file that kef did not make so:
        // a table without the column it names, a sum beyond 64 bits of values kef never writes.
        case SQLITE_ERROR:
            return StoreStatus::not_database;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreStatus::busy;
        case SQLITE_CANTOPEN:
        case SQLITE_NOTFOUND:
            return StoreStatus::cannot_open;
        default:
            return StoreStatus::cannot_write;
    }
}

}  // namespace

bool database_built() {
    return loaded_sqlite() != nullptr;
}

const char* database_library() {
    return KEF_SQLITE_SONAME;
}

Database::~Database() {
    close();
}

Database::Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Database::close() {
    if (handle_ != nullptr) sqlite().sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

StoreStatus Database::open_file(const std::string& path, bool writable, bool create) {
    close();
    if (loaded_sqlite() == nullptr) return StoreStatus::unavailable;
    // Also a file opened for reading is opened for writing where it can be: a save that was
    // cut off (a kill, a crash) leaves its journal, and only a connection that may write rolls
    // it back before the first read. A file that cannot be written is opened read-only.
    int flags = SQLITE_OPEN_READWRITE;
    if (writable && create) flags |= SQLITE_OPEN_CREATE;
    // No URI names and no shared cache: the name is a plain file name, whatever it holds.
    flags |= SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
    // A relative name goes with "./" before it, so that a name such as ":memory:" or one
    // beginning with "file:" is always a file of that name.
    const std::string file = path.starts_with('/') ? path : "./" + path;
    const int code = sqlite().sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        const StoreStatus status = status_of(code);
        close();
        return status == StoreStatus::cannot_write ? StoreStatus::cannot_open : status;
    }
    // A save of a big squad touches a few MiB of pages: keep them all in the cache. The pragma
    // reads the schema, so it comes before the busy timeout: a file locked by another program
    // keeps the default cache instead of keeping kef waiting here.
    sqlite().sqlite3_exec(handle_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    sqlite().sqlite3_busy_timeout(handle_, busy_timeout_ms);
    sqlite().sqlite3_extended_result_codes(handle_, 1);
    return StoreStatus::ok;
}

StoreStatus Database::open_image(std::string_view bytes) {
    close();
    if (loaded_sqlite() == nullptr) return StoreStatus::unavailable;
    if (sqlite().sqlite3_open_v2(":memory:", &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr) != SQLITE_OK) {
        close();
        return StoreStatus::cannot_open;
    }
    if (bytes.empty()) return StoreStatus::ok;
    // The library takes the copy over and frees it; the image may grow as it is written.
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* copy = static_cast<unsigned char*>(sqlite().sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        close();
        return StoreStatus::cannot_open;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    const int code = sqlite().sqlite3_deserialize(
        handle_, "main", copy, size, size,
        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (code != SQLITE_OK) {
        close();
        return StoreStatus::not_database;
    }
    return StoreStatus::ok;
}

std::optional<std::string> Database::image() const {
    if (handle_ == nullptr) return std::nullopt;
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite().sqlite3_serialize(handle_, "main", &size, 0);
    if (bytes == nullptr) return size == 0 ? std::optional<std::string>("") : std::nullopt;
    std::string copy(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite().sqlite3_free(bytes);
    return copy;
}

void Database::set_busy_timeout(int milliseconds) {
    if (handle_ != nullptr) sqlite().sqlite3_busy_timeout(handle_, milliseconds);
}

StoreStatus Database::execute(const char* sql) {
    if (handle_ == nullptr) return StoreStatus::cannot_open;
    return status_of(sqlite().sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr));
}

StoreStatus Database::last_status() const {
    if (handle_ == nullptr) return StoreStatus::cannot_open;
    const StoreStatus status = status_of(sqlite().sqlite3_extended_errcode(handle_));
    // A call that failed without a code of its own (a statement that could not be prepared
    // on a database without kef's tables) leaves the database unusable for kef.
    return status == StoreStatus::ok ? StoreStatus::not_database : status;
}

Statement::Statement(Database& db, const char* sql) {
    if (db.handle() == nullptr ||
        sqlite().sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
        statement_ = nullptr;
    }
}

// A statement that could not be prepared is none: the calls on it do what SQLite does with none
// (nothing, or a null column), also where no library was loaded.
Statement::~Statement() {
    if (statement_ != nullptr) sqlite().sqlite3_finalize(statement_);
}

void Statement::bind(int index, int64_t value) {
    if (statement_ != nullptr) sqlite().sqlite3_bind_int64(statement_, index, value);
}

void Statement::bind(int index, std::string_view text) {
    if (statement_ == nullptr) return;
    sqlite().sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
}

void Statement::bind_bytes(int index, std::string_view bytes) {
    if (statement_ == nullptr) return;
    sqlite().sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bind_null(int index) {
    if (statement_ != nullptr) sqlite().sqlite3_bind_null(statement_, index);
}

Statement::Step Statement::step() {
    if (statement_ == nullptr) return Step::error;
    switch (sqlite().sqlite3_step(statement_)) {
        case SQLITE_ROW:
            return Step::row;
        case SQLITE_DONE:
            return Step::done;
        default:
            return Step::error;
    }
}

void Statement::reset() {
    if (statement_ != nullptr) sqlite().sqlite3_reset(statement_);
}

int64_t Statement::integer(int column) const {
    return statement_ == nullptr ? 0 : sqlite().sqlite3_column_int64(statement_, column);
}

bool Statement::is_null(int column) const {
    return statement_ == nullptr || sqlite().sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    if (statement_ == nullptr) return {};
    const void* bytes = sqlite().sqlite3_column_blob(statement_, column);
    const int size = sqlite().sqlite3_column_bytes(statement_, column);
    if (bytes == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace kef

#else  // Without SQLite: every database is unavailable, and nothing is ever open.

namespace kef {

bool database_built() {
    return false;
}

const char* database_library() {
    return nullptr;
}

Database::~Database() = default;
Database::Database(Database&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
Database& Database::operator=(Database&& other) noexcept {
    handle_ = std::exchange(other.handle_, nullptr);
    return *this;
}
void Database::close() {}
StoreStatus Database::open_file(const std::string&, bool, bool) {
    return StoreStatus::unavailable;
}
StoreStatus Database::open_image(std::string_view) {
    return StoreStatus::unavailable;
}
std::optional<std::string> Database::image() const {
    return std::nullopt;
}
void Database::set_busy_timeout(int) {}
StoreStatus Database::execute(const char*) {
    return StoreStatus::unavailable;
}
StoreStatus Database::last_status() const {
    return StoreStatus::unavailable;
}
Statement::Statement(Database&, const char*) {}
Statement::~Statement() = default;
void Statement::bind(int, int64_t) {}
void Statement::bind(int, std::string_view) {}
void Statement::bind_bytes(int, std::string_view) {}
void Statement::bind_null(int) {}
Statement::Step Statement::step() {
    return Step::error;
}
void Statement::reset() {}
int64_t Statement::integer(int) const {
    return 0;
}
bool Statement::is_null(int) const {
    return true;
}
std::string Statement::text(int) const {
    return {};
}

}  // namespace kef

#endif
