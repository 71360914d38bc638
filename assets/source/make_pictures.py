#!/usr/bin/env python3
"""Draws the five pictures of the setup screen and writes them as picture files.

    assets/source/make_pictures.py [OUTPUT_DIRECTORY]   (default: assets/)

The pictures are drawn in the 16 colours of the standard palette. Each one is
sized for its place: the button icons sit left of their captions on the grey
button faces, the help picture fills the framed help button, the banner the top
band. View or redraw one with `tivro-pic to-png` and `tivro-pic from-png`.
"""

import math
import pathlib
import struct
import sys

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED = range(8, 13)
LIGHT_MAGENTA, YELLOW, WHITE = range(13, 16)

# A small 5x8 letter set for the texts of the pictures (row 6 is the baseline).
LETTERS = {
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "g": [".....", ".....", ".####", "#...#", "#...#", ".####", "....#", ".###."],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    " ": ["....."],
}


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x1, y1, x2, y2, colour):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.set(x, y, colour)

    def frame(self, x1, y1, x2, y2, light, dark):
        """A one-pixel bevel: light top and left, dark bottom and right."""
        self.fill(x1, y1, x2, y1, light)
        self.fill(x1, y1, x1, y2, light)
        self.fill(x1, y2, x2, y2, dark)
        self.fill(x2, y1, x2, y2, dark)

    def shape(self, inside, colour):
        """Sets every pixel whose centre satisfies inside(x, y)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def stroke(self, points, radius, colour):
        """A polyline of the given half width with round joints."""
        segments = list(zip(points, points[1:]))
        self.shape(lambda x, y: any(segment_distance(x, y, a, b) <= radius
                                    for a, b in segments), colour)

    def text(self, x, y, string, scale, colour, shadow=None):
        for layer, offset in ((shadow, max(1, scale // 2)), (colour, 0)):
            if layer is None:
                continue
            left = x + offset
            for letter in string:
                rows = LETTERS[letter]
                for row, line in enumerate(rows):
                    for column, mark in enumerate(line):
                        if mark == "#":
                            self.fill(left + column * scale, y + offset + row * scale,
                                      left + (column + 1) * scale - 1,
                                      y + offset + (row + 1) * scale - 1, layer)
                left += 6 * scale

    def encode(self):
        """The picture file: header, then per row the slices of planes 3 to 0."""
        slice_bytes = (self.width - 1) // 8 + 1
        data = bytearray(struct.pack("<HH", self.width, self.height))
        for row in self.pixels:
            for plane in (3, 2, 1, 0):
                bits = bytearray(slice_bytes)
                for x, colour in enumerate(row):
                    if colour >> plane & 1:
                        bits[x // 8] |= 0x80 >> (x % 8)
                data += bits
        return bytes([0xFD]) + struct.pack("<HHH", 0, 0, len(data)) + bytes(data)


def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def text_width(string, scale):
    return (6 * len(string) - 1) * scale


def check_mark():
    """Leave button: a green tick, narrow enough to end before the caption."""
    canvas = Canvas(15, 28, GREY)
    tick = [(2.0, 14.5), (6.0, 20.5), (13.0, 6.5)]
    canvas.stroke([(x + 0.7, y + 0.7) for x, y in tick], 2.2, DARK_GREY)
    canvas.stroke(tick, 2.2, BLACK)
    canvas.stroke(tick, 1.4, GREEN)
    canvas.stroke([(x - 0.4, y - 0.4) for x, y in tick], 0.5, LIGHT_GREEN)
    return canvas


def stop_sign():
    """Defaults button: a red octagon with a white bar, the sign for 'reset'."""
    canvas = Canvas(30, 28, GREY)
    cx, cy = 14.5, 14.0

    def octagon(radius, x0=cx, y0=cy):
        def inside(x, y):
            u, v = abs(x - x0), abs(y - y0)
            return u <= radius and v <= radius and u + v <= radius * 1.42
        return inside

    canvas.shape(octagon(13.0, cx + 1, cy + 1), DARK_GREY)
    canvas.shape(octagon(13.0), BLACK)
    canvas.shape(octagon(12.0), WHITE)
    canvas.shape(octagon(10.5), RED)
    canvas.shape(lambda x, y: octagon(10.5)(x, y) and y < cy - 3 and x < cx, LIGHT_RED)
    canvas.fill(7, 12, 22, 16, WHITE)
    canvas.fill(7, 17, 22, 17, DARK_GREY)
    return canvas


def floppy_disk():
    """Save button: a 3.5-inch disk with its shutter and label."""
    canvas = Canvas(26, 26, GREY)
    canvas.fill(2, 2, 25, 25, DARK_GREY)  # drop shadow
    canvas.fill(0, 0, 23, 23, BLACK)
    canvas.fill(1, 1, 22, 22, BLUE)
    canvas.frame(1, 1, 22, 22, LIGHT_BLUE, BLUE)
    canvas.set(22, 1, GREY)  # the cut corner
    canvas.set(21, 1, BLACK)
    canvas.set(22, 2, BLACK)
    canvas.fill(6, 1, 17, 8, GREY)  # shutter
    canvas.frame(6, 1, 17, 8, WHITE, DARK_GREY)
    canvas.fill(13, 2, 15, 7, BLUE)  # the window in the shutter
    canvas.fill(4, 12, 19, 22, WHITE)  # label
    canvas.frame(4, 12, 19, 22, WHITE, GREY)
    for y in (15, 18):
        canvas.fill(6, y, 17, y, LIGHT_BLUE)
    canvas.fill(2, 20, 2, 21, BLACK)  # write-protect hole
    return canvas


def help_picture():
    """Help button: a yellow question mark and the key that calls help."""
    # The screen frames it two pixels deep on every side but the left (one).
    canvas = Canvas(62, 36, BLUE)
    canvas.text(8, 4, "?", 4, YELLOW, shadow=BLACK)
    key_x, key_y = 33, 9
    canvas.fill(key_x + 2, key_y + 2, key_x + 24, key_y + 20, BLACK)
    canvas.fill(key_x, key_y, key_x + 22, key_y + 18, GREY)
    canvas.frame(key_x, key_y, key_x + 22, key_y + 18, WHITE, DARK_GREY)
    canvas.text(key_x + 2, key_y + 3, "F1", 2, BLACK)
    return canvas


def banner():
    """Top band: the suite's name and what this program is for."""
    canvas = Canvas(532, 48, BLUE)
    canvas.frame(0, 0, 531, 47, LIGHT_CYAN, BLACK)
    canvas.frame(1, 1, 530, 46, LIGHT_BLUE, DARK_GREY)
    for y in range(4, 44, 4):  # fine stripes behind the name
        canvas.fill(4, y, 527, y, LIGHT_BLUE if y % 8 else BLUE)
    name, subtitle = "tivro", "Einstellungen"
    name_width, subtitle_width = text_width(name, 5), text_width(subtitle, 3)
    gap = 36
    left = (532 - name_width - gap - subtitle_width) // 2
    canvas.fill(left - 10, 3, left + name_width + 10, 44, BLUE)
    canvas.text(left, 4, name, 5, YELLOW, shadow=BLACK)
    sub_left = left + name_width + gap
    canvas.fill(sub_left - 8, 9, sub_left + subtitle_width + 8, 40, BLUE)
    canvas.text(sub_left, 13, subtitle, 3, WHITE, shadow=BLACK)
    return canvas


PICTURES = {
    "datok": check_mark,
    "datstop": stop_sign,
    "datsav": floppy_disk,
    "tivro.1": help_picture,
    "tivro.2": banner,
}


def main():
    here = pathlib.Path(__file__).resolve().parent
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent
    output.mkdir(parents=True, exist_ok=True)
    for name, draw in PICTURES.items():
        (output / name).write_bytes(draw().encode())


if __name__ == "__main__":
    main()
