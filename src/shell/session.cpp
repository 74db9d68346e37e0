/*
 * Files one valuation of the current player in two places, the value memory and the squad list, so
 * that both show the same result.
 */
#include "shell/session.h"

#include <utility>

#include "squad/command_file.h"

namespace kef {

void Workbench::record_valuation(const WertResult& valued) {
    set_current_result(memory, valued.nl_value, valued.gh_value, valued.summary);
    SquadEntry entry = squad_entry_of(
        player, valued, typed_spelling(typed_name, player.name.view()), wert_words(valued.options));
    entry.passed_over = entry_passed_over;
    put_in_squad(squad, std::move(entry));
}

}  // namespace kef
