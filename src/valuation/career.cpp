#include "valuation/career.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "text/numbers.h"
#include "valuation/career_internal.h"
#include "valuation/formulas.h"

namespace kef {
namespace {

// HIM-Halbe-SWP points for every doubling of the die ratio; 0 when the required strength
// reaches the die.
double die_term(int16_t die, int16_t e, int16_t a, double points_per_doubling) {
    if (a >= die) return 0.0;
    const double ratio = e < die ? static_cast<double>(die - a) / static_cast<double>(die - e)
                                 : static_cast<double>(die - a + 1);
    return std::log(ratio) * (std::numbers::log2e * points_per_doubling);
}

// A round's points: the sum rounded half away from zero, kept in 16 bits.
int16_t rounded_points(double sum) {
    if (!std::isfinite(sum)) return 0;
    const double rounded = std::clamp(sum >= 0 ? sum + 0.5 : sum - 0.5, -4.0e18, 4.0e18);
    return wrap16(static_cast<int64_t>(rounded));
}

int32_t discounted(int32_t factor, int32_t money, int64_t divisor) {
    return wrap32(rounded_quotient(int64_t{factor} * money, divisor));
}

void training_step(const Parameters& params, const RoundRange& range, int round,
                   SeasonEntry& entry) {
    const auto index = static_cast<std::size_t>(round - 1);
    const bool taken = (*range.training_row)[index] && below_level_limit(entry.player);
    entry.trained[index] = taken;
    if (!taken) return;
    if (round < params.anzahl_runden) entry.counts_as_trained = true;
    raise_level(entry.player);
    const int16_t percent = entry.player.percent;
    entry.twp_points = wrap16(entry.twp_points + percent);
    const int32_t cost = wrap32(percent * -int64_t{params.twp_wert[index]});
    entry.twp_money = wrap32(int64_t{entry.twp_money} + cost);
}

// True when every game of the round plays alike: the player may play (no blocked games, an
// age from "nt" on), plays the position, is established, and the games cannot carry his
// strength there past 16 bits. Each game then meets the same level, and a game played only
// adds one to that strength.
bool games_play_alike(const PlayerRecord& player, Position position, int games) {
    const int16_t strength = player.strength[position];
    return player.games_blocked <= 0 && player.age >= 0 && strength > 5 &&
           strength <= INT16_MAX - games && is_established(player);
}

void play_games(Simulation& simulation, const SimulationState& state, const RoundRange& range,
                int round, SeasonEntry& entry) {
    const Parameters& params = simulation.params();
    const auto index = static_cast<std::size_t>(round - 1);
    const int16_t required = (*range.strength_row)[index];
    const int games = params.spiele[index];
    PlayerRecord& player = entry.player;
    double sum = 0.0;
    if (games_play_alike(player, state.position, games)) {
        // As the loop below would play them, in fewer steps.
        if (player.level >= required) {
            const double value = simulation.game_value(state.game_value, player.level, required);
            for (int game = 0; game < games; ++game)
                sum = sum + value;
            int16_t& strength = player.strength[state.position];
            strength = static_cast<int16_t>(strength + games);
        }
    } else {
        for (int game = 0; game < games; ++game) {
            if (can_play_game(player, state.position)) {
                const int16_t level = level_at_position(player, state.position);
                if (level >= required) {
                    sum = sum + simulation.game_value(state.game_value, level, required);
                    gain_strength(player, state.position);
                }
            }
            count_down_games_blocked(player);
        }
    }
    count_down_hs(player);
    const int16_t points = rounded_points(sum);
    entry.points[index] = points;
    entry.swp_points = wrap16(entry.swp_points + points);
    const int32_t money = wrap32(int64_t{points} * params.swp_wert[index]);
    entry.swp_money = wrap32(int64_t{entry.swp_money} + money);
}

// A season has `Anzahl-Runden` rounds: a sale point or a current round named after the last
// round plays no rounds beyond it.
bool in_season(const Parameters& params, int round) {
    return round <= params.anzahl_runden;
}

void simulate_rounds(Simulation& simulation, const SimulationState& state, const RoundRange& range,
                     SeasonEntry& entry) {
    for (int round = range.first_round;
         round <= range.last_round && in_season(simulation.params(), round); ++round) {
        training_step(simulation.params(), range, round, entry);
        play_games(simulation, state, range, round, entry);
    }
}

// The current round, of which `In-Abschnitt` says what is still to come: 1 training and
// games, 2 the games, 3 nothing.
void simulate_current_round(Simulation& simulation, const SimulationState& state,
                            const RoundRange& range, SeasonEntry& entry) {
    if (!in_season(simulation.params(), range.first_round)) return;
    const int16_t section = simulation.params().in_abschnitt;
    if (section <= 1) training_step(simulation.params(), range, range.first_round, entry);
    if (section <= 2) play_games(simulation, state, range, range.first_round, entry);
}

// Adds rounds from + 1 to to of sums to the entry: their points, money, games and HS rounds.
void add_rounds(const Simulation::RoundSums& sums, std::size_t from, std::size_t to,
                Position position, SeasonEntry& entry) {
    PlayerRecord& player = entry.player;
    entry.swp_points = wrap16(int64_t{entry.swp_points} + sums.points[to] - sums.points[from]);
    entry.swp_money = wrap32(int64_t{entry.swp_money} + sums.money[to] - sums.money[from]);
    int16_t& strength = player.strength[position];
    strength = static_cast<int16_t>(strength + sums.played[to] - sums.played[from]);
    if (player.hs > 0) {
        player.hs = static_cast<int16_t>(std::max<int64_t>(player.hs - int64_t(to - from), 0));
    }
}

// The rounds of range in a season of a line. Where every game plays alike, each round's games
// bring what the simulation's sums for the level say: where no training step can be taken the
// level stays and the rounds are added at once, else round by round after each round's step.
// Otherwise the rounds are played as simulate_rounds plays them.
void simulate_line_rounds(Simulation& simulation, const SimulationState& state,
                          const RoundRange& range, SeasonEntry& entry) {
    const Parameters& params = simulation.params();
    const int first = range.first_round;
    const int last = std::min<int>(range.last_round, params.anzahl_runden);
    if (first > last) return;
    PlayerRecord& player = entry.player;
    // A step only raises the level, which keeps an established player established. Strength
    // grows by at most 10 games in each of 11 rounds.
    const int16_t strength = player.strength[state.position];
    const bool alike = first >= 1 && player.games_blocked <= 0 && player.age >= 0 && strength > 5 &&
                       strength <= INT16_MAX - 110 && is_established(player);
    if (!alike) {
        simulate_rounds(simulation, state, range, entry);
        return;
    }
    bool steps = false;
    if (range.training_row != &no_training_row && below_level_limit(player)) {
        for (int round = first; round <= last && !steps; ++round)
            steps = (*range.training_row)[static_cast<std::size_t>(round - 1)];
    }
    const int sums_index = range.sums_index;
    if (!steps) {
        const Simulation::RoundSums* sums = simulation.round_sums(sums_index, player.level);
        if (sums == nullptr) {
            simulate_rounds(simulation, state, range, entry);
            return;
        }
        add_rounds(*sums, static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last),
                   state.position, entry);
        return;
    }
    const Simulation::RoundSums* sums = nullptr;
    int16_t sums_level = -1;
    for (int round = first; round <= last; ++round) {
        training_step(params, range, round, entry);
        if (sums == nullptr || player.level != sums_level) {
            sums_level = player.level;
            sums = simulation.round_sums(sums_index, player.level);
            if (sums == nullptr) {
                // A level beyond the sums: this round's games and the rest as they play.
                play_games(simulation, state, range, round, entry);
                RoundRange rest = range;
                rest.first_round = static_cast<int16_t>(round + 1);
                simulate_rounds(simulation, state, rest, entry);
                return;
            }
        }
        add_rounds(*sums, static_cast<std::size_t>(round - 1), static_cast<std::size_t>(round),
                   state.position, entry);
    }
}

// Keeps value within low and high.
template <typename T>
void hold(T& value, T low, T high) {
    value = std::clamp(value, low, high);
}

// Keeps every value of a round list within low and high, a whole list in a few steps.
template <typename T>
void hold_all(std::array<T, max_rounds>& values, T low, T high) {
    for (T& value : values) {
        const T raised = value < low ? low : value;
        value = raised > high ? high : raised;
    }
}

// What record_season changes in a record, to put it back afterwards.
struct RecordMark {
    int16_t season_count;
    int16_t trained_age;
    int16_t sale_age;
    PlayerRecord player;
    SeasonEntry season;
    CareerSummary summary;
};

RecordMark mark_of(const CareerRecord& record, int16_t season) {
    return {record.season_count,
            record.trained_age,
            record.sale_age,
            record.player,
            record.seasons[static_cast<std::size_t>(season)],
            record.summary};
}

void put_back(CareerRecord& record, int16_t season, const RecordMark& mark) {
    record.season_count = mark.season_count;
    record.trained_age = mark.trained_age;
    record.sale_age = mark.sale_age;
    record.player = mark.player;
    record.seasons[static_cast<std::size_t>(season)] = mark.season;
    record.summary = mark.summary;
}

// Offers the sale candidate: the career before this season with the season so far recorded
// as a sale. It is recorded into work itself and offered from there, and work is then put
// back as it was; the sink sees the very record a whole copy of work would have given, without
// the copy of every season. True when the simulation may stop.
bool offer_sale(const Parameters& params, const SeasonEntry& entry, const SimulationState& state,
                CareerRecord& work, CandidateSink& sink) {
    const RecordMark mark = mark_of(work, state.season);
    record_season(params, work, entry, state, true);
    const bool stop = sink.take_sale(work);
    put_back(work, state.season, mark);
    return stop;
}

// True when a step was taken in a round before the season's last: a step in the last round
// alone does not count as training in that season.
bool trained_in(const Parameters& params, const SeasonEntry& entry) {
    for (int round = 1; round < params.anzahl_runden; ++round) {
        if (entry.trained[static_cast<std::size_t>(round - 1)]) return true;
    }
    return false;
}

// Adds the season of entry, its money already discounted, to target: its count, player, sale,
// trained age and totals.
template <typename Record>
void add_season(Record& target, const SeasonEntry& entry, int32_t swp_money, int32_t twp_money,
                const SimulationState& state, bool sold, bool trained) {
    target.season_count = wrap16(state.season + 1);
    target.player = entry.player;
    CareerSummary& summary = target.summary;
    if (sold) {
        target.sale_age = entry.player.age;
        summary.nl_proceeds = discounted(state.factor, nl_value_of(entry.player), 100);
    } else {
        target.sale_age = no_sale;
        summary.nl_proceeds = 0;
    }
    if (trained) target.trained_age = entry.player.age;
    summary.swp_points = wrap16(summary.swp_points + entry.swp_points);
    summary.swp_money = wrap32(int64_t{summary.swp_money} + swp_money);
    summary.twp_points = wrap16(summary.twp_points + entry.twp_points);
    summary.twp_money = wrap32(int64_t{summary.twp_money} + twp_money);
    summary.rv_value = wrap32(int64_t{summary.swp_money} + summary.twp_money + summary.nl_proceeds);
}

// The season of entry added to a line, as record_season adds it to a record.
void add_season_to_line(CareerLine& target, const SeasonEntry& entry, const SimulationState& state,
                        bool sold) {
    // A line's entries come from the simulation, which notes a counted step as it takes it.
    add_season(target, entry, discounted(state.factor, entry.swp_money, 100),
               discounted(state.factor, entry.twp_money, 10000), state, sold,
               entry.counts_as_trained);
}

// The sale candidate of a line: the line with the season so far added as a sale.
template <typename Sink>
bool offer_line_sale(const SeasonEntry& entry, const SimulationState& state, const CareerLine& work,
                     Sink& search) {
    CareerLine candidate = work;
    add_season_to_line(candidate, entry, state, true);
    return search.take_sale(candidate);
}

// simulate_season on a line: the same rounds, candidates and stops, without the seasons'
// records.
template <typename Sink>
bool line_season(Simulation& simulation, const RoundFlags& training_row, SimulationState& state,
                 CareerLine& work, Sink& search) {
    const Parameters& params = simulation.params();
    if (state.season < 0 || state.season >= season_capacity) return true;
    SeasonEntry entry;
    entry.player = work.player;
    RoundRange range;
    range.training_row = &training_row;
    range.strength_row = &simulation.strength_row(state.position_class, state.season);
    range.sums_index = simulation.sums_index(state.game_value, *range.strength_row);

    range.first_round = 1;
    if (state.season == 0) {
        range.first_round = params.ab_runde;
        simulate_current_round(simulation, state, range, entry);
        if (params.ab_runde == params.letzter_handel &&
            offer_line_sale(entry, state, work, search)) {
            return true;
        }
        range.first_round = wrap16(params.ab_runde + 1);
    }
    if (range.first_round <= params.letzter_handel) {
        range.last_round = params.letzter_handel;
        simulate_line_rounds(simulation, state, range, entry);
        if (offer_line_sale(entry, state, work, search)) return true;
        range.first_round = wrap16(params.letzter_handel + 1);
    }
    range.last_round = params.anzahl_runden;
    simulate_line_rounds(simulation, state, range, entry);

    add_season_to_line(work, entry, state, false);
    const bool career_over = line_ends(work);
    if (search.take_season_end(work, career_over) || career_over) return true;

    advance_season(work.player);
    state.season = wrap16(state.season + 1);
    state.factor = wrap32(rounded_quotient(int64_t{state.factor} * params.geduld, 100));
    return false;
}

template <typename Sink>
void line_without_training(Simulation& simulation, SimulationState state, CareerLine work,
                           Sink& search) {
    while (!line_season(simulation, no_training_row, state, work, search)) {
    }
}

}  // namespace

