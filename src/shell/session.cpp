#include "shell/session.h"

#include "squad/command_file.h"

namespace kef {

void Workbench::record_valuation(const WertResult& valued) {
    set_current_result(memory, valued.nl_value, valued.gh_value, valued.summary);
    SquadEntry entry = squad_entry_of(player, valued);
    entry.set_wert_words(wert_words(valued.options));
    entry.set_name_typed(typed_spelling(typed_name, player.name.view()));
    entry.passed_over = entry_passed_over;
    put_in_squad(squad, entry);
}

}  // namespace kef
