#!/usr/bin/env python3
"""Drives kef at a pseudo-terminal, as a person at a UTF-8 terminal would.

Usage: pty_test.py KEF EDITING

EDITING is 1 when kef was built with its line editor, 0 when not. With the line editor the
test types a command, recalls it with the up arrow, and checks the history file and that a
later run recalls its lines; without it, it checks that kef reads plainly at a terminal and
keeps no history. Either way, umlauts typed in UTF-8 are read and messages shown as UTF-8.

Where a part that the test needs is missing (the pty module, the locale C.UTF-8, or libedit,
whose absence leaves the line editing untested), it says what is missing and how to get it
and exits with 77 (skipped); under KEF_REQUIRE_ALL=1, as CI runs it, it fails instead.
"""

import locale
import os
import select
import signal
import sys
import tempfile
import time

SKIPPED = 77


def skip(missing):
    """Skips the test for a missing part, or fails it under KEF_REQUIRE_ALL."""
    if os.environ.get("KEF_REQUIRE_ALL", "") not in ("", "0"):
        print(f"FAIL: {missing}, and KEF_REQUIRE_ALL lets no test be skipped")
        sys.exit(1)
    print(f"skipped: {missing}")
    sys.exit(SKIPPED)


try:
    import fcntl
    import pty
    import struct
    import termios
except ImportError:
    skip("the Python module pty is missing (it comes with Python on every POSIX system)")

UP = b"\x1b[A"
PROMPT = b"(F nT 0 >0) "
GREETING = "Grüße".encode()
SETZE = "setze Stärke [3] 5\r".encode()
ROW_3 = "Stärke [3]          5    6    4".encode()
TIMEOUT = 20.0


class Kef:
    """One run of kef at a pseudo-terminal of 80 columns and 24 lines."""

    def __init__(self, kef, env, cwd):
        self.output = b""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execve(kef, [kef], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))

    def read_some(self, deadline):
        ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # the other side closed
            return False
        self.output += data
        return bool(data)

    def expect(self, text, count=1):
        """Waits until text has appeared count times in everything kef wrote."""
        deadline = time.monotonic() + TIMEOUT
        while self.output.count(text) < count:
            if not self.read_some(deadline):
                fail(f"waited for {text!r} ({count} times)", self.output)

    def type(self, keys):
        os.write(self.fd, keys)

    def finish(self):
        """Reads to the end and gives the exit status."""
        deadline = time.monotonic() + TIMEOUT
        while self.read_some(deadline):
            pass
        for _ in range(int(TIMEOUT * 10)):
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.1)
        os.kill(self.pid, signal.SIGKILL)
        fail("kef did not end", self.output)


def fail(what, output):
    print(f"FAIL: {what}\n--- kef wrote:\n{output!r}")
    sys.exit(1)


def check(condition, what, output=b""):
    if not condition:
        fail(what, output)


def environment(home, locale_name="C.UTF-8"):
    """The environment of a run: LANG names the locale, and LC_ALL and LC_CTYPE are unset."""
    dropped = ("KEF_CHARSET", "LANGUAGE", "LC_ALL", "LC_CTYPE")
    env = {k: v for k, v in os.environ.items() if k not in dropped}
    env.update({"LANG": locale_name, "TERM": "xterm"})
    env.pop("HOME", None)
    if home is not None:
        env["HOME"] = home
    return env


def greeting_lines(output):
    """How often kef wrote the greeting as a line of its own (not as typed)."""
    return output.count(b"\n" + GREETING + b"\r\n")