double game_value_t(const Parameters& params, int16_t e, int16_t a) {
    const double value = die_term(params.t_wuerfel, e, a, params.him_halbe_swp);
    return value < 0 ? 0.0 : value;
}

double game_value_a(const Parameters& params, int16_t e, int16_t a) {
    const double surplus = std::max(e - a, 0);
    const double value = die_term(params.a_wuerfel, e, a, params.him_halbe_swp) +
                         surplus * (params.a_feld_anteil * 0.01);
    return value < 0 ? 0.0 : value;
}

double game_value_f(const Parameters&, int16_t e, int16_t a) {
    return std::max(e - a, 0);
}

void copy_career(CareerRecord& target, const CareerRecord& source) {
    // Seasons from a record's season_count on are fresh: those of source are copied as fresh
    // ones where target used them, and left alone where neither did.
    const auto used = [](const CareerRecord& record) {
        return static_cast<std::size_t>(std::clamp<int>(record.season_count, 0, season_capacity));
    };
    const std::size_t copied = used(source);
    const std::size_t cleared = std::max(copied, used(target));
    target.season_count = source.season_count;
    target.finished = source.finished;
    target.trained_age = source.trained_age;
    target.sale_age = source.sale_age;
    target.player = source.player;
    target.summary = source.summary;
    std::copy_n(source.seasons.begin(), copied, target.seasons.begin());
    std::fill(target.seasons.begin() + static_cast<std::ptrdiff_t>(copied),
              target.seasons.begin() + static_cast<std::ptrdiff_t>(cleared), SeasonEntry{});
}

