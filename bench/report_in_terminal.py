#!/usr/bin/env python3
"""Runs one report of q84mn whole, in a terminal, as a user at a shop's terminal would.

    report_in_terminal.py PROGRAM FOLDER search|sort-summary|sort-report|none

q84mn starts in a pseudo-terminal of 80 x 25 on FOLDER (a large sample shop made by
sample_shop --size large), takes the keys of the report from the title screen on,
and leaves through Exit; its printer writes to FOLDER/lpt1.prn, emptied first. The
keys are those that bench_report_in_process types into the same program in-process,
so that the two whole runs can be timed against each other from outside. On standard
error it tells the milliseconds from the key that starts the report to its end.
"""

import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

ENTER, DOWN = b"\r", b"\x1b[B"


def alt(letter):
    return b"\x1b" + letter.encode()


# A left click on the cell, as the terminal reports press and release. It stands for
# Esc where a screen takes either: a lone Esc waits out the terminal's escape time.
def click(row, column):
    at = f"{column};{row}".encode()
    return b"\x1b[<0;" + at + b"M" + b"\x1b[<0;" + at + b"m"


# Each step: the text the screen shows when the program waits, then the keys typed.
# A key cuts the start-up's timed messages short (the large shop has no security code).
START = [
    ("Maximum number of data-base", b" "),
    ("Press Any Key To Continue", ENTER),
    ("Click on Happy Face", ENTER),
]
EXIT = [
    ("To start the menu", alt("e")),
    ("PRESS <ENTER> TO EXIT", ENTER),
    ("(Y)es / (N)o", b"Y"),
]
# NAME is item 3 of the Search and sOrt columns; "A" is in about two names in three.
# "none" is the start and the exit alone, what every whole run costs.
REPORTS = {
    "none": [],
    "search": [
        ("To start the menu", alt("s") + DOWN + DOWN + ENTER),
        ("for SEARCH", b" "),
        ("Type in text to search", b"A" + ENTER),
        ("(D)isplay or (H)ardcopy", b"H"),
        ("(C)alculate only", b"D"),  # the report starts
        ("Press Any Key To Continue", ENTER),  # it has ended
        ("Press <Esc> for main menu.", click(12, 40)),
    ],
    "sort-summary": [
        ("To start the menu", alt("o") + DOWN + DOWN + ENTER),
        ("(2) Sort All Records", b"2"),
        ("Press (H)ard-copy", b"H"),  # the summary starts
        ("(D)isplay or (H)ardcopy to continue", click(24, 60)),  # it has ended
    ],
    "sort-report": [
        ("To start the menu", alt("o") + DOWN + DOWN + ENTER),
        ("(2) Sort All Records", b"2"),
        ("Press (H)ard-copy", b"D"),
        ("(D)isplay or (H)ardcopy to continue", b"H"),
        ("(C)alculate only", b"D"),  # the report starts
        ("Press Any Key To Continue", ENTER),  # it has ended
    ],
}
# The step of REPORTS whose keys start the report; the next one's screen shows its end.
REPORT_START = {"search": 4, "sort-summary": 2, "sort-report": 4, "none": -1}


def main(program, folder, report):
    printer = os.path.join(folder, "lpt1.prn")
    open(printer, "wb").close()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
                   ORVANE_FREE_MEMORY="896000")
        env.pop("LC_ALL", None)
        env.pop("ORVANE_PRINTER", None)
        os.execve(program, [program], env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    steps = START + REPORTS[report] + EXIT
    started = ended = 0.0
    start = len(START) + REPORT_START[report] if REPORT_START[report] >= 0 else -2
    for number, (text, keys) in enumerate(steps):
        wanted = text.encode()
        while wanted not in seen:
            ready, _, _ = select.select([fd], [], [], 30)
            if not ready:
                sys.exit(f"timed out waiting for {text!r}")
            try:
                chunk = os.read(fd, 1 << 16)
            except OSError:
                sys.exit(f"q84mn ended before {text!r}")
            seen = seen[-4096:] + chunk
        if number == start + 1:
            ended = time.monotonic()
        seen = seen[seen.index(wanted) + len(wanted):]
        os.write(fd, keys)
        if number == start:
            started = time.monotonic()
    while True:  # the rest of the output, until the program ends
        try:
            if not os.read(fd, 1 << 16):
                break
        except OSError:
            break
    _, status = os.waitpid(pid, 0)
    if start >= 0:
        print(f"report {1000 * (ended - started):.1f} ms", file=sys.stderr)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[3] not in REPORTS:
        sys.exit(__doc__)
    main(*sys.argv[1:])
