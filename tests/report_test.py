#!/usr/bin/env python3
"""Checks the HTML report of `bericht` with a validator and in a real browser.

Usage: report_test.py KEF DATABASE html
       report_test.py KEF DATABASE browser SHOTS

DATABASE is 1 when kef was built with SQLite, 0 when not.

Both build the same squad first: 20 players, names with umlauts, with letters that code page
437 lacks and with markup, valued over 8 weeks and saved as 8 Stände of kader.db (the model
changes with Stand 5, a player leaves after Stand 2, another comes with Stand 6), then valued
a ninth time and reported.

html: the page and the page of the list alone are valid HTML by tidy (Debian's tidy).
browser: headless chromium opens the page and, from the rendered page, checks that every
player's row is there and no name became markup (no dialog, no element of its own, nothing
loaded); that the points of each player's chart and of the squad's chart stand where the
database's values put them; that the fragment #sort=... and clicks on a heading sort the
table; and that at a phone's and a desktop's width, and printed on A4, the page needs no
horizontal scrolling.
It writes a screenshot at each width into SHOTS.

Where tidy, chromium or SQLite is missing, the test says so and how to get it and exits with
77 (skipped); under KEF_REQUIRE_ALL=1, as CI runs it, it fails instead.
"""

import base64
import json
import html.parser
import os
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse

from checks import SKIPPED, check, failures, skip

TIMEOUT = 60.0


# Names of at most 30 characters, as kef keeps them (one a single long word); none holds the
# quote of the entry line.
HOSTILE = [
    "<script>alert(1)</script>",
    "<img src=x onerror=alert(2)>",
    '"><b id=boese>fett</b>',
    "</title><h1>Titel",
    "&amp; &lt;Co&gt;",
]
NAMES = HOSTILE + [
    "Jürgen Groß", "Özcan Çelik", "Łukasz Wójcik", "Åsa Ødegård", "Hans-Jürgen Müller",
    "Björn Sæther", "Zoë Ägerter", "Émile Dubois", "Nuño Peña", "Ütz Öhlmann",
    "Keller", "Brandt", "Yilmaz", "Neumann", "MaxWilhelmWolfgangWernerMüller",
]
LEAVES = "Brandt"      # not in the Stände after Stand 2, back for the report
COMES = "Neumann"      # first in Stand 6
A4_WIDTH = round((210 - 2 * 15) / 25.4 * 96)
POSITIONS = ["T", "A", "V", "M", "S", "VM", "MS", "AV"]
AGES = ["i", "ii", "iii", "iv", "v"]


def player_lines(week):
    """The entry and wert lines of the squad in one week (1 to 9)."""
    lines = []
    for i, name in enumerate(NAMES):
        if name == LEAVES and 2 < week < 9:
            continue
        if name == COMES and week < 6:
            continue
        level = 2 + (i * 7) % 9 + (week + i) % 4
        lines.append(f": '{name}' {POSITIONS[i % len(POSITIONS)]} {AGES[i % len(AGES)]} {level}")
        lines.append("wert -h")
    return lines


def run_kef(kef, directory, week, commands):
    with open(os.path.join(directory, "job.kef"), "w", encoding="utf-8") as job:
        job.write("\n".join(commands) + "\n")
    env = dict(os.environ, KEF_CHARSET="utf-8", KEF_TIME=f"2026-10-{week:02d} 20:15:00")
    done = subprocess.run([kef, "-z", "job.kef"], cwd=directory, env=env, capture_output=True,
                          timeout=120, check=False)
    check(done.returncode == 0, f"week {week}: kef ends with status {done.returncode}")
    return done.stdout.decode("utf-8")


def build_squad(kef, directory):
    """Eight weeks saved as Stände, a ninth valued and reported; and the list alone."""
    for week in range(1, 9):
        model = ["setze Geduld 90"] if week >= 5 else []
        out = run_kef(kef, directory, week,
                      model + [f"setze Ab-Runde {week + 1}"] + player_lines(week) + ["liste -s"])
        check(f"kader.db: Stand {week} mit " in out, f"week {week}: no Stand saved: {out!r}")
    out = run_kef(kef, directory, 9,
                  ["setze Geduld 90", "setze Ab-Runde 10"] + player_lines(9) + ["bericht"])
    check("bericht.html: Bericht geschrieben.\n" in out, f"no report written: {out!r}")
    alone = os.path.join(directory, "allein")
    os.mkdir(alone)
    out = run_kef(kef, alone, 9, player_lines(9) + ["bericht ../liste"])
    check("../liste.html: Bericht geschrieben.\n" in out, f"no list written: {out!r}")