void keep_best(CareerRecord& result, const CareerRecord& candidate) {
    if (candidate.summary.rv_value >= result.summary.rv_value) copy_career(result, candidate);
    result.finished = false;
}

void sell_at_target_age(CareerRecord& result, const CareerRecord& candidate, int16_t target_age) {
    if (target_age == candidate.player.age) {
        copy_career(result, candidate);
        result.finished = true;
    } else {
        result.finished = false;
    }
}

void take_career_end(CareerRecord& result, const CareerRecord& record) {
    if (career_ends(record)) {
        copy_career(result, record);
        result.finished = true;
    } else {
        result.finished = false;
    }
}

void apply_rule(const DecisionRule& rule, CareerRecord& result, const CareerRecord& candidate) {
    switch (rule.kind) {
        case DecisionRule::Kind::keep_best:
            keep_best(result, candidate);
            break;
        case DecisionRule::Kind::sell_at_target_age:
            sell_at_target_age(result, candidate, rule.target_age);
            break;
        case DecisionRule::Kind::take_career_end:
            take_career_end(result, candidate);
            break;
    }
}

bool RuleSearch::take_sale(const CareerRecord& candidate) {
    apply_rule(on_sale, result, candidate);
    return result.finished;
}

bool RuleSearch::take_season_end(const CareerRecord& record, bool career_over) {
    apply_rule(on_season_end, result, record);
    if (career_over) result.finished = true;
    return result.finished;
}

