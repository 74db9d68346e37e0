// The squad's database file, as the forms of `liste` and `chronik` name it: the file word
// (default "kader") completed with ".db" as `liste -c` completes its file, a file that kef
// holds open refused, the database opened where it lives, and every failure reported in one
// message with kef's usual words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/csv.h"
#include "io/file_name.h"
#include "io/status.h"
#include "squad/clock.h"
#include "squad/snapshots.h"
#include "squad/store.h"
#include "text/line.h"
#include "text/outcome.h"
#include "text/output.h"

namespace kef {

// Where a database lives: a file of the host that SQLite reads, locks and writes itself (the
// program), or a file of kef's FileSystem read into memory and written back whole when a save
// is done (tests and the fuzz target, whose files never reach the host).
enum class DatabaseMedium { host_files, file_images };

inline constexpr std::string_view default_database_word = "kader";

// Where the run's databases live and the clock that dates their snapshots: by default the
// host's files, as the program has them; tests and the fuzz target choose images of the files of
// their in-memory file system, which no save can carry past to the host.
struct DatabaseSetup {
    DatabaseMedium medium = DatabaseMedium::host_files;
    Clock clock = system_time_text;
};

// What the database forms need: the files as the CSV export reaches them, the setup, and the
// console's setting (a command file is written in it).
struct SquadStoreTarget {
    const CsvTarget& files;
    const DatabaseSetup& setup;
    bool utf8 = false;
};

// A database opened for one form, with the completed name of its file.
struct SquadDatabase {
    Database db;
    FileName name;
    bool image = false;    // opened from the bytes of the file, written back by finish_save
    bool created = false;  // the image's file did not exist before: removed when the save fails
    // The host's file that this save made, by its identity: removed when the save fails, as
    // long as it is that file and holds nothing, never a file that another kef made or filled.
    std::optional<HostFileInfo> made;
};

// The completed name of the database file of word (empty: the default).
FileName database_file_name(const SquadStoreTarget& target, const LineText& word);
// True when no file of any kind has the host's name (one that is there but cannot be read
// is not missing).
bool file_is_missing(FileSystem& files, const std::string& host);

// True when this kef keeps databases and neither the database of name nor a file that SQLite
// keeps beside it is there: a database that nobody has saved into yet.
bool database_is_missing(const SquadStoreTarget& target, const FileName& name);

// Opens the database of word (empty: the default) for reading (it must exist) or for a save
// (created when missing). On failure writes the message and gives none, with the outcome.
// Among the host's files, a database, journal or lock that is no regular file (a FIFO, a
// device) is refused before anything opens it, and a save into a file with more than one name
// (hard links) is refused: a save that was cut off would leave its journal beside one of the
// names only, and the other would read the database torn.
std::optional<SquadDatabase> open_squad_database(const SquadStoreTarget& target,
                                                 const LineText& word, bool for_save, Output& out,
                                                 Outcome& outcome);

// True when the database file of word (empty: the default) exists.
bool squad_database_exists(const SquadStoreTarget& target, const LineText& word);

// Checks the schema of a database opened for reading: gives ok for kef's schema, otherwise
// writes the message (no database, another program's file, a newer version, no snapshot yet)
// and gives the outcome.
Outcome check_readable(SquadDatabase& database, Output& out);

// The status of a call into the database whose file kef shows as shown. When writing, any
// failure but a locked or foreign file is a write failure; when reading, a read failure.
Status store_status(StoreStatus status, const std::string& shown, bool writing);
// The refusal of a foreign or future schema; ok for the others.
Status schema_status(SchemaState state, const std::string& shown);
// The refusal of a database that holds no snapshot yet.
Status no_snapshot_yet(const std::string& shown);
// Reports the status of store_status, or of schema_status, and gives its outcome.
Outcome report_store_status(StoreStatus status, const std::string& shown, bool writing,
                            Output& out);
Outcome report_schema_state(SchemaState state, const std::string& shown, Output& out);

// After a save into the database: writes an image back over its file, and removes a file
// that the save created when the save failed. Gives the outcome of the whole save, with its
// message.
Outcome finish_save(const SquadStoreTarget& target, SquadDatabase& database, Outcome saved,
                    Output& out);

}  // namespace kef
