#!/usr/bin/env python3
"""Drives kef at a pseudo-terminal, as a person at a UTF-8 terminal would.

Usage: pty_test.py KEF EDITING

EDITING is 1 when kef was built with its line editor, 0 when not. With the line editor the
test types a command, recalls it with the up arrow, and checks the history file and that a
later run recalls its lines; it types a tab and Ctrl-C, ends kef by signal and by closing the
terminal, and gives it a history that is no regular file. Without it, it checks that kef reads
plainly at a terminal and keeps no history. Either way, umlauts typed in UTF-8 are read and
messages shown as UTF-8, and a signal ends kef cleanly, at a terminal and at a pipe.

Where a part that the test needs is missing (the pty module, the locale C.UTF-8, or libedit,
whose absence leaves the line editing untested), it says what is missing and how to get it
and exits with 77 (skipped); under KEF_REQUIRE_ALL=1, as CI runs it, it fails instead.
"""

import locale
import os
import re
import resource
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

from checks import SKIPPED, skip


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
EDITING = False  # kef reads the terminal through its line editor


class Kef:
    """One run of kef at a pseudo-terminal of 80 columns and 24 lines."""

    def __init__(self, kef, env, cwd, user=None):
        self.output = b""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            if user is not None:  # run as that user (the test runs as root)
                os.setgid(user)
                os.setuid(user)
            os.chdir(cwd)
            no_core_dump()
            signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # as a shell starts it; Python ignores it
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
        """Types keys. With the line editor, first waits until it has the terminal: keys typed
        while the terminal still reads whole lines would be echoed and taken by it (Ctrl-D
        among them) before the editor reads them."""
        if EDITING:
            deadline = time.monotonic() + TIMEOUT
            while termios.tcgetattr(self.fd)[3] & termios.ICANON:
                if time.monotonic() > deadline:
                    fail("waited for the line editor to take the terminal", self.output)
                self.read_some(time.monotonic() + 0.01)
        os.write(self.fd, keys)

    def finish(self):
        """Reads to the end and gives the exit status."""
        deadline = time.monotonic() + TIMEOUT
        while self.read_some(deadline):
            pass
        return self.wait()

    def hang_up(self):
        """Closes the terminal, as closing its window does, and gives the exit status."""
        os.close(self.fd)
        self.fd = None
        return self.wait()

    def wait(self):
        for _ in range(int(TIMEOUT * 10)):
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                if self.fd is not None:
                    os.close(self.fd)
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.1)
        os.kill(self.pid, signal.SIGKILL)
        fail("kef did not end", self.output)


