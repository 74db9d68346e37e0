#include "squad/squad_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "player/display.h"
#include "text/cp437.h"

namespace kef {
namespace {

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

}  // namespace

SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result) {
    SquadEntry entry;
    entry.player = player;
    entry.name = std::string(player.name.view());
    entry.display = player_display(player, report_display_limit);
    entry.nl_value = result.nl_value;
    entry.gh_value = result.gh_value;
    entry.rv_value = result.summary.rv_value;
    entry.trained_age = result.trained_age;
    entry.sale_age = result.sale_age;
    entry.name_typed = cp437_to_utf8(entry.name);
    return entry;
}

std::string typed_spelling(const TypedName& typed, std::string_view name) {
    return typed.cp437 == name ? typed.utf8 : cp437_to_utf8(name);
}

std::string_view typed_name_in(std::string_view entry_text, std::string_view name) {
    const std::size_t start = entry_text.find_first_not_of(" \t\n");
    if (name.empty() || start == std::string_view::npos) return {};
    const char quote = entry_text[start];
    if (quote != '\'' && quote != '"') return {};
    const std::string_view part = entry_text.substr(start + 1, name.size());
    if (part != name || entry_text.substr(start + 1 + name.size(), 1) != std::string(1, quote)) {
        return {};
    }
    return part;
}

bool same_squad_player(const SquadEntry& a, const SquadEntry& b) {
    return a.name == b.name && (!a.name.empty() || a.display == b.display);
}

void put_in_squad(SquadList& squad, const SquadEntry& entry) {
    for (SquadEntry& row : squad.entries) {
        if (same_squad_player(row, entry)) {
            row = entry;
            return;
        }
    }
    squad.entries.push_back(entry);
}

bool remove_from_squad(SquadList& squad, const PlayerRecord& player) {
    const SquadEntry key = squad_entry_of(player, WertResult{});
    const auto found =
        std::find_if(squad.entries.begin(), squad.entries.end(),
                     [&](const SquadEntry& row) { return same_squad_player(row, key); });
    if (found == squad.entries.end()) return false;
    squad.entries.erase(found);
    return true;
}

std::vector<SquadEntry> sorted_squad(const SquadList& squad, SquadOrder order) {
    std::vector<SquadEntry> rows = squad.entries;
    std::stable_sort(rows.begin(), rows.end(), [order](const SquadEntry& a, const SquadEntry& b) {
        return value_of(a, order) > value_of(b, order);
    });
    return rows;
}

std::string course_text(const SquadEntry& entry) {
    std::string text = entry.trained_age <= never_trained
                           ? "kein Training"
                           : "bis " + std::string(age_text(entry.trained_age));
    text += entry.sale_age >= no_sale ? ", kein Verkauf"
                                      : ", Verkauf " + std::string(age_text(entry.sale_age));
    return text;
}

void print_squad_table(Output& out, const std::vector<SquadEntry>& rows) {
    std::size_t name_width = 0, display_width = 0;
    int64_t nl_sum = 0, gh_sum = 0, rv_sum = 0;
    for (const SquadEntry& row : rows) {
        name_width = std::max(name_width, row.name.size());
        display_width = std::max(display_width, row.display.size());
        nl_sum += row.nl_value;
        gh_sum += row.gh_value;
        rv_sum += row.rv_value;
    }
    char totals[48];
    std::snprintf(totals, sizeof totals, "Summe (%zu Spieler)", rows.size());
    const std::string_view title = "Spieler";
    const int width =
        static_cast<int>(std::max({(name_width > 0 ? name_width + 1 : 0) + display_width,
                                   title.size(), std::strlen(totals)}));

    out.print("%-*s %7s %7s %7s %s\n", width, "Spieler", "NL-Wert", "GH-Wert", "RV-Wert",
              "Laufbahn");
    for (const SquadEntry& row : rows) {
        std::string player = row.display;
        if (name_width > 0) {
            player = row.name + std::string(name_width - row.name.size() + 1, ' ') + row.display;
        }
        out.print("%-*s %7ld %7ld %7ld %s\n", width, player.c_str(),
                  static_cast<long>(row.nl_value), static_cast<long>(row.gh_value),
                  static_cast<long>(row.rv_value), course_text(row).c_str());
    }
    out.print("%-*s %7lld %7lld %7lld\n", width, totals, static_cast<long long>(nl_sum),
              static_cast<long long>(gh_sum), static_cast<long long>(rv_sum));
}

std::vector<CsvRow> squad_csv_rows(const std::vector<SquadEntry>& rows) {
    std::vector<CsvRow> csv = {
        {"Name", "Spieler", "NL-Wert", "GH-Wert", "RV-Wert", "Training bis", "Verkauf"}};
    for (const SquadEntry& row : rows) {
        csv.push_back({row.name, row.display, std::to_string(row.nl_value),
                       std::to_string(row.gh_value), std::to_string(row.rv_value),
                       age_or_empty(row.trained_age, row.trained_age <= never_trained),
                       age_or_empty(row.sale_age, row.sale_age >= no_sale)});
    }
    return csv;
}

}  // namespace kef
