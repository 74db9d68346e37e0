#include "squad/squad_file.h"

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

Outcome cannot_open(const std::string& shown, Output& out) {
    out.print("%s: %s\n", shown.c_str(), "Datei kann nicht geöffnet werden."_cp);
    return Outcome::failed;
}

Outcome cannot_write(const std::string& shown, Output& out) {
    out.print("%s: Datei kann nicht geschrieben werden.\n", shown.c_str());
    return Outcome::failed;
}

}  // namespace

std::optional<SquadDatabase> open_squad_database(const SquadStoreTarget& target,
                                                 const LineText& word, bool for_save, Output& out,
                                                 Outcome& outcome) {
    const CsvTarget& files = target.files;
    const FileName typed =
        file_name_of(word.empty() ? LineText::as_is(default_database_word) : word);
    SquadDatabase database;
    database.name = complete_file_name(typed, files.reference, database_extension);
    const std::string& shown = database.name.shown;
    const std::string& host = database.name.host;
    if (files.in_use(host)) {
        outcome = cannot_open(shown, out);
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

bool squad_database_exists(const SquadStoreTarget& target, const LineText& word) {
    const FileName typed =
        file_name_of(word.empty() ? LineText::as_is(default_database_word) : word);
    return file_exists(target.files.files,
                       complete_file_name(typed, target.files.reference, database_extension).host);
}

Outcome check_readable(SquadDatabase& database, Output& out) {
    const std::string& shown = database.name.shown;
    SchemaState state = SchemaState::empty;
    if (const StoreStatus status = schema_state(database.db, state); status != StoreStatus::ok) {
        return report_store_status(status, shown, false, out);
    }
    if (state == SchemaState::empty) {
        out.print("%s: noch kein Stand gespeichert.\n", shown.c_str());
        return Outcome::refused;
    }
    return report_schema_state(state, shown, out);
}

Outcome report_store_status(StoreStatus status, const std::string& shown, bool writing,
                            Output& out) {
    switch (status) {
        case StoreStatus::ok:
            return Outcome::ok;
        case StoreStatus::not_database:
            return report_schema_state(SchemaState::foreign, shown, out);
        case StoreStatus::busy:
            out.print("%s: Datei ist von einem anderen Programm gesperrt.\n", shown.c_str());
            return Outcome::failed;
        case StoreStatus::cannot_open:
            return writing ? cannot_write(shown, out) : cannot_open(shown, out);
        case StoreStatus::unavailable:
            out.print("%s: %s\n", shown.c_str(),
                      "Kader-Datenbanken führt dieses kef nicht (ohne SQLite gebaut)."_cp);
            return Outcome::failed;
        case StoreStatus::cannot_write:
            break;
    }
    return cannot_write(shown, out);
}

Outcome report_schema_state(SchemaState state, const std::string& shown, Output& out) {
    switch (state) {
        case SchemaState::foreign:
            out.print("%s: keine Kader-Datenbank von kef.\n", shown.c_str());
            return Outcome::refused;
        case SchemaState::future:
            out.print("%s: Kader-Datenbank einer neueren kef-Version.\n", shown.c_str());
            return Outcome::refused;
        case SchemaState::empty:
        case SchemaState::current:
            break;
    }
    return Outcome::ok;
}

Outcome finish_save(const SquadStoreTarget& target, SquadDatabase& database, Outcome saved,
                    Output& out) {
    FileSystem& files = target.files.files;
    if (saved == Outcome::ok && database.image) {
        const std::optional<std::string> bytes = database.db.image();
        if (!bytes) {
            saved = cannot_write(database.name.shown, out);
        } else {
            switch (replace_file(files, database.name.host, *bytes)) {
                case ReplaceStatus::done:
                    break;
                case ReplaceStatus::cannot_open:
                    saved = cannot_open(database.name.shown, out);
                    break;
                case ReplaceStatus::cannot_write:
                    saved = cannot_write(database.name.shown, out);
                    break;
            }
        }
    }
    if (saved != Outcome::ok && database.created) {
        database.db = Database();
        files.remove(database.name.host);
    }
    return saved;
}

}  // namespace kef