def no_core_dump():
    """Ctrl-\\ (SIGQUIT) ends a program with a core dump: the test's runs leave none."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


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


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def test_editing_keys(kef, work):
    """A tab is part of the line; Ctrl-C discards the line being typed and kef goes on."""
    home = os.path.join(work, "home-keys")
    os.mkdir(home)
    run = Kef(kef, environment(home), work)
    run.expect(PROMPT)
    run.type(b"echo a\tb\r")
    run.expect(b"\na\tb\r\n")
    run.expect(PROMPT, 2)
    run.type(b"echo verloren")
    run.expect(b"verloren")
    run.type(b"\x03")  # Ctrl-C
    run.expect(PROMPT, 3)
    run.type(b"echo da\r")
    run.expect(b"\nda\r\n")
    run.type(b"ende\r")
    check(run.finish() == 0, "Ctrl-C at the line editor does not end kef", run.output)
    check(b"\nverloren\r\n" not in run.output, "Ctrl-C discards the line", run.output)
    saved = read_file(os.path.join(home, ".kef_history"))
    check(b"verloren" not in saved and b"da" in saved, "a discarded line joins no history", saved)


def test_editing_ends(kef, work):
    """A signal, a closed terminal or Ctrl-\\ ends kef cleanly: the report is whole, the history
    saved."""
    # kef ends by the signal itself once all is saved: its parent sees it ended by the signal.
    for number, (how, status) in enumerate(
        [("SIGTERM", -signal.SIGTERM), ("SIGHUP", -signal.SIGHUP), ("hang up", -signal.SIGHUP),
         ("Ctrl-\\", -signal.SIGQUIT), ("SIGPIPE", -signal.SIGPIPE)]
    ):
        home = os.path.join(work, f"home-end-{number}")
        os.mkdir(home)
        history = os.path.join(home, ".kef_history")
        old = [f"echo alt {i}".encode() for i in range(500)]
        with open(history, "wb") as f:
            f.write(b"_HiStOrY_V2_\n" + b"".join(line + b"\n" for line in old))
        report = os.path.join(work, f"bericht{number}.txt")
        run = Kef(kef, environment(home), work)
        run.expect(PROMPT)
        run.type(f"aus bericht{number}\r".encode())
        run.expect(PROMPT, 2)
        run.type(b"echo im Bericht\r")
        run.expect(PROMPT, 3)
        if how == "hang up":
            got = run.hang_up()
        elif how == "Ctrl-\\":
            run.type(b"\x1c")
            got = run.finish()
        else:
            os.kill(run.pid, getattr(signal, how))
            got = run.finish()
        check(got == status, f"{how} ends kef with status {status}, not {got}", run.output)
        check(read_file(report) == b"im Bericht\n", f"{how}: the report is flushed", run.output)
        saved = read_file(history).split(b"\n")
        check(len(saved) == 504 and saved[-2] == b"echo\\040im\\040Bericht",
              f"{how}: the history is saved whole", b"\n".join(saved[-4:]))
        check(os.listdir(home) == [".kef_history"], f"{how}: no file is left beside the history")


def test_history_no_regular_file(kef, work):
    """A history that is a FIFO or a device is neither read nor written; a link is followed."""
    target = os.path.join(work, "verlauf")
    with open(target, "wb") as f:
        f.write(b"_HiStOrY_V2_\n")
    for kind in ("fifo", "device", "link"):
        home = os.path.join(work, f"home-{kind}")
        os.mkdir(home)
        history = os.path.join(home, ".kef_history")
        if kind == "fifo":
            os.mkfifo(history)
        else:
            os.symlink("/dev/zero" if kind == "device" else target, history)
        run = Kef(kef, environment(home), work)
        started = time.monotonic()
        run.expect(PROMPT)
        check(time.monotonic() - started < 5, f"{kind}: the prompt comes at once", run.output)
        run.type(b"echo eins\r")
        run.expect(PROMPT, 2)
        run.type(b"ende\r")
        check(run.finish() == 0, f"{kind}: status 0", run.output)
        if kind == "fifo":
            check(stat.S_ISFIFO(os.lstat(history).st_mode), "the FIFO stays a FIFO")
        else:
            check(os.path.islink(history), f"{kind}: the link stays a link")
    check(b"echo\\040eins" in read_file(target), "the history goes to the file the link names")


def test_history_shared(kef, work):
    """Sessions share one history as shells do: at its end each session reads the file again and
    adds its lines to it, the last 1,000 lines are kept, and a history of plain lines is read.
    A history of another owner keeps its owner and mode; one that cannot be read is named once
    and left as it is."""
    home = os.path.join(work, "home-shared")
    os.mkdir(home)
    history = os.path.join(home, ".kef_history")
    first = Kef(kef, environment(home), work)
    second = Kef(kef, environment(home), work)
    first.expect(PROMPT)
    second.expect(PROMPT)
    first.type(b"echo erste\r")
    first.expect(PROMPT, 2)
    second.type(b"echo zweite\r")
    second.expect(PROMPT, 2)
    first.type(b"ende\r")
    check(first.finish() == 0, "the first session ends with status 0", first.output)
    second.type(b"ende\r")
    check(second.finish() == 0, "the second session ends with status 0", second.output)
    saved = read_file(history)
    check(b"echo\\040erste" in saved and b"echo\\040zweite" in saved,
          "the lines of both sessions are kept", saved)

    home = os.path.join(work, "home-plain")
    os.mkdir(home)
    history = os.path.join(home, ".kef_history")
    with open(history, "wb") as f:
        f.write(b"".join(b"echo alt %d\n" % i for i in range(1000)))
    run = Kef(kef, environment(home), work)
    run.expect(PROMPT)
    run.type(UP + b"\r")
    run.expect(PROMPT, 2)
    check(b"\nalt 999\r\n" in run.output, "a history of plain lines is read", run.output)
    run.type(b"ende\r")
    check(run.finish() == 0, "plain history: status 0", run.output)
    saved = read_file(history).split(b"\n")
    check(len(saved) == 1002 and saved[0] == b"_HiStOrY_V2_" and
          saved[1] == b"echo\\040alt\\0401" and saved[-2] == b"ende",
          "the last 1,000 lines are kept", b"\n".join(saved[:3] + saved[-3:]))

    if os.geteuid() == 0:
        # kef run as root with a user's HOME: the user's history stays the user's, and one that
        # root makes there is given to the user.
        for made in (False, True):
            home = os.path.join(work, f"home-owner-{int(made)}")
            os.mkdir(home)
            os.chown(home, 4321, 4321)
            history = os.path.join(home, ".kef_history")
            if not made:
                with open(history, "wb") as f:
                    f.write(b"_HiStOrY_V2_\necho\\040alt\n")
                os.chown(history, 4321, 4321)
                os.chmod(history, 0o600)
            run = Kef(kef, environment(home), work)
            run.expect(PROMPT)
            run.type(b"echo root\r")
            run.expect(PROMPT, 2)
            run.type(b"ende\r")
            check(run.finish() == 0, "another owner: status 0", run.output)
            info = os.stat(history)
            check((info.st_uid, info.st_gid, info.st_mode & 0o7777) == (4321, 4321, 0o600),
                  f"the history keeps its owner and mode, not {info}")
            saved = read_file(history)
            check(b"echo\\040root" in saved and (made or b"echo\\040alt" in saved),
                  "another owner: the lines are added", saved)

    home = os.path.join(work, "home-closed")
    os.mkdir(home)
    history = os.path.join(home, ".kef_history")
    with open(history, "wb") as f:
        f.write(b"geheim\n")
    os.chmod(history, 0o600 if os.geteuid() == 0 else 0)
    os.chmod(work, 0o755)  # the other user reaches the home and the working directory
    user = None
    if os.geteuid() == 0:
        # Root reads every file, so the test runs kef as nobody, from a copy in the working
        # directory: the build may lie where nobody cannot reach it (a checkout under /root).
        user = 65534
        kef = shutil.copy(kef, os.path.join(work, "kef-nobody"))
        os.chmod(kef, 0o755)
        if not runs_as(user, kef):
            print(f"note: an unreadable history goes untested: the user nobody cannot reach {kef} "
                  "(set TMPDIR to a directory that every user can reach)")
            return
    run = Kef(kef, environment(home), work, user=user)
    run.expect(PROMPT)
    run.type(b"echo eins\r")
    run.expect(PROMPT, 2)
    run.type(b"ende\r")
    check(run.finish() == 0, "unreadable history: status 0", run.output)
    check(run.output.count(b"Verlauf kann nicht gelesen werden") == 1,
          "an unreadable history is named once", run.output)
    os.chmod(history, 0o600)
    check(read_file(history) == b"geheim\n", "an unreadable history is left as it is")
    check(os.listdir(home) == [".kef_history"], "nothing is left beside it")


def test_history_locked(kef, work):
    """Another program holds the history locked: kef waits a moment for it at the start and at
    the end, then goes on, names the lock once and leaves the history as it is. A signal during
    that wait ends kef."""
    home = os.path.join(work, "home-locked")
    os.mkdir(home)
    history = os.path.join(home, ".kef_history")
    with open(history, "wb") as f:
        f.write(b"_HiStOrY_V2_\necho\\040alt\n")
    message = b"Verlauf ist von einem anderen Programm gesperrt und bleibt, wie er ist."

    # Locked from before the start: the prompt comes, the old lines are there, Ctrl-D ends kef.
    with open(history, "rb") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        run = Kef(kef, environment(home), work)
        started = time.monotonic()
        run.expect(PROMPT)
        check(time.monotonic() - started < 10, "locked at the start: the prompt comes", run.output)
        run.type(UP + b"\r")
        run.expect(b"\nalt\r\n")
        run.expect(PROMPT, 2)
        run.type(b"echo neu\r")
        run.expect(PROMPT, 3)
        run.type(b"\x04")
        check(run.finish() == 0, "locked at the start: Ctrl-D ends kef", run.output)
        check(run.output.count(message) == 1, "locked at the start: named once", run.output)

    # Locked only when kef ends: the end waits a moment, names the lock, and a signal during
    # that wait ends kef at once.
    for how in ("ende", "SIGTERM", "SIGINT"):
        run = Kef(kef, environment(home), work)
        run.expect(PROMPT)
        run.type(b"echo neu\r")
        run.expect(PROMPT, 2)
        with open(history, "rb") as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            run.type(b"ende\r" if how == "ende" else b"\x04")
            if how == "ende":
                check(run.finish() == 0, "locked at the end: status 0", run.output)
                check(run.output.count(message) == 1, "locked at the end: named once", run.output)
            else:
                time.sleep(0.5)  # kef has read Ctrl-D and waits for the lock
                os.kill(run.pid, getattr(signal, how))
                got = run.finish()
                check(got == -getattr(signal, how), f"{how} ends kef waiting for the lock, not {got}",
                      run.output)
    check(read_file(history) == b"_HiStOrY_V2_\necho\\040alt\n", "a locked history stays as it was",
          read_file(history))


def runs_as(user, program):
    """Whether the user may run the program (and reach the directories above it)."""
    pid = os.fork()
    if pid == 0:
        os.setgid(user)
        os.setuid(user)
        os._exit(0 if os.access(program, os.X_OK) else 1)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status) == 0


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

    # Without a line editor Ctrl-C ends kef cleanly, as any other signal does, and Ctrl-\\ as
    # well, by SIGQUIT: the report is flushed.
    for key, ending, name, report in ((b"\x03", signal.SIGINT, "Ctrl-C", "bericht"),
                                      (b"\x1c", signal.SIGQUIT, "Ctrl-\\", "quit")):
        run = Kef(kef, environment(home), work)
        run.expect(PROMPT)
        run.type(b"aus " + report.encode() + b"\r")
        run.expect(PROMPT, 2)
        run.type(b"echo im Bericht\r")
        run.expect(PROMPT, 3)
        run.type(key)
        check(run.finish() == -ending, f"{name} ends kef by {ending.name}", run.output)
        check(read_file(os.path.join(work, report + ".txt")) == b"im Bericht\n",
              f"{name}: the report is flushed")


def test_readme_session(kef, work):
    """The README's session at the keyboard runs as printed: each line after a prompt is typed
    when that prompt appears, and every other line of it is a line that kef writes, in order
    (a tab shown as the terminal shows it)."""
    readme_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "README.md")
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read().splitlines()
    start = readme.index("    $ kef")
    block = []
    for line in readme[start + 1:]:
        if not line.startswith("    "):
            break
        block.append(line[4:])
    session = tempfile.mkdtemp(dir=work)
    run = Kef(kef, environment(None), session)
    prompts_seen = {}
    shown = []
    for line in block:
        typed = re.match(r"^(\([^()]*\) )(.*)$", line)
        if typed:
            prompt = typed.group(1).encode()
            prompts_seen[prompt] = prompts_seen.get(prompt, 0) + 1
            run.expect(prompt, prompts_seen[prompt])
            run.type(typed.group(2).encode() + b"\r")
        else:
            shown.append(line)
    check(run.finish() == 0, "the README's session ends with status 0", run.output)
    written = [line.expandtabs(8) for line in
               run.output.decode("utf-8", "replace").replace("\r\n", "\n").split("\n")]
    at = 0
    for line in shown:
        while at < len(written) and written[at] != line:
            at += 1
        check(at < len(written), f"the README's session shows {line!r} as kef writes it",
              run.output)
        at += 1


def test_notes(kef, work):
    """At a terminal kef says what it passed over, without being asked: an age it does not
    know; and, once per name, a name whose character the console's code page lacks."""
    run = Kef(kef, environment(None), work)
    run.expect(PROMPT)
    run.type(b": 'Keller' T ib 9\r")
    run.expect("Hinweis: `ib' ist kein Alter (tt, nt, i bis x); `ib 9' wurde übergangen.\r\n".encode())
    run.expect(b"(T nT 0) ")
    run.type(": 'Wei€' M iii 5\r".encode())
    run.expect("Hinweis: Im Namen `Wei?' stehen Zeichen, die Codepage 437 nicht hat, als `?'."
               .encode())
    run.expect(b"(M III 5) ")
    # Said once per name and run: the same name again is kept as typed without a word.
    run.type(": 'Wei€' M iii 6\r".encode())
    run.expect(b"(M III 6) ")
    run.type(b"ende\r")
    check(run.finish() == 0, "notes: ende ends with status 0", run.output)
    check(run.output.count(b"Codepage 437") == 1, "notes: a name is said once", run.output)


