#!/usr/bin/env python3
"""Reads the workbooks of `liste -c`, `plan -c` and `chronik -k -c` back with a spreadsheet
reader (openpyxl).

Usage: workbook_test.py KEF BUILT DATABASE [SONAME]

BUILT is 1 when kef was built with libxlsxwriter, 0 when not; DATABASE 1 when it was built
with SQLite; SONAME is the name that kef loads libxlsxwriter by. A kef built with it whose
library cannot be loaded (a broken file found first) refuses a workbook's name with a message
that names the library. With libxlsxwriter, the test has kef write a squad and a plan as workbooks and as
CSV files, and checks in the workbooks the sheet names, the frozen bold header with its
autofilter, the cells with their types (integers for numbers, text for words, umlauts
included), that they hold what the CSV files hold, the totals as formulas with their values on
a sheet of their own, the marked best cell of the plan, the fitted column widths, and that a
workbook replaces an old file whole and leaves no temporary file. With SQLite too, it saves
three Stände and checks the history's sheet "Verlauf", its players' values against the totals,
and its native line chart of the totals. Without it, it checks that a
workbook's name is refused with its message while CSV is written as before, and is skipped.

Where openpyxl is missing, it says so and how to get it and exits with 77 (skipped); under
KEF_REQUIRE_ALL=1, as CI runs it, it fails instead.
"""

import csv
import os
import subprocess
import sys
import tempfile

from checks import SKIPPED, check, failures, skip


def run_kef(kef, directory, commands, more_env=None):
    """Runs kef on a command file of the lines in the UTF-8 setting, with more_env in its
    environment; gives its output."""
    with open(os.path.join(directory, "job.kef"), "w", encoding="utf-8") as job:
        job.write("\n".join(commands) + "\n")
    scratch = os.path.join(directory, "tmp")
    os.makedirs(scratch, exist_ok=True)
    env = dict(os.environ, KEF_CHARSET="utf-8", TMPDIR=scratch, **(more_env or {}))
    done = subprocess.run([kef, "-z", "job.kef"], cwd=directory, env=env, capture_output=True,
                          timeout=60, check=False)
    check(done.returncode == 0, f"kef ends with status {done.returncode}")
    check(os.listdir(scratch) == [], f"scratch files left behind: {os.listdir(scratch)}")
    return done.stdout.decode("utf-8")


def csv_rows(path):
    with open(path, encoding="utf-8-sig", newline="") as file:
        return list(csv.reader(file, delimiter=";"))


SQUAD = [
    ": 'Jürgen \"Kobra\" Groß' S v 12",
    "wert -h",
    ": 'Le;Blanc' A ii 7",
    "wert -t -h",
    ": 'Hans-Jürgen Müller-Lüdenscheid' S v 20",
    "wert -h",
    ": 'Minus' VMS tt 0 [10]",
    "wert -h 10 0",
    ": M iii 5",
    "wert -h",
]


def without_workbooks(kef, directory):
    """A kef without libxlsxwriter refuses a workbook's name and writes CSV as before."""
    out = run_kef(kef, directory, SQUAD + ["liste -c kader.xlsx", "liste -c kader",
                                           "plan -c plan.XLSX"])
    refusal = "Arbeitsmappen schreibt dieses kef nicht (ohne libxlsxwriter gebaut)."
    check(f"kader.xlsx: {refusal}\n" in out, f"no refusal of the workbook in {out!r}")
    check(f"plan.XLSX: {refusal}\n" in out, f"no refusal of the plan's workbook in {out!r}")
    check("kader.csv: 5 Spieler geschrieben.\n" in out, f"no CSV written: {out!r}")
    check(not os.path.exists(os.path.join(directory, "kader.xlsx")), "a workbook was written")
    skip("kef was built without libxlsxwriter, so no workbook is read back "
         "(apt-get install libxlsxwriter-dev, then configure again)")


def with_a_broken_library(kef, directory, soname):
    """A library that is there but cannot be loaded is named, not taken for a build without it."""
    broken = os.path.join(directory, "kaputt")
    os.makedirs(broken, exist_ok=True)
    with open(os.path.join(broken, soname), "w", encoding="ascii") as library:
        library.write("kein Programm\n")
    out = run_kef(kef, directory, SQUAD + ["liste -c kader.xlsx"], {"LD_LIBRARY_PATH": broken})
    refusal = f"Arbeitsmappen schreibt dieses kef nicht ({soname} kann nicht geladen werden)."
    check(f"kader.xlsx: {refusal}\n" in out, f"no refusal that names the library in {out!r}")
    check(not os.path.exists(os.path.join(directory, "kader.xlsx")), "a workbook was written")


