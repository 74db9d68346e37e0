/*
 * Keeps a squad as a vector of entries with a hash index beside it, and turns it into a console
 * table or a spreadsheet. An entry packs its typed UTF-8 name, where needed its CP437 name, and
 * its value words into one string. Lookups go through the index, which stores row numbers only, so
 * each change to the rows has to update or rebuild it. Output takes a sorted copy of the rows, or
 * sorted pointers to them, and gets its texts from shared helpers. The sheet makes its rows on
 * demand, so the entries behind it must still be there when it is written.
 */
#include "squad/squad_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "player/display.h"
#include "text/cp437.h"
#include "text/numbers.h"
#include "text/same_text.h"
#include "text/table_layout.h"

namespace kef {
namespace {

// The RV value is returned after the switch, so the function gives a value on every path.
int32_t value_of(const SquadEntry& entry, SquadOrder order) {
    switch (order) {
        case SquadOrder::nl:
            return entry.nl_value;
        case SquadOrder::gh:
            return entry.gh_value;
        case SquadOrder::rv:
            break;
    }
    return entry.rv_value;
}

std::string age_or_empty(int16_t age, bool none) {
    return none ? std::string() : std::string(age_text(age));
}

// The hash of what tells players apart (same_squad_player): the name, or the display of a
// player without one.
std::size_t key_hash(const SquadEntry& entry) {
    // Players that same_squad_player calls equal must hash alike, or find would start at another
    // slot and miss the row. So this branches on has_name and reads the same texts as that
    // comparison.
    if (entry.has_name()) return std::hash<std::string_view>{}(entry.name_typed());
    // The complement keeps a nameless player apart from a player whose name happens to be spelled
    // like that display. The two never compare equal, so sharing a hash would only lengthen the
    // search.
    return ~std::hash<std::string_view>{}(entry.display());
}

}  // namespace

// Rebuilds a full record from the packed fields. The name is set only when some spelling is
// stored; otherwise the record keeps its default name.
PlayerRecord SquadEntry::player() const {
    PlayerRecord player;
    player.age = player_.age;
    player.level = player_.level;
    player.strength = player_.strength;
    player.percent = player_.percent;
    player.level_limit = player_.level_limit;
    player.dp = player_.dp;
    player.games_blocked = player_.games_blocked;
    player.hs = player_.hs;
    if (typed_size_ != 0 || own_cp437_) player.name.set(name());
    return player;
}

// Stores the figures without the name, which set_name or set_texts must supply. The values are
// given by position, so their order has to follow the fields of player_.
void SquadEntry::set_player(const PlayerRecord& player) {
    player_ = {player.age,         player.level, player.strength,      player.percent,
               player.level_limit, player.dp,    player.games_blocked, player.hs};
}

// The result of the conversion needs no check here: set_texts leaves out the CP437 name only after
// finding that the typed one converts to exactly that.
std::string SquadEntry::name() const {
    if (own_cp437_) return text_.substr(typed_size_, cp437_size_);
    std::string name;
    utf8_to_cp437(name_typed(), name);
    return name;
}

namespace {

// True when converting typed from UTF-8 gives name.
bool converts_to(std::string_view typed, std::string_view name) {
    // A name in ASCII is its own spelling: most names, so they take no conversion.
    if (same_text(typed, name) &&
        std::all_of(typed.begin(), typed.end(), [](char c) { return (c & 0x80) == 0; })) {
        return true;
    }
    // Both tests count: a conversion that reports failure does not qualify, even if the bytes it
    // left happen to match.
    std::string converted;
    return utf8_to_cp437(typed, converted) && converted == name;
}

}  // namespace

// Changes both spellings and carries the value words over, since set_texts replaces all three
// parts together.
void SquadEntry::set_name(std::string_view name, std::string_view typed) {
    // The texts given may lie in text_, which set_texts writes anew.
    set_texts(std::string(name), std::string(typed), std::string(wert_words()));
}

// Lays out text_ as typed name, CP437 name if it cannot be derived, then words. A typed name of 5
// bytes that converts to its name takes 5 bytes and leaves cp437_size_ at 0; one of 7 bytes that
// does not convert to its 6-byte name takes 13, with the words from offset 13. No argument may
// point into text_, which is cleared before the views are read.
void SquadEntry::set_texts(std::string_view name, std::string_view typed, std::string_view words) {
    const bool derived = converts_to(typed, name);
    text_.clear();
    text_.reserve(typed.size() + (derived ? 0 : name.size()) + words.size());
    text_.append(typed);
    if (!derived) text_.append(name);
    text_.append(words);
    typed_size_ = static_cast<uint32_t>(typed.size());
    cp437_size_ = derived ? 0 : static_cast<uint32_t>(name.size());
    // The flag is needed beside the size: an empty CP437 name that differs from the typed one also
    // has size 0, and name() would otherwise convert the typed spelling instead.
    own_cp437_ = !derived;
}

// Cuts text_ back to the end of the names and appends the new words, so both name sizes stay
// right. The words must not be a view into this entry's own text_.
void SquadEntry::set_wert_words(std::string_view words) {
    text_.resize(typed_size_ + cp437_size_);
    text_.append(words);
}

// Built anew from the record at each call, so a caller that needs it more than once does better to
// keep the string, as player_cell does.
std::string SquadEntry::display() const {
    return player_display(player(), report_display_limit);
}

// For a player of whom only the CP437 name is known: the typed spelling is derived from it, and
// there are no value words.
SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result) {
    return squad_entry_of(player, result, cp437_to_utf8(player.name.view()), {});
}

SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result,
                          std::string_view typed, std::string_view words) {
    SquadEntry entry;
    entry.set_player(player);
    entry.set_texts(player.name.view(), typed, words);
    entry.nl_value = result.nl_value;
    entry.gh_value = result.gh_value;
    entry.rv_value = result.summary.rv_value;
    entry.trained_age = result.trained_age;
    entry.sale_age = result.sale_age;
    return entry;
}

// The typed text is used only if it belongs to this very name; any other name is converted back
// from CP437, which cannot restore characters that CP437 lacks.
std::string typed_spelling(const TypedName& typed, std::string_view name) {
    return same_text(typed.cp437, name) ? typed.utf8 : cp437_to_utf8(name);
}

// Makes an entry for lookups only. Its values come from an empty result, which does no harm
// because comparison looks at the name or the display alone. The player's figures are still
// needed: without a name, they make the display that identifies him.
SquadEntry squad_key(const PlayerRecord& player, const TypedName& typed) {
    SquadEntry key = squad_entry_of(player, WertResult{});
    key.set_name(player.name.view(), typed_spelling(typed, player.name.view()));
    return key;
}

SquadEntry squad_key_of_name(std::string_view name_cp437, std::string_view name_typed) {
    SquadEntry key;
    key.set_name(name_cp437, name_typed);
    return key;
}

// Keeps two spellings of one input: the CP437 text, and the host's bytes as UTF-8, which are
// converted only when the console does not already deliver UTF-8.
TypedName typed_name_of(const LineText& name, bool utf8) {
    const std::string host(name.host());
    return {std::string(name.text()), utf8 ? host : cp437_to_utf8(host)};
}

// Splits a leading name in single or double quotes from the text. For 'Max' 24 the closing quote
// is at index 4, so the name is Max and the rest is " 24" with its blank. Without an opening
// quote, or without a closing one, rest is the whole text as given; given and closed tell the two
// cases apart.
QuotedName take_quoted_name(const LineText& text) {
    QuotedName quoted;
    const LineText trimmed = without_leading_space(text);
    quoted.rest = text;
    const std::string_view letters = trimmed.text();
    if (letters.empty() || (letters.front() != '\'' && letters.front() != '"')) return quoted;
    quoted.given = true;
    // Only the same kind of quote closes the name, so a name in double quotes may contain an
    // apostrophe.
    const std::size_t close = letters.find(letters.front(), 1);
    if (close == std::string_view::npos) return quoted;
    quoted.closed = true;
    quoted.name = trimmed.substr(1, close - 1);
    quoted.rest = trimmed.substr(close + 1);
    return quoted;
}

