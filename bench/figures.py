#!/usr/bin/env python3
"""The figures of kef's speed and memory, measured on the built program.

figures.py KEF [scaling|batch|echo|exports|startup|memory|instructions|plan|rows|all]
           [--allocations KEF_ALLOCATIONS | --row-bytes B]

Every run writes its output and error stream into a regular file, as `kef > file 2>&1`.

scaling  `wert -h` of 1,000 and of 100,000 distinct players: the cost per player of each
         (the start-up taken off) and their ratio; goal: at most 1.2
batch    N random players valued with `wert` against a file that writes the same text with
         `echo`, in each console setting: the ratio of the two runs; goal: at most 2
echo     the instructions of that echo floor (callgrind, the start-up taken off) per player,
         that is per the lines one `wert` writes, in each console setting; goal: at most 12,000
exports  `liste -c` of 100,000 players to CSV against Python's csv writing the same rows (the
         time of one export; goal: at most 1.2), and the peak resident size of the run that
         writes them as a workbook (goal: at most 60 MB) and as CSV
startup  `kef -z empty` against a C program that writes one line, both built on this machine:
         the mean of many starts and their ratio (goal: at most 1.2), and the instructions of
         both; and the same C program linked with libm, which kef needs, calling nothing of
         it (as a start of kef does not), and kef as a copy written in one piece (the linker
         writes it in small pieces, which the page cache keeps as single pages)
instructions
         the instructions per `wert` in a batch of 2,000 random players (callgrind, the start-up
         taken off), and those of the search alone; goals: at most 15,000 and 8,000; and the
         same for 2,000 players of whom none is alike another but for his name, whose courses
         kef cannot take from the ones found before
plan     the instructions of `plan` against a `wert` of the same 500 players, each unlike the
         others in more than his name, in each console setting; goal: at most 2
rows     the growth of the peak resident size per player over 1,000,000 distinct players, each
         one squad row; goal: at most 120 bytes
memory   the peak resident size of `kef -z empty` and of a run of 100,000 distinct players; the
         growth per player, against the heap bytes a squad row takes (as kef_allocations
         measures it: --allocations runs it, --row-bytes gives its figure)
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def players_file(directory, count, kind, wert):
    path = os.path.join(directory, "%s_%d.kef" % (kind, count))
    if not os.path.exists(path):
        with open(path, "w", encoding="latin-1") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "players.py"), str(count), kind,
                            wert], stdout=out, check=True)
    return path


def build_c(directory, name, libraries=()):
    program = os.path.join(directory, name)
    if not os.path.exists(program):
        subprocess.run(["cc", "-O2", "-o", program, os.path.join(HERE, name + ".c")] +
                       list(libraries), check=True)
    return program


def spawn(directory, runs, command, env=None):
    """Starts command runs times in directory (its output and error stream into a regular
    file); returns the mean wall time of a run in seconds and the highest peak resident size
    of a run in bytes."""
    loop = build_c(directory, "spawn_loop")
    output = os.path.join(directory, "spawned_output.txt")
    result = subprocess.run([loop, str(runs), "-o", output] + command, cwd=directory, check=True,
                            stdout=subprocess.PIPE, text=True, env=env)
    micros, peak_kb = result.stdout.split()
    return float(micros) / 1e6, int(peak_kb) * 1024


def best_time(kef, arguments, cwd, runs=5, env=None):
    best = None
    for _ in range(runs):
        elapsed, _ = spawn(cwd, 1, [kef] + arguments, env)
        best = elapsed if best is None else min(best, elapsed)
        if elapsed > 5:  # a slow run is timed once
            break
    return best


def empty_file(directory):
    path = os.path.join(directory, "empty.kef")
    open(path, "w").close()
    return "empty"


def scaling(kef, directory):
    empty = empty_file(directory)
    start = best_time(kef, ["-z", empty], directory, runs=20)
    costs = {}
    for count in (1000, 100000):
        path = players_file(directory, count, "distinct", "-h")
        elapsed = best_time(kef, ["-z", path], directory, runs=5 if count < 10000 else 3)
        costs[count] = (elapsed - start) / count * 1e6
        print("scaling: %7d distinct players: %.3f s, %.2f us per player" %
              (count, elapsed, costs[count]))
    print("scaling: cost per player, 100,000 against 1,000: %.2f (goal: at most 1.2)" %
          (costs[100000] / costs[1000]))


# The two console settings, as KEF_CHARSET chooses them.
SETTINGS = ("cp437", "utf-8")


def setting_env(charset):
    return dict(os.environ, KEF_CHARSET=charset)


def echo_file(kef, directory, path, charset):
    """A command file that writes with `echo` what `kef -z path` writes; gives its path and the
    number of its lines."""
    written = os.path.join(directory, "written_%s.txt" % charset)
    with open(written, "wb") as out:
        subprocess.run([kef, "-z", path], cwd=directory, stdout=out, stderr=subprocess.DEVNULL,
                       check=True, env=setting_env(charset))
    echo_path = os.path.join(directory, "echo_%s_%s" % (charset, os.path.basename(path)))
    lines = 0
    with open(written, "rb") as text, open(echo_path, "wb") as out:
        for line in text:
            out.write(b"echo " + line)
            lines += 1
    return echo_path, lines


def batch(kef, directory, count=50000, runs=7):
    path = players_file(directory, count, "random", "")
    for charset in SETTINGS:
        env = setting_env(charset)
        echo_path, lines = echo_file(kef, directory, path, charset)
        # Both in turn, the best of each, so that a change in the machine's load meets both
        # alike.
        valued = echoed = None
        for _ in range(runs):
            once = best_time(kef, ["-z", path], directory, runs=1, env=env)
            valued = once if valued is None else min(valued, once)
            once = best_time(kef, ["-z", echo_path], directory, runs=1, env=env)
            echoed = once if echoed is None else min(echoed, once)
        print("batch: KEF_CHARSET=%s: %d players valued with wert: %.3f s; the same %d lines "
              "with echo: %.3f s; ratio %.2f (goal: at most 2)" %
              (charset, count, valued, lines, echoed, valued / echoed))


def echo_floor(kef, directory, count=2000):
    path = players_file(directory, count, "random", "")
    for charset in SETTINGS:
        env = setting_env(charset)
        echo_path, lines = echo_file(kef, directory, path, charset)
        start = callgrind(kef, directory, empty_file(directory), env=env)
        total = callgrind(kef, directory, echo_path, env=env)
        if start is None or total is None:
            print("echo: skipped, valgrind is not installed")
            return
        print("echo: KEF_CHARSET=%s: %.0f instructions per player, the %.1f lines a wert "
              "writes (goal: at most 12,000); %.0f per line" %
              (charset, (total - start) / count, lines / count, (total - start) / lines))


def python_csv_seconds(path, runs=5):
    """The best time of Python's csv writing the rows of the CSV file path, as kef writes
    them, into a file beside it (which then holds the same bytes)."""
    import csv
    import time
    with open(path, encoding="utf-8-sig", newline="") as text:
        rows = list(csv.reader(text, delimiter=";"))
    copy = path + ".python"
    best = None
    for _ in range(runs):
        began = time.perf_counter()
        with open(copy, "w", encoding="utf-8-sig", newline="") as out:
            csv.writer(out, delimiter=";", lineterminator="\r\n").writerows(rows)
        elapsed = time.perf_counter() - began
        best = elapsed if best is None else min(best, elapsed)
    with open(path, "rb") as kef_file, open(copy, "rb") as python_file:
        same = kef_file.read() == python_file.read()
    return best, len(rows) - 1, same


def exports(kef, directory, count=100000, repeats=5):
    squad = players_file(directory, count, "distinct", "-h")
    with open(squad, encoding="latin-1") as text:
        entries = text.read()
    paths = {}
    for name, tail in (("squad", ""), ("csv", "liste -c kader.csv\n" * repeats),
                       ("xlsx", "liste -c kader.xlsx\n"), ("csv_once", "liste -c kader.csv\n")):
        paths[name] = os.path.join(directory, "export_%s.kef" % name)
        with open(paths[name], "w", encoding="latin-1") as out:
            out.write(entries + tail)
    env = setting_env("utf-8")
    squad_time = best_time(kef, ["-z", paths["squad"]], directory, runs=3, env=env)
    csv_time = best_time(kef, ["-z", paths["csv"]], directory, runs=3, env=env)
    per_export = (csv_time - squad_time) / repeats
    python, rows, same = python_csv_seconds(os.path.join(directory, "kader.csv"))
    print("exports: liste -c of %d rows to CSV %.3f s, Python's csv writing them %.3f s%s: "
          "ratio %.2f (goal: at most 1.2)" %
          (rows, per_export, python, "" if same else " (NOT the same bytes)", per_export / python))
    _, squad_peak = spawn(directory, 1, [kef, "-z", paths["squad"]], env)
    _, xlsx_peak = spawn(directory, 1, [kef, "-z", paths["xlsx"]], env)
    _, csv_peak = spawn(directory, 1, [kef, "-z", paths["csv_once"]], env)
    print("exports: peak RSS with %d rows: %.1f MB as a workbook (goal: at most 60 MB), %.1f MB "
          "as CSV, %.1f MB for the squad alone" %
          (rows, xlsx_peak / 1e6, csv_peak / 1e6, squad_peak / 1e6))


def startup(kef, directory, rounds=10, runs=200):
    hello = build_c(directory, "hello")
    # The same program with the mathematics library that kef needs: the floor kef's own start
    # stands on.
    hello_libm = build_c(directory, "hello_libm", ["-Wl,--no-as-needed", "-lm"])
    empty = empty_file(directory)
    # The linker writes kef in some two thousand small pieces, which the page cache keeps as
    # single pages; each page fault on them then maps its pages one by one. A copy written in
    # one piece, as an installer may write it, is held in larger pieces and is measured beside
    # it. (A file read anew from the disk is held in single pages here too.)
    copy = os.path.join(directory, "kef_copy")
    with open(kef, "rb") as original:
        program = original.read()
    with open(copy, "wb") as out:
        out.write(program)
    os.chmod(copy, 0o755)
    c_command, libm_command, kef_command = [hello], [hello_libm], [kef, "-z", empty]
    copy_command = [copy, "-z", empty]
    commands = (c_command, libm_command, kef_command, copy_command)
    for command in commands:
        spawn(directory, 50, command)  # warms the caches
    # Rounds of each in turn, so that a change in the machine's load meets all alike.
    c_times, libm_times, kef_times, copy_times = [], [], [], []
    ratios, libm_ratios, copy_ratios = [], [], []
    for _ in range(rounds):
        for times, command in zip((c_times, libm_times, kef_times, copy_times), commands):
            times.append(spawn(directory, runs, command)[0] * 1e6)
        ratios.append(kef_times[-1] / c_times[-1])
        libm_ratios.append(libm_times[-1] / c_times[-1])
        copy_ratios.append(copy_times[-1] / c_times[-1])
    middle = rounds // 2
    print("startup: C hello-world %.0f us, kef -z empty %.0f us (medians of %d rounds of %d "
          "starts): ratio %.2f (goal: at most 1.2)" %
          (sorted(c_times)[middle], sorted(kef_times)[middle], rounds, runs,
           sorted(ratios)[middle]))
    print("startup: C hello-world with libm %.0f us: ratio %.2f to the C hello-world" %
          (sorted(libm_times)[middle], sorted(libm_ratios)[middle]))
    print("startup: kef written anew in one piece %.0f us: ratio %.2f to the C hello-world" %
          (sorted(copy_times)[middle], sorted(copy_ratios)[middle]))
    c_instructions = callgrind(hello, directory, None)
    libm_instructions = callgrind(hello_libm, directory, None)
    kef_instructions = callgrind(kef, directory, empty)
    if c_instructions and libm_instructions and kef_instructions:
        print("startup: instructions: C hello-world %d, with libm %d, kef -z empty %d: ratio "
              "%.2f" % (c_instructions, libm_instructions, kef_instructions,
                        kef_instructions / c_instructions))


def memory(kef, directory, row_bytes=None, count=100000):
    empty = empty_file(directory)
    _, start_rss = spawn(directory, 1, [kef, "-z", empty])
    path = players_file(directory, count, "distinct", "-h")
    _, peak_rss = spawn(directory, 1, [kef, "-z", path])
    growth = (peak_rss - start_rss) / count
    print("memory: peak RSS %d kB at start-up, %d kB after %d distinct players: %.0f bytes per "
          "player" % (start_rss // 1024, peak_rss // 1024, count, growth))
    if row_bytes:
        print("memory: a squad row takes %d bytes: growth per player / row %.2f" %
              (row_bytes, growth / row_bytes))


def rows(kef, directory, count=1000000):
    empty = empty_file(directory)
    _, start_rss = spawn(directory, 1, [kef, "-z", empty])
    path = players_file(directory, count, "distinct", "-h")
    _, peak_rss = spawn(directory, 1, [kef, "-z", path])
    print("rows: %.0f bytes per squad row at %d distinct players, the peak resident size's growth "
          "(goal: at most 120)" % ((peak_rss - start_rss) / count, count))


def callgrind(kef, directory, path, toggle=None, env=None):
    """The instructions of `kef -z path` as callgrind counts them (output to a file), those
    within the function toggle alone where it is given; None without valgrind. A path of None
    runs the program without arguments."""
    out_file = os.path.join(directory, "callgrind.out")
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file]
    if toggle:
        command.append("--toggle-collect=" + toggle)
    try:
        with open(os.path.join(directory, "callgrind_written.txt"), "wb") as out:
            arguments = [kef] if path is None else [kef, "-z", path]
            result = subprocess.run(command + arguments, cwd=directory, stdout=out,
                                    stderr=subprocess.PIPE, env=env)
    except FileNotFoundError:
        return None
    # kef's own messages on the error stream are CP437 or UTF-8, as the setting says.
    found = re.search(r"Collected : (\d+)", result.stderr.decode("latin-1"))
    return int(found.group(1)) if found else None


def unlike_entries(directory, count):
    """The entries of count random players that differ in more than their names: kef values a
    player alike another but for his name from the course it found for the other."""
    entries, kinds = [], set()
    with open(players_file(directory, 4 * count, "random", ""), encoding="latin-1") as text:
        for line in text:
            kind = line.split("'")[-1]
            if line.startswith(":") and kind not in kinds and len(entries) < count:
                kinds.add(kind)
                entries.append(line)
    return entries


def instructions(kef, directory, count=2000):
    unlike = os.path.join(directory, "unlike_%d.kef" % count)
    with open(unlike, "w", encoding="latin-1") as out:
        out.write("".join(entry + "wert\n" for entry in unlike_entries(directory, count)))
    start = callgrind(kef, directory, empty_file(directory))
    if start is None:
        print("instructions: skipped, valgrind is not installed")
        return
    for path, which in ((players_file(directory, count, "random", ""), "random players"),
                        (unlike, "random players unlike each other")):
        total = callgrind(kef, directory, path)
        search = sum(callgrind(kef, directory, path, toggle) or 0
                     for toggle in ("kef::optimize_line(*", "kef::dictated_line(*"))
        print("instructions: %.0f per wert in a batch of %d %s (goal: at most 15,000); the "
              "search alone %.0f (goal: at most 8,000); KEF_CHARSET=%s LANG=%s" %
              ((total - start) / count, count, which, search / count,
               os.environ.get("KEF_CHARSET", ""), os.environ.get("LANG", "")))


def plan(kef, directory, count=500):
    # The figure compares a plan with a valuation, so no player is alike another.
    entries = unlike_entries(directory, count)
    paths = {}
    for name, command in (("entries", ""), ("wert", "wert\n"), ("plan", "plan\n")):
        path = os.path.join(directory, "plan_%s.kef" % name)
        with open(path, "w", encoding="latin-1") as out:
            out.write("".join(entry + command for entry in entries))
        paths[command] = path
    for charset in SETTINGS:
        costs = {command: callgrind(kef, directory, path, env=setting_env(charset))
                 for command, path in paths.items()}
        if None in costs.values():
            print("plan: skipped, valgrind is not installed")
            return
        wert, planned = costs["wert\n"] - costs[""], costs["plan\n"] - costs[""]
        print("plan: %s: %.0f instructions per plan, %.0f per wert of the same %d players: "
              "ratio %.2f (goal: at most 2)" % (charset, planned / count, wert / count, count,
                                                planned / wert))


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    kef = os.path.abspath(sys.argv[1])
    which = sys.argv[2] if len(sys.argv) > 2 else "all"
    row_bytes = None
    if "--row-bytes" in sys.argv:
        row_bytes = int(sys.argv[sys.argv.index("--row-bytes") + 1])
    if "--allocations" in sys.argv:
        counted = subprocess.run([sys.argv[sys.argv.index("--allocations") + 1]],
                                 stdout=subprocess.PIPE, text=True).stdout
        found = re.search(r"(\d+) bytes on the heap per row", counted)
        row_bytes = int(found.group(1)) if found else None
    with tempfile.TemporaryDirectory(prefix="kef-figures-") as directory:
        if which in ("scaling", "all"):
            scaling(kef, directory)
        if which in ("batch", "all"):
            batch(kef, directory)
        if which in ("echo", "all"):
            echo_floor(kef, directory)
        if which in ("exports", "all"):
            exports(kef, directory)
        if which in ("startup", "all"):
            startup(kef, directory)
        if which in ("memory", "all"):
            memory(kef, directory, row_bytes)
        if which in ("instructions", "all"):
            instructions(kef, directory)
        if which in ("plan", "all"):
            plan(kef, directory)
        if which in ("rows", "all"):
            rows(kef, directory)


if __name__ == "__main__":
    main()