def test_controls_shown(kef, work):
    """Control characters in a text that kef shows at the terminal (a command file's echo, a note
    on a typed name) are shown as ^[ and the like, never sent; in a file they stay as they are."""
    with open(os.path.join(work, "steuer.kef"), "wb") as f:
        f.write(b"echo a\x1b[2Jb\x07c\n: 'K\x1b]0;x' T ib 9\naus steuer\necho a\x1b[2Jb\n")
    run = Kef(kef, environment(None), work)
    run.expect(PROMPT)
    run.type(b"ein steuer\r")
    run.expect(b"\na^[[2Jb^Gc\r\n")
    run.expect(b"Hinweis: `ib' ist kein Alter")
    run.expect(b"(T nT 0) ")
    run.type(b"aus\r")
    run.expect(b"(T nT 0) ", 2)
    run.type(b"ende\r")
    check(run.finish() == 0, "controls: ende ends with status 0", run.output)
    check(b"\x1b[2J" not in run.output and b"\x07" not in run.output,
          "no control character reaches the terminal", run.output)
    check(read_file(os.path.join(work, "steuer.txt")) == b"a\x1b[2Jb\n",
          "a file gets the bytes as they are")


def await_prompts(run, count, what):
    """Reads kef's error stream until it has shown count prompts (kef waits for a line then);
    gives what it read. Fails, named by what, when they do not come in time."""
    seen = b""
    deadline = time.monotonic() + TIMEOUT
    while seen.count(PROMPT) < count:
        ready, _, _ = select.select([run.stderr], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            run.kill()
            fail(f"{what}: waited for prompt {count}", seen)
        seen += os.read(run.stderr.fileno(), 4096)
    return seen


def test_signals_at_a_pipe(kef, work):
    """SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE end kef that reads a pipe: the blocked read
    returns, the report is flushed and closed, and kef ends by the signal (a shell's status
    128 + its number)."""
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE):
        env = environment(None)
        run = subprocess.Popen([kef], cwd=work, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=no_core_dump)
        run.stdin.write(b"aus pipe\necho im Bericht\n")
        run.stdin.flush()
        # The third prompt: both lines are run, kef waits for the next.
        seen = await_prompts(run, 3, sig.name)
        run.send_signal(sig)
        try:
            out, err = run.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            run.kill()
            fail(f"{sig.name}: kef did not end", seen)
        check(run.returncode == -sig, f"{sig.name}: ended by the signal, not {run.returncode}",
              seen + err)
        check(b"gelesen" not in out, f"{sig.name}: no read error is reported", out)
        check(read_file(os.path.join(work, "pipe.txt")) == b"im Bericht\n",
              f"{sig.name}: the report is flushed")


