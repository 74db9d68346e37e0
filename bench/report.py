#!/usr/bin/env python3
"""The time and size of `bericht` for a large squad with a long history.

report.py KEF [PLAYERS [STANDS]]

Builds kader.db with STANDS Stände (default 52, a year of weeks) of PLAYERS players (default
1,000), each week a round later (`runde +`) and with levels that move, then values the squad once
more and writes its report. The time of `bericht` is the time of that run less the time of the
same run without it (the best of five of each), so that the start and the valuations are taken
off. Goals: under a second and under 2 MB.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

POSITIONS = ["T", "A", "V", "M", "S", "VM", "MS", "AV"]
AGES = ["i", "ii", "iii", "iv", "v"]


def squad_lines(players, week):
    # Week by week through the rounds and into the next season, so that each week's save is
    # a Stand of its own (a save in the same season and round replaces that week's).
    lines = ["runde +"] * week
    for i in range(players):
        level = 2 + (i * 7) % 9 + (week + i) % 4
        lines.append(f": 'Spieler {i:04d} Müller' {POSITIONS[i % 8]} {AGES[i % 5]} {level}")
        lines.append("wert -h")
    return lines


def run(kef, directory, lines, week):
    with open(os.path.join(directory, "job.kef"), "w", encoding="utf-8") as job:
        job.write("\n".join(lines) + "\n")
    env = dict(os.environ, KEF_CHARSET="utf-8", KEF_TIME=f"2026-{1 + week // 28:02d}-"
               f"{1 + week % 28:02d} 20:15:00")
    start = time.perf_counter()
    done = subprocess.run([kef, "-z", "job.kef"], cwd=directory, env=env, capture_output=True,
                          check=True)
    return time.perf_counter() - start, done.stdout.decode("utf-8")


def main():
    kef = os.path.abspath(sys.argv[1])
    players = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    stands = int(sys.argv[3]) if len(sys.argv) > 3 else 52
    with tempfile.TemporaryDirectory() as directory:
        for week in range(stands):
            run(kef, directory, squad_lines(players, week) + ["liste -s"], week)
        last = squad_lines(players, stands)
        without = min(run(kef, directory, last, stands)[0] for _ in range(5))
        timings = []
        for _ in range(5):
            seconds, out = run(kef, directory, last + ["bericht"], stands)
            timings.append(seconds)
        if "bericht.html: Bericht geschrieben." not in out:
            sys.exit(f"no report written: {out[-200:]!r}")
        size = os.path.getsize(os.path.join(directory, "bericht.html"))
        with sqlite3.connect(os.path.join(directory, "kader.db")) as db:
            saved = db.execute("SELECT count(*) FROM stand").fetchone()[0]
        if saved != stands:
            sys.exit(f"{saved} Stände saved, not {stands}")
        seconds = min(timings) - without
        print(f"bericht of {players} players over {stands} Stände: {seconds * 1000:.0f} ms "
              f"(goal: under 1000 ms), {size / 1e6:.2f} MB (goal: under 2 MB)")


if __name__ == "__main__":
    main()