def test_editing(kef, work):
    home = os.path.join(work, "home")
    os.mkdir(home)
    history = os.path.join(home, ".kef_history")

    run = Kef(kef, environment(home), work)
    run.expect("gehawert.dat: Datei kann nicht geöffnet werden.".encode())
    run.expect(PROMPT)
    run.type(b"echo " + GREETING + b"\r")
    run.expect(PROMPT, 2)
    check(greeting_lines(run.output) == 1, "the typed umlauts come back as UTF-8", run.output)
    run.type(UP)  # recalls "echo Grüße"
    run.type(b"\r")
    run.expect(PROMPT, 3)
    check(greeting_lines(run.output) == 2, "the up arrow recalls the line", run.output)
    run.type(b"\r")  # a blank line joins no history
    run.expect(PROMPT, 4)
    run.type(SETZE)
    run.expect(ROW_3)
    run.type(b"ende\r")
    check(run.finish() == 0, "ende ends with status 0", run.output)

    check(os.path.exists(history), "the history is written to ~/.kef_history")
    with open(history, "rb") as f:
        saved = f.read()
    check(saved.count(b"echo") == 1, "a repeated line is kept once", saved)
    check(saved.count(b"\n") == 4, "blank lines are not kept", saved)  # a header and 3 lines
    check(b"ende" in saved, "the last line is kept", saved)

    # A later run starts with that history: three steps up is the echo line again.
    run = Kef(kef, environment(home), work)
    run.expect(PROMPT)
    run.type(UP + UP + UP + b"\r")
    run.expect(PROMPT, 2)
    check(greeting_lines(run.output) == 1, "the history of the last run is read", run.output)
    run.type(b"\x04")  # end of input at the console
    check(run.finish() == 0, "end of input ends with status 0", run.output)

    # Without a usable home there is no history file and no word about it.
    for home in (None, os.path.join(work, "missing", "home")):
        run = Kef(kef, environment(home), work)
        run.expect(PROMPT)
        run.type(b"echo eins\r")
        run.expect(PROMPT, 2)
        run.type(b"ende\r")
        check(run.finish() == 0, "no home: status 0", run.output)
        check(b"istor" not in run.output, "no message about the history", run.output)
    check(not os.path.exists(os.path.join(work, "missing")), "nothing is made for a missing home")


def test_named_locale(kef, work, editing):
    """A UTF-8 locale that is named but not installed: its name makes the console UTF-8, and
    the line editor still decodes what is typed."""
    run = Kef(kef, environment(None, "xx_YY.UTF-8"), work)
    run.expect(PROMPT)
    run.type(b"echo " + GREETING + b"\r")
    run.expect(PROMPT, 2)
    check(greeting_lines(run.output) == 1, "a named locale: umlauts as UTF-8", run.output)
    if editing:
        run.type(UP + b"\r")
        run.expect(PROMPT, 3)
        check(greeting_lines(run.output) == 2, "a named locale: the line editor works", run.output)
    run.type(b"ende\r")
    check(run.finish() == 0, "a named locale: ende ends with status 0", run.output)


def test_plain(kef, work):
    home = os.path.join(work, "home")
    os.mkdir(home)
    run = Kef(kef, environment(home), work)
    run.expect(PROMPT)
    run.type(b"echo " + GREETING + b"\r")
    run.expect(PROMPT, 2)
    check(greeting_lines(run.output) == 1, "the typed umlauts come back as UTF-8", run.output)
    run.type(SETZE)
    run.expect(ROW_3)
    run.type(b"ende\r")
    check(run.finish() == 0, "ende ends with status 0", run.output)
    check(os.listdir(home) == [], "no history without a line editor")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    kef = os.path.abspath(sys.argv[1])
    editing = sys.argv[2] == "1"
    if editing and not locale_installed("C.UTF-8"):
        skip("the locale C.UTF-8 is not installed (make it with: localedef -i C -f UTF-8 C.UTF-8)")
    with tempfile.TemporaryDirectory() as work:
        if editing:
            test_editing(kef, work)
        else:
            test_plain(kef, work)
        test_named_locale(kef, work, editing)
    if not editing:
        skip("plain reading passed, but the line editing went untested: kef was built without "
             "libedit (apt-get install libedit-dev, then build again)")
    print("pty test passed")


def locale_installed(name):
    """Whether the line editor's locale can be set here."""
    try:
        previous = locale.setlocale(locale.LC_CTYPE)
        locale.setlocale(locale.LC_CTYPE, name)
        locale.setlocale(locale.LC_CTYPE, previous)
        return True
    except locale.Error:
        return False


if __name__ == "__main__":
    main()