def cell_text(value):
    """A cell's value as the CSV file writes it."""
    return "" if value is None else str(value)


def check_same_cells(sheet, rows, what):
    """The sheet's first rows hold what the CSV rows hold, numbers as integers."""
    for r, row in enumerate(rows, start=1):
        for c, text in enumerate(row, start=1):
            value = sheet.cell(row=r, column=c).value
            check(cell_text(value) == text, f"{what} {r}/{c}: {value!r}, the CSV has {text!r}")
            if r > 1 and value is not None and text.lstrip("-").isdigit():
                check(type(value) is int, f"{what} {r}/{c}: {value!r} is no integer")
            elif value is not None:
                check(isinstance(value, str), f"{what} {r}/{c}: {value!r} is no text")


def check_layout(sheet, name, last_column, row_count):
    check(sheet.title == name, f"the sheet is named {sheet.title!r}, not {name!r}")
    check(sheet.freeze_panes == "A2", f"{name}: the panes are frozen at {sheet.freeze_panes}")
    expected = f"A1:{last_column}{row_count + 1}"
    check(sheet.auto_filter.ref == expected, f"{name}: filter {sheet.auto_filter.ref} != {expected}")
    for cell in sheet[1]:
        check(cell.font.b, f"{name}: the header {cell.value!r} is not bold")


def check_squad(openpyxl, directory, out):
    check("kader.xlsx: 5 Spieler geschrieben.\n" in out, f"no squad workbook reported: {out!r}")
    rows = csv_rows(os.path.join(directory, "kader.csv"))
    book = openpyxl.load_workbook(os.path.join(directory, "kader.xlsx"))
    check(book.sheetnames == ["Kader", "Summe"], f"sheets {book.sheetnames}")
    sheet = book["Kader"]
    check_layout(sheet, "Kader", "M", len(rows) - 1)
    check_same_cells(sheet, rows, "Kader")
    names = [sheet.cell(row=r, column=1).value for r in range(2, len(rows) + 1)]
    check("Jürgen \"Kobra\" Groß" in names and "Hans-Jürgen Müller-Lüdenscheid" in names,
          f"the names with umlauts are {names}")
    ages = [sheet.cell(row=r, column=5).value for r in range(2, len(rows) + 1)]
    check(-1 in ages and 5 in ages, f"the age numbers are {ages}")

    # Kader holds the header and the players alone, so that a reader that takes the sheet as
    # one table (pandas' read_excel) takes no empty row and no sum for a player.
    check(sheet.max_row == len(rows), f"Kader has {sheet.max_row} rows for {len(rows) - 1} players")
    # The totals stand on a sheet of their own under the same header, as formulas over the
    # rows of Kader that a filter shows.
    summe = book["Summe"]
    check([cell.value for cell in summe[1]] == rows[0], f"the totals' header {list(summe[1])}")
    check(summe.max_row == 2, f"Summe has {summe.max_row} rows")
    label = summe["A2"].value
    check(label == '="Summe ("&SUBTOTAL(103,Kader!B2:B6)&" Spieler)"',
          f"the totals label {label!r}")
    for column in "GHI":
        formula = summe[f"{column}2"].value
        check(formula == f"=SUBTOTAL(109,Kader!{column}2:{column}6)", f"the total {formula!r}")
        check(summe[f"{column}2"].font.b, f"the total {column} is not bold")
    # Readers that compute no formulas show the values kef computed.
    values = openpyxl.load_workbook(os.path.join(directory, "kader.xlsx"), data_only=True)
    shown = values["Summe"]
    check(shown["A2"].value == "Summe (5 Spieler)", f"the label's value {shown['A2'].value!r}")
    for index, column in enumerate("GHI", start=6):
        expected = sum(int(row[index]) for row in rows[1:])
        value = shown[f"{column}2"].value
        check(value == expected, f"the total of {column} is {value!r}, not {expected}")

    # Each column is as wide as its widest text.
    for index, letter in enumerate("ABCDEFGHIJKLM"):
        widest = max(len(row[index]) for row in rows)
        width = sheet.column_dimensions[letter].width
        check(width >= widest, f"column {letter} is {width} wide for a text of {widest}")


