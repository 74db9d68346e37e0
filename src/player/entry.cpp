#include "player/entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "player/display.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "text/output.h"

namespace kef {
namespace {

// Blanks between the parts of an entry line; a carriage return is none.
constexpr std::string_view entry_blanks = " \t\n";
// Between extra items a comma counts as a blank.
constexpr std::string_view item_separators = " \t\n,";
// The characters a count item's word may hold.
constexpr std::string_view count_word_letters = "*tavmsdphTAVMSDPH";
constexpr std::size_t count_word_width = 8;
constexpr std::size_t age_token_width = 4;
// What ends an item's text in a note: a blank, a carriage return or a comma.
constexpr std::string_view item_ends = " \t\n\v\f\r,";
// The end of most notes: what kef did with the item.
constexpr const char* passed_over = "übergangen"_cp;

// The lowest factor accepted: below it the halves of the factor times 100 leave 16 bits.
constexpr float lowest_factor = -163.5f;

// The index of c in "TAVMSF" (either case), or npos.
std::size_t position_index(char c) {
    return position_letters.find(ascii_upper(c));
}

// "-n": the running number restarts whenever the round differs from the last automatic name's.
void automatic_name(PlayerRecord& player, AutoNameCounters& names, int16_t round) {
    const int16_t name_round = wrap16(round - 1);
    if (name_round != names.round) {
        names.round = name_round;
        names.count = 0;
    }
    names.count = wrap16(names.count + 1);
    std::string text;
    append_format(text, "%d.%d ", names.round, names.count);
    player.name.set(text);
}

// Why a quoted name was refused.
enum class NameRefusal { none, unclosed, too_long };

// A quoted name of at most 30 characters. A longer or unclosed one is refused and nothing is
// consumed, so the rest of the line finds nothing it accepts.
NameRefusal quoted_name(PlayerRecord& player, Cursor& cursor) {
    const std::string_view rest = cursor.rest();
    const std::size_t close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) return NameRefusal::unclosed;
    if (close - 1 > PlayerName::capacity) return NameRefusal::too_long;
    player.name.set(rest.substr(1, close - 1));
    cursor.advance(close + 1);
    cursor.skip(entry_blanks);
    return NameRefusal::none;
}

NameRefusal read_name(PlayerRecord& player, AutoNameCounters& names, int16_t round,
                      Cursor& cursor) {
    if (cursor.peek() == '-' && find_option(entry_options, cursor.peek(1)) != nullptr) {
        automatic_name(player, names, round);
        cursor.advance(2);
        cursor.skip(entry_blanks);
    } else if (cursor.peek() == '\'' || cursor.peek() == '"') {
        return quoted_name(player, cursor);
    } else {
        player.name.set("");
    }
    return NameRefusal::none;
}

// A run of position letters in the order T, A, V, M, S; F alone means none of the five.
void read_positions(PlayerRecord& player, Cursor& cursor) {
    std::size_t current = position_index(cursor.peek());
    if (current == std::string_view::npos) return;
    std::array<int16_t, position_count> strength = {-1, -1, -1, -1, -1};
    if (current != pos_t) strength[pos_v] = strength[pos_m] = strength[pos_s] = 0;
    for (;;) {
        cursor.advance();
        if (current == position_count) break;  // F ends the run
        strength[current] = 6;
        const std::size_t next = position_index(cursor.peek());
        if (next == std::string_view::npos || next <= current) break;
        current = next;
    }
    cursor.skip(entry_blanks);
    player.strength = strength;
}

void read_age(PlayerRecord& player, Cursor& cursor) {
    const std::string_view rest = cursor.rest();
    const std::size_t end = rest.find_first_of(" \t\n\r");
    const std::string_view token = rest.substr(0, std::min(end, age_token_width));
    const int16_t age = age_from_text(token);
    if (age == no_age) return;
    player.age = age;
    cursor.advance(token.size());
    cursor.skip(" \t\n\r");
}

void read_level(PlayerRecord& player, Cursor& cursor) {
    Cursor probe = cursor;
    const std::optional<int64_t> level = probe.read_integer();
    if (!level || *level < 0 || *level > 20) return;
    player.level = static_cast<int16_t>(*level);
    cursor = probe;
    cursor.skip(entry_blanks);
}

// The text of the item that begins at cursor and ends at probe, as typed.
std::string_view item_text(const Cursor& cursor, const Cursor& probe) {
    return cursor.rest().substr(0, probe.pos() - cursor.pos());
}

// The item as typed, for a note's "%.*s".
int shown_size(std::string_view item) {
    return static_cast<int>(item.size());
}

// "> n": a level limit from the level up to 20. A refused number is consumed all the same.
bool read_level_limit(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    Cursor probe = cursor;
    probe.advance();
    const std::optional<int64_t> limit = probe.read_integer();
    if (!limit) return false;
    if (*limit >= player.level && *limit <= 20) {
        player.level_limit = static_cast<int16_t>(*limit);
    } else {
        const std::string_view item = item_text(cursor, probe);
        notes.note("`%.*s' ist keine Stufengrenze von %d bis 20 und wurde %s.", shown_size(item),
                   item.data(), player.level, passed_over);
    }
    cursor = probe;
    return true;
}

// Exactly 10 passes, also when the float reading of it is off by rounding.
bool factor_accepted(float x) {
    if (!std::isfinite(x) || x < lowest_factor) return false;
    const double d = x;
    return d < 10.0 || std::fabs(d - 10.0) <=
                           std::fabs(d + 10.0) * 128 * std::numeric_limits<double>::epsilon();
}

// "[ x ]": the training factor, stored in steps of 1 / percent_steps cut toward zero. An
// accepted factor is stored even when the closing bracket is missing; the item then consumes
// nothing.
bool read_factor(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    Cursor probe = cursor;
    probe.advance();
    const std::optional<float> x = probe.read_float();
    if (!x) return false;
    const bool accepted = factor_accepted(*x);
    int steps = 0;
    if (accepted) {
        steps = static_cast<int>(*x * percent_steps);
        player.percent = static_cast<int16_t>(steps * 100 / percent_steps);
    }
    probe.skip_space();
    if (!probe.take(']')) return false;
    const std::string_view item = item_text(cursor, probe);
    if (!accepted) {
        notes.note("`%.*s' ist kein Trainingsfaktor bis 10 und wurde %s.", shown_size(item),
                   item.data(), passed_over);
    } else if (static_cast<double>(*x) * percent_steps != steps) {
        // The factor goes in halves, cut toward zero: [1.2] and [1.25] are the factor 1.
        notes.note(
            "`%.*s' gilt als Faktor %g: der Faktor geht in Schritten von 0.5, der Rest "
            "wurde %s.",
            shown_size(item), item.data(), player.percent / 100.0, passed_over);
    }
    cursor = probe;
    return true;
}

// "( n )": the games the player is blocked for. As with the factor, an accepted number is
// stored even when the closing parenthesis is missing.
bool read_games_blocked(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    Cursor probe = cursor;
    probe.advance();
    const std::optional<int64_t> n = probe.read_integer();
    if (!n) return false;
    if (*n >= 0) player.games_blocked = clamp16(*n);
    probe.skip_space();
    if (!probe.take(')')) return false;
    if (*n < 0) {
        const std::string_view item = item_text(cursor, probe);
        notes.note("`%.*s' ist keine Zahl gesperrter Spiele und wurde %s.", shown_size(item),
                   item.data(), passed_over);
    }
    cursor = probe;
    return true;
}

// A mark item chosen by its first character; false when it consumed nothing.
bool read_mark_item(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    switch (cursor.peek()) {
        case ',':
            cursor.advance();
            return true;
        case '>':
            return read_level_limit(player, cursor, notes);
        case '[':
            return read_factor(player, cursor, notes);
        case '(':
            return read_games_blocked(player, cursor, notes);
        default:
            return false;
    }
}

// The positions where the player may have a strength: every one but those he cannot play
// (-1), as "V, M und S"; empty for none.
std::string strength_positions(const PlayerRecord& player) {
    std::string letters;
    for (const Position position : all_positions) {
        if (player.strength[position] != -1) letters.push_back(position_letters[position]);
    }
    std::string text;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i > 0) text += i + 1 == letters.size() ? " und " : ", ";
        text.push_back(letters[i]);
    }
    return text;
}

