// The squad list: the last valuation of every player valued in the run, for the table of
// `liste` and its CSV file.
//
// Each `wert` puts its result in the list. A player is known by his name as typed (two names
// that CP437 shows alike are two players), or by his display when he has none; a later
// valuation of him replaces his row where it stands, so the rows keep the order in which the
// players were first valued.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/csv.h"
#include "io/workbook.h"
#include "player/record.h"
#include "text/line.h"
#include "text/output.h"
#include "text/table_layout.h"
#include "valuation/wert.h"

namespace kef {

// A player's record without his name: what a squad row keeps of him besides it.
struct SquadPlayer {
    int16_t age = 0;
    int16_t level = 0;
    std::array<int16_t, position_count> strength = {-1, -1, 0, 0, 0};
    int16_t percent = 100;
    int16_t level_limit = 0;
    int16_t dp = 0;
    int16_t games_blocked = 0;
    int16_t hs = 0;

    friend bool operator==(const SquadPlayer&, const SquadPlayer&) = default;
};

// One valued player: who he was when valued, his three values and the chosen course.
//
// The row keeps his name once, as typed; the CP437 name is converted from it when asked for
// (kept beside it only where the conversion would not give it back), and the display is made
// from the record when it is shown: 88 bytes a row, about 105 with the index at a million.
struct SquadEntry {
    int32_t nl_value = 0;
    int32_t gh_value = 0;
    int32_t rv_value = 0;
    int16_t trained_age = never_trained;  // the last age trained in, or never_trained
    int16_t sale_age = no_sale;           // the age sold at, or no_sale

  private:
    // The typed name, the CP437 name where it is not the typed one converted, and the wert
    // words, one after the other (declared here, amid the public fields, so that the row
    // packs into fewer bytes).
    std::string text_;
    uint32_t typed_size_ = 0;
    uint32_t cp437_size_ = 0;
    SquadPlayer player_;
    bool own_cp437_ = false;  // text_ holds the CP437 name (of cp437_size_ bytes, maybe none)

  public:
    // The entry line of the player was not taken whole (an item passed over, a name refused):
    // the row is marked, and `liste -s` saves no list that holds such a row unless told to.
    bool passed_over = false;

    // The player as he was valued (his name is the row's name).
    PlayerRecord player() const;
    // Keeps the player's record; the row's name stays (set_name).
    void set_player(const PlayerRecord& player);
    // The name in CP437; empty for a player without a name.
    std::string name() const;
    bool has_name() const { return (own_cp437_ ? cp437_size_ : typed_size_) != 0; }
    // The name as it was typed, in UTF-8: in the UTF-8 setting with the letters that CP437
    // lacks, which name shows as "?"; the database, the CSV and the command file keep it.
    std::string_view name_typed() const { return std::string_view(text_).substr(0, typed_size_); }
    // Sets the name (CP437) and its typed spelling.
    void set_name(std::string_view name, std::string_view typed);
    // Sets the typed spelling of the name the row has.
    void set_name_typed(std::string_view typed) { set_name(name(), typed); }
    // The full display, as the report shows it.
    std::string display() const;
    // The numbers of the `wert` that valued him, as the command file writes them (wert_words).
    std::string_view wert_words() const {
        return std::string_view(text_).substr(typed_size_ + cp437_size_);
    }
    void set_wert_words(std::string_view words);
    // Sets the name, its typed spelling and the wert words at once (none of them within this
    // row's own texts).
    void set_texts(std::string_view name, std::string_view typed, std::string_view words);

    friend bool operator==(const SquadEntry&, const SquadEntry&) = default;
};

// Finds the row of a player in the rows without a scan: a table of row numbers at most half
// full, placed by the hash of the player's key (his name as typed, or his display when he has
// none).
class SquadIndex {
  public:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The row in rows of the player of key, or none.
    std::size_t find(const std::vector<SquadEntry>& rows, const SquadEntry& key) const;
    // Notes that row (the last of rows) holds a player not yet in the index.
    void add(const std::vector<SquadEntry>& rows, std::size_t row);
    // Indexes every row of rows anew.
    void rebuild(const std::vector<SquadEntry>& rows);

  private:
    static constexpr uint32_t empty_slot = UINT32_MAX;

    void place(const std::vector<SquadEntry>& rows, std::size_t row);

    std::vector<uint32_t> slots_;  // row numbers, or empty_slot
    std::size_t count_ = 0;
};

// The rows in the order their players were first valued, with the index of their keys. Rows
// are added, replaced, removed and cleared only through put_in_squad, remove_from_squad and
// clear_squad, which keep the index right.
class SquadList {
  public:
    SquadList() = default;
    // A list of these rows, in their order; each row of another player.
    explicit SquadList(std::vector<SquadEntry> rows);