# Three weeks saved as Stände; Yilmaz is missing in the second.
WEEKS = [
    [": 'Jürgen Groß' M iii 5", "wert -h", ": 'Keller' T iv 9", "wert -h",
     ": 'Yilmaz' VM i 6", "wert -h"],
    [": 'Jürgen Groß' M iii 6", "wert -h", ": 'Keller' T iv 9", "wert -h"],
    [": 'Jürgen Groß' M iii 7", "wert -h", ": 'Keller' T iv 8", "wert -h",
     ": 'Yilmaz' VM i 6", "wert -h"],
]


def check_history(openpyxl, kef, directory):
    """chronik -k -c writes the totals per Stand and, in a workbook, the sheet Verlauf of each
    player's RV-Wert per Stand with a native line chart of the totals."""
    history = os.path.join(directory, "verlauf")
    os.mkdir(history)
    for week, lines in enumerate(WEEKS, start=1):
        run_kef(kef, history, [f"setze Ab-Runde {week + 1}"] + lines + ["liste -s"],
                {"KEF_TIME": f"2026-10-0{week} 20:15:00"})
    out = run_kef(kef, history, ["chronik -k -c verlauf.xlsx", "chronik -k -c verlauf"])
    check("verlauf.xlsx: Chronik geschrieben.\n" in out, f"no history workbook: {out!r}")
    totals = csv_rows(os.path.join(history, "verlauf.csv"))
    book = openpyxl.load_workbook(os.path.join(history, "verlauf.xlsx"))
    check(book.sheetnames == ["Chronik", "Verlauf"], f"sheets {book.sheetnames}")
    check_same_cells(book["Chronik"], totals, "Chronik")
    check(totals[0][2] == "Saison" and [row[2] for row in totals[1:]] == ["1", "1", "1"],
          f"the seasons are {[row[2] for row in totals]}")
    sheet = book["Verlauf"]
    check_layout(sheet, "Verlauf", "E", 3)
    rows = [list(row) for row in sheet.iter_rows(values_only=True)]
    check(rows[0] == ["Name", "Spieler", "Stand 1", "Stand 2", "Stand 3"], f"header {rows[0]}")
    check([row[0] for row in rows[1:]] == ["Jürgen Groß", "Keller", "Yilmaz"],
          f"the players are {[row[0] for row in rows[1:]]}")
    check(rows[3][3] is None and all(isinstance(v, int) for v in rows[3][2:3] + rows[3][4:]),
          f"Yilmaz's row is {rows[3]}")
    # Each Stand's column of the players sums to the total of Chronik.
    for stand in range(3):
        column = sum(row[2 + stand] or 0 for row in rows[1:])
        check(column == int(totals[1 + stand][7]),
              f"Stand {stand + 1}: the players sum to {column}, Chronik says {totals[1 + stand][7]}")

    charts = sheet._charts
    if not check(len(charts) == 1, f"{len(charts)} charts in Verlauf"):
        return
    chart = charts[0]
    check(type(chart).__name__ == "LineChart", f"the chart is a {type(chart).__name__}")
    check(chart.title.tx.rich.p[0].r[0].t == "Summen des Kaders je Stand", "the chart's title")
    names = [series.tx.v if series.tx.v else series.tx.strRef.f for series in chart.series]
    check(names == ["NL-Summe", "GH-Summe", "RV-Summe"], f"the lines are {names}")
    values = [series.val.numRef.f for series in chart.series]
    check(values == ["Chronik!$F$2:$F$4", "Chronik!$G$2:$G$4", "Chronik!$H$2:$H$4"],
          f"the lines take {values}")
    categories = {series.cat.numRef.f for series in chart.series}
    check(categories == {"Chronik!$A$2:$A$4"}, f"along the x axis {categories}")


def check_plan(openpyxl, directory, out):
    check("plan.xlsx: Plan geschrieben.\n" in out, f"no plan workbook reported: {out!r}")
    rows = csv_rows(os.path.join(directory, "plan.csv"))
    book = openpyxl.load_workbook(os.path.join(directory, "plan.xlsx"))
    sheet = book.active
    check_layout(sheet, "Plan", "M", len(rows) - 1)
    check_same_cells(sheet, rows, "Plan")
    # The one marked cell is the best course: the marked "*" of the printed grid, M nT 3 trained
    # up to II and sold at III.
    marked = [cell.coordinate for line in sheet.iter_rows() for cell in line
              if cell.fill.fgColor.rgb not in (None, "00000000")]
    check(marked == ["E5"], f"the marked cells are {marked}")
    check(sheet["E5"].value == 654 and sheet["E5"].font.b, f"the best cell {sheet['E5'].value}")
    check(sheet["A5"].value == "II" and sheet["E1"].value == "III", "the best cell's headings")