bool career_ends(const CareerRecord& record) {
    return !has_next_season(record.player) || record.season_count >= season_capacity;
}

SimulationState start_state(const PlayerRecord& player) {
    SimulationState state;
    state.position_class = position_class(player);
    if (state.position_class == PositionClass::t) {
        state.position = pos_t;
        state.game_value = game_value_t;
    } else if (state.position_class == PositionClass::a) {
        state.position = pos_a;
        state.game_value = game_value_a;
    } else {
        const int16_t first = played_positions(player)[0];
        state.position = first >= 0 ? static_cast<Position>(first) : pos_s;
        state.game_value = game_value_f;
    }
    return state;
}

Simulation::Simulation(const Parameters& params) : params_(bounded_parameters(params)) {
    for (std::size_t row = 0; row < training_.size(); ++row) {
        for (std::size_t round = 0; round < training_[row].size(); ++round)
            training_[row][round] = params_.training[row][round] != 0;
    }
}

const RoundInts& Simulation::strength_row(PositionClass position_class, int16_t season) {
    const auto row_class = static_cast<std::size_t>(position_class);
    if (row_class >= strength_rows_.size() || season < 0 || season >= season_capacity) {
        return strength_row_for(params_, position_class, season);
    }
    const RoundInts*& row = strength_rows_[row_class][static_cast<std::size_t>(season)];
    if (row == nullptr) row = &strength_row_for(params_, position_class, season);
    return *row;
}

