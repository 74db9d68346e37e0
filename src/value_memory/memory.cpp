/*
 * Keeps a running sum of valuations beside the latest one and carries out the `memory` command on
 * both. set_current_result replaces the latest result; memory_command takes the first character as
 * operator and hands the rest either to change_store, which alters the store, or to show_store,
 * which prints it. Money entered by hand stays in a field of its own and is added to the NL, GH
 * and RV value only when they are shown. Sums are kept in 64 bits, while a typed amount is first
 * cut to 32.
 */
#include "value_memory/memory.h"

#include <iterator>
#include <optional>

#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"

namespace kef {
namespace {

// The blanks before the operator of "memory" and before the "-" after "=".
constexpr std::string_view memory_blanks = " \t\n\r";

// a + b and a - b in 64 bits. No run adds up 2^32 valuations to reach the end of that range;
// were it reached, the sum would wrap there, as written here, and never overflow.
int64_t plus(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t minus(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

// Adds (sign 1) or takes away (sign -1) every field of result.
void combine(ValueSummary& store, const ValueSummary& result, int sign) {
    const auto field = [sign](int64_t& to, int64_t from) {
        to = sign > 0 ? plus(to, from) : minus(to, from);
    };
    field(store.swp_points, result.swp_points);
    field(store.swp_money, result.swp_money);
    field(store.twp_gain_points, result.twp_gain_points);
    field(store.twp_gain_money, result.twp_gain_money);
    field(store.twp_loss_points, result.twp_loss_points);
    field(store.twp_loss_money, result.twp_loss_money);
    field(store.nl_proceeds, result.nl_proceeds);
    field(store.money, result.money);
    field(store.nl_value, result.nl_value);
    field(store.gh_value, result.gh_value);
    field(store.rv_value, result.rv_value);
}

// A value of line 2: the value with the hand-entered money added.
long long with_money(int64_t value, const ValueSummary& summary) {
    return plus(value, summary.money);
}

// "+ v", "- v", "' v": an amount, or without one the whole of `current_result`.
void change_store(ValueMemory& memory, char op, std::string_view after, Notes& notes) {
    Cursor cursor(after);
    const std::optional<int64_t> number = cursor.read_integer();
    if (const std::string_view unread = unread_words(cursor.rest()); !unread.empty()) {
        if (number) {
            notes.note("`%.*s' hinter dem Betrag von `memory %c' wurde übergangen."_cp,
                       static_cast<int>(unread.size()), unread.data(), op);
        } else {
            notes.note("`%.*s' ist kein Betrag und wurde übergangen; `memory %c' %s."_cp,
                       static_cast<int>(unread.size()), unread.data(), op,
                       op == '\''  ? "setzt den Speicher auf 0"
                       : op == '+' ? "zählt das letzte Ergebnis zum Speicher"_cp
                                   : "zieht das letzte Ergebnis vom Speicher ab");
        }
    }
    // The 0 matters only for "'", which without an amount empties the store; the other two
    // operators look at number itself before they use amount.
    const int32_t amount = number ? clamp32(*number) : 0;
    ValueSummary& store = memory.value_store;
    if (op == '\'') {
        reset_summary(store, amount);
    } else if (number) {
        store.money = op == '+' ? plus(store.money, amount) : minus(store.money, amount);
    } else if (op == '+') {
        add_summary(store, memory.current_result);
    } else {
        subtract_summary(store, memory.current_result);
    }
}

// "= -NGR": the chosen values of the store on one line, always in the order of
// `memory_options`; the letters end at the first character that is none of them.
void show_chosen_values(Output& out, const ValueSummary& store, std::string_view letters,
                        Notes& notes) {
    // Counts the leading letters that are options. In "Nx" the run is "N", which is shown, and "x"
    // goes into the note; in "xN" the run is empty, so nothing is shown although an N follows.
    std::size_t length = 0;
    while (length < letters.size() && find_option(memory_options, letters[length]) != nullptr)
        ++length;
    const std::string_view run = letters.substr(0, length);
    const std::string_view unread = unread_words(letters.substr(run.size()));
    if (run.empty() && unread.empty()) {
        notes.note("`memory = -' ohne N, G oder R hat nichts gezeigt.");
    } else if (!unread.empty()) {
        notes.note(
            "`%.*s' hinter `-%.*s' wurde übergangen: `memory = -' liest nur die "
            "Buchstaben N, G und R, groß geschrieben."_cp,
            static_cast<int>(unread.size()), unread.data(), static_cast<int>(run.size()),
            run.data());
    }
    const long long values[] = {with_money(store.nl_value, store),
                                with_money(store.gh_value, store),
                                with_money(store.rv_value, store)};
    // Values and letters are matched by index. The assertion checks only their number, so a change
    // to the order of memory_options must be made in the list above as well.
    static_assert(std::size(values) == std::size(memory_options));
    bool any = false;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // Looking up each option in the run, rather than walking through the run, fixes the order
        // and prints a repeated letter once: "RNN" shows the NL value, then the RV value.
        if (run.find(memory_options[i].letter) == std::string_view::npos) continue;
        out.print("  %7lld", values[i]);
        any = true;
    }
    if (any) out.print("\n");
}

void show_store(Output& out, const ValueSummary& store, std::string_view after, Notes& notes) {
    Cursor cursor(after);
    cursor.skip(memory_blanks);
    // Only a "-" leads to the choice of single values. With "= N" the N is noted as passed over
    // and the whole store is shown.
    if (!cursor.take('-')) {
        if (const std::string_view unread = unread_words(cursor.rest()); !unread.empty()) {
            notes.note("`%.*s' hinter `memory =' wurde übergangen."_cp,
                       static_cast<int>(unread.size()), unread.data());
        }
        show_summary(out, store, "Speicher");
        return;
    }
    show_chosen_values(out, store, cursor.rest(), notes);
}

}  // namespace

void set_current_result(ValueMemory& memory, int32_t nl_value, int32_t gh_value,
                        const CareerSummary& summary) {
    ValueSummary& result = memory.current_result;
    // Clears everything first, because below only one side of the TWP pair is written and the
    // money not at all; otherwise amounts of the previous result would remain.
    result = ValueSummary{};
    result.swp_points = summary.swp_points;
    result.swp_money = summary.swp_money;
    // TWP points of 0 count as a loss.
    if (summary.twp_points > 0) {
        result.twp_gain_points = summary.twp_points;
        result.twp_gain_money = summary.twp_money;
    } else {
        result.twp_loss_points = summary.twp_points;
        result.twp_loss_money = summary.twp_money;
    }
    result.nl_proceeds = summary.nl_proceeds;
    result.nl_value = nl_value;
    result.gh_value = gh_value;
    result.rv_value = summary.rv_value;
}

void add_summary(ValueSummary& store, const ValueSummary& result) {
    combine(store, result, 1);
}

void subtract_summary(ValueSummary& store, const ValueSummary& result) {
    combine(store, result, -1);
}

void reset_summary(ValueSummary& summary, int32_t amount) {
    // The amount goes into the money, so after "' 500" the NL, GH and RV columns all show 500 as
    // well.
    summary = ValueSummary{};
    summary.money = amount;
}

void show_summary(Output& out, const ValueSummary& summary, const char* label) {
    out.print("%-8s\t %7s %7s %7s %7s\n", label, "NL-Wert", "GH-Wert", "RV-Wert", "Geld");
    using wide = long long;
    out.print("%-8s\t %7lld %7lld %7lld %7lld\n", "kKj:", with_money(summary.nl_value, summary),
              with_money(summary.gh_value, summary), with_money(summary.rv_value, summary),
              wide{summary.money});
    out.print("%-8s\t %7s %7s %7s %7s\n", "", "SWP", "+TWP", "-TWP", "NL-Erlös"_cp);
    // TWP points are held in hundredths, so 250 prints as 2.5. The row has one figure fewer than
    // its heading, since the NL proceeds exist only as money.
    out.print("%-8s\t %7lld %7.1f %7.1f\n", "WP:", wide{summary.swp_points},
              static_cast<double>(summary.twp_gain_points) / 100.0,
              static_cast<double>(summary.twp_loss_points) / 100.0);
    out.print("%-8s\t %7lld %7lld %7lld %7lld\n", "kKj:", wide{summary.swp_money},
              wide{summary.twp_gain_money}, wide{summary.twp_loss_money},
              wide{summary.nl_proceeds});
}

// Without an operator the current result is shown, not the store; the store needs "=".
Outcome memory_command(ValueMemory& memory, Output& out, std::string_view rest, Notes& notes) {
    Cursor cursor(rest);
    cursor.skip(memory_blanks);
    if (cursor.at_end()) {
        show_summary(out, memory.current_result, "Aktuell");
        return Outcome::ok;
    }
    const char op = cursor.peek();
    // The operator is used up before the amount is read, so "-5" means taking away 5, not an
    // amount of -5.
    cursor.advance();
    switch (op) {
        case '+':
        case '-':
        case '\'':
            change_store(memory, op, cursor.rest(), notes);
            break;
        case '=':
            show_store(out, memory.value_store, cursor.rest(), notes);
            break;
        default:
            // An unknown operator is reported on the normal output and not as a note, and neither
            // the store nor the current result has been changed by then.
            out.print("`%c': kein `memory'-Operator\n", op);
            return Outcome::refused;
    }
    return notes.outcome();
}

}  // namespace kef
