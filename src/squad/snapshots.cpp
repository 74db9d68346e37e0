/*
 * Keeps squad snapshots in an SQLite database: a header row in stand and one row per player in
 * spieler. Saving and removing run inside one write transaction that first classifies the schema
 * and leaves a foreign or future database unwritten. A save creates or upgrades the tables, then
 * either replaces the snapshot of the same season and round under its old number or gives out a
 * new one. The readers upgrade nothing; they look at the schema version and fill in what version 1
 * lacks. Failures travel up as a StoreStatus, while the schema's state is reported separately.
 */
#include "squad/snapshots.h"

#include <algorithm>
#include <numeric>

namespace kef {
namespace {

// The schema of version 1, created in the transaction of the first save.
constexpr const char* schema_v1 = R"sql(
CREATE TABLE stand (
    nummer       INTEGER PRIMARY KEY,
    zeit         TEXT NOT NULL,
    runde        INTEGER NOT NULL,
    abschnitt    INTEGER NOT NULL,
    parameter    TEXT NOT NULL,
    handelswerte TEXT NOT NULL
);
CREATE TABLE spieler (
    stand        INTEGER NOT NULL REFERENCES stand (nummer),
    zeile        INTEGER NOT NULL,
    name         TEXT NOT NULL,
    name_cp437   BLOB NOT NULL,
    anzeige      TEXT NOT NULL,
    eingabe      TEXT NOT NULL,
    wert         TEXT NOT NULL,
    nl_wert      INTEGER NOT NULL,
    gh_wert      INTEGER NOT NULL,
    rv_wert      INTEGER NOT NULL,
    training_bis INTEGER,
    verkauf      INTEGER,
    laufbahn     TEXT NOT NULL,
    PRIMARY KEY (stand, zeile)
) WITHOUT ROWID;
CREATE INDEX spieler_name ON spieler (stand, name_cp437);
PRAGMA application_id = 1801807393;
PRAGMA user_version = 1;
)sql";

// Version 2 adds the season of a snapshot (unknown, NULL, in the snapshots of version 1) and
// the mark of a row whose entry line was not taken whole (none in those of version 1).
constexpr const char* schema_v2_from_v1 = R"sql(
ALTER TABLE stand ADD COLUMN saison INTEGER;
ALTER TABLE spieler ADD COLUMN uebergangen INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 2;
)sql";

// The schema texts hold these numbers as literals, so changing a constant alone stops the build
// until the texts follow.
static_assert(snapshot_application_id == 1801807393 && snapshot_schema_version == 2,
              "the schema texts set the application id and the version");

// Takes the first column of the first row. value is written only when a row came, so callers give
// it a start value.
StoreStatus read_integer(Database& db, const char* sql, int64_t& value) {
    Statement statement(db, sql);
    if (!statement.ready() || statement.step() != Statement::Step::row) return db.last_status();
    value = statement.integer(0);
    return StoreStatus::ok;
}

// Serves the season as well as the ages. A missing one is stored as NULL, which age_column turns
// back into an empty optional.
void bind_age(Statement& statement, int index, const std::optional<int16_t>& age) {
    if (age) {
        statement.bind(index, int64_t{*age});
    } else {
        statement.bind_null(index);
    }
}

// NULL has to be asked for first: SQLite hands out 0 when a NULL is read as an integer, and 0
// would pass for a real age or season.
std::optional<int16_t> age_column(const Statement& statement, int column) {
    if (statement.is_null(column)) return std::nullopt;
    return static_cast<int16_t>(statement.integer(column));
}

// Narrows again what insert_rows widened to int64_t for binding.
int32_t value_column(const Statement& statement, int column) {
    return static_cast<int32_t>(statement.integer(column));
}

