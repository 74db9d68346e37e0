#include "valuation/valuation.h"

#include <cstdlib>
#include <cstring>

#include "player/display.h"
#include "valuation/career_internal.h"
#include "valuation/formulas.h"
#include "valuation/plan.h"

namespace kef {
namespace {

// The GH value under parameters already held within their bounds.
int32_t gh_value_bounded(const TradeValueTable& table, const Parameters& bounded,
                         const PlayerRecord& player) {
    return bounded.ghw_extra != 0 ? gh_value_extra_of(table, bounded, bounded.ab_runde, player)
                                  : gh_value_of(table, bounded, bounded.ab_runde, player);
}

// The valuation of player along line, the course chosen for him, under parameters held within
// their bounds.
WertResult result_of(const Parameters& bounded, const TradeValueTable& table,
                     const PlayerRecord& player, const WertOptions& options,
                     const CareerLine& line) {
    WertResult valued;
    valued.nl_value = nl_value_of(player);
    valued.gh_value = gh_value_bounded(table, bounded, player);
    valued.options = options;
    valued.display = player_display(player, report_display_limit);
    valued.summary = line.summary;
    valued.trained_age = line.trained_age;
    valued.sale_age = line.sale_age;
    valued.end_player = line.player;
    return valued;
}

bool searched(const WertOptions& options) {
    return options.train_until_age == age_not_given;
}

// A player as a search on lines sees him, every field but his name, and the course a `wert`
// dictated (age_not_given where it searches).
using LineKey = std::array<int16_t, 14>;

// A new field of the record changes what a search may give, so it must join the key.
static_assert(sizeof(PlayerRecord) == sizeof(PlayerName) + 12 * sizeof(int16_t),
              "every field of PlayerRecord but its name belongs in line_key");

LineKey line_key(const PlayerRecord& player, const WertOptions& options) {
    const auto& s = player.strength;
    return {player.age,
            player.level,
            s[0],
            s[1],
            s[2],
            s[3],
            s[4],
            player.percent,
            player.level_limit,
            player.dp,
            player.games_blocked,
            player.hs,
            options.train_until_age,
            options.sell_at_age};
}

CareerLine line_of_options(Simulation& simulation, const PlayerRecord& player,
                           const WertOptions& options) {
    return searched(options)
               ? optimize_line(simulation, player)
               : dictated_line(simulation, player, options.train_until_age, options.sell_at_age);
}

// A valuation whose report shows the course season by season: the search that records it.
WertResult value_with_seasons(const Parameters& params, const TradeValueTable& table,
                              const PlayerRecord& player, const WertOptions& options) {
    const CareerRecord course =
        searched(options)
            ? optimize_career(params, player)
            : dictated_career(params, player, options.train_until_age, options.sell_at_age);
    return value_along(params, table, player, course, options);
}

// Any other valuation: the search on lines.
WertResult value_on_lines(Simulation& simulation, const TradeValueTable& table,
                          const PlayerRecord& player, const WertOptions& options) {
    return result_of(simulation.params(), table, player, options,
                     line_of_options(simulation, player, options));
}

}  // namespace

// The courses found under the parameters of the simulation, by the player's key: a squad of
// many alike (the same positions, age and level) is searched once per kind. Each key has one
// slot, taken by the last of the keys that share it, so the memory stays the same however
// many players are valued. The slots are zero bytes, unused, until a course is kept there:
// memory the system hands out as it is touched, so a run that values few players takes little.
// A slot belongs to the parameters of its round; new parameters begin a new round, which
// leaves every slot unused without a write.
class LineMemo {
  public:
    LineMemo() : slots_(static_cast<Slot*>(std::calloc(slot_count, sizeof(Slot)))) {}
    ~LineMemo() { std::free(slots_); }
    LineMemo(const LineMemo&) = delete;
    LineMemo& operator=(const LineMemo&) = delete;

    // Every slot unused, for new parameters.
    void forget() {
        if (round_ != UINT32_MAX) {
            ++round_;
        } else if (slots_ != nullptr) {
            // After four thousand million rounds the count starts again, on cleared slots.
            std::memset(static_cast<void*>(slots_), 0, slot_count * sizeof(Slot));
            round_ = 1;
        }
    }

