#!/usr/bin/env python3
"""Draws the library's built-in pictures and its click sound.

Writes, next to this script:
  korvex_header_image.png   3 x 23 RGBA header strip (left edge, stretched middle, right edge)
  korvex_header_button.bmp  64 x 16, 24-bit: minimize, maximize, minimize hot, maximize hot
  xp_header_button.bmp      72 x 18, 24-bit: maximize, minimize hot, minimize, maximize hot
  click.wav                 a short click, 8-bit mono PCM at 22050 Hz
Pure red is the transparent colour of the button strips.  Run it again after
changing a picture; the outputs are committed.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RED = (255, 0, 0)


def write_png_rgba(path, width, height, pixels):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_bmp24(path, width, height, pixels):
    stride = (width * 3 + 3) & ~3
    rows = []
    for row in reversed(pixels):  # bottom-up
        data = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows.append(data + b"\0" * (stride - len(data)))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(header + info + image)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def korvex_header_image():
    top, bottom, edge = (96, 150, 230), (42, 77, 171), (30, 58, 140)
    rows = []
    for y in range(23):
        c = mix(top, bottom, y / 22)
        rows.append([edge + (255,), c + (255,), edge + (255,)])
    return rows


def chevrons(size, pointing_up, face, ring, arrow, background=RED):
    """A round button with a double chevron, on the transparent colour."""
    pixels = [[background] * size for _ in range(size)]
    cx = cy = (size - 1) / 2
    radius = size / 2 - 0.5
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - cx, y - cy)
            if d <= radius - 1.2:
                pixels[y][x] = mix(face, (255, 255, 255), max(0.0, (cy - y) / size))
            elif d <= radius:
                pixels[y][x] = ring
    arm = size // 4
    for offset in (-2, 2):
        # Up: the apex is on top and the arms go down; down: the reverse.
        apex_y = int(round(cy - arm / 2)) + offset if pointing_up else int(round(cy + arm / 2)) + offset
        for i in range(-arm, arm + 1):
            x = int(round(cx)) + i
            for t in (0, 1):
                y = apex_y + abs(i) + t if pointing_up else apex_y - abs(i) - t
                if 0 <= y < size and 0 <= x < size:
                    pixels[y][x] = arrow
    return pixels


def strip(cells):
    height = len(cells[0])
    return [sum((cell[y] for cell in cells), []) for y in range(height)]


def korvex_buttons():
    face, hot = (230, 238, 252), (255, 255, 255)
    ring, arrow, hot_arrow = (42, 77, 171), (42, 77, 171), (52, 117, 201)
    return strip([
        chevrons(16, True, face, ring, arrow),        # 0 minimize at rest
        chevrons(16, False, face, ring, arrow),       # 1 maximize at rest
        chevrons(16, True, hot, ring, hot_arrow),     # 2 minimize hot/pressed
        chevrons(16, False, hot, ring, hot_arrow),    # 3 maximize hot/pressed
    ])


def xp_buttons():
    face, hot = (255, 255, 255), (240, 246, 255)
    ring, arrow, hot_arrow = (185, 198, 230), (33, 93, 198), (66, 142, 255)
    return strip([
        chevrons(18, False, face, ring, arrow),       # 0 maximize at rest
        chevrons(18, True, hot, ring, hot_arrow),     # 1 minimize hot/pressed
        chevrons(18, True, face, ring, arrow),        # 2 minimize at rest
        chevrons(18, False, hot, ring, hot_arrow),    # 3 maximize hot/pressed
    ])


def click_wav(path):
    rate, length = 22050, 660  # 30 ms
    samples = bytearray()
    for n in range(length):
        envelope = math.exp(-n / 90.0)
        value = math.sin(2 * math.pi * 1800 * n / rate) * envelope
        samples.append(max(0, min(255, int(round(128 + 110 * value)))))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + bytes(samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    write_png_rgba(os.path.join(HERE, "korvex_header_image.png"), 3, 23, korvex_header_image())
    write_bmp24(os.path.join(HERE, "korvex_header_button.bmp"), 64, 16, korvex_buttons())
    write_bmp24(os.path.join(HERE, "xp_header_button.bmp"), 72, 18, xp_buttons())
    click_wav(os.path.join(HERE, "click.wav"))
