#!/usr/bin/env python3
"""Writes a command file of N players, each entered and valued, to standard output.

players.py N distinct [WERT]   N players named P0000001 ... of one kind (the squad grows by one
                               row per player), each valued with `wert WERT` (default -h)
players.py N random [WERT]     N players of random positions, ages, levels and extras, named
                               from a small set, so that later ones replace earlier rows
"""
import random
import sys

AGES = ["tt", "nt", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"]
POSITIONS = ["T", "A", "V", "M", "S", "VM", "MS", "VS", "VMS"]


def main():
    count = int(sys.argv[1])
    kind = sys.argv[2] if len(sys.argv) > 2 else "distinct"
    wert = sys.argv[3] if len(sys.argv) > 3 else "-h"
    rng = random.Random(23)
    lines = []
    for number in range(count):
        if kind == "distinct":
            lines.append(": 'P%07d' M iii 8\n" % number)
        else:
            position = rng.choice(POSITIONS)
            age = rng.choice(AGES)
            level = rng.randint(1, 16)
            side = ", %d*S" % rng.randint(1, 5) if "S" not in position and rng.random() < 0.3 else ""
            lines.append(": 'R%03d' %s %s %d%s\n" % (rng.randrange(500), position, age, level, side))
        lines.append("wert %s\n" % wert if wert else "wert\n")
    sys.stdout.write("".join(lines))


if __name__ == "__main__":
    main()