    // The course kept for key, or the one find_line gives, then kept; valid until the next
    // call.
    template <typename FindLine>
    const CareerLine& line(const LineKey& key, const PlayerName& name, FindLine find_line) {
        if (slots_ == nullptr) return unkept_ = find_line();
        Slot& slot = slots_[slot_of(key)];
        if (slot.round == round_ && slot.key == key) {
            slot.line.player.name = name;  // his course, under his name
            return slot.line;
        }
        slot.line = find_line();
        slot.key = key;
        slot.round = round_;
        return slot.line;
    }

  private:
    struct Slot {
        uint32_t round;  // 0: never used
        LineKey key;
        CareerLine line;
    };
    static constexpr std::size_t slot_bits = 14;
    static constexpr std::size_t slot_count = std::size_t{1} << slot_bits;

    static std::size_t slot_of(const LineKey& key) {
        // The key's 28 bytes as three words and a half, each mixed in by one multiplication.
        static_assert(sizeof(LineKey) == 28);
        std::array<uint64_t, 4> words{};
        std::memcpy(words.data(), key.data(), sizeof(LineKey));
        uint64_t hash = 0;
        for (const uint64_t word : words)
            hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(hash >> (64 - slot_bits));
    }

    Slot* slots_;
    uint32_t round_ = 1;
    CareerLine unkept_;  // where no memory could be had for the slots
};

ValuationCache::ValuationCache() = default;
ValuationCache::~ValuationCache() = default;

Simulation& ValuationCache::simulation_for(const Parameters& params) {
    // The parameters are compared as the bytes they are: equal bytes are equal parameters.
    // Parameters that differ only where their bytes mean nothing make a new simulation, which
    // gives the same values.
    if (simulation_ && std::memcmp(&params, made_for_.data(), made_for_.size()) == 0) {
        return *simulation_;
    }
    simulation_ = std::make_unique<Simulation>(params);
    std::memcpy(made_for_.data(), &params, made_for_.size());
    if (lines_) lines_->forget();  // found under the parameters before
    return *simulation_;
}

const CareerLine& ValuationCache::line_for(const PlayerRecord& player, const WertOptions& options) {
    if (!lines_) lines_ = std::make_unique<LineMemo>();
    return lines_->line(line_key(player, options), player.name,
                        [&] { return line_of_options(*simulation_, player, options); });
}

int32_t gh_value_now(const TradeValueTable& table, const Parameters& params,
                     const PlayerRecord& player) {
    return gh_value_bounded(table, bounded_parameters(params), player);
}

WertResult value_player(const Parameters& params, const TradeValueTable& table,
                        const PlayerRecord& player, const WertOptions& options) {
    if (options.shows_seasons()) return value_with_seasons(params, table, player, options);
    Simulation simulation(params);
    return value_on_lines(simulation, table, player, options);
}

WertResult value_player(ValuationCache& cache, const Parameters& params,
                        const TradeValueTable& table, const PlayerRecord& player,
                        const WertOptions& options) {
    if (options.shows_seasons()) return value_with_seasons(params, table, player, options);
    const Simulation& simulation = cache.simulation_for(params);
    return result_of(simulation.params(), table, player, options, cache.line_for(player, options));
}

WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const CareerRecord& course,
                       const WertOptions& options) {
    WertResult valued =
        result_of(bounded_parameters(params), table, player, options, line_of(course));
    valued.course = course;
    return valued;
}

namespace {

WertResult along_course_end(const Parameters& bounded, const TradeValueTable& table,
                            const PlayerRecord& player, const PlanCell& course_end,
                            const WertOptions& options) {
    return result_of(bounded, table, player, options,
                     {course_end.season_count, course_end.trained_age, course_end.sale_age,
                      course_end.player, course_end.summary});
}

}  // namespace

WertResult value_along(const Parameters& params, const TradeValueTable& table,
                       const PlayerRecord& player, const PlanCell& course_end,
                       const WertOptions& options) {
    return along_course_end(bounded_parameters(params), table, player, course_end, options);
}

WertResult value_along(ValuationCache& cache, const Parameters& params,
                       const TradeValueTable& table, const PlayerRecord& player,
                       const PlanCell& course_end, const WertOptions& options) {
    return along_course_end(cache.simulation_for(params).params(), table, player, course_end,
                            options);
}

}  // namespace kef