// The rows of the snapshot of that number.
StoreStatus insert_rows(Database& db, int64_t number, const Snapshot& snapshot) {
    // One prepared statement serves all rows. It names uebergangen, so it can be prepared only
    // after the schema has reached version 2.
    Statement row(db,
                  "INSERT INTO spieler (stand, zeile, name, name_cp437, anzeige, eingabe, wert, "
                  "nl_wert, gh_wert, rv_wert, training_bis, verkauf, laufbahn, uebergangen) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    if (!row.ready()) return db.last_status();
    // The rows go in in the order of the history's index (the snapshot, then the name), so that
    // every insert lands at the end of the index, after the one before it.
    std::vector<std::size_t> order(snapshot.rows.size());
    // Positions are sorted instead of the rows, so the snapshot stays as it is and each row's
    // place is still known. The names C, A, B give the order 1, 2, 0.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&snapshot](std::size_t a, std::size_t b) {
        return snapshot.rows[a].name_cp437 < snapshot.rows[b].name_cp437;
    });
    for (const std::size_t index : order) {
        const SnapshotRow& player = snapshot.rows[index];
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        row.reset();
        row.bind(1, number);
        // zeile is the place in the snapshot, counted from 1, not the place in the sorted order:
        // C, A, B are inserted as A with 2, B with 3, C with 1. read_snapshot sorts by it to
        // restore the list's order, and it keeps rows with equal names apart in the primary key.
        row.bind(2, static_cast<int64_t>(index + 1));
        row.bind(3, player.name);
        // Bound as bytes because SQLite never treats a text and a blob as equal; player_history
        // binds its search name the same way.
        row.bind_bytes(4, player.name_cp437);
        row.bind(5, player.display);
        row.bind(6, player.entry_line);
        row.bind(7, player.wert_line);
        row.bind(8, int64_t{player.nl_value});
        row.bind(9, int64_t{player.gh_value});
        row.bind(10, int64_t{player.rv_value});
        bind_age(row, 11, player.trained_age);
        bind_age(row, 12, player.sale_age);
        row.bind(13, player.course);
        row.bind(14, int64_t{player.passed_over ? 1 : 0});
        // Rows inserted before a failure are not removed here; the rollback in
        // in_write_transaction takes them back.
        if (row.step() != Statement::Step::done) return db.last_status();
    }
    return StoreStatus::ok;
}

// The number of the snapshot of the header's season and round, or none (also for a header
// without a season).
StoreStatus week_snapshot(Database& db, const SnapshotHeader& header,
                          std::optional<int64_t>& number) {
    number.reset();
    // Without a season the week is not known, so such a save never replaces a snapshot and gets a
    // number of its own.
    if (!header.season) return StoreStatus::ok;
    // max() without a matching row still yields one row, holding NULL. So a missing row is an
    // error, and NULL means that the week has no snapshot yet. Snapshots from version 1 have a
    // NULL season, which equals nothing in SQL, so they are never found here and never replaced.
    Statement week(db, "SELECT max(nummer) FROM stand WHERE saison = ?1 AND runde = ?2");
    if (!week.ready()) return db.last_status();
    week.bind(1, int64_t{*header.season});
    week.bind(2, int64_t{header.round});
    if (week.step() != Statement::Step::row) return db.last_status();
    if (!week.is_null(0)) number = week.integer(0);
    return StoreStatus::ok;
}

// The header of that week's snapshot takes the new one's, and its rows go.
StoreStatus replace_header(Database& db, int64_t number, const SnapshotHeader& header) {
    // saison and runde are not set, since week_snapshot found this row by exactly those two. The
    // number stays too, so the snapshot keeps its place in the histories, which are ordered by it.
    Statement stand(db,
                    "UPDATE stand SET zeit = ?2, abschnitt = ?3, parameter = ?4, "
                    "handelswerte = ?5 WHERE nummer = ?1");
    if (!stand.ready()) return db.last_status();
    stand.bind(1, number);
    stand.bind(2, header.time);
    stand.bind(3, int64_t{header.section});
    stand.bind(4, header.parameters);
    stand.bind(5, header.trade_values);
    if (stand.step() != Statement::Step::done) return db.last_status();
    // The old rows must be gone before insert_rows runs: both sets count zeile from 1 under the
    // same stand and would collide in the primary key.
    Statement rows(db, "DELETE FROM spieler WHERE stand = ?1");
    if (!rows.ready()) return db.last_status();
    rows.bind(1, number);
    return rows.step() == Statement::Step::done ? StoreStatus::ok : db.last_status();
}

// The table that keeps the highest number a removed Stand had, so that no number is given
// twice: made by the first removal, a row for each.
constexpr const char* removed_numbers_table =
    "CREATE TABLE IF NOT EXISTS stand_nummer (hoechste INTEGER NOT NULL)";

// The table exists only after a first removal, and a statement that names a missing table cannot
// be prepared, so insert_header asks here before choosing its text. has is false when the query
// fails.
StoreStatus has_removed_numbers(Database& db, bool& has) {
    int64_t count = 0;
    const StoreStatus status = read_integer(db,
                                            "SELECT count(*) FROM sqlite_schema WHERE type = "
                                            "'table' AND name = 'stand_nummer'",
                                            count);
    has = count > 0;
    return status;
}