def database_values(directory):
    """Per name as typed, its RV-Wert in each Stand (None where it has none); the Stände's
    totals of NL, GH and RV."""
    with sqlite3.connect(os.path.join(directory, "kader.db")) as db:
        stands = [row[0] for row in db.execute("SELECT nummer FROM stand ORDER BY nummer")]
        values = {}
        for stand, name, rv in db.execute("SELECT stand, name, rv_wert FROM spieler"):
            values.setdefault(name, [None] * len(stands))[stands.index(stand)] = rv
        totals = [list(db.execute("SELECT SUM(nl_wert), SUM(gh_wert), SUM(rv_wert) "
                                  "FROM spieler WHERE stand = ?", (stand,)).fetchone())
                  for stand in stands]
    return stands, values, totals


class Elements(html.parser.HTMLParser):
    """The scripts of a page, and the elements that would load something."""

    def __init__(self):
        super().__init__()
        self.loads = []
        self.scripts = 0

    def handle_starttag(self, tag, attrs):
        self.scripts += tag == "script"
        self.loads += [(tag, name) for name, _ in attrs if name in ("src", "href", "srcset")]


def check_html(directory):
    if shutil.which("tidy") is None:
        skip("tidy is missing, which checks the page (apt-get install tidy)")
    for name in ("bericht.html", "liste.html"):
        done = subprocess.run(["tidy", "-e", "-q", os.path.join(directory, name)],
                              capture_output=True, timeout=60, check=False)
        check(done.returncode == 0,
              f"{name}: tidy finds {done.stderr.decode('utf-8', 'replace')!r}")
    with open(os.path.join(directory, "liste.html"), encoding="utf-8") as page:
        alone = page.read()
    check('id="verlauf"' not in alone, "the page of the list alone has the squad's history")
    with open(os.path.join(directory, "bericht.html"), encoding="utf-8") as page:
        text = page.read()
    for name in HOSTILE:
        check(name not in text, f"the name {name!r} stands in the page as it is")
    elements = Elements()
    elements.feed(text)
    check(elements.loads == [] and "@import" not in text and "url(" not in text,
          f"the page names something to load: {elements.loads}")
    check(elements.scripts == 1, f"{elements.scripts} scripts in the page")


