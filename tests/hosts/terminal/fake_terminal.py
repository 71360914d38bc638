#!/usr/bin/python3
"""Runs tivroset on a pseudo-terminal of 80x30 cells in a terminal of our own,
until the program first places the cursor (its first frame begins):

  fake_terminal.py pyte HOME
      pyte is the terminal, which prints what it does not know and answers
      the primary device attributes; prints what it has drawn by then
      (also what was cleared away since).
  fake_terminal.py xterm HOME WIDTH HEIGHT [PTY_WIDTH PTY_HEIGHT]
      answers as xterm with sixels does, but with a text area of WIDTH x
      HEIGHT pixels, and the pseudo-terminal's own size in pixels as given;
      prints "images" once sixels came, else "cells"; on standard error the
      program's peak memory by then (VmHWM).
"""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import time

CURSOR_PLACED = re.compile(rb"\x1b\[[0-9]*(;[0-9]*)?H")
XTERM_ANSWERS = [
    (b"\x1b[>c", b"\x1b[>41;379;0c"),
    (b"\x1b[>0q", b"\x1bP>|XTerm(379)\x1b\\"),
    (b"\x1b[?1016$p", b"\x1b[?1016;2$y"),
    (b"\x1b[?1036$p", b"\x1b[?1036;2$y"),
    (b"\x1b[c", b"\x1b[?64;1;2;4;6;9;15;18;21;22c"),
]


def start(home, pixels=(0, 0)):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(home)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "TIVRO_TERMINAL"):
            os.environ.pop(name, None)
        os.environ.update(TERM="xterm", LANG="C.UTF-8", TIVRO_DISPLAY="terminal")
        os.execv("./tivroset", ["./tivroset"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 80, *pixels))
    return pid, fd


def read(fd, until):
    left = until - time.monotonic()
    if left <= 0 or not select.select([fd], [], [], left)[0]:
        return b""
    try:
        return os.read(fd, 65536)
    except OSError:
        return b""


def pyte_terminal(home):
    import pyte

    pid, fd = start(home)

    drawn = []

    class Screen(pyte.Screen):
        def write_process_input(self, data):
            os.write(fd, data.encode())

        def draw(self, data):
            drawn.append(data)
            super().draw(data)

    stream = pyte.ByteStream(Screen(80, 30))
    deadline = time.monotonic() + 10
    shown = None
    while shown is None and time.monotonic() < deadline:
        data = read(fd, deadline)
        placed = CURSOR_PLACED.search(data)
        stream.feed(data[: placed.start()] if placed else data)
        if placed:
            shown = "".join(drawn)
    os.kill(pid, signal.SIGTERM)
    if shown is None:
        sys.exit("no frame came")
    print(shown)


def xterm_terminal(home, width, height, pixels):
    pid, fd = start(home, pixels)
    size = b"\x1b[4;%d;%dt" % (height, width)
    deadline = time.monotonic() + 10
    out = b""
    placed = False
    while time.monotonic() < deadline:
        data = read(fd, deadline if not placed else min(deadline, time.monotonic() + 1))
        if not data and placed:
            break
        out += data
        # In the order asked, as a terminal answers.
        asked = [(data.find(q), a) for q, a in XTERM_ANSWERS + [(b"\x1b[14t", size)] if q in data]
        for _, answer in sorted(asked):
            os.write(fd, answer)
        placed = placed or CURSOR_PLACED.search(out) is not None
    with open("/proc/%d/status" % pid) as status:
        peak = [line for line in status if line.startswith("VmHWM:")]
    sys.stderr.write("peak %s\n" % (peak[0].split(None, 1)[1].strip() if peak else "unknown"))
    os.kill(pid, signal.SIGTERM)
    if not placed:
        sys.exit("no frame came")
    print("images" if b"\x1bP0;1;0q" in out else "cells")


if __name__ == "__main__":
    if sys.argv[1] == "pyte":
        pyte_terminal(sys.argv[2])
    else:
        numbers = [int(word) for word in sys.argv[3:]] + [0, 0]
        xterm_terminal(sys.argv[2], numbers[0], numbers[1], tuple(numbers[2:4]))