const RoundFlags& Simulation::training_row_of(const PlayerRecord& player) const {
    if (player.percent <= 0) return every_round_row;
    const int age = std::clamp<int>(player.age, -1, 10);
    return training_[static_cast<std::size_t>(training_row_for(age))];
}

double Simulation::game_value(GameValueRule rule, int16_t e, int16_t a) {
    // The rule of class F is cheaper than a look-up.
    if (rule == game_value_f) return game_value_f(params_, e, a);
    if (e < 0 || e >= cached_levels || a < 0 || a >= cached_strengths) {
        return rule(params_, e, a);
    }
    if (rule != cached_rule_) {
        known_.fill(0);
        cached_rule_ = rule;
    }
    const auto slot = static_cast<std::size_t>(e * cached_strengths + a);
    if (!known_[slot]) {
        values_[slot] = rule(params_, e, a);
        known_[slot] = 1;
    }
    return values_[slot];
}

// The rules whose sums are kept, in the order of their index.
constexpr GameValueRule summed_rules[] = {game_value_t, game_value_a, game_value_f};

int Simulation::sums_index(GameValueRule rule, const RoundInts& strength_row) const {
    const RoundInts* rows = params_.staerke.data();
    if (std::less<const RoundInts*>{}(&strength_row, rows) ||
        !std::less<const RoundInts*>{}(&strength_row, rows + staerke_rows)) {
        return -1;
    }
    const auto row = static_cast<int>(&strength_row - rows);
    const int rule_index = rule == summed_rules[0]   ? 0
                           : rule == summed_rules[1] ? 1
                           : rule == summed_rules[2] ? 2
                                                     : -1;
    return rule_index < 0 ? -1 : rule_index * staerke_rows + row;
}

const Simulation::RoundSums* Simulation::fill_round_sums(std::size_t slot, int kept,
                                                         int16_t level) {
    const GameValueRule rule = summed_rules[kept / staerke_rows];
    const RoundInts& strength_row = params_.staerke[static_cast<std::size_t>(kept % staerke_rows)];
    RoundSums& sums = sums_[slot];
    sums.points[0] = 0;
    sums.money[0] = 0;
    sums.played[0] = 0;
    for (std::size_t round = 1; round <= max_rounds; ++round) {
        const std::size_t index = round - 1;
        const int16_t required = strength_row[index];
        const int games = params_.spiele[index];
        // As play_games plays a round of games that play alike.
        double sum = 0.0;
        int played = 0;
        if (level >= required) {
            const double value = game_value(rule, level, required);
            for (int game = 0; game < games; ++game)
                sum = sum + value;
            played = games;
        }
        const int16_t points = rounded_points(sum);
        const int32_t money = wrap32(int64_t{points} * params_.swp_wert[index]);
        sums.points[round] = wrap16(int64_t{sums.points[index]} + points);
        sums.money[round] = wrap32(int64_t{sums.money[index]} + money);
        sums.played[round] = static_cast<int16_t>(sums.played[index] + played);
    }
    sums_known_[slot] = 1;
    return &sums;
}

