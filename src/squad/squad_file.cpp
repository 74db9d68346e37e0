#include "squad/squad_file.h"

#include <cerrno>

#include "text/cp437.h"

namespace kef {
namespace {

constexpr std::string_view database_extension = ".db";

// The whole content of the file, or none when it cannot be read.
std::optional<std::string> read_whole_file(FileSystem& files, const std::string& name) {
    std::FILE* file = files.open_read(name);
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    files.close(file);
    if (failed) return std::nullopt;
    return bytes;
}

bool file_exists(FileSystem& files, const std::string& name) {
    std::FILE* file = files.open_read(name);
    if (file == nullptr) return false;
    files.close(file);
    return true;
}

}  // namespace

FileName database_file_name(const SquadStoreTarget& target, const LineText& word) {
    const FileName typed =
        file_name_of(word.empty() ? LineText::as_is(default_database_word) : word);
    return complete_file_name(typed, target.files.reference, database_extension);
}

bool file_is_missing(FileSystem& files, const std::string& host) {
    errno = 0;
    std::FILE* file = files.open_read(host);
    if (file != nullptr) {
        files.close(file);
        return false;
    }
    // A file system in memory says nothing; the host's says that no file has the name.
    return errno == 0 || errno == ENOENT;
}

std::optional<SquadDatabase> open_squad_database(const SquadStoreTarget& target,
                                                 const LineText& word, bool for_save, Output& out,
                                                 Outcome& outcome) {
    const CsvTarget& files = target.files;
    SquadDatabase database;
    database.name = database_file_name(target, word);
    const std::string& shown = database.name.shown;
    const std::string& host = database.name.host;
    if (files.in_use(host)) {
        outcome = report(Status::cannot_open(shown), out);
        return std::nullopt;
    }
    database.created = for_save && !file_exists(files.files, host);
    StoreStatus status;
    if (target.setup.medium == DatabaseMedium::host_files) {
        status = database.db.open_file(host, for_save, for_save);
    } else {
        database.image = true;
        const std::optional<std::string> bytes = read_whole_file(files.files, host);
        status = bytes || for_save ? database.db.open_image(bytes ? *bytes : std::string())
                                   : StoreStatus::cannot_open;
    }
    if (status != StoreStatus::ok) {
        outcome = report_store_status(status, shown, false, out);
        return std::nullopt;
    }
    outcome = Outcome::ok;
    return database;
}

Outcome check_readable(SquadDatabase& database, Output& out) {
    const std::string& shown = database.name.shown;
    SchemaState state = SchemaState::empty;
    if (const StoreStatus status = schema_state(database.db, state); status != StoreStatus::ok) {
        return report_store_status(status, shown, false, out);
    }
    if (state == SchemaState::empty) return report(no_snapshot_yet(shown), out);
    return report_schema_state(state, shown, out);
}

Status no_snapshot_yet(const std::string& shown) {
    return Status::refused(shown, "noch kein Stand gespeichert.");
}

Status store_status(StoreStatus status, const std::string& shown, bool writing) {
    switch (status) {
        case StoreStatus::ok:
            return {};
        case StoreStatus::not_database:
            return schema_status(SchemaState::foreign, shown);
        case StoreStatus::busy:
            return Status::failed(shown, "Datei ist von einem anderen Programm gesperrt.");
        case StoreStatus::cannot_open:
            return writing ? Status::cannot_write(shown) : Status::cannot_open(shown);
        case StoreStatus::unavailable:
            return Status::failed(
                shown, "Kader-Datenbanken führt dieses kef nicht (ohne SQLite gebaut)."_cp);
        case StoreStatus::cannot_write:
            break;
    }
    return Status::cannot_write(shown);
}

Status schema_status(SchemaState state, const std::string& shown) {
    switch (state) {
        case SchemaState::foreign:
            return Status::refused(shown, "keine Kader-Datenbank von kef.");
        case SchemaState::future:
            return Status::refused(shown, "Kader-Datenbank einer neueren kef-Version.");
        case SchemaState::empty:
        case SchemaState::current:
            break;
    }
    return {};
}

Outcome report_store_status(StoreStatus status, const std::string& shown, bool writing,
                            Output& out) {
    return report(store_status(status, shown, writing), out);
}

Outcome report_schema_state(SchemaState state, const std::string& shown, Output& out) {
    return report(schema_status(state, shown), out);
}

Outcome finish_save(const SquadStoreTarget& target, SquadDatabase& database, Outcome saved,
                    Output& out) {
    FileSystem& files = target.files.files;
    if (saved == Outcome::ok && database.image) {
        const std::optional<std::string> bytes = database.db.image();
        saved = report(bytes ? replace_file(files, database.name, *bytes)
                             : Status::cannot_write(database.name.shown),
                       out);
    }
    if (saved != Outcome::ok && database.created) {
        database.db = Database();
        files.remove(database.name.host);
    }
    return saved;
}

}  // namespace kef