// Named players are compared by the typed spelling, so two names that CP437 would render alike
// remain two players. A player with a name never equals one without, whatever their displays say.
bool same_squad_player(const SquadEntry& a, const SquadEntry& b) {
    if (!a.has_name() || !b.has_name())
        return !a.has_name() && !b.has_name() && a.display() == b.display();
    return same_text(a.name_typed(), b.name_typed());
}

// The pointer leads into the squad's own vector, so it holds only until the squad is next changed.
const SquadEntry* find_in_squad(const SquadList& squad, const SquadEntry& key) {
    const std::size_t row = squad.index_.find(squad.entries_, key);
    return row == SquadIndex::none ? nullptr : &squad.entries_[row];
}

// Probes linearly from the key's hash until it meets the player or an empty slot. The loop ends
// because add keeps at least half of the slots empty. If the rows contain the same player twice,
// the lower row is found, having been placed first.
std::size_t SquadIndex::find(const std::vector<SquadEntry>& rows, const SquadEntry& key) const {
    // Without slots the mask would wrap round to the largest size_t and the loop would read
    // outside the table.
    if (slots_.empty()) return none;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = key_hash(key) & mask; slots_[slot] != empty_slot;
         slot = (slot + 1) & mask) {
        const std::size_t row = slots_[slot];
        if (row < rows.size() && same_squad_player(rows[row], key)) return row;
    }
    return none;
}

void SquadIndex::add(const std::vector<SquadEntry>& rows, std::size_t row) {
    // Grows before the table is more than half full: with 16 slots the eighth row still fits (8 *
    // 2 = 16), while the ninth (18) doubles them to 32. Starting at 16 and doubling keeps the size
    // a power of two, which the masks in find and place depend on.
    if ((count_ + 1) * 2 > slots_.size()) {
        // Twice the slots, and every row placed again.
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), empty_slot);
        // Takes the rows indexed so far to be 0 to count_ - 1, so rows must be added in order,
        // each with row equal to count_.
        for (std::size_t placed = 0; placed < count_; ++placed)
            place(rows, placed);
    }
    place(rows, row);
    ++count_;
}

// Also the way to take rows out: clearing a single slot would break the probe chains that run
// through it. With no rows the table is left without slots, which find handles.
void SquadIndex::rebuild(const std::vector<SquadEntry>& rows) {
    slots_.clear();
    count_ = 0;
    for (std::size_t row = 0; row < rows.size(); ++row)
        add(rows, row);
}

// Does not look for duplicates and needs an empty slot, which add provides beforehand.
void SquadIndex::place(const std::vector<SquadEntry>& rows, std::size_t row) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = key_hash(rows[row]) & mask;
    while (slots_[slot] != empty_slot)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(row);
}

// Rows are taken over as they are, duplicates included; only put_in_squad replaces a player who is
// already there.
SquadList::SquadList(std::vector<SquadEntry> rows) : entries_(std::move(rows)) {
    index_.rebuild(entries_);
}

void put_in_squad(SquadList& squad, const SquadEntry& entry) {
    // The temporary copy selects the overload that moves; passing entry itself would call this
    // function again without end.
    put_in_squad(squad, SquadEntry(entry));
}

void put_in_squad(SquadList& squad, SquadEntry&& entry) {
    const std::size_t row = squad.index_.find(squad.entries_, entry);
    if (row != SquadIndex::none) {
        // The new entry takes the old one's row, so the player keeps his place in the list. He has
        // the same key, so the index needs no change.
        squad.entries_[row] = std::move(entry);
        return;
    }
    squad.entries_.push_back(std::move(entry));
    squad.index_.add(squad.entries_, squad.entries_.size() - 1);
}

