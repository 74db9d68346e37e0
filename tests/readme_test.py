#!/usr/bin/env python3
"""The README's week with the squad database runs as printed: its kader.kef and woche.kef are
written as the README prints them, `kef -e -z kader` and `kef -e -z woche` are run as it says,
and each run writes exactly the lines the README shows after it.

Usage: readme_test.py KEF README DATABASE (1 when kef is built with the squad's database)"""
import os
import subprocess
import sys
import tempfile

from checks import skip


def blocks_of(section):
    """The indented blocks of a section, each as its text (indent taken off, lines ended)."""
    blocks, block = [], None
    for line in section:
        if line.startswith("    "):
            block = block if block is not None else []
            block.append(line[4:] + "\n")
        elif line.strip() == "" and block is not None:
            block.append("\n")
        else:
            if block is not None:
                blocks.append("".join(block).rstrip("\n") + "\n")
            block = None
    if block is not None:
        blocks.append("".join(block).rstrip("\n") + "\n")
    return blocks


def main():
    kef, readme_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    if sys.argv[3] != "1":
        skip("kef is built without SQLite: apt-get install libsqlite3-dev, then configure again")
    with open(readme_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index("## Die Woche mit der Kader-Datenbank")
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("## "))
    kader, first_week, woche, later_week = blocks_of(lines[start + 1:end])[:4]
    env = {k: v for k, v in os.environ.items() if not k.startswith(("KEF_", "LC_"))}
    env.update({"LANG": "C.UTF-8", "KEF_TIME": "2026-12-18 20:15:00"})
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for name, text in (("kader.kef", kader), ("woche.kef", woche)):
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        for job, shown in (("kader", first_week), ("woche", later_week)):
            run = subprocess.run([kef, "-e", "-z", job], cwd=work, env=env, capture_output=True,
                                 stdin=subprocess.DEVNULL)
            written = run.stdout.decode("utf-8", "replace")
            if run.returncode != 0 or written != shown:
                print(f"FAIL: kef -e -z {job} (status {run.returncode}) wrote:\n{written}"
                      f"--- the README shows:\n{shown}--- stderr:\n{run.stderr.decode()}")
                failed = True
    if failed:
        sys.exit(1)
    print("README's week runs as printed")


if __name__ == "__main__":
    main()