StoreStatus insert_header(Database& db, const SnapshotHeader& header, int64_t& number) {
    // With Stände 1 to 3 given and 3 removed, stand holds at most 2 but stand_nummer holds 3, so
    // the next number is max(2, 3) + 1 = 4. Before any removal SQLite's own choice for an INTEGER
    // PRIMARY KEY, the highest plus one, gives the same result.
    bool removed = false;
    if (const StoreStatus status = has_removed_numbers(db, removed); status != StoreStatus::ok) {
        return status;
    }
    // The next number after every one given, those of removed Stände included.
    Statement stand(db, removed ? "INSERT INTO stand (nummer, zeit, runde, abschnitt, parameter, "
                                  "handelswerte, saison) VALUES (max(coalesce((SELECT max(nummer) "
                                  "FROM stand), 0), coalesce((SELECT max(hoechste) FROM "
                                  "stand_nummer), 0)) + 1, ?1, ?2, ?3, ?4, ?5, ?6) RETURNING nummer"
                                : "INSERT INTO stand (zeit, runde, abschnitt, parameter, "
                                  "handelswerte, saison) VALUES (?1, ?2, ?3, ?4, ?5, ?6) RETURNING "
                                  "nummer");
    // Both texts number their placeholders alike, so one set of bindings fits either.
    if (!stand.ready()) return db.last_status();
    stand.bind(1, header.time);
    stand.bind(2, int64_t{header.round});
    stand.bind(3, int64_t{header.section});
    stand.bind(4, header.parameters);
    stand.bind(5, header.trade_values);
    bind_age(stand, 6, header.season);
    if (stand.step() != Statement::Step::row) return db.last_status();
    number = stand.integer(0);
    // RETURNING delivers its row first; only the step after it tells whether the statement
    // finished without an error.
    return stand.step() == Statement::Step::done ? StoreStatus::ok : db.last_status();
}

StoreStatus insert_snapshot(Database& db, Snapshot& snapshot, bool& replaced) {
    std::optional<int64_t> week;
    if (const StoreStatus status = week_snapshot(db, snapshot.header, week);
        status != StoreStatus::ok) {
        return status;
    }
    replaced = week.has_value();
    // The 0 is just a start value: insert_header sets number before it gives ok.
    int64_t number = week.value_or(0);
    const StoreStatus header = replaced ? replace_header(db, number, snapshot.header)
                                        : insert_header(db, snapshot.header, number);
    if (header != StoreStatus::ok) return header;
    if (const StoreStatus status = insert_rows(db, number, snapshot); status != StoreStatus::ok) {
        return status;
    }
    // Set once header and rows are in. The COMMIT is still to come, so the number counts only when
    // the whole save returns ok.
    snapshot.header.number = number;
    return StoreStatus::ok;
}

// The schema's version, as PRAGMA user_version holds it.
StoreStatus schema_version(Database& db, int64_t& version) {
    return read_integer(db, "PRAGMA user_version", version);
}

// kef's schema of this version in a database that is empty or of an older version.
StoreStatus bring_up_to_date(Database& db, SchemaState state) {
    // An empty database takes the same road as an old one: schema_v1 sets version 1, the version
    // is read afterwards, and the step to version 2 follows. A file of version 1 starts at that
    // second step, and one of version 2 is left as it is.
    if (state == SchemaState::empty) {
        if (const StoreStatus status = db.execute(schema_v1); status != StoreStatus::ok) {
            return status;
        }
    }
    int64_t version = 0;
    if (const StoreStatus status = schema_version(db, version); status != StoreStatus::ok) {
        return status;
    }
    return version < 2 ? db.execute(schema_v2_from_v1) : StoreStatus::ok;
}

// The rest of a save inside its transaction.
StoreStatus save_in_transaction(Database& db, Snapshot& snapshot, SchemaState& state,
                                bool& replaced) {
    // Classified under the write lock, so no other writer can change the schema between this check
    // and the inserts.
    if (const StoreStatus status = schema_state(db, state); status != StoreStatus::ok) {
        return status;
    }
    // Gives ok although nothing was saved; the caller has to look at state to tell the two apart.
    if (state == SchemaState::foreign || state == SchemaState::future) return StoreStatus::ok;
    if (const StoreStatus status = bring_up_to_date(db, state); status != StoreStatus::ok) {
        return status;
    }
    return insert_snapshot(db, snapshot, replaced);
}