Parameters bounded_parameters(const Parameters& params) {
    Parameters bounded = params;
    hold<int16_t>(bounded.a_feld_anteil, 0, 100);
    hold<int16_t>(bounded.a_wuerfel, 11, 100);
    hold<int16_t>(bounded.ab_runde, 1, 11);
    hold<int16_t>(bounded.anzahl_runden, 1, 11);
    hold<int16_t>(bounded.geduld, 0, 200);
    // A NaN stays NaN; the points of its rounds count as 0.
    hold<double>(bounded.him_halbe_swp, 0.0, 100.0);
    hold<int16_t>(bounded.in_abschnitt, 1, 3);
    hold<int16_t>(bounded.letzter_handel, 1, 11);
    hold<int16_t>(bounded.t_wuerfel, 11, 100);
    hold_all<int16_t>(bounded.spiele, 0, 10);
    for (RoundInts& row : bounded.staerke)
        hold_all<int16_t>(row, 0, 20);
    for (RoundInts& row : bounded.training)
        hold_all<int16_t>(row, 0, 1);
    hold_all<int32_t>(bounded.swp_wert, 0, 100);
    hold_all<int32_t>(bounded.twp_wert, 0, 1000);
    return bounded;
}

const RoundInts& strength_row_for(const Parameters& params, PositionClass position_class,
                                  int16_t season) {
    const PlatzSequence& platz = position_class == PositionClass::t   ? params.t_platz
                                 : position_class == PositionClass::a ? params.a_platz
                                                                      : params.f_platz;
    // Held within the bounds of a Platz value, so that any sequence names a row.
    const int length = std::clamp<int>(platz.length, 1, 8);
    const int start = std::clamp<int>(platz.start, 1, length);
    const int repeat_from = std::clamp<int>(platz.repeat_from, 1, length);
    const int first_pass = length - start + 1;
    const int s = std::max<int>(season, 0);
    const int entry =
        s < first_pass ? start + s : repeat_from + (s - first_pass) % (length - repeat_from + 1);
    const int row =
        std::clamp<int>(platz.rows[static_cast<std::size_t>(entry - 1)], 1, staerke_rows);
    return params.staerke[static_cast<std::size_t>(row - 1)];
}

void record_season(const Parameters& params, CareerRecord& target, const SeasonEntry& entry,
                   const SimulationState& state, bool sold) {
    SeasonEntry& stored = target.seasons[static_cast<std::size_t>(state.season)];
    stored = entry;
    stored.swp_money = discounted(state.factor, stored.swp_money, 100);
    // The extra 100 removes the percent scale of the training cost.
    stored.twp_money = discounted(state.factor, stored.twp_money, 10000);
    add_season(target, stored, stored.swp_money, stored.twp_money, state, sold,
               trained_in(params, stored));
}

bool simulate_season(Simulation& simulation, const RoundFlags& training_row, SimulationState& state,
                     CareerRecord& work, CandidateSink& sink) {
    const Parameters& params = simulation.params();
    if (state.season < 0 || state.season >= season_capacity) return true;
    SeasonEntry entry;
    entry.player = work.player;
    RoundRange range;
    range.training_row = &training_row;
    range.strength_row = &simulation.strength_row(state.position_class, state.season);

    range.first_round = 1;
    if (state.season == 0) {
        range.first_round = params.ab_runde;
        simulate_current_round(simulation, state, range, entry);
        if (params.ab_runde == params.letzter_handel &&
            offer_sale(params, entry, state, work, sink)) {
            return true;
        }
        range.first_round = wrap16(params.ab_runde + 1);
    }
    if (range.first_round <= params.letzter_handel) {
        range.last_round = params.letzter_handel;
        simulate_rounds(simulation, state, range, entry);
        if (offer_sale(params, entry, state, work, sink)) return true;
        range.first_round = wrap16(params.letzter_handel + 1);
    }
    range.last_round = params.anzahl_runden;
    simulate_rounds(simulation, state, range, entry);

    record_season(params, work, entry, state, false);
    const bool career_over = career_ends(work);
    if (sink.take_season_end(work, career_over) || career_over) return true;

    advance_season(work.player);
    state.season = wrap16(state.season + 1);
    state.factor = wrap32(rounded_quotient(int64_t{state.factor} * params.geduld, 100));
    return false;
}

