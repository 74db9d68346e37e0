#!/usr/bin/env python3
"""One who follows kef's output file as it grows (tail -f) sees what kef wrote while kef waits.

Usage: follow_test.py KEF

kef reads its lines from a FIFO or a pipe that the test holds open and writes into a regular
file, in both console settings (the UTF-8 one writes through a converting stream). After the lines of a command are written, the test waits for their output to appear in
the file while kef still waits for its next line, then closes the input; the file then holds
byte for byte what the same lines give when they are read from a regular file. No timing is
measured: the test only waits, with a generous time-out, for the text to appear.
"""

import os
import subprocess
import sys
import tempfile
import time

from checks import check, failures

WAIT = 60.0  # seconds for a text to appear; kef needs milliseconds

LINES = [b": 'Keller' T iv 9\nwert\necho Marke eins\n", b"echo Marke zwei\n"]


SETTING = {}  # the console setting of the runs: KEF_CHARSET and LANG


def environment():
    env = {key: value for key, value in os.environ.items() if not key.startswith("KEF_")}
    env.update(SETTING)
    return env


def wait_for(path, text):
    """Waits until the file path holds text; gives whether it did within WAIT seconds."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        if os.path.exists(path):
            with open(path, "rb") as followed:
                if text in followed.read():
                    return True
        time.sleep(0.01)
    return False


def read(path):
    with open(path, "rb") as file:
        return file.read()


def run_at_once(kef, directory, arguments, stdin_bytes, job=None):
    """The output of kef over the same lines from a regular file, for comparison."""
    if job is not None:
        with open(os.path.join(directory, job), "wb") as file:
            file.write(stdin_bytes)
        stdin_bytes = b""
    with open(os.path.join(directory, "at_once.txt"), "wb") as out:
        subprocess.run([kef] + arguments, cwd=directory, input=stdin_bytes, stdout=out,
                       stderr=subprocess.STDOUT, env=environment(), check=False, timeout=WAIT)
    return read(os.path.join(directory, "at_once.txt"))


def feed(kef_process, write, path):
    """Writes each piece of LINES and waits for its last line's output in path while the
    input stays open; gives whether every piece appeared."""
    for piece, marker in zip(LINES, [b"Marke eins\n", b"Marke zwei\n"]):
        write(piece)
        if not check(wait_for(path, marker),
                     "%s does not show %r while kef waits for its next line" % (path, marker)):
            kef_process.kill()
            return False
    return True


def command_file_from_fifo(kef):
    """kef -z job > out.txt 2>&1, where job.kef is a FIFO."""
    with tempfile.TemporaryDirectory() as directory:
        fifo = os.path.join(directory, "job.kef")
        os.mkfifo(fifo)
        out_path = os.path.join(directory, "out.txt")
        with open(out_path, "wb") as out:
            kef_process = subprocess.Popen([kef, "-z", "job"], cwd=directory, stdout=out,
                                           stderr=subprocess.STDOUT, env=environment())
        writer = os.open(fifo, os.O_WRONLY)  # waits until kef opens its end
        try:
            fed = feed(kef_process, lambda piece: os.write(writer, piece), out_path)
        finally:
            os.close(writer)
        status = kef_process.wait(timeout=WAIT)
        if not fed:
            return
        check(status == 0, "kef -z job from a FIFO ended with status %d" % status)
        os.unlink(fifo)
        expected = run_at_once(kef, directory, ["-z", "job"], b"".join(LINES), job="job.kef")
        check(read(out_path) == expected,
              "from a FIFO the file holds %r, from a regular file %r" % (read(out_path), expected))


def aus_file_at_a_pipe(kef):
    """producer | kef, the console's input a pipe, its output into an `aus` file."""
    with tempfile.TemporaryDirectory() as directory:
        log = os.path.join(directory, "log.txt")
        kef_process = subprocess.Popen([kef], cwd=directory, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       env=environment())

        def write(piece):
            kef_process.stdin.write(piece)
            kef_process.stdin.flush()

        write(b"aus log\n")
        fed = feed(kef_process, write, log)
        kef_process.stdin.close()
        status = kef_process.wait(timeout=WAIT)
        if not fed:
            return
        check(status == 0, "kef at a pipe ended with status %d" % status)
        written = read(log)
        os.unlink(log)
        run_at_once(kef, directory, [], b"aus log\n" + b"".join(LINES))
        expected = read(log)
        check(written == expected,
              "at a pipe log.txt holds %r, from a regular file %r" % (written, expected))


def main():
    kef = os.path.abspath(sys.argv[1])
    for setting in ({"KEF_CHARSET": "cp437", "LANG": "C"},
                    {"KEF_CHARSET": "utf-8", "LANG": "C.UTF-8"}):
        SETTING.clear()
        SETTING.update(setting)
        before = len(failures)
        command_file_from_fifo(kef)
        aus_file_at_a_pipe(kef)
        if len(failures) > before:
            print("(in the setting %s)" % setting)
    if failures:
        sys.exit(1)
    print("ok: the output file shows each command's output while kef waits for its input")


if __name__ == "__main__":
    main()
