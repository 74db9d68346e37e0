/*
 * Compares a price typed by the user with the RV and GH value of the current result and prints by
 * how many percent it lies above or below each. Without a leading number only a note is left and
 * nothing is printed; text behind the price is noted too, but the comparison goes on. A value of 0
 * allows no percentage, so the two print helpers test opposite conditions and each value ends up
 * in exactly one of them. The memory is only read.
 */
#include <optional>

#include "text/cp437.h"
#include "text/cursor.h"
#include "text/numbers.h"
#include "value_memory/memory.h"

namespace kef {
namespace {

// ", RV-Diff: ..." for a value that is not 0; a value of 0 gets its own sentence instead.
void print_difference(Output& out, const char* name, int32_t value, int32_t price) {
    if (value != 0) out.print(", %s-Diff: %7.1f %%", name, percent_difference(value, price));
}

void print_undefined(Output& out, const char* name, int32_t value) {
    if (value == 0) out.print("%s-Wert = 0, %s-Diff ist nicht definiert.\n", name, name);
}

}  // namespace

// value must not be 0; print_difference checks that before it calls. A price of 1500 against 1200
// gives 300 * 100 / 1200 = 25. A negative value turns the sign: 1000 against -500 gives -300.
double percent_difference(int32_t value, int32_t price) {
    const int32_t difference = wrap32(int64_t{price} - value);
    return static_cast<double>(difference) * 100.0 / static_cast<double>(value);
}

Outcome kauf_command(const ValueMemory& memory, Output& out, std::string_view rest, Notes& notes) {
    Cursor cursor(rest);
    const std::optional<int64_t> number = cursor.read_integer();
    if (!number) {
        cursor.skip_space();
        std::string_view word = cursor.rest();
        word = word.substr(0, word.find_first_of(scan_space));
        if (word.empty()) {
            notes.note("kauf ohne Kaufpreis hat nichts verglichen.");
        } else {
            notes.note("`%.*s' ist kein Kaufpreis; kauf hat nichts verglichen.",
                       static_cast<int>(word.size()), word.data());
        }
        return notes.outcome();
    }
    // "%ld" reads "1.500" as 1 and stops at the full stop; what follows the price is not read.
    if (const std::string_view unread = unread_words(cursor.rest()); !unread.empty()) {
        notes.note("`%.*s' hinter dem Kaufpreis %lld wurde übergangen%s."_cp,
                   static_cast<int>(unread.size()), unread.data(),
                   static_cast<long long>(clamp32(*number)),
                   unread.front() == '.' || unread.front() == ','
                       ? "; ein Kaufpreis ist eine ganze Zahl ohne Punkt"
                       : "");
    }
    const int32_t price = clamp32(*number);
    // The values of one valuation, which are 32-bit.
    const int32_t rv_value = wrap32(memory.current_result.rv_value);
    const int32_t gh_value = wrap32(memory.current_result.gh_value);
    out.print("Kaufpreis: %7ld", long{price});
    print_difference(out, "RV", rv_value, price);
    print_difference(out, "GH", gh_value, price);
    out.print(".\n");
    // These sentences follow the full stop of the price line, each on a line of its own, so the
    // price line stays complete even if both values are 0.
    print_undefined(out, "RV", rv_value);
    print_undefined(out, "GH", gh_value);
    return notes.outcome();
}

}  // namespace kef