// Runs step in a transaction that takes the write lock at once: committed when it gives ok
// in kef's schema, rolled back otherwise (a foreign or future schema writes nothing).
template <class Step>
StoreStatus in_write_transaction(Database& db, SchemaState& state, Step&& step) {
    // IMMEDIATE takes the write lock at once, so two savers wait for each other here (busy
    // timeout) instead of both reading and one failing at its first write.
    if (const StoreStatus status = db.execute("BEGIN IMMEDIATE"); status != StoreStatus::ok) {
        return status;
    }
    // step must have set state by the time it gives ok, since the next condition decides by it
    // between rollback and commit.
    StoreStatus status = step();
    if (status == StoreStatus::ok &&
        (state == SchemaState::foreign || state == SchemaState::future)) {
        db.execute("ROLLBACK");
        return StoreStatus::ok;
    }
    // A failed COMMIT becomes the status and so also leads to the ROLLBACK below. The outcome of
    // that ROLLBACK is ignored on purpose of keeping the first error, the one that tells what went
    // wrong.
    if (status == StoreStatus::ok) status = db.execute("COMMIT");
    if (status != StoreStatus::ok) db.execute("ROLLBACK");
    return status;
}

}  // namespace

StoreStatus schema_state(Database& db, SchemaState& state) {
    int64_t application = 0, version = 0, objects = 0;
    // The three reads stop at the first failure, and state then keeps its old value.
    for (const auto& [sql, value] : {std::pair{"PRAGMA application_id", &application},
                                     std::pair{"PRAGMA user_version", &version},
                                     std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (const StoreStatus status = read_integer(db, sql, *value); status != StoreStatus::ok) {
            return status;
        }
    }
    // All three must be zero: a database with tables but no marks belongs to another program and
    // must not receive kef's tables.
    if (application == 0 && version == 0 && objects == 0) {
        state = SchemaState::empty;
    } else if (application != snapshot_application_id || version < 1) {
        // schema_v1 sets both marks together, so kef's id with version 0 is not accepted either.
        state = SchemaState::foreign;
    } else if (version > snapshot_schema_version) {
        // Decided before the tables are looked at, since a later version may have arranged them
        // differently.
        state = SchemaState::future;
    } else {
        // The marks are kef's, but the file is kef's only when the tables and the index that
        // its statements name are there as kef made them: a view in place of a table, or no
        // index, is another program's work.
        int64_t own = 0;
        if (const StoreStatus status = read_integer(
                db,
                "SELECT count(*) FROM sqlite_schema WHERE (type = 'table' AND name IN "
                "('stand', 'spieler')) OR (type = 'index' AND name = 'spieler_name' AND "
                "tbl_name = 'spieler')",
                own);
            status != StoreStatus::ok) {
            return status;
        }
        // Two tables and one index make 3. A version 1 file counts as current as well: a save
        // upgrades it, and the readers cope with its missing columns.
        state = own == 3 ? SchemaState::current : SchemaState::foreign;
    }
    return StoreStatus::ok;
}

StoreStatus save_snapshot(Database& db, Snapshot& snapshot, SchemaState& state, bool& replaced) {
    // Cleared first because a foreign or future database returns before insert_snapshot would set
    // it.
    replaced = false;
    return in_write_transaction(db, state,
                                [&] { return save_in_transaction(db, snapshot, state, replaced); });
}

StoreStatus save_snapshot(Database& db, Snapshot& snapshot, SchemaState& state) {
    bool replaced = false;
    return save_snapshot(db, snapshot, state, replaced);
}

StoreStatus remove_snapshot(Database& db, int64_t number, SchemaState& state, bool& found) {
    found = false;
    return in_write_transaction(db, state, [&] {
        if (const StoreStatus status = schema_state(db, state); status != StoreStatus::ok) {
            return status;
        }
        // An empty database ends here too: it has no Stand to remove, so found stays false and the
        // result is ok.
        if (state != SchemaState::current) return StoreStatus::ok;
        Statement exists(db, "SELECT 1 FROM stand WHERE nummer = ?1");
        if (!exists.ready()) return db.last_status();
        exists.bind(1, number);
        // The step has three outcomes: a row means the Stand exists, done means it does not, and
        // an error must not be taken for absence.
        const Statement::Step there = exists.step();
        if (there == Statement::Step::error) return db.last_status();
        found = there == Statement::Step::row;
        if (!found) return StoreStatus::ok;
        if (const StoreStatus status = db.execute(removed_numbers_table);
            status != StoreStatus::ok) {
            return status;
        }
        // Must run before the deletion, while the number is still in stand. Removing 5 out of 1,
        // 2, 5 records 5; removing 2 afterwards records 2. insert_header takes the highest record,
        // so the next number is still 6.
        if (const StoreStatus status =
                db.execute("INSERT INTO stand_nummer SELECT max(nummer) FROM stand");
            status != StoreStatus::ok) {
            return status;
        }
        Statement rows(db, "DELETE FROM spieler WHERE stand = ?1");
        Statement stand(db, "DELETE FROM stand WHERE nummer = ?1");
        if (!rows.ready() || !stand.ready()) return db.last_status();
        rows.bind(1, number);
        stand.bind(1, number);
        // The player rows go first, since they refer to the header; where foreign keys are
        // enforced, SQLite refuses to delete a header still referred to. The || keeps this order
        // and skips the second deletion when the first fails.
        if (rows.step() != Statement::Step::done || stand.step() != Statement::Step::done) {
            return db.last_status();
        }
        return StoreStatus::ok;
    });
}

StoreStatus last_snapshot_number(Database& db, std::optional<int64_t>& number) {
    Statement statement(db, "SELECT max(nummer) FROM stand");
    if (!statement.ready() || statement.step() != Statement::Step::row) return db.last_status();
    // An empty table gives NULL, hence no number. Removed Stände are not counted here, so the next
    // save may get more than this number plus one.
    number = statement.is_null(0) ? std::nullopt : std::optional<int64_t>(statement.integer(0));
    return StoreStatus::ok;
}

StoreStatus read_snapshot(Database& db, int64_t number, std::optional<Snapshot>& snapshot) {
    snapshot.reset();
    int64_t version = 0;
    if (const StoreStatus status = schema_version(db, version); status != StoreStatus::ok) {
        return status;
    }
    // Version 1 lacks saison and uebergangen, and naming them would make the preparation fail.
    // NULL and 0 stand in their places, so the column positions match and the same reading code
    // serves both versions.
    const bool since_v2 = version >= 2;
    Statement stand(db, since_v2 ? "SELECT zeit, runde, abschnitt, parameter, handelswerte, "
                                   "saison FROM stand WHERE nummer = ?1"
                                 : "SELECT zeit, runde, abschnitt, parameter, handelswerte, "
                                   "NULL FROM stand WHERE nummer = ?1");
    if (!stand.ready()) return db.last_status();
    stand.bind(1, number);
    const Statement::Step found = stand.step();
    // No such number is not an error: the result is ok and snapshot stays empty.
    if (found == Statement::Step::done) return StoreStatus::ok;
    if (found != Statement::Step::row) return db.last_status();
    // Filled apart and moved out only after the last row, so a failure midway leaves the caller an
    // empty snapshot and not half a squad.
    Snapshot read;
    read.header = {number,
                   stand.text(0),
                   static_cast<int16_t>(stand.integer(1)),
                   static_cast<int16_t>(stand.integer(2)),
                   stand.text(3),
                   stand.text(4),
                   age_column(stand, 5)};

    Statement rows(db, since_v2
                           ? "SELECT name, name_cp437, anzeige, eingabe, wert, nl_wert, gh_wert, "
                             "rv_wert, training_bis, verkauf, laufbahn, uebergangen FROM spieler "
                             "WHERE stand = ?1 ORDER BY zeile"
                           : "SELECT name, name_cp437, anzeige, eingabe, wert, nl_wert, gh_wert, "
                             "rv_wert, training_bis, verkauf, laufbahn, 0 FROM spieler "
                             "WHERE stand = ?1 ORDER BY zeile");
    if (!rows.ready()) return db.last_status();
    rows.bind(1, number);
    Statement::Step step;
    while ((step = rows.step()) == Statement::Step::row) {
        // Fields are filled by position, so the order in both SELECT texts and the order of
        // SnapshotRow's members must change together.
        read.rows.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4),
                             value_column(rows, 5), value_column(rows, 6), value_column(rows, 7),
                             age_column(rows, 8), age_column(rows, 9), rows.text(10),
                             rows.integer(11) != 0});
    }
    // The loop ends on an error as well as at the end of the rows; this tells them apart.
    if (step != Statement::Step::done) return db.last_status();
    snapshot = std::move(read);
    return StoreStatus::ok;
}

