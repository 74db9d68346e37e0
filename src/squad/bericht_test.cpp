// The report in a run over the in-memory file system: what the page holds without a database
// and with one, and that whatever a name holds reaches it as text.
#include "squad/bericht.h"

#include <gtest/gtest.h>

#include <regex>

#include "squad/snapshots.h"
#include "testing/in_memory.h"
#include "testing/optional_parts.h"
#include "text/cp437.h"

namespace kef {
namespace {

using namespace std::string_literals;

constexpr const char* without_sqlite =
    "kef is built without SQLite: apt-get install libsqlite3-dev, then configure again";

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The cells of the table's body, row by row, as the page writes them.
std::vector<std::string> body_rows(const std::string& html) {
    const std::size_t begin = html.find("<tbody>"), end = html.find("</tbody>");
    std::vector<std::string> rows;
    if (begin == std::string::npos || end == std::string::npos) return rows;
    const std::string body = html.substr(begin, end - begin);
    const std::regex row("<tr>(.*?)</tr>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), row);
         it != std::sregex_iterator(); ++it)
        rows.push_back((*it)[1].str());
    return rows;
}

const std::string hostile = "<script>alert(1)</script>";

TEST(Bericht, WithoutADatabaseTheTableAloneSortedAsListeSortsIt) {
    MemoryFileSystem files;
    files.files["job.kef"] = ": 'Müller' M iii 5\nwert -h\n: '" + hostile +
                             "' T iv 9\nwert -h\n: 'Ärger & \"Söhne\"' VM i 6, 2*S\nwert 1 3 -R\n"
                             "bericht\nbericht kader/woche\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "", true);
    ASSERT_EQ(0, run.status) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("bericht.html: Bericht geschrieben.\n"));
    EXPECT_NE(std::string::npos, run.out.find("kader/woche.html: Bericht geschrieben.\n"));
    const std::string& html = files.files["bericht.html"];
    EXPECT_EQ(html, files.files["kader/woche.html"]);
    EXPECT_TRUE(
        html.starts_with("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n"
                         "<meta charset=\"utf-8\">\n"));
    // The name is text; the only script is the page's own.
    EXPECT_EQ(std::string::npos, html.find(hostile));
    EXPECT_NE(std::string::npos, html.find("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_EQ(1u, count_of(html, "<script"));
    EXPECT_NE(std::string::npos, html.find(">Ärger &amp; &quot;Söhne&quot;</td>"));
    // Highest RV-Wert first, numbers in the German form with their raw value to sort by.
    const std::vector<std::string> rows = body_rows(html);
    ASSERT_EQ(3u, rows.size());
    EXPECT_NE(std::string::npos, rows[0].find("&lt;script&gt;"));
    EXPECT_NE(std::string::npos, rows[0].find("data-wert=\"2700\">2.700</td>"));
    EXPECT_NE(std::string::npos, rows[2].find(">Müller</td>"));
    EXPECT_NE(std::string::npos, html.find("Summe (3 Spieler)"));
    // No database: no changes, no history, no plan.
    for (const char* part : {"RV-Änderung", "id=\"verlauf\"", "id=\"spieler\"", "id=\"plan\""})
        EXPECT_EQ(std::string::npos, html.find(part)) << part;
}

TEST(Bericht, WithADatabaseTheChangesTheStandsEachPlayersChartAndThePlan) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    MemoryFileSystem files;
    // Stand 1 and 2 under the same model, Stand 3 (a week later: the same week would replace
    // Stand 2) under another Geduld. Keller is not in Stand 2; Brandt comes after Stand 3.
    files.files["job.kef"] =
        ": 'Müller' M iii 5\nwert -h\n: 'Keller' T iv 9\nwert -h\nliste -s\n"
        "liste -e\nsetze Ab-Runde 4\n: 'Müller' M iii 6\nwert -h\nliste -s\n"
        "setze Geduld 90\nsetze Ab-Runde 5\n: 'Keller' T iv 9\nwert -h\nliste -s\n"
        ": 'Brandt' A ii 7\nwert -h\n: 'Müller' M iii 5\nwert -h\nbericht\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "", true);
    ASSERT_EQ(0, run.status) << run.out;
    const std::string& html = files.files["bericht.html"];
    EXPECT_NE(std::string::npos, html.find("kader.db: 3 Stände, der letzte (3) vom "));
    EXPECT_NE(std::string::npos, html.find("<dt>Saison</dt><dd>1</dd>"));
    // Each Stand with its season and round.
    EXPECT_NE(std::string::npos, html.find("<td class=\"zahl\">1</td><td class=\"zahl\">4</td>"));
    EXPECT_NE(std::string::npos,
              html.find("geändert mit Stand 3; dieser Lauf bewertet wie Stand 3"));
    const std::vector<std::string> rows = body_rows(html);
    ASSERT_EQ(3u, rows.size());
    std::string brandt, mueller;
    for (const std::string& row : rows) {
        if (row.find(">Brandt<") != std::string::npos) brandt = row;
        if (row.find(">Müller<") != std::string::npos) mueller = row;
    }
    // Brandt is new; Müller fell back from level 6 to 5, each value down.
    EXPECT_EQ(3u, count_of(brandt, ">neu</td>"));
    EXPECT_EQ(3u, count_of(mueller, "class=\"zahl ab\""));
    // The Stände, with the model's change (none for the first); a small chart per player.
    EXPECT_EQ(1u, count_of(html, "<td>gleich</td>"));
    EXPECT_EQ(1u, count_of(html, "<td>geändert</td>"));
    EXPECT_EQ(3u,
              count_of(html, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 160 40\""));
    EXPECT_NE(std::string::npos, html.find("id=\"plan\""));
    EXPECT_EQ(1u, count_of(html, "class=\"markiert\""));
}

// Names that CP437 shows alike are compared each with his own row of the Stand: a list that
// equals the Stand changes nothing, and each player's chart holds his own value.
TEST(Bericht, NamesThatCp437ShowsAlikeAreComparedEachWithHisOwnRow) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    MemoryFileSystem files;
    files.files["job.kef"] =
        ": 'Иван' M iii 8\nwert -h\n: 'Олег' VM viii 8\nwert -h\nliste -s\nbericht\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "", true);
    ASSERT_EQ(0, run.status) << run.out;
    const std::string& html = files.files["bericht.html"];
    const std::vector<std::string> rows = body_rows(html);
    ASSERT_EQ(2u, rows.size());
    for (const std::string& row : rows) {
        for (const char* value : {"NL", "GH", "RV"}) {
            EXPECT_NE(std::string::npos,
                      row.find("data-titel=\"+/- "s + value + "\" data-wert=\"0\">0</td>"))
                << value << ": " << row;
        }
    }
    // Олег's chart has his own value of 870 (the scale of a single point lies around it).
    EXPECT_NE(std::string::npos,
              html.find("aria-label=\"RV-Wert von Олег je Stand\" data-skala=\"869 871 "));
}

TEST(Bericht, RefusesWhatItCannotShowAndWritesNothing) {
    struct Case {
        std::string commands;
        std::string message;
    };
    const Case cases[] = {
        {"bericht\n", "Liste ist leer.\n"},
        {": 'A' M iii 5\nwert -h\nbericht -x\n", "`x': keine `bericht'-Option\n"},
        {": 'A' M iii 5\nwert -h\nbericht -d\n", "`d': Dateiname fehlt\n"},
        {": 'A' M iii 5\nwert -h\nbericht -d fehlt\n",
         "fehlt.db: "s + "Datei kann nicht geöffnet werden.\n"_cp},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.files["job.kef"] = c.commands;
        const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "");
        EXPECT_NE(std::string::npos, run.out.find(c.message)) << c.commands << run.out;
        EXPECT_FALSE(files.files.contains("bericht.html")) << c.commands;
    }
}

TEST(Bericht, ADatabaseOfAnotherProgramIsNamedAndNoPageWritten) {
    KEF_SKIP_UNLESS(database_built(), without_sqlite);
    MemoryFileSystem files;
    files.files["kader.db"] = "keine Datenbank, nur Text\n";
    files.files["job.kef"] = ": 'A' M iii 5\nwert -h\nbericht\n";
    const InMemoryRun run = run_in_memory(files, {"-z", "job.kef"}, "");
    EXPECT_NE(std::string::npos, run.out.find("kader.db: keine Kader-Datenbank von kef.\n"))
        << run.out;
    EXPECT_FALSE(files.files.contains("bericht.html"));
}

}  // namespace
}  // namespace kef
