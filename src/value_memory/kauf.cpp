/*
 * Compares the price typed after `kauf` with the RV and GH value in the memory's current_result.
 * The command reads the price, writes one line with the differences in percent, and then adds a
 * sentence for each value that is 0, since no percentage of it exists. Without a price it writes a
 * note and leaves out untouched.
 */
#include <optional>

#include "text/cursor.h"
#include "text/numbers.h"
#include "value_memory/memory.h"

namespace kef {
namespace {

// ", RV-Diff: ..." for a value that is not 0; a value of 0 gets its own sentence instead.
void print_difference(Output& out, const char* name, int32_t value, int32_t price) {
    if (value != 0) out.print(", %s-Diff: %7.1f %%", name, percent_difference(value, price));
}

// Called only after the price line has been ended, because this sentence fills a line of its own.
void print_undefined(Output& out, const char* name, int32_t value) {
    if (value == 0) out.print("%s-Wert = 0, %s-Diff ist nicht definiert.\n", name, name);
}

}  // namespace

// value must not be 0. A price of 1500 against 1200 gives 300 * 100 / 1200 = 25.0; a negative
// value turns the sign around.
double percent_difference(int32_t value, int32_t price) {
    // Subtracting in 64 bits avoids signed overflow, which is undefined, before the result is
    // wrapped.
    const int32_t difference = wrap32(int64_t{price} - value);
    return static_cast<double>(difference) * 100.0 / static_cast<double>(value);
}

Outcome kauf_command(const ValueMemory& memory, Output& out, std::string_view rest, Notes& notes) {
    Cursor cursor(rest);
    // Text behind the number is ignored, so "1500 Euro" is a price.
    const std::optional<int64_t> number = cursor.read_integer();
    if (!number) {
        // Without this skip the leading blank would make the word empty and give the wrong note.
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
    const int32_t price = clamp32(*number);
    const ValueSummary& result = memory.current_result;
    out.print("Kaufpreis: %7ld", long{price});
    print_difference(out, "RV", result.rv_value, price);
    print_difference(out, "GH", result.gh_value, price);
    out.print(".\n");
    print_undefined(out, "RV", result.rv_value);
    print_undefined(out, "GH", result.gh_value);
    return Outcome::ok;
}

void kauf_command(const ValueMemory& memory, Output& out, std::string_view rest) {
    Notes none;
    kauf_command(memory, out, rest, none);
}

}  // namespace kef
