/*
 * Builds a squad report as one self-contained HTML page and writes it to a file. bericht_command
 * checks the options, gathers a ReportInput (sorted rows, the database's snapshots, the plan of
 * the current player) and hands it to report_html, which appends one section after another to a
 * single string. The snapshots decide the shape of the page: without them it shows the header and
 * the squad table alone, with them it gains change columns, the totals over time, a chart per
 * player and the plan. Rows of the list and rows of a snapshot are matched by the key from
 * snapshot_key, so entry_key and index_of must build it from the same UTF-8 texts. The sort script
 * relies on the attributes the table functions write, so markup, style and script have to change
 * together.
 */
#include "squad/bericht.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "io/charts.h"
#include "io/csv.h"
#include "io/html.h"
#include "player/display.h"
#include "squad/verlauf.h"
#include "text/cp437.h"
#include "text/output_buffer.h"
#include "valuation/plan_report.h"

namespace kef {
namespace {

// The page's style: the table turns into one card per player on a narrow screen, the charts
// take the width they are given, and print fits A4.
constexpr std::string_view page_style = R"(
:root{color-scheme:light}
body{font-family:system-ui,-apple-system,"Segoe UI",sans-serif;margin:0 auto;max-width:72em;
padding:0 1em 2em;color:#1b1b1b;background:#fff;line-height:1.4}
h1{font-size:1.6em;margin:.6em 0 .3em}
h2{font-size:1.25em;margin:1.6em 0 .5em;border-bottom:1px solid #ccc}
dl.kopf{display:grid;grid-template-columns:max-content 1fr;gap:.15em 1em;margin:0}
dl.kopf dt{font-weight:bold}
dl.kopf dd{margin:0}
table{border-collapse:collapse;width:100%}
th,td{padding:.3em .5em;border-bottom:1px solid #e3e3e3;text-align:left;vertical-align:top;
overflow-wrap:break-word}
td.name{overflow-wrap:anywhere;min-width:5em}
.zahl{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
th button{font:inherit;font-weight:bold;background:none;border:0;padding:0;cursor:pointer;
color:inherit;text-align:inherit}
th[aria-sort=ascending] button::after{content:" \25B2"}
th[aria-sort=descending] button::after{content:" \25BC"}
.auf{color:#116329}
.ab{color:#b3261e}
.neu{color:#666;font-style:italic}
tfoot th,tfoot td{font-weight:bold;border-top:2px solid #999;border-bottom:0}
.hinweis{color:#555;font-size:.9em}
figure{margin:1em 0}
svg{display:block;width:100%;height:auto}
svg text{font-family:system-ui,sans-serif;font-size:11px;fill:#333}
svg .titel{font-weight:bold}
.gitter{stroke:#ddd}
.linie{fill:none;stroke-width:2}
.nl .linie{stroke:#1f5fa8}
.nl .punkt{fill:#1f5fa8}
.gh .linie{stroke:#d9730d}
.gh .punkt{fill:#d9730d}
.rv .linie,.klein .linie{stroke:#2b8a3e}
.rv .punkt,.klein .punkt{fill:#2b8a3e}
.klein .linie{stroke-width:1.5}
.raster{display:grid;grid-template-columns:repeat(auto-fill,minmax(10em,1fr));gap:.8em}
.raster figure{margin:0}
figcaption{font-size:.9em;overflow-wrap:anywhere}
.breit{overflow-x:auto}
.diagramm{max-width:50em}
.waerme{max-width:62em}
#staende td{white-space:nowrap;overflow-wrap:normal}
.waerme{min-width:34em}
.waerme text.hell{fill:#fff}
.waerme text.best{font-weight:bold}
.waerme .markiert{fill:none;stroke:#c2185b;stroke-width:3}
@media (max-width:40em){
#kadertabelle,#kadertabelle tbody,#kadertabelle tfoot,#kadertabelle tr{display:block}
#kadertabelle thead tr{display:flex;flex-wrap:wrap;gap:.2em 1em}
#kadertabelle thead th{border:0;padding:.2em 0}
#kadertabelle tbody tr,#kadertabelle tfoot tr{border-bottom:1px solid #ccc;padding:.4em 0}
#kadertabelle td,#kadertabelle tfoot th{display:flex;justify-content:space-between;gap:1em;
border:0;padding:.1em 0;text-align:right;overflow-wrap:anywhere}
#kadertabelle td:empty{display:none}
.diagramm text{font-size:16px}
#kadertabelle td::before,#kadertabelle tfoot th::before{content:attr(data-titel);
font-weight:bold;text-align:left}
}
@page{size:A4;margin:15mm}
@media print{
body{max-width:none;padding:0;font-size:9pt}
th,td{padding:.15em .3em}
.hinweis{display:none}
th button::after{content:none}
figure,tr{break-inside:avoid}
.breit{overflow:visible}
#staende td{white-space:normal}
.waerme{min-width:0}
.raster{grid-template-columns:repeat(4,1fr)}
}
)";

// Sorts the squad table: a click on a heading sorts by its column (numbers highest first,
// words from A; the next click the other way), and so does the fragment #sort=Spalte with an
// optional ",auf" or ",ab". Rows without a value stand last either way. The column sorted by
// is kept in the table's data-sortiert.
constexpr std::string_view sort_script = R"(
(function () {
  var table = document.getElementById("kadertabelle");
  if (!table) return;
  var heads = table.tHead.rows[0].cells;
  var body = table.tBodies[0];
  function numeric(index) { return heads[index].getAttribute("data-art") === "zahl"; }
  function key(cell, number) {
    if (!number) return cell.textContent;
    var value = cell.getAttribute("data-wert");
    return value === null || value === "" ? null : Number(value);
  }
  function sort(index, up) {
    var number = numeric(index);
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = key(a.cells[index], number), y = key(b.cells[index], number);
      if (x === null || y === null) return (x === null ? 1 : 0) - (y === null ? 1 : 0);
      var order = number ? x - y : x.localeCompare(y, "de");
      return up ? order : -order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var i = 0; i < heads.length; ++i) heads[i].removeAttribute("aria-sort");
    heads[index].setAttribute("aria-sort", up ? "ascending" : "descending");
    table.setAttribute("data-sortiert",
                       heads[index].getAttribute("data-spalte") + (up ? ",auf" : ",ab"));
  }
  Array.prototype.forEach.call(heads, function (head, index) {
    head.querySelector("button").addEventListener("click", function () {
      var now = head.getAttribute("aria-sort");
      sort(index, now ? now !== "ascending" : !numeric(index));
    });
  });
  function fromFragment() {
    var fragment;
    try { fragment = decodeURIComponent(location.hash); } catch (e) { return; }
    var found = /^#sort=([^,]+)(?:,(auf|ab))?$/.exec(fragment);
    if (!found) return;
    for (var i = 0; i < heads.length; ++i) {
      if (heads[i].getAttribute("data-spalte") === found[1]) {
        sort(i, found[2] ? found[2] === "auf" : !numeric(i));
        return;
      }
    }
  }
  window.addEventListener("hashchange", fromFragment);
  fromFragment();
})();
)";

// A player's name for the page: as typed, which keeps what CP437 lacks.
std::string name_utf8(const SquadEntry& row) {
    // An empty typed name means there is only the CP437 form, which is converted; the typed form
    // goes out unconverted, since a second conversion would garble it.
    return row.name_typed().empty() ? cp437_to_utf8(row.name()) : std::string(row.name_typed());
}

// The texts of the database are UTF-8; the display of a squad row is CP437.
std::string entry_key(const SquadEntry& row) {
    // Must give the same key as index_of does for a stored row. If one side left out the
    // conversion, a player with an umlaut would no longer be found and would show as "neu".
    return snapshot_key(name_utf8(row), cp437_to_utf8(row.display()));
}

// What print writes to an Output, in UTF-8.
std::string printed_text(const std::function<void(Output&)>& print) {
    // Lets the page reuse text that is otherwise printed to an Output. The trailing newlines go
    // before the conversion, and newlines inside the text stay.
    std::string text = written_by(print);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return cp437_to_utf8(text);
}

// Only the value is escaped. The term goes into the page as it stands, so it has to be a literal
// without markup characters, as it is in each call here.
void add_header_item(std::string& html, std::string_view term, const std::string& utf8) {
    html += "<dt>";
    html += term;
    html += "</dt><dd>";
    append_html_escaped(html, utf8);
    html += "</dd>\n";
}

// Picks the singular for exactly 1: 1 gives "1 Stand", while 0 and 2 give "0 Stände" and "2
// Stände".
std::string stands_text(std::size_t count) {
    return german_number(static_cast<int64_t>(count)) + (count == 1 ? " Stand" : " Stände");
}

// The line on the model: where it changed from one Stand to the next, and whether the run
// values under the model of the last Stand.
std::string model_text(const ReportHistory& history) {
    std::string changed;
    // Starts at 1 because each Stand is compared with the one before it, and the first has none.
    // With Stände 3, 4, 5 and 6 and a different model at 4 and at 6, the text becomes "geändert
    // mit Stand 4, 6"; an empty text afterwards means that no neighbours differed.
    for (std::size_t i = 1; i < history.stands.size(); ++i) {
        if (!models_differ(history.stands[i - 1].header, history.stands[i].header)) continue;
        changed += changed.empty() ? "geändert mit Stand " : ", ";
        changed += std::to_string(history.stands[i].header.number);
    }
    // back() needs at least one Stand. read_history keeps to that by leaving the history unset
    // when the database holds none. The cast makes the number fit the %lld below.
    const long long last = static_cast<long long>(history.stands.back().header.number);
    std::string text = changed.empty() ? "in allen Ständen gleich" : changed;
    if (history.run_model_differs) {
        append_format(text, "; dieser Lauf bewertet anders als Stand %lld", last);
    } else {
        append_format(text, "; dieser Lauf bewertet wie Stand %lld", last);
    }
    return text;
}

void add_page_header(std::string& html, const ReportInput& input) {
    html += "<header>\n<h1>Kader-Bericht</h1>\n<dl class=\"kopf\">\n";
    add_header_item(html, "Erstellt", input.time);
    add_header_item(html, "Saison", std::to_string(input.season));
    std::string round;
    append_format(round, "%d, Abschnitt %d", input.round, input.section);
    add_header_item(html, "Runde", round);
    add_header_item(html, "Spieler", german_number(static_cast<int64_t>(input.rows.size())));
    // A history that is set has at least one Stand, so back() is valid here. Without one the page
    // says so in words instead of leaving the line out.
    if (input.history) {
        const ReportHistory& history = *input.history;
        const SnapshotHeader& last = history.stands.back().header;
        add_header_item(html, "Datenbank",
                        cp437_to_utf8(history.database) + ": " +
                            stands_text(history.stands.size()) + ", der letzte (" +
                            std::to_string(last.number) + ") vom " + last.time);
        add_header_item(html, "Modell", model_text(history));
    } else {
        add_header_item(html, "Datenbank", "keine; der Bericht zeigt die Liste allein");
    }
    html += "</dl>\n</header>\n";
}

// One column of the squad table.
struct Column {
    std::string_view key;    // data-spalte, the name of #sort=
    std::string_view title;  // the heading shown
    // Written as data-art, which the script reads: a number column sorts by data-wert and starts
    // with the highest value, a text column sorts by its visible text and starts from A.
    bool number;
};

void add_heading(std::string& html, const Column& column) {
    html += "<th scope=\"col\" data-spalte=\"";
    html += column.key;
    html += "\" data-art=\"";
    html += column.number ? "zahl" : "text";
    // Both branches also close the quote that data-art opened; the number branch then adds the
    // class that aligns the heading to the right.
    html += column.number ? "\" class=\"zahl\"" : "\"";
    // A shortened heading gets its full name as a tooltip, so "+/- NL" explains itself as
    // "NL-Änderung". Where the two are equal the attribute would add nothing.
    if (column.title != column.key) {
        html += " title=\"";
        html += column.key;
        html += '"';
    }
    // The script attaches its click handler to the button inside each heading, so a heading
    // without one would stop it with an error.
    html += "><button type=\"button\">";
    html += column.title;
    html += "</button></th>";
}

// A cell of text; a name's cell breaks a long name anywhere, so that it never widens the page.
void add_text_cell(std::string& html, std::string_view title, const std::string& utf8,
                   bool name = false) {
    // data-titel repeats the column's heading in the cell. On a narrow screen the style hides the
    // table layout and prints this attribute in front of the value, so it should match the title
    // given in add_squad_table.
    html += name ? "<td class=\"name\" data-titel=\"" : "<td data-titel=\"";
    html += title;
    html += "\">";
    append_html_escaped(html, utf8);
    html += "</td>";
}

// The value appears twice: plain in data-wert, where the script turns it into a number for
// sorting, and in German notation for the reader. Sorting by the visible text would fail on the
// formatting.
void add_number_cell(std::string& html, std::string_view title, int64_t value) {
    html += "<td class=\"zahl\" data-titel=\"";
    html += title;
    html += "\" data-wert=\"";
    html += std::to_string(value);
    html += "\">";
    html += german_number(value);
    html += "</td>";
}

// A change since the last Stand, coloured by its direction; "neu" for a player it lacks.
void add_change_cell(std::string& html, std::string_view title, const int32_t* then, int64_t now) {
    html += "<td class=\"zahl";
    // This cell carries no data-wert. The script takes that as a missing value and puts the row
    // last in both directions, which a 0 would not do.
    if (then == nullptr) {
        html += " neu\" data-titel=\"";
        html += title;
        html += "\">neu</td>";
        return;
    }
    // Computed in 64 bits, so the difference of two 32-bit values cannot overflow. With 500 then
    // and 450 now the change is -50, which gives the class "ab" and the downward arrow; a change
    // of 0 gets neither colour nor arrow.
    const int64_t change = now - *then;
    html += change > 0 ? " auf" : change < 0 ? " ab" : "";
    html += "\" data-titel=\"";
    html += title;
    html += "\" data-wert=\"";
    html += std::to_string(change);
    html += "\">";
    html += change > 0 ? "\xE2\x96\xB2 " : change < 0 ? "\xE2\x96\xBC " : "";  // ▲ ▼
    html += german_change(change);
    html += "</td>";
}

using SnapshotIndex = std::unordered_map<std::string, const SnapshotRow*>;

// The index holds pointers into snapshot.rows, so the snapshot must outlive it and its rows must
// not move meanwhile. If two rows share a key, emplace keeps the first and ignores the later one.
SnapshotIndex index_of(const Snapshot& snapshot) {
    SnapshotIndex index;
    index.reserve(snapshot.rows.size());
    for (const SnapshotRow& row : snapshot.rows)
        index.emplace(snapshot_key(row.name, row.display), &row);
    return index;
}

void add_squad_table(std::string& html, const ReportInput& input) {
    // Decides in one place whether the change columns exist. Headings, body cells and footer each
    // test it, and they must agree, because the script finds a row's cell by the index of the
    // heading.
    const bool changes = input.history.has_value();
    std::vector<Column> columns = {
        {"Name", "Name", false}, {"Spieler", "Spieler", false}, {"NL-Wert", "NL-Wert", true}};
    if (changes) columns.push_back({"NL-Änderung", "+/- NL", true});
    columns.push_back({"GH-Wert", "GH-Wert", true});
    if (changes) columns.push_back({"GH-Änderung", "+/- GH", true});
    columns.push_back({"RV-Wert", "RV-Wert", true});
    if (changes) columns.push_back({"RV-Änderung", "+/- RV", true});
    columns.push_back({"Laufbahn", "Laufbahn", false});

    html += "<section id=\"kader\">\n<h2>Kader</h2>\n";
    html +=
        "<p class=\"hinweis\">Ein Klick auf eine Spalte sortiert nach ihr, ein zweiter "
        "umgekehrt.";
    if (changes) html += " +/-: die Änderung seit dem letzten Stand.";
    html += "</p>\n<table id=\"kadertabelle\">\n<thead><tr>";
    for (const Column& column : columns)
        add_heading(html, column);
    html += "</tr></thead>\n<tbody>\n";

    SnapshotIndex last;
    // The changes are measured against the newest Stand, which is the last one as the history runs
    // from oldest to newest. The index stays empty and unused when there is no history.
    if (changes) last = index_of(input.history->stands.back());
    int64_t nl_sum = 0, gh_sum = 0, rv_sum = 0;
    for (const SquadEntry& row : input.rows) {
        nl_sum += row.nl_value;
        gh_sum += row.gh_value;
        rv_sum += row.rv_value;
        // Stays null when the last Stand lacks the player; add_change_cell then writes "neu" in
        // each of the three change columns.
        const SnapshotRow* then = nullptr;
        if (changes) {
            const auto found = last.find(entry_key(row));
            if (found != last.end()) then = found->second;
        }
        html += "<tr>";
        add_text_cell(html, "Name", name_utf8(row), true);
        add_text_cell(html, "Spieler", cp437_to_utf8(row.display()));
        add_number_cell(html, "NL-Wert", row.nl_value);
        // The address is taken only when a row was found, since forming a member's address through
        // a null pointer is undefined.
        if (changes)
            add_change_cell(html, "+/- NL", then ? &then->nl_value : nullptr, row.nl_value);
        add_number_cell(html, "GH-Wert", row.gh_value);
        if (changes)
            add_change_cell(html, "+/- GH", then ? &then->gh_value : nullptr, row.gh_value);
        add_number_cell(html, "RV-Wert", row.rv_value);
        if (changes)
            add_change_cell(html, "+/- RV", then ? &then->rv_value : nullptr, row.rv_value);
        add_text_cell(html, "Laufbahn", cp437_to_utf8(course_text(row)));
        html += "</tr>\n";
    }
    // The label spans Name and Spieler, so the footer has as many columns as the heading: with
    // changes 2 + 3 * 2 + 1 = 9, without them 2 + 3 + 1 = 6. Being in tfoot, the row is not moved
    // by the script, which sorts the first tbody only.
    html += "</tbody>\n<tfoot><tr><th scope=\"row\" colspan=\"2\">Summe (";
    html += german_number(static_cast<int64_t>(input.rows.size()));
    html += " Spieler)</th>";
    const auto total = [&html, changes](std::string_view title, int64_t sum) {
        add_number_cell(html, title, sum);
        // Keeps the next sum under its own column. The cell must have no content at all, because
        // the narrow layout hides cells that match td:empty.
        if (changes) html += "<td></td>";
    };
    total("NL-Summe", nl_sum);
    total("GH-Summe", gh_sum);
    total("RV-Summe", rv_sum);
    html += "<td></td></tr></tfoot>\n</table>\n</section>\n";
}

// The squad's totals over the Stände, as a chart and as a table.
void add_squad_history(std::string& html, const ReportHistory& history) {
    LineChart chart;
    chart.label = "Summen des Kaders über " + stands_text(history.stands.size());
    // The short names "nl", "gh" and "rv" match the selectors of page_style that give each line
    // its colour. The order matters too, as the loop below fills the series by index 0, 1 and 2.
    chart.series = {{"NL-Summe", "nl", {}}, {"GH-Summe", "gh", {}}, {"RV-Summe", "rv", {}}};
    // The table rows are collected in the same pass that fills the chart, so the sums are computed
    // once per Stand; they are appended after the chart further down.
    std::string rows;
    for (std::size_t i = 0; i < history.stands.size(); ++i) {
        const Snapshot& stand = history.stands[i];
        // 64-bit sums of 32-bit values, so adding up a squad does not overflow.
        int64_t nl = 0, gh = 0, rv = 0;
        for (const SnapshotRow& row : stand.rows) {
            nl += row.nl_value;
            gh += row.gh_value;
            rv += row.rv_value;
        }
        chart.x_labels.push_back("Stand " + std::to_string(stand.header.number));
        chart.series[0].values.push_back(nl);
        chart.series[1].values.push_back(gh);
        chart.series[2].values.push_back(rv);
        rows += "<tr><td class=\"zahl\">" + std::to_string(stand.header.number) + "</td><td>";
        append_html_escaped(rows, stand.header.time);
        // A Stand saved before kef kept the season does not know it.
        rows += "</td><td class=\"zahl\">" +
                (stand.header.season ? std::to_string(*stand.header.season) : "") + "</td>";
        rows += "<td class=\"zahl\">" + std::to_string(stand.header.round) + "</td>";
        // The cast is needed because the braced list must have a single element type, and size()
        // is unsigned while the sums are int64_t.
        for (const int64_t value : {static_cast<int64_t>(stand.rows.size()), nl, gh, rv})
            rows += "<td class=\"zahl\">" + german_number(value) + "</td>";
        rows += "<td>";
        // The first Stand has no predecessor to compare with, so its model cell stays empty
        // instead of claiming "gleich".
        rows += i == 0                                                      ? ""
                : models_differ(history.stands[i - 1].header, stand.header) ? "geändert"
                                                                            : "gleich";
        rows += "</td></tr>\n";
    }
    html += "<section id=\"verlauf\">\n<h2>Der Kader über die Stände</h2>\n<figure>";
    html += line_chart_svg(chart);
    html += "<figcaption>NL-, GH- und RV-Summe je Stand</figcaption></figure>\n";
    html +=
        "<div class=\"breit\"><table id=\"staende\">\n<thead><tr><th class=\"zahl\">Stand</th>"
        "<th>Datum</th><th class=\"zahl\">Saison</th><th class=\"zahl\">Runde</th><th "
        "class=\"zahl\">Spieler</th>"
        "<th class=\"zahl\">NL-Summe</th><th class=\"zahl\">GH-Summe</th>"
        "<th class=\"zahl\">RV-Summe</th><th>Modell</th></tr></thead>\n<tbody>\n";
    html += rows;
    html += "</tbody>\n</table></div>\n</section>\n";
}

// Each player's RV-Wert over the Stände, as a small chart.
void add_player_histories(std::string& html, const ReportInput& input) {
    // Reads input.history without a test, so it may be called only when there is one; report_html
    // sees to that.
    const std::vector<Snapshot>& stands = input.history->stands;
    // One index per Stand, built before the loop over the players, so that each value is a hash
    // lookup and not a search through the rows. Position i belongs to stands[i].
    std::vector<SnapshotIndex> indexes;
    indexes.reserve(stands.size());
    for (const Snapshot& stand : stands)
        indexes.push_back(index_of(stand));
    html += "<section id=\"spieler\">\n<h2>RV-Wert je Spieler über die Stände</h2>\n";
    html += "<div class=\"raster\">\n";
    // Reused for every player. That works because the inner loop writes each slot, with nullopt
    // where the Stand lacks the player, so nothing of the previous one remains.
    std::vector<std::optional<int64_t>> values(stands.size());
    for (const SquadEntry& row : input.rows) {
        const std::string key = entry_key(row);
        for (std::size_t i = 0; i < stands.size(); ++i) {
            const auto found = indexes[i].find(key);
            // An absent player gives nullopt and not 0, which keeps "not in the squad" apart from
            // a value of zero.
            values[i] = found == indexes[i].end() ? std::nullopt
                                                  : std::optional<int64_t>(found->second->rv_value);
        }
        // A player without a name is labelled by the display, so the caption still says whose
        // chart it is.
        const std::string name = row.has_name() ? name_utf8(row) : cp437_to_utf8(row.display());
        html += "<figure>";
        html += small_line_chart_svg("RV-Wert von " + name + " je Stand", values);
        html += "<figcaption>";
        append_html_escaped(html, name);
        html += "</figcaption></figure>\n";
    }
    html += "</div>\n</section>\n";
}

// The current player's plan grid as a heat map, with the best course in words.
void add_plan(std::string& html, const ReportInput& input) {
    // Requires input.plan to be set; the caller tests the pointer. input.plan_best may be null,
    // which leaves out only the paragraph below the map.
    const PlanGrid& grid = *input.plan;
    const Sheet sheet = plan_sheet(grid);
    HeatMap map;
    map.label = "Plan: RV-Wert je Training und Verkauf";
    map.row_title = "Training bis";
    map.column_title = "Verkauf im Alter";
    // Column 0 of the sheet holds the row labels, so the labels of the map start at 1, and so do
    // the values of each row below.
    for (std::size_t c = 1; c < sheet.header.size(); ++c)
        map.column_labels.push_back(cp437_to_utf8(sheet.header[c]));
    for (const SheetRow& row : sheet.rows) {
        map.row_labels.push_back(cp437_to_utf8(row.front().text));
        std::vector<int64_t> values;
        for (std::size_t c = 1; c < row.size(); ++c)
            values.push_back(row[c].number);
        map.values.push_back(std::move(values));
    }
    map.marked_row = sheet.marked_row;
    // Moves the mark from sheet columns to map columns, which lack the label column: column 3 of
    // the sheet is column 2 of the map.
    map.marked_column = sheet.marked_column - 1;
    html += "<section id=\"plan\">\n<h2>Plan von ";
    append_html_escaped(html, cp437_to_utf8(player_display(input.current, 80)));
    html += "</h2>\n<div class=\"breit\">";
    html += heat_map_svg(map);
    html += "</div>\n";
    if (input.plan_best != nullptr) {
        const WertResult& best = *input.plan_best;
        html += "<p>NL-Wert " + german_number(best.nl_value) + ", GH-Wert " +
                german_number(best.gh_value) + ", RV-Wert " + german_number(best.summary.rv_value) +
                ". ";
        // Takes over the wording that print_best_course prints, so page and console describe the
        // course alike. The OutputBuffer lives inside the lambda and is destroyed before
        // printed_text trims and converts what was written.
        append_html_escaped(html, printed_text([&](Output& out) {
                                OutputBuffer text(out);
                                print_best_course(text, grid, best);
                            }));
        html += "</p>\n";
    }
    html += "</section>\n";
}

}  // namespace

std::string report_html(const ReportInput& input) {
    std::string html;
    // A rough estimate that saves repeated growing, not a limit: 25 rows reserve 4096 + 25 * 1536
    // = 42496 bytes, and a longer page still grows as needed.
    html.reserve(4096 + input.rows.size() * 1536);
    html +=
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Kader-Bericht vom ";
    append_html_escaped(html, input.time);
    html += "</title>\n<style>";
    // Style and script go in unescaped, since a browser does not decode entities inside these
    // elements and escaping would break selectors and comparisons.
    html += page_style;
    html += "</style>\n</head>\n<body>\n";
    add_page_header(html, input);
    add_squad_table(html, input);
    if (input.history) {
        add_squad_history(html, *input.history);
        add_player_histories(html, input);
        // The plan is shown only together with a history, which is also the only case in which
        // bericht_command computes one.
        if (input.plan != nullptr) add_plan(html, input);
    }
    // The script stands after the table because it looks the table up as soon as it runs; in the
    // head it would find nothing and return at once.
    html += "<script>";
    html += sort_script;
    html += "</script>\n</body>\n</html>\n";
    return html;
}

namespace {

// The Stände of the database, oldest first; none when there is no database to read (the
// default one is missing, or holds no Stand yet). On failure writes the message and gives
// the outcome.
Outcome read_history(const SquadStoreTarget& store, const LineText& word, const SquadModel& model,
                     std::optional<ReportHistory>& history, Output& out) {
    // Only a missing default database counts as having no history. When a word names one, the code
    // goes on to open it, so that a failure there reaches the user.
    if (word.empty() && !squad_database_exists(store, word)) return Outcome::ok;
    Outcome outcome = Outcome::ok;
    std::optional<SquadDatabase> database = open_squad_database(store, word, false, out, outcome);
    // No database at this point means that opening failed; open_squad_database has set outcome to
    // say how.
    if (!database) return outcome;
    SchemaState state = SchemaState::empty;
    const std::string& shown = database->name.shown;
    if (const StoreStatus status = schema_state(database->db, state); status != StoreStatus::ok) {
        return report_store_status(status, shown, false, out);
    }
    // Must come before report_schema_state, since an empty schema is a normal case here and gives
    // a page without history.
    if (state == SchemaState::empty) return Outcome::ok;
    if (const Outcome schema = report_schema_state(state, shown, out); schema != Outcome::ok) {
        return schema;
    }
    ReportHistory read;
    read.database = shown;
    if (const StoreStatus status = read_stands(database->db, read.stands);
        status != StoreStatus::ok) {
        return report_store_status(status, shown, false, out);
    }
    // Keeps the rule that a history which is set has at least one Stand; back() below and in the
    // page functions depends on it.
    if (read.stands.empty()) return Outcome::ok;
    // A header made up for this run, with just the parameters and the trade values filled in as
    // text, so that models_differ can compare the run with a saved Stand as it compares two
    // Stände.
    SnapshotHeader now;
    now.parameters = parameter_text(model.params);
    now.trade_values = trade_value_text(model.table);
    read.run_model_differs = models_differ(read.stands.back().header, now);
    // Set only after everything has been read, so an early return leaves the caller's history
    // empty and never half filled.
    history = std::move(read);
    return Outcome::ok;
}

}  // namespace

Outcome bericht_command(const SquadList& squad, const PlayerRecord& current,
                        const SquadModel& model, const SquadStoreTarget& store, Output& out,
                        const LineText& rest) {
    // The page of a big squad takes a while to build and write: what the run wrote so far
    // reaches its file first, so one who follows the output sees it meanwhile.
    out.flush_now();
    // The order here is cheap checks first: options, then the words they need, then an empty list.
    // A refusal therefore comes before the database is opened or a file is touched.
    const GivenOptions given = parse_options(bericht_syntax, rest);
    if (refuse_unknown_option(given, "bericht", out) != Outcome::ok) return Outcome::refused;
    if (refuse_missing_word(given, bericht_options, out) != Outcome::ok) return Outcome::refused;
    if (squad.entries().empty()) {
        out.print("Liste ist leer.\n");
        return Outcome::refused;
    }

    ReportInput input;
    input.time = store.setup.clock();
    input.season = model.season;
    input.round = model.params.ab_runde;
    input.section = model.params.in_abschnitt;
    // The page starts out sorted by RV-Wert without the script having run, so it reads sensibly in
    // print as well.
    input.rows = sorted_squad(squad, SquadOrder::rv);
    input.current = current;
    // An ok outcome does not mean that there is a history; it may still be unset, and the page is
    // then built from the list alone. Any other outcome ends the command before a file is written.
    if (const Outcome read = read_history(store, given.word('d'), model, input.history, out);
        read != Outcome::ok) {
        return read;
    }
    // Declared outside the block below because input keeps plain pointers to their contents; they
    // must live until report_html has returned.
    std::optional<PlanGrid> grid;
    std::optional<WertResult> best;
    if (input.history) {
        // Computed only with a history, as the plan section would not appear otherwise.
        // value_along then follows the best course found in the grid to get the values quoted
        // under the map.
        grid = plan_grid(model.params, current);
        best = value_along(model.params, model.table, current, grid->best);
        input.plan = &*grid;
        input.plan_best = &*best;
    }

    const CsvTarget& target = store.files;
    // Without an operand the name is "bericht", and ".html" is passed along as the ending for
    // completing it.
    const FileName completed = complete_file_name(
        file_name_of(given.operands().empty() ? LineText::as_is("bericht") : given.operands()[0]),
        target.reference, ".html");
    // The whole page is built in memory before the export begins, so the writing step has only
    // finished text to put in place. The lambda refers to this string, which must stay alive
    // during export_file.
    const std::string html = report_html(input);
    const Exported exported = export_file(
        target, completed,
        [&html](FileSystem& files, const FileName& name) {
            return replace_file(files, name, html);
        },
        out);
    if (exported.outcome == Outcome::ok) {
        // Printed only on success, and with the name that export_file gives back, not the one
        // passed in.
        out.print("%s: Bericht geschrieben.\n", exported.name.c_str());
    }
    return exported.outcome;
}

}  // namespace kef
