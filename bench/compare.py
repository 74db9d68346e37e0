#!/usr/bin/env python3
"""Runs the same random command file through two builds of kef and compares what they write.

compare.py OLD_KEF NEW_KEF [PLAYERS] [SEED]

The file enters PLAYERS random players (positions, ages, levels, extras) under parameters that
change now and then, and values each with `wert` in several forms (the optimizing search, its
tables, dictated courses) and with `plan`. A faster search must write every byte as before.
"""
import os
import random
import subprocess
import sys
import tempfile

AGES = ["tt", "nt", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"]
POSITIONS = ["T", "A", "V", "M", "S", "VM", "MS", "VS", "VMS", "TA", "F"]
WERTS = ["", "-rs", "-k", "-h", "-t", "-t -rs", "3 5", "-1 7", "2 -3", "4", "-v", "6 11 -rs"]


def setze_lines(rng):
    choices = [
        lambda: "setze Geduld %d" % rng.choice([100, 90, 80, 120, 0, 200]),
        lambda: "setze Ab-Runde %d" % rng.randint(1, 11),
        lambda: "setze Letzter-Handel %d" % rng.randint(1, 11),
        lambda: "setze Anzahl-Runden %d" % rng.randint(1, 11),
        lambda: "setze In-Abschnitt %d" % rng.randint(1, 3),
        lambda: "setze HIM-Halbe-SWP %g" % rng.choice([8, 4, 0, 12.5, 100]),
        lambda: "setze GHW-Extra %s" % rng.choice(["ja", "nein"]),
        lambda: "setze A-Feld-Anteil %d" % rng.randint(0, 100),
        lambda: "setze T-W\u00fcrfel %d" % rng.randint(11, 30),
        lambda: "setze Spiele %s" % " ".join(str(rng.randint(0, 4)) for _ in range(11)),
    ]
    return [rng.choice(choices)() for _ in range(rng.randint(1, 3))]


def player_line(rng, number):
    position = rng.choice(POSITIONS)
    line = ": 'C%05d' %s %s %d" % (number, position, rng.choice(AGES), rng.randint(0, 20))
    extras = []
    if rng.random() < 0.2:
        extras.append(">%d" % rng.randint(1, 20))
    if rng.random() < 0.2:
        extras.append("[%g]" % rng.choice([0, 0.5, 1, 1.5, 2, 3, -1]))
    if rng.random() < 0.1:
        extras.append("(%d)" % rng.randint(1, 9))
    if extras:
        line += " " + " ".join(extras)
    if rng.random() < 0.3:
        line += ", %d*%s" % (rng.randint(1, 5), rng.choice("TAVMS"))
    if rng.random() < 0.1:
        line += ", %d DP" % rng.randint(1, 40)
    if rng.random() < 0.1:
        line += ", %d HS" % rng.randint(1, 20)
    return line


def command_file(players, seed):
    rng = random.Random(seed)
    lines = []
    for number in range(players):
        if rng.random() < 0.05:
            lines.extend(setze_lines(rng))
        lines.append(player_line(rng, number))
        for wert in rng.sample(WERTS, 3):
            lines.append(("wert " + wert).rstrip())
        if rng.random() < 0.3:
            lines.append("plan")
    return "\n".join(lines) + "\nliste\n"


def output_of(kef, path, directory):
    result = subprocess.run([kef, "-z", path], cwd=directory, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    return result.returncode, result.stdout


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    players = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    with tempfile.TemporaryDirectory(prefix="kef-compare-") as directory:
        path = os.path.join(directory, "compare.kef")
        with open(path, "wb") as out:
            out.write(command_file(players, seed).encode("cp437"))
        old_status, old_text = output_of(old, path, directory)
        new_status, new_text = output_of(new, path, directory)
        if (old_status, old_text) == (new_status, new_text):
            print("compare: %d players, %d bytes written alike" % (players, len(old_text)))
            return
        old_lines, new_lines = old_text.split(b"\n"), new_text.split(b"\n")
        for number, (a, b) in enumerate(zip(old_lines, new_lines)):
            if a != b:
                print("compare: first difference in line %d:\n  old: %r\n  new: %r" %
                      (number + 1, a, b))
                break
        print("compare: status %d against %d, %d against %d lines" %
              (old_status, new_status, len(old_lines), len(new_lines)))
        sys.exit(1)


if __name__ == "__main__":
    main()
