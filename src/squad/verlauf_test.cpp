#include "squad/verlauf.h"

#include <gtest/gtest.h>

namespace kef {
namespace {

SnapshotRow row(const std::string& name, const std::string& display, int32_t rv) {
    SnapshotRow r;
    r.name = name;
    r.name_cp437 = name;
    r.display = display;
    r.rv_value = rv;
    return r;
}

Snapshot stand(int64_t number, std::vector<SnapshotRow> rows) {
    Snapshot s;
    s.header.number = number;
    s.rows = std::move(rows);
    return s;
}

// Names that CP437 shows alike ("????") are players of their own: the key is the name as typed.
TEST(Verlauf, NamesThatCp437ShowsAlikeAreTwoPlayers) {
    SnapshotRow ivan = row("Иван", "M III 8", 970), oleg = row("Олег", "VM VIII 8", 870);
    ivan.name_cp437 = oleg.name_cp437 = "????";
    const std::vector<PlayerTimeline> players = player_timelines({stand(1, {ivan, oleg})});
    ASSERT_EQ(2u, players.size());
    EXPECT_EQ("Иван", players[0].name);
    EXPECT_EQ((std::vector<std::optional<int32_t>>{870}), players[1].rv_values);
}

// Players in the order they first appear, each with his value in each Stand or none; a player
// without a name is known by his display, so a new display is another player.
TEST(Verlauf, EachPlayerHisValuesPerStandInTheOrderTheyFirstAppear) {
    const std::vector<Snapshot> stands = {
        stand(1, {row("Keller", "T IV 9", 1440), row("", "M III 5", 260)}),
        stand(2, {row("Brandt", "A II 7", 1110), row("Keller", "T IV 8", 1215)}),
        stand(4, {row("", "M III 6", 390), row("Keller", "T IV 8", 1000)}),
    };
    const std::vector<PlayerTimeline> players = player_timelines(stands);
    ASSERT_EQ(4u, players.size());
    using Values = std::vector<std::optional<int32_t>>;
    EXPECT_EQ("Keller", players[0].name);
    EXPECT_EQ("T IV 8", players[0].display);  // as in his last Stand
    EXPECT_EQ((Values{1440, 1215, 1000}), players[0].rv_values);
    EXPECT_EQ((Values{260, std::nullopt, std::nullopt}), players[1].rv_values);
    EXPECT_EQ((Values{std::nullopt, 1110, std::nullopt}), players[2].rv_values);
    EXPECT_EQ((Values{std::nullopt, std::nullopt, 390}), players[3].rv_values);

    Sheet totals;
    totals.name = "Chronik";
    totals.header = {"Stand",   "Datum",    "Saison",   "Runde",
                     "Spieler", "NL-Summe", "GH-Summe", "RV-Summe"};
    totals.rows.resize(3);
    const Sheet sheet = verlauf_sheet(stands, totals);
    EXPECT_EQ("Verlauf", sheet.name);
    EXPECT_EQ((std::vector<std::string>{"Name", "Spieler", "Stand 1", "Stand 2", "Stand 4"}),
              sheet.header);
    ASSERT_EQ(4u, sheet.rows.size());
    EXPECT_EQ((SheetRow{SheetCell{}, SheetCell::of_utf8_text("M III 5"), SheetCell::of_integer(260),
                        SheetCell{}, SheetCell{}}),
              sheet.rows[1]);
    ASSERT_EQ(1u, sheet.charts.size());
    const SheetChart& chart = sheet.charts[0];
    EXPECT_EQ("Chronik!$A$2:$A$4", chart.categories);
    ASSERT_EQ(3u, chart.series.size());
    EXPECT_EQ("NL-Summe", chart.series[0].name);
    EXPECT_EQ("Chronik!$F$2:$F$4", chart.series[0].values);
    EXPECT_EQ("Chronik!$H$2:$H$4", chart.series[2].values);
    EXPECT_EQ(6, chart.column);  // beside the table
}

}  // namespace
}  // namespace kef