def check_replacing(directory, out):
    """An old file is replaced whole; a directory in the way is refused."""
    check("alt.xlsx: 5 Spieler geschrieben.\n" in out, f"the old file was not replaced: {out!r}")
    with open(os.path.join(directory, "alt.xlsx"), "rb") as file:
        check(file.read(2) == b"PK", "the replaced file is no workbook")
    check("ordner.xlsx: Datei kann nicht geöffnet werden.\n" in out, f"no refusal: {out!r}")
    left = sorted(name for name in os.listdir(directory) if ".tmp" in name)
    check(left == [], f"temporary files left: {left}")


def fd_targets(pid):
    """What the descriptors of the process are open on, as far as they are there still."""
    targets = []
    try:
        descriptors = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return targets
    for descriptor in descriptors:
        try:
            targets.append(os.readlink(f"/proc/{pid}/fd/{descriptor}"))
        except OSError:
            pass
    return targets


def check_killed_export(kef, directory):
    """An export killed while the library builds the workbook leaves no file of the squad's
    data in the directory for temporary files; a directory that cannot be used is named."""
    scratch = os.path.join(directory, "tmp-kill")
    os.makedirs(scratch)
    lines = []
    for number in range(20000):
        lines += [f": 'P{number:05d}' M iii 8", "wert -h"]
    with open(os.path.join(directory, "gross.kef"), "w", encoding="ascii") as job:
        job.write("\n".join(lines + ["liste -c gross.xlsx"]) + "\n")
    env = dict(os.environ, KEF_CHARSET="utf-8", TMPDIR=scratch)
    process = subprocess.Popen([kef, "-z", "gross.kef"], cwd=directory, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    caught = False
    while not caught and process.poll() is None:
        caught = any(target.startswith(scratch) for target in fd_targets(process.pid))
    if caught:
        process.kill()
    process.wait()
    check(caught, "the export ended before it could be killed while it built the workbook")
    left = {name: os.path.getsize(os.path.join(scratch, name)) for name in os.listdir(scratch)}
    check(not any(name.startswith("kef-") or size > 0 for name, size in left.items()),
          f"the killed export left {left}")
    check(not os.path.exists(os.path.join(directory, "gross.xlsx")), "a killed export was written")

    missing = os.path.join(directory, "fehlt")
    with open(os.path.join(directory, "klein.kef"), "w", encoding="ascii") as job:
        job.write(": 'Klein' M iii 8\nwert -h\nliste -c klein.xlsx\n")
    done = subprocess.run([kef, "-z", "klein.kef"], cwd=directory, capture_output=True,
                          env=dict(env, TMPDIR=missing), timeout=60, check=False)
    message = f"{missing}: Verzeichnis für temporäre Dateien kann nicht benutzt werden.\n"
    check(message in done.stdout.decode("utf-8"), f"no message naming {missing}: {done.stdout!r}")


def main():
    kef, built, database = sys.argv[1], sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as directory:
        if built != "1":
            without_workbooks(kef, directory)
        if len(sys.argv) > 4 and sys.argv[4]:
            with_a_broken_library(kef, directory, sys.argv[4])
        try:
            import openpyxl
        except ImportError:
            skip("the Python module openpyxl is missing (apt-get install python3-openpyxl)")
        with open(os.path.join(directory, "alt.xlsx"), "w", encoding="ascii") as old:
            old.write("alte Daten\n")
        os.mkdir(os.path.join(directory, "ordner.xlsx"))
        out = run_kef(kef, directory, SQUAD + [
            "liste -c kader.xlsx", "liste -c kader", "liste -c alt.xlsx", "liste -c ordner.xlsx",
            "setze Geduld 90", "setze Ab-Runde 3", ": 'Novak' M nt 3",
            "plan -c plan.xlsx", "plan -c plan"])
        check_squad(openpyxl, directory, out)
        check_plan(openpyxl, directory, out)
        check_replacing(directory, out)
        check_killed_export(kef, directory)
        if database == "1":
            check_history(openpyxl, kef, directory)
    if failures:
        sys.exit(1)
    print("the workbooks read back as written")


if __name__ == "__main__":
    main()
