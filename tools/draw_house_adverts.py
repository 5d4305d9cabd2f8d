#!/usr/bin/env python3
"""Draws the full-screen house adverts of data/cross-promo/ (inter-*.png,
640x360), one for each campaign the configuration lists. A picture shows
the game it sells driving down a road at dusk, the game's name in large
letters and a PLAY NOW button, as a network's own house advert would.

Drawn with the standard library alone (a 5x7 block font, filled shapes), so
the same input always gives the same files.

Usage: tools/draw_house_adverts.py [DATA_DIR]   (default: data/ beside tools/)
"""
import os
import struct
import sys
import zlib

# 5x7 capitals, digits and a few signs, one string of five bits a row.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001",
    "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110",
    "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111",
    "G": "01110 10001 10000 10111 10001 10001 01111",
    "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110",
    "K": "10001 10010 10100 11000 10100 10010 10001",
    "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001",
    "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110",
    "P": "11110 10001 10001 11110 10000 10000 10000",
    "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110",
    "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110",
    "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010",
    "Y": "10001 10001 01010 00100 00100 00100 00100",
    "!": "00100 00100 00100 00100 00100 00000 00100",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}

CAMPAIGNS = [
    # file stem, name, tag line, body colour, what is drawn
    ("citycoach", "CITY COACH", "DRIVE THE CITY", (230, 160, 30), "coach"),
    ("truckhaul", "TRUCK HAUL", "HAUL IT HOME", (200, 50, 40), "truck"),
]


class Canvas:
    def __init__(self, w, h, colour=(0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(colour) * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            row = self.px[y]
            row[3 * x:3 * x + 3] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + r - x, 0, x - (x1 - 1 - r))
                dy = max(y0 + r - y, 0, y - (y1 - 1 - r))
                if dx * dx + dy * dy <= r * r:
                    self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def text(self, s, x, y, scale, c, shadow=None):
        for i, ch in enumerate(s):
            rows = FONT[ch].split()
            for ry, bits in enumerate(rows):
                for rx, bit in enumerate(bits):
                    if bit == "1":
                        px, py = x + (i * 6 + rx) * scale, y + ry * scale
                        if shadow:
                            self.rect(px + scale // 3 + 1, py + scale // 3 + 1, px + scale + scale // 3 + 1,
                                      py + scale + scale // 3 + 1, shadow)
                        self.rect(px, py, px + scale, py + scale, c)

    def png(self):
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def text_width(s, scale):
    return (len(s) * 6 - 1) * scale


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def draw_vehicle(c, kind, x, y, body, s=1):
    """A side view, nose to the right, its wheels resting on y."""
    dark, glass, tyre, hub = mix(body, (0, 0, 0), 0.45), (150, 205, 235), (25, 25, 30), (170, 170, 175)
    if kind == "coach":
        c.round_rect(x, y - 70 * s, x + 230 * s, y - 12 * s, 10 * s, body)
        c.rect(x, y - 34 * s, x + 230 * s, y - 28 * s, dark)
        for k in range(6):
            c.round_rect(x + (12 + k * 33) * s, y - 62 * s, x + (40 + k * 33) * s, y - 40 * s, 3 * s, glass)
        c.round_rect(x + 212 * s, y - 62 * s, x + 226 * s, y - 30 * s, 3 * s, glass)  # the windscreen
        c.rect(x + 222 * s, y - 24 * s, x + 230 * s, y - 18 * s, (255, 240, 160))    # a headlight
        wheels = (48, 180)
    else:
        c.rect(x, y - 80 * s, x + 160 * s, y - 16 * s, (235, 235, 240))               # the trailer
        c.rect(x, y - 24 * s, x + 160 * s, y - 16 * s, (150, 150, 160))
        c.round_rect(x + 166 * s, y - 66 * s, x + 226 * s, y - 12 * s, 8 * s, body)  # the cab
        c.round_rect(x + 196 * s, y - 58 * s, x + 220 * s, y - 38 * s, 3 * s, glass)
        c.rect(x + 218 * s, y - 24 * s, x + 226 * s, y - 18 * s, (255, 240, 160))
        wheels = (30, 70, 196)
    for w in wheels:
        c.disc(x + w * s, y - 10 * s, 13 * s, tyre)
        c.disc(x + w * s, y - 10 * s, 6 * s, hub)


def scene(c, w, h, road_top):
    sky_top, sky_low = (40, 60, 120), (250, 170, 110)
    for y in range(road_top):
        c.rect(0, y, w, y + 1, mix(sky_top, sky_low, y / road_top))
    c.disc(w * 3 // 4, road_top - 10, 34 * w // 640, (255, 220, 150))                # the low sun
    for k, bx in enumerate(range(0, w, 46 * w // 640)):                               # the skyline
        bh = (30 + (k * 37) % 50) * w // 640
        c.rect(bx, road_top - bh, bx + 40 * w // 640, road_top, (60, 50, 80))
    c.rect(0, road_top, w, h, (60, 62, 70))
    lane = road_top + (h - road_top) // 2
    for x in range(0, w, 60 * w // 640):
        c.rect(x, lane - 2, x + 32 * w // 640, lane + 2, (240, 240, 240))


def picture(name, tag, body, kind):
    w, h = 640, 360
    c = Canvas(w, h)
    scene(c, w, h, 250)
    draw_vehicle(c, kind, 60, 300, body)
    c.text(name, (w - text_width(name, 9)) // 2, 28, 9, (255, 255, 255), shadow=(30, 30, 50))
    c.text(tag, (w - text_width(tag, 4)) // 2, 104, 4, (255, 240, 200), shadow=(30, 30, 50))
    # The call to play, where a thumb finds it.
    c.round_rect(392, 262, 612, 326, 16, (40, 170, 70))
    c.round_rect(392, 262, 612, 318, 16, (70, 210, 100))
    label = "PLAY NOW"
    c.text(label, 392 + (220 - text_width(label, 4)) // 2, 276, 4, (255, 255, 255), shadow=(20, 90, 40))
    return c


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    folder = os.path.join(data, "cross-promo")
    os.makedirs(folder, exist_ok=True)
    for stem, name, tag, body, kind in CAMPAIGNS:
        with open(os.path.join(folder, "inter-" + stem + ".png"), "wb") as f:
            f.write(picture(name, tag, body, kind).png())


if __name__ == "__main__":
    main()