StoreStatus player_history(Database& db, const std::string& name_cp437,
                           const std::string& name_typed, const std::string& display,
                           std::vector<PlayerHistoryLine>& lines) {
    lines.clear();
    int64_t version = 0;
    if (const StoreStatus status = schema_version(db, version); status != StoreStatus::ok) {
        return status;
    }
    // Per snapshot (the outer loop, which CROSS JOIN keeps outside) one look-up in the index
    // (stand, name_cp437), whose rows the name as typed narrows down. A player without a name
    // is known by his display alone. Version 1 has no season.
    Statement statement(
        db, version >= 2
                ? "SELECT s.nummer, s.zeit, s.runde, p.name, p.anzeige, p.nl_wert, p.gh_wert, "
                  "p.rv_wert, s.saison FROM stand AS s CROSS JOIN spieler AS p INDEXED BY "
                  "spieler_name ON p.stand = s.nummer AND p.name_cp437 = ?1 WHERE "
                  "(CASE WHEN length(?1) > 0 THEN p.name = ?3 ELSE p.anzeige = ?2 END) "
                  "ORDER BY s.nummer"
                : "SELECT s.nummer, s.zeit, s.runde, p.name, p.anzeige, p.nl_wert, p.gh_wert, "
                  "p.rv_wert, NULL FROM stand AS s CROSS JOIN spieler AS p INDEXED BY "
                  "spieler_name ON p.stand = s.nummer AND p.name_cp437 = ?1 WHERE "
                  "(CASE WHEN length(?1) > 0 THEN p.name = ?3 ELSE p.anzeige = ?2 END) "
                  "ORDER BY s.nummer");
    // INDEXED BY makes the preparation fail where the index is missing, instead of falling back to
    // a scan.
    if (!statement.ready()) return db.last_status();
    // The numbers, not the order in the text, link these to the query: ?3 is compared when the
    // name has bytes, ?2 when it has none.
    statement.bind_bytes(1, name_cp437);
    statement.bind(2, display);
    statement.bind(3, name_typed);
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::row) {
        lines.push_back({statement.integer(0), statement.text(1),
                         static_cast<int16_t>(statement.integer(2)), statement.text(3),
                         statement.text(4), value_column(statement, 5), value_column(statement, 6),
                         value_column(statement, 7), age_column(statement, 8)});
    }
    // After a failure lines may hold the snapshots read so far, so it counts only with ok.
    return step == Statement::Step::done ? StoreStatus::ok : db.last_status();
}