class Browser:
    """Headless chromium, driven over its DevTools protocol on a pair of pipes."""

    def __init__(self, profile):
        commands_read, self.commands = os.pipe()
        self.replies, replies_write = os.pipe()
        arguments = [shutil.which("chromium"), "--headless", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                     # A container's small /dev/shm would otherwise end the renderer.
                     "--disable-dev-shm-usage",
                     f"--user-data-dir={profile}", "--remote-debugging-pipe"]
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")

        def pipes_as_3_and_4():
            os.dup2(commands_read, 3)
            os.dup2(replies_write, 4)

        self.process = subprocess.Popen(arguments + ["about:blank"], pass_fds=(3, 4),
                                        preexec_fn=pipes_as_3_and_4,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands_read)
        os.close(replies_write)
        self.buffer = b""
        self.last_id = 0
        self.events = []
        self.dialogs = []
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network", "Runtime"):
            self.send(f"{domain}.enable", session=True)

    def read_message(self, deadline):
        while b"\0" not in self.buffer:
            ready, _, _ = select.select([self.replies], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise TimeoutError("chromium does not answer")
            chunk = os.read(self.replies, 1 << 16)
            if not chunk:
                raise EOFError("chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=False):
        self.last_id += 1
        message = {"id": self.last_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + TIMEOUT
        while True:
            reply = self.read_message(deadline)
            if reply.get("id") == self.last_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_for(self, method):
        """Waits for the event; a dialog that opens meanwhile (which would stop the page) is
        noted in dialogs and closed."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == "Page.javascriptDialogOpening":
                    self.dialogs.append(event["params"].get("message"))
                    del self.events[i]
                    self.send("Page.handleJavaScriptDialog", {"accept": True}, session=True)
                    break
                if event.get("method") == method:
                    del self.events[: i + 1]
                    return event
            else:
                self.events.append(self.read_message(deadline))

    def open(self, url, width, height):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1,
                   "mobile": width < 600}, session=True)
        self.send("Page.navigate", {"url": "about:blank"}, session=True)
        self.wait_for("Page.loadEventFired")
        self.events.clear()
        self.send("Page.navigate", {"url": url}, session=True)
        self.wait_for("Page.loadEventFired")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True}, session=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"the page's script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        shot = self.send("Page.captureScreenshot", {"format": "png"}, session=True)
        with open(path, "wb") as file:
            file.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.send("Browser.close")
        except (EOFError, TimeoutError, RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# What the rendered page shows, gathered by the page's own DOM.
MEASURE = """JSON.stringify((function () {
  var table = document.getElementById("kadertabelle");
  function column(key) {
    var heads = table.tHead.rows[0].cells;
    for (var i = 0; i < heads.length; ++i)
      if (heads[i].getAttribute("data-spalte") === key) return i;
    return -1;
  }
  function cells(key, attribute) {
    var index = column(key);
    return Array.prototype.map.call(table.tBodies[0].rows, function (row) {
      var cell = row.cells[index];
      return attribute ? cell.getAttribute(attribute) : cell.textContent;
    });
  }
  function points(svg) {
    var found = [];
    svg.querySelectorAll("polyline.linie").forEach(function (line) {
      line.getAttribute("points").split(" ").forEach(function (pair) {
        var xy = pair.split(",");
        found.push([Number(xy[0]), Number(xy[1])]);
      });
    });
    svg.querySelectorAll("circle.punkt").forEach(function (dot) {
      found.push([Number(dot.getAttribute("cx")), Number(dot.getAttribute("cy"))]);
    });
    return found;
  }
  var small = Array.prototype.map.call(document.querySelectorAll("#spieler figure"),
    function (figure) {
      var svg = figure.querySelector("svg");
      return {name: figure.querySelector("figcaption").textContent,
              scale: svg.getAttribute("data-skala"), points: points(svg)};
    });
  var chart = document.querySelector("svg.diagramm");
  var series = {};
  ["nl", "gh", "rv"].forEach(function (name) {
    var group = chart.querySelectorAll("g." + name)[1];
    series[name] = Array.prototype.map.call(group.querySelectorAll("circle.punkt"),
      function (dot) { return [Number(dot.getAttribute("cx")), Number(dot.getAttribute("cy"))]; });
  });
  return {
    names: cells("Name"), rv: cells("RV-Wert", "data-wert"),
    rvChange: cells("RV-Änderung", "data-wert"), sorted: table.getAttribute("data-sortiert"),
    ariaSort: Array.prototype.map.call(table.tHead.rows[0].cells,
      function (head) { return head.getAttribute("aria-sort"); }),
    markup: document.querySelectorAll("#boese, #kader img, #kader script, h1").length,
    title: document.title,
    marked: document.querySelectorAll("svg.waerme rect.markiert").length,
    small: small, chart: {scale: chart.getAttribute("data-skala"), series: series},
    innerWidth: window.innerWidth,
    scrollWidth: Math.max(document.documentElement.scrollWidth, document.body.scrollWidth)
  };
})())"""


def value_at(scale, y):
    low, high, bottom, top = (float(part) for part in scale.split())
    return low + (bottom - y) / (bottom - top) * (high - low)


def check_chart(what, scale, points, values):
    """The points, left to right, are the values that there are, each where the scale puts
    it (within the tenth of a unit that a coordinate is rounded to)."""
    low, high, bottom, top = (float(part) for part in scale.split())
    tolerance = 0.06 * (high - low) / (bottom - top) + 1e-9
    present = [value for value in values if value is not None]
    shown = [value_at(scale, y) for _, y in sorted(points)]
    if not check(len(shown) == len(present),
                 f"{what}: {len(shown)} points for {len(present)} values"):
        return
    for value, seen in zip(present, shown):
        check(abs(value - seen) <= tolerance, f"{what}: a point at {seen:.1f} for {value}")


def check_page(page, stands, values, totals):
    check(sorted(page["names"]) == sorted(NAMES), f"the rows are {page['names']}, not {NAMES}")
    check(page["markup"] == 1, f"{page['markup'] - 1} elements made of names")
    check(page["title"].startswith("Kader-Bericht vom "), f"the title is {page['title']!r}")
    check(page["marked"] == 1, f"{page['marked']} marked cells in the plan")
    for figure in page["small"]:
        name = figure["name"]
        if check(name in values, f"a chart of {name!r}, who is in no Stand"):
            check_chart(f"the chart of {name!r}", figure["scale"], figure["points"], values[name])
    check(len(page["small"]) == len(NAMES), f"{len(page['small'])} small charts")
    check(values[COMES][:5] == [None] * 5 and values[LEAVES][2:] == [None] * 6,
          "the squad of the Stände is not the one built")
    for index, name in enumerate(("nl", "gh", "rv")):
        check_chart(f"the squad's {name} chart", page["chart"]["scale"],
                    page["chart"]["series"][name], [total[index] for total in totals])


def check_sorting(browser, url):
    browser.open(url + "#sort=RV-Wert,auf", 1280, 900)
    page = json.loads(browser.evaluate(MEASURE))
    rv = [int(value) for value in page["rv"]]
    check(rv == sorted(rv), f"#sort=RV-Wert,auf gives {rv}")
    check(page["sorted"] == "RV-Wert,auf", f"the table says it is sorted by {page['sorted']}")

    # The change column by its name, percent-encoded as a link would carry it: the new
    # player, who has no change, last.
    browser.open(url + "#sort=" + urllib.parse.quote("RV-Änderung"), 1280, 900)
    page = json.loads(browser.evaluate(MEASURE))
    changes = page["rvChange"]
    check(changes[-1] is None and all(change is not None for change in changes[:-1]),
          f"the player without a change is not last: {changes}")
    known = [int(change) for change in changes[:-1]]
    check(known == sorted(known, reverse=True), f"#sort=RV-Änderung gives {known}")

    # A click on a heading sorts by its column, words from A; a second click the other way.
    click = ('document.querySelector(\'#kadertabelle th[data-spalte="Name"] button\').click();'
             " 0")
    browser.evaluate(click)
    names = json.loads(browser.evaluate(MEASURE))["names"]
    in_order = browser.evaluate(
        "JSON.stringify(%s.slice().sort(function (a, b) { return a.localeCompare(b, 'de'); }))"
        % json.dumps(names))
    check(names == json.loads(in_order), f"a click on Name gives {names}")
    browser.evaluate(click)
    page = json.loads(browser.evaluate(MEASURE))
    check(page["names"] == list(reversed(names)), f"a second click gives {page['names']}")
    check(page["ariaSort"][0] == "descending" and page["ariaSort"].count(None) ==
          len(page["ariaSort"]) - 1, f"the headings say {page['ariaSort']}")


def check_browser(directory, shots):
    if shutil.which("chromium") is None:
        skip("chromium is missing, which renders the page (apt-get install chromium)")
    stands, values, totals = database_values(directory)
    check(len(stands) == 8, f"{len(stands)} Stände")
    url = "file://" + urllib.parse.quote(os.path.join(directory, "bericht.html"))
    os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        browser = Browser(profile)
        try:
            for width, height in ((375, 812), (1280, 900)):
                browser.open(url, width, height)
                page = json.loads(browser.evaluate(MEASURE))
                check(page["innerWidth"] == width, f"the window is {page['innerWidth']} wide")
                check(page["scrollWidth"] <= width,
                      f"at {width} pixels the page is {page['scrollWidth']} wide")
                check_page(page, stands, values, totals)
                browser.screenshot(os.path.join(shots, f"bericht-{width}.png"))
                loaded = [event["params"]["request"]["url"] for event in browser.events
                          if event.get("method") == "Network.requestWillBeSent"]
                check(all(request.startswith(url) for request in loaded),
                      f"the page loads {loaded}")
            # Printed on A4 (210 mm less 15 mm margins each side, at 96 pixels an inch), the
            # page keeps within the paper's width; a pixel more is the rounding of a fraction.
            browser.send("Emulation.setEmulatedMedia", {"media": "print"}, session=True)
            browser.open(url, A4_WIDTH, 1100)
            printed = json.loads(browser.evaluate(MEASURE))["scrollWidth"]
            check(printed <= A4_WIDTH + 1, f"printed on A4 the page is {printed} pixels wide")
            browser.send("Emulation.setEmulatedMedia", {"media": ""}, session=True)
            check_sorting(browser, url)
            check(browser.dialogs == [], f"names opened dialogs: {browser.dialogs}")
        finally:
            browser.close()
    for width in (375, 1280):
        with open(os.path.join(shots, f"bericht-{width}.png"), "rb") as file:
            header = file.read(24)
        check(header[:8] == b"\x89PNG\r\n\x1a\n" and
              int.from_bytes(header[16:20], "big") == width, f"no screenshot {width} wide")


def main():
    kef, database, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    if database != "1":
        skip("kef is built without SQLite, so there are no Stände "
             "(apt-get install libsqlite3-dev, then configure again)")
    with tempfile.TemporaryDirectory() as directory:
        build_squad(kef, directory)
        if mode == "html":
            check_html(directory)
        else:
            check_browser(directory, sys.argv[4])
    if failures:
        sys.exit(1)
    print("the report checks out" + (" in the browser" if mode == "browser" else ""))


if __name__ == "__main__":
    main()