def test_ignored_signals(kef, work):
    """A signal that was ignored when kef started (as under nohup) stays ignored: SIGHUP, SIGINT
    and SIGQUIT sent to kef that reads a pipe change nothing, and kef runs the lines that
    follow and ends as they say."""
    ignored = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT)

    def start():
        no_core_dump()
        for sig in ignored:
            signal.signal(sig, signal.SIG_IGN)

    run = subprocess.Popen([kef], cwd=work, env=environment(None), stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=start)
    run.stdin.write(b"echo vorher\n")
    run.stdin.flush()
    seen = await_prompts(run, 2, "ignored signals")
    for sig in ignored:
        run.send_signal(sig)
    try:
        out, _ = run.communicate(b"echo nachher\nende\n", timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        run.kill()
        fail("ignored signals: kef did not end", seen)
    check(run.returncode == 0, f"ignored signals: status {run.returncode}", seen)
    check(out.endswith(b"vorher\nnachher\n"), "ignored signals: both lines echoed", out)


def test_broken_pipe(kef, work):
    """The reader of kef's error stream goes away, as `kef 2>&1 | head -n 2` does, while a report
    is open: the next prompt meets a broken pipe, and kef ends as by SIGPIPE, with the report
    whole. So it does when it was started with SIGPIPE ignored and the write fails instead."""
    for ignored in (False, True):
        def start():
            no_core_dump()
            if ignored:
                signal.signal(signal.SIGPIPE, signal.SIG_IGN)

        report = os.path.join(work, f"rohr{int(ignored)}.txt")
        run = subprocess.Popen([kef], cwd=work, env=environment(None), stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=start)
        run.stdin.write(f"aus rohr{int(ignored)}\necho eins\n".encode())
        run.stdin.flush()
        seen = await_prompts(run, 3, "broken pipe")
        run.stderr.close()
        run.stdin.write(b"echo zwei\necho drei\n")
        run.stdin.flush()
        try:
            run.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            run.kill()
            fail("broken pipe: kef did not end", seen)
        how = "ignored SIGPIPE" if ignored else "SIGPIPE"
        check(run.returncode == -signal.SIGPIPE,
              f"{how}: ended by SIGPIPE, not {run.returncode}", seen)
        check(read_file(report).startswith(b"eins\nzwei\n"), f"{how}: the report is whole",
              read_file(report))
        run.stdin.close()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    kef = os.path.abspath(sys.argv[1])
    editing = sys.argv[2] == "1"
    global EDITING
    EDITING = editing
    if editing and not locale_installed("C.UTF-8"):
        skip("the locale C.UTF-8 is not installed (make it with: localedef -i C -f UTF-8 C.UTF-8)")
    with tempfile.TemporaryDirectory() as work:
        if editing:
            test_editing(kef, work)
            test_editing_keys(kef, work)
            test_editing_ends(kef, work)
            test_history_no_regular_file(kef, work)
            test_history_shared(kef, work)
            test_history_locked(kef, work)
        else:
            test_plain(kef, work)
        test_notes(kef, work)
        test_readme_session(kef, work)
        test_controls_shown(kef, work)
        test_signals_at_a_pipe(kef, work)
        test_ignored_signals(kef, work)
        test_broken_pipe(kef, work)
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
