#include "params/setze.h"

#include <algorithm>

#include "params/kinds.h"
#include "params/parameter_table.h"
#include "text/cp437.h"
#include "text/cursor.h"

namespace kef {
namespace {

bool is_row_kind(const ParameterEntry& entry) {
    return entry.kind == KindIndex::staerke_kind || entry.kind == KindIndex::training_kind;
}

// Names the parameters nearest to an unknown name word.
void note_nearest(std::string_view word, Notes& notes) {
    if (!notes.enabled()) return;
    std::size_t distance = 0;
    const std::vector<const ParameterEntry*> nearest = nearest_parameters(word, distance);
    // A name that shares little with the word is no help, nor are many names alike.
    if (distance >= word.size() || distance > std::max<std::size_t>(2, word.size() / 3) ||
        nearest.size() > 4) {
        return;
    }
    std::string names;
    for (std::size_t i = 0; i < nearest.size(); ++i) {
        if (i > 0) names += i + 1 == nearest.size() ? " oder " : ", ";
        names += nearest[i]->name;
    }
    notes.note("`%.*s' ist kein Parameter; am nächsten %s %s."_cp, static_cast<int>(word.size()),
               word.data(), nearest.size() == 1 ? "kommt" : "kommen", names.c_str());
}

}  // namespace

void list_parameters(const Parameters& params, Output& out) {
    for (const ParameterEntry& entry : parameter_table) {
        if (!is_row_kind(entry)) kind_of(entry).show(params, out, entry, whole_parameter);
    }
}

void list_row_parameters(const Parameters& params, Output& out) {
    for (const ParameterEntry& entry : parameter_table) {
        if (is_row_kind(entry)) kind_of(entry).show(params, out, entry, whole_parameter);
    }
}

Outcome setze_command(Parameters& params, Output& out, std::string_view rest, Notes& notes) {
    Cursor cursor(rest);
    cursor.skip(" \t\n");
    const std::size_t word_start = cursor.pos();
    while (is_name_char(cursor.peek()))
        cursor.advance();
    const std::string_view word = rest.substr(word_start, cursor.pos() - word_start);
    cursor.skip(" \t\n");
    const std::string_view value_text = cursor.rest();
    if (word.empty()) {
        if (cursor.peek() == '=') {
            list_row_parameters(params, out);
        } else {
            list_parameters(params, out);
        }
        return Outcome::ok;
    }
    const ParameterEntry* entry = find_parameter(word);
    if (entry == nullptr) {
        out.print("%.*s: unbekannter Parameter.\n", static_cast<int>(word.size()), word.data());
        note_nearest(word, notes);
        return Outcome::refused;
    }
    const ParameterKind& kind = kind_of(*entry);
    RowToShow row = whole_parameter;
    ParseReport report{out, Outcome::ok, notes};
    if (!value_text.empty()) row = kind.parse(params, report, *entry, value_text);
    kind.show(params, out, *entry, row);
    return worse(report.outcome, report.notes.outcome());
}

}  // namespace kef