    const std::vector<SquadEntry>& entries() const { return entries_; }

  private:
    friend void put_in_squad(SquadList& squad, const SquadEntry& entry);
    void put_in_squad(SquadList& squad, SquadEntry&& entry);
    friend void put_in_squad(SquadList& squad, SquadEntry&& entry);
    friend bool remove_from_squad(SquadList& squad, const SquadEntry& key);
    friend const SquadEntry* find_in_squad(const SquadList& squad, const SquadEntry& key);
    friend void clear_squad(SquadList& squad);

    std::vector<SquadEntry> entries_;
    SquadIndex index_;
};

// The row of a valuation of player.
SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result);
// The same with the name's typed spelling and the wert words.
SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result,
                          std::string_view typed, std::string_view words);
// A name as typed (UTF-8), with the CP437 name it gave.
struct TypedName {
    std::string cp437;
    std::string utf8;
};
// The UTF-8 spelling of name: as typed when typed gave that name, else name converted.
std::string typed_spelling(const TypedName& typed, std::string_view name);
// A name read from a line in both spellings: utf8 when the host spells lines in UTF-8 (the
// UTF-8 setting), else in CP437.
TypedName typed_name_of(const LineText& name, bool utf8);

// A name in quotes at the start of a command's text (`nimm 'Dürr'`, `chronik 'Dürr'`).
struct QuotedName {
    bool given = false;   // the text begins with an apostrophe or a double quotation mark
    bool closed = false;  // and the same mark closes the name
    LineText name;        // between the marks
    LineText rest;        // after the closing mark (the whole text when none is given)
};
QuotedName take_quoted_name(const LineText& text);

// The key of a player in the list (the fields that same_squad_player compares): his name with
// its typed spelling, his display.
SquadEntry squad_key(const PlayerRecord& player, const TypedName& typed);
// The key of a name as typed (UTF-8), for finding a named player.
SquadEntry squad_key_of_name(std::string_view name_cp437, std::string_view name_typed);

// True when both rows are of the same player: the same name as typed, or no name and the same
// display.
bool same_squad_player(const SquadEntry& a, const SquadEntry& b);
// The row of the key's player, or nullptr.
const SquadEntry* find_in_squad(const SquadList& squad, const SquadEntry& key);
// Replaces the row of the entry's player where it stands, or appends the entry.
void put_in_squad(SquadList& squad, const SquadEntry& entry);
void put_in_squad(SquadList& squad, SquadEntry&& entry);
// Removes the row of the key's player; false when he has none.
bool remove_from_squad(SquadList& squad, const SquadEntry& key);
// Removes every row.
void clear_squad(SquadList& squad);

// The value column that orders the table: the letters N, G and R of `wert`.
enum class SquadOrder { nl, gh, rv };
// The rows sorted by the column's value, highest first; rows of equal value keep their order.
std::vector<SquadEntry> sorted_squad(const SquadList& squad, SquadOrder order);
// The same order of the squad's own rows, which it does not copy.
std::vector<const SquadEntry*> sorted_squad_rows(const SquadList& squad, SquadOrder order);

// The mark that ends the line of a row whose entry line was not taken whole, " !", or "".
const char* row_mark(const SquadEntry& row);
// The names of the marked rows in their order (a player without a name by his display).
std::vector<std::string> marked_names(const std::vector<SquadEntry>& rows);
// Below a table with marked rows, one line that names them; nothing without.
void print_marked_rows(Output& out, const std::vector<SquadEntry>& rows);

// The course in short: "bis II, Verkauf IV", "kein Training", "kein Verkauf".
std::string course_text(const SquadEntry& entry);
// The row's player as a table's first column shows him (text/table_layout.h).
PlayerCell player_cell(const SquadEntry& row);
// The table: a title line, one line per row, and a line with the sums and the number of
// players. The player column is as wide as the longest name and display; a row whose full
// display would push a line past 80 columns shows the compact one (with the level limit),
// and a name too long to leave room even for that stands on a line of its own above its row.
void print_squad_table(Output& out, const std::vector<SquadEntry>& rows);
// The sheet "Kader" of the squad's files: per player his name, his display, and its parts
// that a spreadsheet sorts by (positions, age as text and as number, level), the three
// values as integers, and the trained and sale ages as text and as number (empty for no
// training, no sale); the totals are formulas over the rows that a filter shows, on the sheet
// "Summe" of their own, so that a reader that takes "Kader" as one table takes players alone.
// The sheet keeps the entries and makes each row as it is written.
Sheet squad_sheet(std::vector<SquadEntry> entries);
// The same over rows that stay where they are while the sheet is written (the squad's own).
Sheet squad_sheet(std::vector<const SquadEntry*> entries);

}  // namespace kef
