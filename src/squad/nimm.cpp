#include "squad/nimm.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "player/entry.h"
#include "squad/command_file.h"
#include "squad/revalue.h"
#include "squad/runde.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/output_buffer.h"
#include "valuation/wert.h"

namespace kef {
namespace {

// What separates the words of a change.
constexpr std::string_view change_blanks = " \t\n\r,";
// The letters of the word of a count item ("2 DP", "3*V").
constexpr std::string_view count_word_letters = "*tavmsdphTAVMSDPH";

// The age and the level that a change gives, and the extras after them, as typed.
struct Change {
    std::optional<int16_t> age;
    std::optional<int64_t> level;
    int64_t level_step = 0;
    std::string_view extras;
    // An age or a level that a later one of its kind replaced, as typed, with the one that
    // counts: each is passed over.
    struct Replaced {
        std::string_view word, by;
        bool age;
    };
    std::vector<Replaced> replaced;
    std::string_view age_word, level_word;

    bool any() const { return age || level || level_step != 0 || !extras.empty(); }
};

std::string_view word_at(const Cursor& cursor) {
    const std::string_view rest = cursor.rest();
    return rest.substr(0, std::min(rest.find_first_of(change_blanks), rest.size()));
}

bool all_digits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), is_ascii_digit);
}

// A word of a count item after a number: "DP", "HS", or "*" and positions.
bool is_count_word(std::string_view word) {
    if (word.empty() || word.find_first_not_of(count_word_letters) != std::string_view::npos) {
        return false;
    }
    std::string upper(word);
    for (char& c : upper)
        c = ascii_upper(c);
    return upper == "DP" || upper == "HS" || upper.front() == '*';
}

// Reads the age, the level and a level step from the front of text; the extras are what
// follows from the first word that is none of them.
Change read_change(std::string_view text) {
    Change change;
    Cursor cursor(text);
    for (;;) {
        cursor.skip(change_blanks);
        if (cursor.at_end()) break;
        const std::size_t start = cursor.pos();
        const std::string_view word = word_at(cursor);
        if ((word.front() == '+' || word.front() == '-') && all_digits(word.substr(1))) {
            const auto step = cursor.read_integer();
            change.level_step = std::clamp<int64_t>(change.level_step + step->value, -1000, 1000);
            continue;
        }
        if (const int16_t age = age_from_text(word); word.size() <= 4 && age != no_age) {
            if (change.age) change.replaced.push_back({change.age_word, word, true});
            change.age = age;
            change.age_word = word;
            cursor.advance(word.size());
            continue;
        }
        if (all_digits(word)) {
            Cursor after = cursor;
            after.advance(word.size());
            after.skip(" \t");
            if (!is_count_word(word_at(after))) {
                // Beyond 20 it is refused anyway; the bound keeps the sum with a step in range.
                if (change.level) change.replaced.push_back({change.level_word, word, false});
                change.level_word = word;
                change.level = std::min<int64_t>(cursor.read_integer()->value, 1000);
                continue;
            }
        }
        change.extras = text.substr(start);
        break;
    }
    return change;
}

// Makes the row's player the current one, with his name as typed and his mark.
void make_current(SquadWork& work, const SquadEntry& row) {
    work.player = row.player();
    work.typed_name = {row.name(), std::string(row.name_typed())};
    work.entry_passed_over = row.passed_over;
}

}  // namespace

Outcome nimm_command(SquadWork& work, Output& out, const LineText& rest, bool utf8, Notes& notes,
                     WertResult& valued) {
    const QuotedName quoted = take_quoted_name(rest);
    if (quoted.given && !quoted.closed) {
        out.print("%s\n", "Name ohne schließendes Anführungszeichen"_cp);
        return Outcome::refused;
    }
    if (!quoted.given || quoted.name.empty()) {
        out.print("Name fehlt (nimm 'Name')\n");
        return Outcome::refused;
    }
    const TypedName typed = typed_name_of(quoted.name, utf8);
    const SquadEntry* found = find_in_squad(work.squad, squad_key_of_name(typed.cp437, typed.utf8));
    if (found == nullptr) {
        out.print("%s: nicht in der Liste.\n", typed.cp437.c_str());
        return Outcome::refused;
    }
    const SquadEntry row = *found;
    const Change change = read_change(quoted.rest.text());
    if (!change.any()) {
        make_current(work, row);
        valued = value_with_words(work.valuations, row.player(), row.wert_words(), work.params,
                                  work.table);
        return Outcome::ok;
    }
    const PlayerRecord player = row.player();
    const int64_t level = change.level.value_or(player.level) + change.level_step;
    if (level < 0 || level > 20) {
        out.print("%s: Stufe %lld liegt nicht zwischen 0 und 20; nichts geändert.\n"_cp,
                  row.name().c_str(), static_cast<long long>(level));
        return Outcome::refused;
    }
    const PlayerRecord moved =
        with_age_and_level(player, change.age.value_or(player.age), static_cast<int16_t>(level));
    // His line as kef writes it, and the extras given behind it, where the last of a kind wins.
    std::string line = entry_line(moved, row.name()).substr(1);
    if (!change.extras.empty()) {
        line += ' ';
        line += change.extras;
    }
    PlayerRecord changed;
    AutoNameCounters names;
    notes.count_always();
    for (const Change::Replaced& replaced : change.replaced) {
        notes.note("`%.*s' wurde übergangen: es gilt %s, `%.*s'."_cp,
                   static_cast<int>(replaced.word.size()), replaced.word.data(),
                   replaced.age ? "das letzte Alter" : "die letzte Stufe",
                   static_cast<int>(replaced.by.size()), replaced.by.data());
    }
    enter_player(changed, names, work.params.ab_runde, line, notes);

    valued = value_with_words(work.valuations, changed, row.wert_words(), work.params, work.table);
    SquadEntry entry = squad_entry_of(changed, valued);
    entry.set_name_typed(row.name_typed());
    entry.set_wert_words(row.wert_words());
    entry.passed_over = row.passed_over || notes.passed_over();
    put_in_squad(work.squad, entry);
    make_current(work, entry);
    OutputBuffer text(out);
    print_value_line(text, ValueColumns{}, entry.name(), valued.display, valued);
    return notes.outcome();
}

}  // namespace kef