StoreStatus squad_history(Database& db, std::vector<SquadHistoryLine>& lines) {
    lines.clear();
    int64_t version = 0;
    if (const StoreStatus status = schema_version(db, version); status != StoreStatus::ok) {
        return status;
    }
    // LEFT JOIN keeps a snapshot without players: its one joined row has a NULL zeile, which
    // count() skips, giving 0, and the sums over nothing are NULL, which coalesce turns into 0. An
    // inner join would drop that week from the history.
    Statement statement(db, version >= 2
                                ? "SELECT s.nummer, s.zeit, s.runde, count(p.zeile), "
                                  "coalesce(sum(p.nl_wert), 0), coalesce(sum(p.gh_wert), 0), "
                                  "coalesce(sum(p.rv_wert), 0), s.saison FROM stand AS s LEFT "
                                  "JOIN spieler AS p ON p.stand = s.nummer GROUP BY s.nummer "
                                  "ORDER BY s.nummer"
                                : "SELECT s.nummer, s.zeit, s.runde, count(p.zeile), "
                                  "coalesce(sum(p.nl_wert), 0), coalesce(sum(p.gh_wert), 0), "
                                  "coalesce(sum(p.rv_wert), 0), NULL FROM stand AS s LEFT "
                                  "JOIN spieler AS p ON p.stand = s.nummer GROUP BY s.nummer "
                                  "ORDER BY s.nummer");
    if (!statement.ready()) return db.last_status();
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::row) {
        // The sums stay 64 bits wide here, unlike a single player's values, which value_column
        // narrows.
        lines.push_back({statement.integer(0), statement.text(1),
                         static_cast<int16_t>(statement.integer(2)), statement.integer(3),
                         statement.integer(4), statement.integer(5), statement.integer(6),
                         age_column(statement, 7)});
    }
    return step == Statement::Step::done ? StoreStatus::ok : db.last_status();
}

}  // namespace kef
