// The one-line forms of a player: the full form of the prompt and the report, and the short
// form (positions, age, level) that labels the report's tables. The name is never part of
// either form; callers print it themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "player/record.h"

namespace kef {

// The full form, cut to at most limit characters: positions, age, level, and the extras
// that differ from their defaults, written with the marks that the entry reads.
// The reports (`wert`, `plan`, the squad list) show a display cut to this many characters,
// the prompt to prompt_display_limit.
inline constexpr std::size_t report_display_limit = 80;
inline constexpr std::size_t prompt_display_limit = 255;
// The short form is cut to this many characters.
inline constexpr std::size_t short_display_limit = 13;

std::string player_display(const PlayerRecord& player, std::size_t limit = prompt_display_limit);
// Positions, age and level, cut to at most limit characters.
std::string player_display_short(const PlayerRecord& player,
                                 std::size_t limit = short_display_limit);
// Each form written into to instead, cut to at most to.size() characters: gives how many it
// wrote. A report that shows many displays puts them together without a string for each.
std::size_t put_player_display(std::span<char> to, const PlayerRecord& player);
std::size_t put_player_display_short(std::span<char> to, const PlayerRecord& player);
// The compact form of a full display, as the tables show a player where the full one does
// not fit: its positions, age and level, and the level limit where the display shows one
// (" >12"), which matters most for a young player.
std::string compact_display(std::string_view display);
// The width that name, a tab and display take with tab stops every 8 columns, the display
// counting at least 8 characters.
uint16_t report_label_width(std::string_view name, std::string_view display);

}  // namespace kef