bool remove_from_squad(SquadList& squad, const SquadEntry& key) {
    const std::size_t row = squad.index_.find(squad.entries_, key);
    if (row == SquadIndex::none) return false;
    squad.entries_.erase(squad.entries_.begin() + static_cast<std::ptrdiff_t>(row));
    // The rows after it moved up by one.
    squad.index_.rebuild(squad.entries_);
    return true;
}

void clear_squad(SquadList& squad) {
    squad.entries_.clear();
    squad.index_.rebuild(squad.entries_);
}

// Highest value first. The stable sort leaves players of equal value in the order of the squad.
std::vector<SquadEntry> sorted_squad(const SquadList& squad, SquadOrder order) {
    std::vector<SquadEntry> rows = squad.entries();
    std::stable_sort(rows.begin(), rows.end(), [order](const SquadEntry& a, const SquadEntry& b) {
        return value_of(a, order) > value_of(b, order);
    });
    return rows;
}

const char* row_mark(const SquadEntry& row) {
    return row.passed_over ? " !" : "";
}

// Gives the names in CP437 for the console, with the display standing in for a player without a
// name.
std::vector<std::string> marked_names(const std::vector<SquadEntry>& rows) {
    std::vector<std::string> names;
    for (const SquadEntry& row : rows) {
        if (row.passed_over) names.push_back(row.has_name() ? row.name() : row.display());
    }
    return names;
}

void print_marked_rows(Output& out, const std::vector<SquadEntry>& rows) {
    const std::vector<std::string> names = marked_names(rows);
    if (names.empty()) return;
    // The first piece is taken apart from the list's braces: clang 14 crashes on a CP437
    // literal inside an initializer list of strings.
    const std::string first = "! Spieler mit übergangenen Angaben:"_cp;
    std::vector<std::string> pieces = {first};
    append_names(pieces, names, "", "");
    out.write(wrapped_pieces(pieces, 2));
    out.write("\n");
}

// The two limits stand for "none", and the comparisons also take in values beyond them, so such an
// age never reaches age_text.
std::string course_text(const SquadEntry& entry) {
    std::string text = entry.trained_age <= never_trained
                           ? "kein Training"
                           : "bis " + std::string(age_text(entry.trained_age));
    text += entry.sale_age >= no_sale ? ", kein Verkauf"
                                      : ", Verkauf " + std::string(age_text(entry.sale_age));
    return text;
}

namespace {

// The columns that the values take in a line, with their blanks: each at least 7 wide, a
// wider value widening only its own line.
std::size_t values_width(std::initializer_list<int64_t> values) {
    // Three values of up to 7 columns take 3 * (1 + 7) = 24; one of 8 digits makes that 25.
    std::size_t width = 0;
    for (const int64_t value : values)
        width += 1 + static_cast<std::size_t>(std::max(7, decimal_width(value)));
    return width;
}

}  // namespace

PlayerCell player_cell(const SquadEntry& row) {
    std::string display = row.display();
    std::string compact = compact_display(display);
    return {row.name(), std::move(display), std::move(compact)};
}

