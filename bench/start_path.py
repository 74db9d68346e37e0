#!/usr/bin/env python3
"""start_path.py KEF [LIST]

Writes the list of the functions that a start of kef runs, `kef -z empty` in each console
setting and in the one the locale gives, its output to a regular file and to a device, as
callgrind sees them in an optimized build, as the linker's input sections (default:
src/start_path.ld beside this folder). The optimized build gives each function a section of its
own and puts the listed ones at the front of kef's code, so that a start touches a few pages of
it, not one in each part.

Run it again after a change to what kef does before its first command; a name that is gone
only places nothing, and a function that is missing is placed where the linker puts it.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Each console setting, and none, which leaves it to the locale.
SETTINGS = ("UTF-8", "cp437", None)

# A clone of a function (made by the optimizer across the sources) has the section of its name
# with one of these endings.
CLONE = re.compile(r"\.(lto_priv|constprop|isra|part|cold)\.\d+.*$")
# A complete constructor or destructor is an alias of the base one, whose name the section has.
STRUCTOR = re.compile(r"([CD])1(E)")


def executed_functions(kef, directory, charset, to_file):
    """The names, as the linker knows them, of the functions in kef that a start runs, its
    output and error stream to a regular file (to_file) or to a device."""
    out_file = os.path.join(directory, "callgrind.out")
    open(os.path.join(directory, "empty.kef"), "w").close()
    env = dict(os.environ)
    env.pop("KEF_CHARSET", None)
    if charset:
        env["KEF_CHARSET"] = charset
    with open(os.path.join(directory, "output.txt"), "w") as output:
        console = output if to_file else subprocess.DEVNULL
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        "--log-file=" + os.path.join(directory, "valgrind.log"),
                        "--callgrind-out-file=" + out_file, kef, "-z", "empty"],
                       cwd=directory, env=env, check=True, stdout=console, stderr=console)
    listing = subprocess.run(["callgrind_annotate", "--threshold=100", out_file], check=True,
                             stdout=subprocess.PIPE, text=True, errors="replace").stdout
    names = set()
    # A line of the listing: the count, the file and the function, and the object in brackets.
    for line in listing.splitlines():
        found = re.match(r"\s*[\d,]+ .*?:(\S+) \[(.*)\]$", line)
        if found and os.path.realpath(found.group(2)) == os.path.realpath(kef):
            names.add(found.group(1))
    return names


def section_patterns(names):
    patterns = []
    for name in sorted(names):
        name = CLONE.sub("", name)
        # The start, main, the static constructors and the sections' own functions are placed
        # by the build or have a section of their own; anything else that is not a linker's
        # name (callgrind's "(below main)", addresses) is left out.
        if name in ("main", "_start", "_init", "_fini") or name.startswith("_GLOBAL__sub_I"):
            continue
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", name):
            continue
        name = STRUCTOR.sub(r"\g<1>[12]\g<2>", name)
        pattern = "    *(.text.%s .text.%s.*)" % (name, name)
        if pattern not in patterns:
            patterns.append(pattern)
    return patterns


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    kef = os.path.abspath(sys.argv[1])
    script = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "src",
                                                                 "start_path.ld")
    names = set()
    with tempfile.TemporaryDirectory() as directory:
        for charset in SETTINGS:
            for to_file in (True, False):
                names |= executed_functions(kef, directory, charset, to_file)
    patterns = section_patterns(names)
    with open(script, "w") as out:
        out.write("/* The functions that a start of kef runs, at the front of its code (the "
                  "input sections of\n   .text). Written by bench/start_path.py; a name that "
                  "is gone places nothing. */\n")
        # The program's start, then main and the static constructors, which the compiler
        # gives a section of their own.
        out.write("    *crt1.o(.text)\n")
        # The start's own part of the C runtime (frame_dummy, run from the constructors' list).
        out.write("    *crtbegin*.o(.text)\n")
        out.write("    *(.text.startup .text.startup.*)\n")
        out.write("\n".join(patterns) + "\n")
    print("%s: %d functions" % (script, len(patterns)))


if __name__ == "__main__":
    main()
