#include "squad/squad_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "player/display.h"

namespace kef {
namespace {

// A row shows its player's display cut to this many characters, as the report does.
constexpr std::size_t display_limit = 80;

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
    const bool named = !entry.name.empty();
    const std::size_t text = std::hash<std::string_view>{}(named ? entry.name : entry.display);
    return named ? text : ~text;
}

}  // namespace

SquadEntry squad_entry_of(const PlayerRecord& player, const WertResult& result) {
    SquadEntry entry;
    entry.player = player;
    entry.name = std::string(player.name.view());
    entry.display = player_display(player, display_limit);
    entry.nl_value = result.nl_value;
    entry.gh_value = result.gh_value;
    entry.rv_value = result.summary.rv_value;
    entry.trained_age = result.trained_age;
    entry.sale_age = result.sale_age;
    return entry;
}

bool same_squad_player(const SquadEntry& a, const SquadEntry& b) {
    return a.name == b.name && (!a.name.empty() || a.display == b.display);
}

std::size_t SquadIndex::find(const std::vector<SquadEntry>& rows, const SquadEntry& key) const {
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
    if ((count_ + 1) * 2 > slots_.size()) {
        // Twice the slots, and every row placed again.
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), empty_slot);
        for (std::size_t placed = 0; placed < count_; ++placed)
            place(rows, placed);
    }
    place(rows, row);
    ++count_;
}

void SquadIndex::rebuild(const std::vector<SquadEntry>& rows) {
    slots_.clear();
    count_ = 0;
    for (std::size_t row = 0; row < rows.size(); ++row)
        add(rows, row);
}

void SquadIndex::place(const std::vector<SquadEntry>& rows, std::size_t row) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = key_hash(rows[row]) & mask;
    while (slots_[slot] != empty_slot)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(row);
}

void put_in_squad(SquadList& squad, const SquadEntry& entry) {
    if (squad.index.size() != squad.entries.size()) squad.index.rebuild(squad.entries);
    const std::size_t row = squad.index.find(squad.entries, entry);
    if (row != SquadIndex::none) {
        squad.entries[row] = entry;
        return;
    }
    squad.entries.push_back(entry);
    squad.index.add(squad.entries, squad.entries.size() - 1);
}

bool remove_from_squad(SquadList& squad, const PlayerRecord& player) {
    if (squad.index.size() != squad.entries.size()) squad.index.rebuild(squad.entries);
    const std::size_t row = squad.index.find(squad.entries, squad_entry_of(player, WertResult{}));
    if (row == SquadIndex::none) return false;
    squad.entries.erase(squad.entries.begin() + static_cast<std::ptrdiff_t>(row));
    // The rows after it moved up by one.
    squad.index.rebuild(squad.entries);
    return true;
}

void clear_squad(SquadList& squad) {
    squad.entries.clear();
    squad.index.rebuild(squad.entries);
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