void simulate_without_training(Simulation& simulation, SimulationState state,
                               const CareerRecord& work, CareerRecord& scratch,
                               CandidateSink& sink) {
    copy_career(scratch, work);
    while (!simulate_season(simulation, no_training_row, state, scratch, sink)) {
    }
}

CareerRecord optimize_career(const Parameters& params, const PlayerRecord& player) {
    Simulation simulation(params);
    RuleSearch search(keep_best_rule, keep_best_rule);
    CareerRecord work;
    work.player = player;
    CareerRecord scratch;
    SimulationState state = start_state(player);
    bool career_over = false;
    while (!career_over) {
        simulate_without_training(simulation, state, work, scratch, search);
        career_over = simulate_season(simulation, simulation.training_row_of(work.player), state,
                                      work, search);
    }
    return search.result;
}

CareerRecord dictated_career(const Parameters& params, const PlayerRecord& player,
                             int16_t train_until_age, int16_t sell_at_age) {
    Simulation simulation(params);
    RuleSearch search(sell_at(sell_at_age), career_end_rule);
    CareerRecord work;
    work.player = player;
    SimulationState state = start_state(player);
    while (train_until_age >= work.player.age) {
        if (simulate_season(simulation, simulation.training_row_of(work.player), state, work,
                            search)) {
            return search.result;  // sold at the target age, or the career ended in training
        }
    }
    search.result = work;  // the career so far, ending without a sale
    // A sale age not given (below every age) or already past: the best continuation.
    if (sell_at_age < work.player.age) search.on_sale = search.on_season_end = keep_best_rule;
    CareerRecord scratch;
    simulate_without_training(simulation, state, work, scratch, search);
    return search.result;
}

}  // namespace kef

namespace kef {

bool line_ends(const CareerLine& line) {
    return !has_next_season(line.player) || line.season_count >= season_capacity;
}

bool simulate_line_season(Simulation& simulation, const RoundFlags& training_row,
                          SimulationState& state, CareerLine& work, LineSink& sink) {
    return line_season(simulation, training_row, state, work, sink);
}

void simulate_line_without_training(Simulation& simulation, SimulationState state,
                                    const CareerLine& work, LineSink& sink) {
    line_without_training(simulation, state, work, sink);
}

CareerLine line_of(const CareerRecord& record) {
    return {record.season_count, record.trained_age, record.sale_age, record.player,
            record.summary};
}

// The searches stay functions of their own, so that a profile counts them apart.
[[gnu::noinline]] CareerLine optimize_line(Simulation& simulation, const PlayerRecord& player) {
    LineSearch search(keep_best_rule, keep_best_rule);
    CareerLine work;
    work.player = player;
    SimulationState state = start_state(player);
    bool career_over = false;
    while (!career_over) {
        line_without_training(simulation, state, work, search);
        career_over =
            line_season(simulation, simulation.training_row_of(work.player), state, work, search);
    }
    return search.result;
}

[[gnu::noinline]] CareerLine dictated_line(Simulation& simulation, const PlayerRecord& player,
                                           int16_t train_until_age, int16_t sell_at_age) {
    LineSearch search(sell_at(sell_at_age), career_end_rule);
    CareerLine work;
    work.player = player;
    SimulationState state = start_state(player);
    while (train_until_age >= work.player.age) {
        if (line_season(simulation, simulation.training_row_of(work.player), state, work, search)) {
            return search.result;
        }
    }
    search.result = work;
    if (sell_at_age < work.player.age) search.on_sale = search.on_season_end = keep_best_rule;
    line_without_training(simulation, state, work, search);
    return search.result;
}

}  // namespace kef