// "n*VS" sets the strength of each position named after the star, except where it is -1.
// item is the item as typed, for the notes.
void set_strengths(PlayerRecord& player, int16_t n, std::string_view letters, std::string_view item,
                   Notes& notes) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const std::size_t position = position_index(letters[i]);
        if (position == std::string_view::npos || position >= position_count) {
            const std::string rest(letters.substr(i));
            notes.note("`%s' in `%.*s' ist keine Position und wurde %s.", rest.c_str(),
                       static_cast<int>(item.size()), item.data(), passed_over);
            return;
        }
        if (player.strength[position] != -1) {
            player.strength[position] = n;
        } else {
            // The positions a player cannot play: T and A unless he plays them, and V, M and S
            // too when his first position is T.
            const std::string allowed = strength_positions(player);
            if (allowed.empty()) {
                notes.note(
                    "`%c' in `%.*s' wurde %s: der Spieler kann %c nicht spielen und hat "
                    "auf keiner Position eine Zusatzstärke."_cp,
                    letters[i], static_cast<int>(item.size()), item.data(), passed_over,
                    position_letters[position]);
            } else {
                notes.note(
                    "`%c' in `%.*s' wurde %s: der Spieler kann %c nicht spielen; eine "
                    "Stärke hat er nur auf %s."_cp,
                    letters[i], static_cast<int>(item.size()), item.data(), passed_over,
                    position_letters[position], allowed.c_str());
            }
        }
    }
}