// Works in two passes, because the width of the player column depends on all cells and on the
// widest remainder of a line; only then can the first line be printed.
void print_squad_table(Output& out, const std::vector<SquadEntry>& rows) {
    // The sums are 64 bits wide, so adding up many 32-bit values does not overflow.
    int64_t nl_sum = 0, gh_sum = 0, rv_sum = 0;
    // Starts from the heading line: 24 columns for the values, a blank and the 8 letters of
    // "Laufbahn" make 33.
    std::size_t rest = values_width({0, 0, 0}) + 1 + std::strlen("Laufbahn");
    std::vector<PlayerCell> cells;
    cells.reserve(rows.size());
    for (const SquadEntry& row : rows) {
        nl_sum += row.nl_value;
        gh_sum += row.gh_value;
        rv_sum += row.rv_value;
        rest = std::max(rest, values_width({row.nl_value, row.gh_value, row.rv_value}) + 1 +
                                  course_text(row).size());
        cells.push_back(player_cell(row));
    }
    // The totals line has no course text, but its sums can be wider than any single value.
    rest = std::max(rest, values_width({nl_sum, gh_sum, rv_sum}));
    // Large enough for any count: 7 characters before it, at most 20 digits and 9 characters after
    // it make 36, plus the terminator.
    char totals[48];
    std::snprintf(totals, sizeof totals, "Summe (%zu Spieler)", rows.size());
    const std::size_t least = std::max(std::strlen("Spieler"), std::strlen(totals));
    const PlayerColumn column(cells, least, rest);
    const int width = static_cast<int>(column.width());

    out.print("%-*s %7s %7s %7s %s\n", width, "Spieler", "NL-Wert", "GH-Wert", "RV-Wert",
              "Laufbahn");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SquadEntry& row = rows[i];
        // A name that the column cannot show beside the display gets a line of its own above the
        // row.
        if (!column.name_beside(cells[i])) out.print("%s\n", cells[i].name.c_str());
        out.print("%-*s %7ld %7ld %7ld %s%s\n", width, column.text(cells[i], i).c_str(),
                  static_cast<long>(row.nl_value), static_cast<long>(row.gh_value),
                  static_cast<long>(row.rv_value), course_text(row).c_str(), row_mark(row));
    }
    out.print("%-*s %7lld %7lld %7lld\n", width, totals, static_cast<long long>(nl_sum),
              static_cast<long long>(gh_sum), static_cast<long long>(rv_sum));
    print_marked_rows(out, rows);
}

namespace {

// The columns of the squad's files, by index.
enum SquadColumn : int {
    // These indexes must agree with the order of the header in squad_sheet and of the cells in
    // squad_row. Columns after the RV value have no entry here, as no total refers to them.
    name_column,
    display_column,
    position_column,
    age_column,
    age_number_column,
    level_column,
    nl_column,
    gh_column,
    rv_column,
};

// The letters of the positions he plays, "F" for none, as his display begins.
std::string position_text(const PlayerRecord& player) {
    std::string letters;
    for (const Position position : all_positions) {
        if (plays_position(player, position)) letters.push_back(position_letters[position]);
    }
    return letters.empty() ? std::string(1, position_letters.back()) : letters;
}

// Leaves the cell truly empty instead of holding an empty text, which a spreadsheet would count as
// filled.
SheetCell text_or_empty(std::string text) {
    return text.empty() ? SheetCell{} : SheetCell::of_text(std::move(text));
}

SheetCell age_number_or_empty(int16_t age, bool none) {
    return none ? SheetCell{} : SheetCell::of_integer(age);
}

// Gives 13 cells in the order of the header. Ages appear twice, as the text kef shows and as a
// number that a spreadsheet can sort and calculate with; where there was no training or sale, both
// cells stay empty.
SheetRow squad_row(const SquadEntry& row) {
    const bool untrained = row.trained_age <= never_trained;
    const bool unsold = row.sale_age >= no_sale;
    // The name as typed, which keeps the characters that CP437 lacks.
    const PlayerRecord player = row.player();
    const SheetCell name = row.name_typed().empty()
                               ? text_or_empty(row.name())
                               : SheetCell::of_utf8_text(std::string(row.name_typed()));
    return {name,
            SheetCell::of_text(player_display(player, report_display_limit)),
            SheetCell::of_text(position_text(player)),
            SheetCell::of_text(std::string(age_text(player.age))),
            SheetCell::of_integer(player.age),
            SheetCell::of_integer(player.level),
            SheetCell::of_integer(row.nl_value),
            SheetCell::of_integer(row.gh_value),
            SheetCell::of_integer(row.rv_value),
            text_or_empty(age_or_empty(row.trained_age, untrained)),
            age_number_or_empty(row.trained_age, untrained),
            text_or_empty(age_or_empty(row.sale_age, unsold)),
            age_number_or_empty(row.sale_age, unsold)};
}

// The sum of a value column over the rows that a filter shows.
// The totals stand on a sheet of their own and name the rows of "Kader" with its name.
std::string kader_rows(int column, std::size_t row_count) {
    return "Kader!" + rows_range(column, row_count);
}

// In SUBTOTAL, 109 sums while skipping hidden rows, so the total follows a filter. The sum over
// all rows goes along as the formula's value.
SheetCell column_total(int column, std::size_t row_count, int64_t sum) {
    return SheetCell::of_formula("SUBTOTAL(109," + kader_rows(column, row_count) + ")", sum);
}

}  // namespace

