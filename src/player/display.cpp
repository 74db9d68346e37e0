#include "player/display.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "text/output.h"
#include "text/output_buffer.h"

namespace kef {
namespace {

// A display as it is put together: in room of at most capacity characters, where what does
// not fit is cut off.
class DisplayText {
  public:
    DisplayText(char* text, std::size_t capacity) : text_(text), capacity_(capacity) {}
    void put(char c) {
        if (size_ < capacity_) text_[size_++] = c;
    }
    void put(std::string_view text) {
        const std::size_t count = std::min(text.size(), capacity_ - size_);
        std::copy_n(text.data(), count, text_ + size_);
        size_ += count;
    }
    void number(int64_t value) {
        // Levels and extras have one or two digits.
        if (value >= 0 && value < 100) {
            if (value >= 10) put(static_cast<char>('0' + value / 10));
            put(static_cast<char>('0' + value % 10));
            return;
        }
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        put(std::string_view(digits,
                             error == std::errc() ? static_cast<std::size_t>(end - digits) : 0));
    }
    std::size_t size() const { return size_; }

  private:
    char* text_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

// The room that holds the longest display: every number an int16, every extra shown.
constexpr std::size_t longest_display = 192;

void put_positions_age_level(DisplayText& out, const PlayerRecord& player) {
    bool plays_any = false;
    for (const Position position : all_positions) {
        if (!plays_position(player, position)) continue;
        out.put(position_letters[position]);
        plays_any = true;
    }
    if (!plays_any) out.put('F');
    out.put(' ');
    out.put(age_text(player.age));
    out.put(' ');
    out.number(player.level);
}

}  // namespace

std::size_t put_player_display(std::span<char> to, const PlayerRecord& player) {
    DisplayText out(to.data(), to.size());
    put_positions_age_level(out, player);
    if (player.level_limit != default_level_limit(player.age, player.level, player.level)) {
        out.put(" >");
        out.number(player.level_limit);
    }
    if (player.percent != default_percent(player)) {
        char factor[32];
        const int written = std::snprintf(factor, sizeof factor, " [%g]", player.percent / 100.0);
        out.put(std::string_view(
            factor, std::min(sizeof factor - 1, static_cast<std::size_t>(std::max(written, 0)))));
    }
    if (player.games_blocked != 0) {
        out.put(" (");
        out.number(player.games_blocked);
        out.put(')');
    }
    // The extra strengths, as extra_strength gives them, with the established test made once.
    const bool established = is_established(player);
    for (const Position position : all_positions) {
        const int16_t strength = player.strength[position];
        if (strength <= 0) continue;
        const int16_t extra =
            extra_strength_of(strength, plays_position(player, position), established);
        if (extra == 0) continue;
        out.put(", ");
        out.number(extra);
        out.put('*');
        out.put(position_letters[position]);
    }
    if (player.dp != 0) {
        out.put(", ");
        out.number(player.dp);
        out.put(" DP");
    }
    if (player.hs != 0) {
        out.put(", ");
        out.number(player.hs);
        out.put(" HS");
    }
    return out.size();
}

std::string player_display(const PlayerRecord& player, std::size_t limit) {
    char text[longest_display];
    return std::string(text, put_player_display({text, std::min(limit, sizeof text)}, player));
}

std::size_t put_player_display_short(std::span<char> to, const PlayerRecord& player) {
    DisplayText out(to.data(), to.size());
    put_positions_age_level(out, player);
    return out.size();
}

std::string player_display_short(const PlayerRecord& player, std::size_t limit) {
    char text[longest_display];
    return std::string(text,
                       put_player_display_short({text, std::min(limit, sizeof text)}, player));
}

// A name is rounded up to the next multiple of 8, a full one gaining another 8, so a blank always
// remains: 8 letters take 16. With a display of 12 the width is 28; displays below 8 count as 8.
uint16_t report_label_width(std::string_view name, std::string_view display) {
    std::size_t width = name.empty() ? 0 : (name.size() / 8 + 1) * 8;
    width += display.size() < 8 ? 8 : display.size();
    return static_cast<uint16_t>(width);
}

std::string compact_display(std::string_view display) {
    // The display is "positions age level", then " >limit" when it is shown, then the other
    // extras; the first of these that follows the level begins with a blank or a comma.
    std::size_t end = 0;
    for (int word = 0; word < 3 && end != std::string_view::npos; ++word)
        end = display.find_first_of(" ,", word == 0 ? 0 : end + 1);
    if (end == std::string_view::npos) return std::string(display);
    if (display.substr(end).starts_with(" >")) end = display.find_first_of(" ,", end + 1);
    return std::string(display.substr(0, end));
}

}  // namespace kef