// "n DP", "n HS" or "n*positions"; false when it consumed nothing.
bool read_count_item(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    Cursor probe = cursor;
    const std::optional<int64_t> number = probe.read_integer();
    if (!number) return false;
    probe.skip_space();
    std::string word(probe.take_set(count_word_letters, count_word_width));
    for (char& c : word)
        c = ascii_upper(c);
    const int16_t n = clamp16(*number);
    if (word == "DP" && n >= 0) {
        player.dp = n;
    } else if (word == "HS" && n >= 0) {
        player.hs = n;
    } else if (!word.empty() && word.front() == '*') {
        set_strengths(player, n, std::string_view(word).substr(1), item_text(cursor, probe), notes);
    } else {
        return false;
    }
    cursor = probe;
    return true;
}

void read_extras(PlayerRecord& player, Cursor& cursor, Notes& notes) {
    while (!cursor.at_end()) {
        const char c = cursor.peek();
        bool consumed = false;
        if (is_ascii_punctuation(c)) {
            consumed = read_mark_item(player, cursor, notes);
        } else if (is_ascii_digit(c)) {
            consumed = read_count_item(player, cursor, notes);
        }
        if (!consumed) return;
        cursor.skip(item_separators);
    }
}

// Where each of the first parts left the reading: a part that consumed nothing left it where
// the part before it did, so each part that looked at the place where reading stopped is known.
struct PartEnds {
    std::size_t name = 0;
    std::size_t positions = 0;
    std::size_t age = 0;
};

bool starts_number(std::string_view text) {
    const std::size_t digit = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    return digit < text.size() && is_ascii_digit(text[digit]);
}

// True when every character of word is a position letter T, A, V, M, S or F, in either case.
bool all_position_letters(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return position_index(c) != std::string_view::npos;
    });
}