Sheet squad_sheet(std::vector<SquadEntry> entries) {
    // The sheet keeps the entries, which the rows point to.
    const auto held = std::make_shared<const std::vector<SquadEntry>>(std::move(entries));
    // The pointers lead into the shared vector, whose elements stay put however often the sheet is
    // copied or moved.
    std::vector<const SquadEntry*> rows;
    rows.reserve(held->size());
    for (const SquadEntry& entry : *held)
        rows.push_back(&entry);
    Sheet sheet = squad_sheet(std::move(rows));
    // The wrapper adds nothing to the row; its capture of held keeps the entries alive as long as
    // make_row exists. The old function is moved into the capture before the new one is assigned.
    sheet.make_row = [held, make = std::move(sheet.make_row)](std::size_t index, SheetRow& row) {
        make(index, row);
    };
    return sheet;
}

// Sorts as sorted_squad does, but without copying entries. The pointers become invalid once the
// squad is changed or destroyed.
std::vector<const SquadEntry*> sorted_squad_rows(const SquadList& squad, SquadOrder order) {
    std::vector<const SquadEntry*> rows;
    rows.reserve(squad.entries().size());
    for (const SquadEntry& entry : squad.entries())
        rows.push_back(&entry);
    std::stable_sort(rows.begin(), rows.end(), [order](const SquadEntry* a, const SquadEntry* b) {
        return value_of(*a, order) > value_of(*b, order);
    });
    return rows;
}

// Owns the list of pointers but not the entries, which the caller must keep alive and unchanged
// until the sheet is written. Otherwise the rows could disagree with the sums, which are computed
// here at once.
Sheet squad_sheet(std::vector<const SquadEntry*> entries) {
    // The rows are made as they are written, from the entries that the sheet points to.
    const auto held = std::make_shared<const std::vector<const SquadEntry*>>(std::move(entries));
    const std::vector<const SquadEntry*>& rows = *held;
    Sheet sheet;
    sheet.name = "Kader";
    sheet.header = {
        "Name",          "Spieler", "Position", "Alter",        "Alter (Zahl)",        "Stufe",
        "NL-Wert",       "GH-Wert", "RV-Wert",  "Training bis", "Training bis (Zahl)", "Verkauf",
        "Verkauf (Zahl)"};
    int64_t nl_sum = 0, gh_sum = 0, rv_sum = 0;
    sheet.made_row_count = rows.size();
    sheet.make_row = [held](std::size_t index, SheetRow& row) { row = squad_row(*(*held)[index]); };
    for (const SquadEntry* row : rows) {
        nl_sum += row->nl_value;
        gh_sum += row->gh_value;
        rv_sum += row->rv_value;
    }
    const std::size_t count = rows.size();
    char label[48];
    std::snprintf(label, sizeof label, "Summe (%zu Spieler)", count);
    sheet.totals_sheet = "Summe";
    // Makes 9 cells, up to the RV column; those not set below stay empty, so each total has the
    // same column index as its values.
    sheet.totals.resize(rv_column + 1);
    // Counts the display column, because the name cell is empty for a player without a name and he
    // would be missed. In SUBTOTAL, 103 counts the filled cells of rows that are not hidden; the
    // label carries the full count, such as "Summe (3 Spieler)".
    sheet.totals[name_column] = SheetCell::of_text_formula(
        "\"Summe (\"&SUBTOTAL(103," + kader_rows(display_column, count) + ")&\" Spieler)\"", label);
    sheet.totals[nl_column] = column_total(nl_column, count, nl_sum);
    sheet.totals[gh_column] = column_total(gh_column, count, gh_sum);
    sheet.totals[rv_column] = column_total(rv_column, count, rv_sum);
    return sheet;
}

}  // namespace kef
