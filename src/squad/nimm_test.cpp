#include "squad/nimm.h"

#include <gtest/gtest.h>

#include <string>

#include "player/display.h"
#include "player/entry.h"
#include "squad/command_file.h"
#include "squad/revalue.h"
#include "testing/capture.h"
#include "text/cp437.h"

namespace kef {
namespace {

SquadEntry valued_row(std::string_view line, const std::string& words, const Parameters& params,
                      const TradeValueTable& table) {
    PlayerRecord player;
    AutoNameCounters names;
    Notes none;
    enter_player(player, names, 1, line, none);
    SquadEntry row = squad_entry_of(player, value_with_words(player, words, params, table));
    row.set_wert_words(words);
    return row;
}

// Each change from the same squad: what nimm prints, whom it makes current, his row in the
// list and its mark.
TEST(Nimm, ChangesKeepWhatIsNotGiven) {
    struct Case {
        const char* rest;
        const char* printed;  // "" for none; "=" for the value line of the changed row
        const char* current;  // the current player's display after it
        bool marked;
    };
    const Case cases[] = {
        {" 'D\x81rr'", "", "M III 5, 2 DP", false},
        {" \"D\x81rr\" 8", "=", "M III 8, 2 DP", false},
        {" 'D\x81rr' +1", "=", "M III 6, 2 DP", false},
        {" 'D\x81rr' -2, iv", "=", "M IV 3, 2 DP", false},
        {" 'D\x81rr' >12", "=", "M III 5 >12, 2 DP", false},
        {" 'D\x81rr' 1 HS", "=", "M III 5, 2 DP, 1 HS", false},
        {" 'D\x81rr' 3 dp", "=", "M III 5, 3 DP", false},
        {" 'D\x81rr' 6 [1.5] (2)", "=", "M III 6 [1.5] (2), 2 DP", false},
        {" 'Keller' 10", "=", "T IV 10 >12", false},
        {" 'Keller' 13", "=", "T IV 13", false},  // the limit 12 is below the level now
        {" 'D\x81rr' iw", "=", "M III 5, 2 DP", true},
        // A second age or level: the last counts, the first is passed over.
        {" 'D\x81rr' ix 12 x", "=", "M X 12, 2 DP", true},
        {" 'D\x81rr' 8 9", "=", "M III 9, 2 DP", true},
        {" 'D\x81rr' 21", "D\x81rr: Stufe 21 liegt nicht zwischen 0 und 20; nichts ge\x84ndert.\n",
         "S I 3", false},
        {" 'D\x81rr' -9", "D\x81rr: Stufe -4 liegt nicht zwischen 0 und 20; nichts ge\x84ndert.\n",
         "S I 3", false},
        {" 'D\x81rr' 99999999999999999999999 +1000",
         "D\x81rr: Stufe 2000 liegt nicht zwischen 0 und 20; nichts ge\x84ndert.\n", "S I 3",
         false},
        {" 'Niemand' 8", "Niemand: nicht in der Liste.\n", "S I 3", false},
        {" 'D\x81rr",
         "Name ohne schlie\xE1"
         "endes Anf\x81hrungszeichen\n",
         "S I 3", false},
        {"", "Name fehlt (nimm 'Name')\n", "S I 3", false},
    };
    for (const Case& c : cases) {
        Parameters params;
        TradeValueTable table = builtin_trade_value_table;
        SquadList squad({valued_row("'D\x81rr' M iii 5, 2 DP", "", params, table),
                         valued_row("'Keller' T iv 9 >12", "4", params, table)});
        PlayerRecord current;
        AutoNameCounters names;
        Notes none;
        enter_player(current, names, 1, "'Neu' S i 3", none);
        TypedName typed{"Neu", "Neu"};
        bool passed_over = false;
        int16_t season = 1;
        ValuationCache valuations;
        SquadWork work{squad, current, typed, passed_over, params, table, season, valuations};
        Notes notes;
        WertResult valued;
        valued.nl_value = -1;
        const std::string printed = capture_output([&](Output& out) {
            nimm_command(work, out, LineText::as_is(c.rest), false, notes, valued);
        });
        // A player taken is valued for "Aktuell"; a refusal leaves it.
        const bool taken = std::string(c.current) != "S I 3";
        EXPECT_EQ(taken, valued.nl_value != -1) << c.rest;
        EXPECT_EQ(c.current, player_display(current)) << c.rest;
        EXPECT_EQ(c.marked, passed_over) << c.rest;
        if (std::string(c.printed) != "=") {
            EXPECT_EQ(c.printed, printed) << c.rest;
            continue;
        }
        // The changed row, valued again with its words, stands where it stood and is the one
        // the value line shows.
        const SquadEntry* row = find_in_squad(
            squad, squad_key_of_name(current.name.view(), cp437_to_utf8(current.name.view())));
        ASSERT_NE(nullptr, row) << c.rest;
        EXPECT_EQ(2u, squad.entries().size());
        EXPECT_EQ(c.current, row->display()) << c.rest;
        EXPECT_EQ(c.marked, row->passed_over) << c.rest;
        EXPECT_EQ(row, &squad.entries()[row->name() == "Keller" ? 1 : 0]);
        const SquadEntry again = valued_row(entry_line(current, current.name.view()).substr(1),
                                            std::string(row->wert_words()), params, table);
        EXPECT_EQ(again.rv_value, row->rv_value) << c.rest;
        EXPECT_TRUE(printed.starts_with(row->name() + "\t" + row->display())) << printed;
        EXPECT_NE(std::string::npos, printed.find(std::to_string(row->rv_value) + "\n")) << printed;
    }
}

}  // namespace
}  // namespace kef