// What the item at stop is not, by the parts that looked at it and by its first character,
// with what it could have been: the rule the entry reads by.
std::string what_it_is_not(const PartEnds& ends, std::size_t stop, std::string_view item,
                           std::string_view text) {
    constexpr const char* ages = "tt, nt, i bis x";
    const char first = item.front();
    std::string what;
    if (is_ascii_letter(first) || static_cast<unsigned char>(first) > 127) {
        const bool positions_read = ends.positions > ends.name;
        const bool age_read = ends.age > ends.positions;
        if (ends.name == stop) {
            append_format(what,
                          "ist keine Position und kein Alter (Positionen T, A, V, M, S "
                          "oder F; Alter %s)",
                          ages);
        } else if (ends.positions == stop && positions_read && all_position_letters(item)) {
            append_format(what,
                          "ist kein Alter, und als Position steht es nicht in der "
                          "Reihenfolge T A V M S");
        } else if (ends.positions == stop) {
            append_format(what, "ist kein Alter (%s)", ages);
        } else if (age_read && ends.age == stop && all_position_letters(item)) {
            std::string_view age = text.substr(ends.positions, ends.age - ends.positions);
            age = age.substr(0, age.find_first_of(" \t\n\r"));
            append_format(what, "ist keine Angabe zum Spieler: Positionen stehen vor dem Alter");
            if (!positions_read) {
                append_format(what, ", und `%.*s' wurde als Alter gelesen", shown_size(age),
                              age.data());
            }
        } else {
            what = "ist keine Angabe zum Spieler";
        }
    } else if (starts_number(item) && ends.age == stop) {
        what = "ist keine Stufe von 0 bis 20";
    } else {
        what = "ist keine Angabe zum Spieler";
    }
    return what;
}

// The note on the text that the entry did not read, from its first item on.
void note_unread(const PartEnds& ends, const Cursor& cursor, std::string_view text, Notes& notes) {
    if (!notes.enabled()) return;
    std::string_view unread = cursor.rest();
    while (!unread.empty() && scan_space.find(unread.back()) != std::string_view::npos)
        unread.remove_suffix(1);
    while (!unread.empty() && scan_space.find(unread.front()) != std::string_view::npos)
        unread.remove_prefix(1);
    if (unread.empty()) return;
    const std::string_view item = unread.substr(0, unread.find_first_of(item_ends));
    const std::string what = what_it_is_not(ends, cursor.pos(), item, text);
    if (item.size() == unread.size() && what.find(':') == std::string::npos &&
        what.find(", und") == std::string::npos) {
        notes.note("`%.*s' %s und wurde %s.", shown_size(item), item.data(), what.c_str(),
                   passed_over);
    } else {
        notes.note("`%.*s' %s; `%.*s' wurde %s.", shown_size(item), item.data(), what.c_str(),
                   shown_size(unread), unread.data(), passed_over);
    }
}

void note_refused_name(NameRefusal refusal, const PlayerRecord& player, Notes& notes) {
    if (!notes.enabled()) return;
    constexpr const char* taken_over = "übernommen"_cp;
    const std::string kept = player_display_short(player);
    if (refusal == NameRefusal::too_long) {
        notes.note("Zeile nicht %s, Name %s als %zu Zeichen; der Spieler bleibt %s.", taken_over,
                   "länger"_cp, PlayerName::capacity, kept.c_str());
    } else {
        notes.note("Zeile nicht %s, Name ohne %s; der Spieler bleibt %s.", taken_over,
                   "schließendes Anführungszeichen"_cp, kept.c_str());
    }
}

}  // namespace

Outcome enter_player(PlayerRecord& player, AutoNameCounters& names, int16_t round,
                     std::string_view text, Notes& notes) {
    Cursor cursor(text);
    cursor.skip(entry_blanks);
    const NameRefusal refusal = read_name(player, names, round, cursor);
    PartEnds ends;
    ends.name = cursor.pos();
    read_positions(player, cursor);
    ends.positions = cursor.pos();
    read_age(player, cursor);
    ends.age = cursor.pos();
    read_level(player, cursor);
    reset_extras(player);
    read_extras(player, cursor, notes);
    if (refusal != NameRefusal::none) {
        note_refused_name(refusal, player, notes);
    } else {
        note_unread(ends, cursor, text, notes);
    }
    return notes.outcome();
}

LineText quoted_name_in(const LineText& text) {
    Cursor cursor(text.text());
    cursor.skip(entry_blanks);
    const std::string_view rest = cursor.rest();
    if (!rest.starts_with('\'') && !rest.starts_with('"')) return {};
    const std::size_t close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos || close - 1 > PlayerName::capacity) return {};
    return text.substr(cursor.pos() + 1, close - 1);
}

}  // namespace kef
