#include "squad/store.h"

#include <utility>

#if KEF_HAVE_SQLITE

#include <sqlite3.h>

#include <cstring>

namespace kef {
namespace {

StoreStatus status_of(int code) {
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return StoreStatus::ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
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
    return true;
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
    if (handle_ != nullptr) sqlite3_close_v2(handle_);
    handle_ = nullptr;
}

StoreStatus Database::open_file(const std::string& path, bool writable, bool create) {
    close();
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
    const int code = sqlite3_open_v2(file.c_str(), &handle_, flags, nullptr);
    if (code != SQLITE_OK) {
        const StoreStatus status = status_of(code);
        close();
        return status == StoreStatus::cannot_write ? StoreStatus::cannot_open : status;
    }
    // A save of a big squad touches a few MiB of pages: keep them all in the cache. The pragma
    // reads the schema, so it comes before the busy timeout: a file locked by another program
    // keeps the default cache instead of keeping kef waiting here.
    sqlite3_exec(handle_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(handle_, busy_timeout_ms);
    sqlite3_extended_result_codes(handle_, 1);
    return StoreStatus::ok;
}

StoreStatus Database::open_image(std::string_view bytes) {
    close();
    if (sqlite3_open_v2(":memory:", &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        close();
        return StoreStatus::cannot_open;
    }
    if (bytes.empty()) return StoreStatus::ok;
    // The library takes the copy over and frees it; the image may grow as it is written.
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        close();
        return StoreStatus::cannot_open;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    const int code =
        sqlite3_deserialize(handle_, "main", copy, size, size,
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
    unsigned char* bytes = sqlite3_serialize(handle_, "main", &size, 0);
    if (bytes == nullptr) return size == 0 ? std::optional<std::string>("") : std::nullopt;
    std::string copy(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return copy;
}

StoreStatus Database::execute(const char* sql) {
    if (handle_ == nullptr) return StoreStatus::cannot_open;
    return status_of(sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr));
}

StoreStatus Database::last_status() const {
    if (handle_ == nullptr) return StoreStatus::cannot_open;
    const StoreStatus status = status_of(sqlite3_extended_errcode(handle_));
    // A call that failed without a code of its own (a statement that could not be prepared
    // on a database without kef's tables) leaves the database unusable for kef.
    return status == StoreStatus::ok ? StoreStatus::not_database : status;
}

Statement::Statement(Database& db, const char* sql) : db_(db) {
    if (db.handle() == nullptr ||
        sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) {
        statement_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void Statement::bind(int index, std::string_view text) {
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bind_bytes(int index, std::string_view bytes) {
    sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

void Statement::bind_null(int index) {
    sqlite3_bind_null(statement_, index);
}

Statement::Step Statement::step() {
    if (statement_ == nullptr) return Step::error;
    switch (sqlite3_step(statement_)) {
        case SQLITE_ROW:
            return Step::row;
        case SQLITE_DONE:
            return Step::done;
        default:
            return Step::error;
    }
}

void Statement::reset() {
    sqlite3_reset(statement_);
}

int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (bytes == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace kef

#else  // Without SQLite: every database is unavailable, and nothing is ever open.

namespace kef {

bool database_built() {
    return false;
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
StoreStatus Database::execute(const char*) {
    return StoreStatus::unavailable;
}
StoreStatus Database::last_status() const {
    return StoreStatus::unavailable;
}
Statement::Statement(Database& db, const char*) : db_(db) {}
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
