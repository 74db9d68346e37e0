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
    // fread gives 0 both at the end and on an error, so only ferror tells them apart, and it must
    // be asked before the file is closed. After an error the part already read is dropped, as it
    // would otherwise pass for the whole file.
    const bool failed = std::ferror(file) != 0;
    files.close(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace

FileName database_file_name(const SquadStoreTarget& target, const LineText& word) {
    const FileName typed =
        file_name_of(word.empty() ? LineText::as_is(default_database_word) : word);
    return complete_file_name(typed, target.files.reference, database_extension);
}

bool file_is_missing(FileSystem& files, const std::string& host) {
    return !files.exists(host);
}

bool database_is_missing(const SquadStoreTarget& target, const FileName& name) {
    if (!database_built() || target.files.in_use(name.host)) return false;
    FileSystem& files = target.files.files;
    if (!file_is_missing(files, name.host)) return false;
    for (const std::string_view suffix : {"-journal", "-wal", "-shm"}) {
        if (!file_is_missing(files, name.host + std::string(suffix))) return false;
    }
    return true;
}

namespace {

// The files that SQLite keeps beside a database: the journal of a save, and the log and the
// shared memory of a database in write-ahead mode.
constexpr std::string_view companion_suffixes[] = {"-journal", "-wal", "-shm"};

// Checks the host's files of a database before SQLite opens them, and makes a missing file for
// a save (so that its identity is known). Gives ok, or the refusal or failure to report.
Status prepare_host_database(SquadDatabase& database, bool for_save) {
    const std::string& shown = database.name.shown;
    const std::string& host = database.name.host;
    const auto not_regular = [](const std::string& item) {
        return Status::refused(
            item, "ist keine gewöhnliche Datei; die Datenbank wird nicht geöffnet."_cp);
    };
    const HostFileInfo file = host_file_info(host);
    if (file.type == HostFileInfo::Type::other) return not_regular(shown);
    const std::string path = host_link_end(host);
    for (const std::string_view suffix : companion_suffixes) {
        const std::string companion = path + std::string(suffix);
        const HostFileInfo info = host_file_info(companion, false);
        if (info.exists() && info.type != HostFileInfo::Type::regular) {
            return not_regular(path == host ? shown + std::string(suffix) : companion);
        }
    }
    if (!for_save) return {};
    if (file.type == HostFileInfo::Type::regular && file.links > 1) {
        return Status::refused(shown,
                               "hat mehrere Namen (harte Links) und nimmt keinen Stand auf.");
    }
    if (file.exists()) return {};
    int error = 0;
    database.made = create_host_file(host, error);
    if (database.made || error == EEXIST) return {};  // EEXIST: another kef made it just now
    // A directory that kef may not write is a file that cannot be written; a directory that is
    // missing, a file that cannot be opened.
    if (error == EACCES || error == EPERM || error == EROFS) return Status::cannot_write(shown);
    return Status::cannot_open(shown);
}

}  // namespace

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
    // A database can keep kef waiting without a word (another program's lock, a long read, a
    // save synced to the disk): what the run wrote so far reaches its file first.
    out.flush_now();
    StoreStatus status;
    if (target.setup.medium == DatabaseMedium::host_files) {
        if (const Status prepared = prepare_host_database(database, for_save); !prepared.ok()) {
            outcome = report(prepared, out);
            return std::nullopt;
        }
        status = database.db.open_file(host, for_save, for_save);
    } else {
        database.image = true;
        database.created = for_save && !files.files.exists(host);
        const std::optional<std::string> bytes = read_whole_file(files.files, host);
        status = bytes || for_save ? database.db.open_image(bytes ? *bytes : std::string())
                                   : StoreStatus::cannot_open;
    }
    if (status != StoreStatus::ok) {
        database.db = Database();
        if (database.made) remove_created_host_file(host, *database.made);
        outcome = report_store_status(status, shown, false, out);
        return std::nullopt;
    }
    outcome = Outcome::ok;
    return database;
}

bool squad_database_exists(const SquadStoreTarget& target, const LineText& word) {
    const FileName typed =
        file_name_of(word.empty() ? LineText::as_is(default_database_word) : word);
    return target.files.files.exists(
        complete_file_name(typed, target.files.reference, database_extension).host);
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
            // Built with the library, which cannot be loaded (missing or broken), or without it.
            if (const char* library = database_library()) {
                return Status::failed(shown, "Kader-Datenbanken führt dieses kef nicht ("_cp +
                                                 std::string(library) +
                                                 " kann nicht geladen werden).");
            }
            return Status::failed(
                shown, "Kader-Datenbanken führt dieses kef nicht (ohne SQLite gebaut)."_cp);
        case StoreStatus::cannot_write:
            break;
    }
    // What fails while a form only reads (an I/O error) is no failure to write.
    if (!writing) return Status::failed(shown, "Datei kann nicht gelesen werden.");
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
        saved = report(bytes ? replace_file(files, database.name, *bytes, Replacing::database)
                             : Status::cannot_write(database.name.shown),
                       out);
    }
    if (saved != Outcome::ok && (database.created || database.made)) {
        database.db = Database();
        if (database.made) {
            remove_created_host_file(database.name.host, *database.made);
        } else {
            files.remove(database.name.host);
        }
    }
    return saved;
}

}  // namespace kef
