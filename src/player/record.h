// The player record: what kef knows about one player, and the rules that move a player
// through a career. Every rule is a small pure function of one record, or changes one record
// in place; none of them allocates, prints or fails. A record is a plain value: the valuation
// copies it and changes only its copies.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kef {

// Positions by index; the text "TAVMSF" holds their letters, F standing for no position.
enum Position : uint8_t { pos_t = 0, pos_a = 1, pos_v = 2, pos_m = 3, pos_s = 4 };
inline constexpr int position_count = 5;
inline constexpr std::string_view position_letters = "TAVMSF";
inline constexpr std::array<Position, position_count> all_positions = {pos_t, pos_a, pos_v, pos_m,
                                                                       pos_s};

// Which Platz sequence a player's games follow: T-Platz when he plays T, else A-Platz when he
// plays A, else F-Platz.
enum class PositionClass : int16_t { t = 0, a = 1, f = 2 };

// A name of at most 30 characters, held in the record itself.
class PlayerName {
  public:
    static constexpr std::size_t capacity = 30;

    std::string_view view() const { return std::string_view(text_.data(), size_); }
    bool empty() const { return size_ == 0; }
    // Sets the name to the first 30 characters of text.
    void set(std::string_view text) {
        size_ = text.size() < capacity ? text.size() : capacity;
        for (std::size_t i = 0; i < size_; ++i)
            text_[i] = text[i];
    }
    friend bool operator==(const PlayerName& a, const PlayerName& b) {
        return a.view() == b.view();
    }

  private:
    std::array<char, capacity> text_{};
    std::size_t size_ = 0;
};

struct PlayerRecord {
    PlayerName name;
    int16_t age = 0;    // -1 ("tt") to 10 ("x")
    int16_t level = 0;  // 0 to 20
    // Per position T, A, V, M, S: -1 cannot play it, 0 to 5 does not play it (1 to 5 is an
    // extra strength), 6 and more plays it.
    std::array<int16_t, position_count> strength = {-1, -1, 0, 0, 0};
    int16_t percent = 100;  // training factor in percent, a multiple of 50
    int16_t level_limit = 0;
    int16_t dp = 0;
    int16_t games_blocked = 0;
    int16_t hs = 0;

    friend bool operator==(const PlayerRecord&, const PlayerRecord&) = default;
};

// The factor in square brackets is stored in steps of 1 / percent_steps.
inline constexpr int16_t percent_steps = 2;

// The level a player loses at the step into the next season, by age 0 to 10.
inline constexpr std::array<int16_t, 11> season_level_loss = {0, 2, 4, 5, 5, 5, 5, 5, 5, 5, 20};

// Age texts. age_from_text gives the age -1 to 10 of an entry name ("tt", "nt", "i" to "x",
// in any letter case), or 11 when the text is no age name.
inline constexpr int16_t no_age = 11;
int16_t age_from_text(std::string_view text);
// The display name of an age ("tT", "nT", "I" to "X"), or "???" for any other age.
std::string_view age_text(int16_t age);

bool plays_position(const PlayerRecord& player, Position position);
bool plays_t_or_a(const PlayerRecord& player);
int played_position_count(const PlayerRecord& player);
// The indexes of the positions he plays, in the order T, A, V, M, S, then -1.
std::array<int16_t, position_count> played_positions(const PlayerRecord& player);
PositionClass position_class(const PlayerRecord& player);
bool is_established(const PlayerRecord& player);
int16_t extra_strength(const PlayerRecord& player, Position position);
// The rule of extra_strength, for a strength at a position played or not by a player
// established or not: for one who asks it of every position with the established test made
// once.
inline int16_t extra_strength_of(int16_t strength, bool plays, bool established) {
    if (strength <= 0) return 0;
    if (!established && plays) return static_cast<int16_t>(strength - 6);
    return plays ? 0 : strength;
}
int16_t level_at_position(const PlayerRecord& player, Position position);
bool can_play_game(const PlayerRecord& player, Position position);
int16_t default_level_limit(int16_t age, int16_t previous_level, int16_t level);
// The training factor that entry and display take as the default: 200 for T or A, else 100.
int16_t default_percent(const PlayerRecord& player);
bool has_next_season(const PlayerRecord& player);
bool below_level_limit(const PlayerRecord& player);

// Sets the extras to their defaults for the player's positions, age and level: the training
// factor, the level limit, and no HS, blocked games or DP.
void reset_extras(PlayerRecord& player);
// A player with these strengths, age and level, no name and the default extras.
PlayerRecord player_with(const std::array<int16_t, position_count>& strength, int16_t age,
                         int16_t level);

void raise_level(PlayerRecord& player);
// Moves the record into the next season: level loss, age, level limit, strengths, dp.
void advance_season(PlayerRecord& player);
// One game played at the position; a player who becomes established starts at level 2.
void gain_strength(PlayerRecord& player, Position position);
void count_down_games_blocked(PlayerRecord& player);
void count_down_hs(PlayerRecord& player);

}  // namespace kef
