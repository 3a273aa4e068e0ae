#!/usr/bin/env python3
"""Writes the catalog of electronically controlled circulation pumps nga.csv with a
drawn head-line picture per pump (field P, epumps/*.png), and draws the six series
pictures of the catalog window into the top-level Bmp/ folder (JPEG, by jpeg.py).

The pumps are an illustrative, manufacturer-neutral sample with typical prices, not
catalog data: each pump's available head is the straight line H = A * G + B over its
flow range G1 ... G2 (m3/h), used between the heads H2 and H1 (m).

Each head picture carries the values of flows (m3/h) and heads (m) on its axes, as the
pictures of the pump catalog do (data/seed/pumps/draw_curves.py, whose font it uses).

Usage: data/seed/epumps/draw_pumps.py   (writes data/seed/nga.csv, data/seed/epumps/,
Bmp/)
"""
import csv
import os
import struct
import sys
import zlib

import jpeg

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(SEED))

# The axis values and units are written in the pixel font of the other pump pictures.
sys.path.insert(0, os.path.join(SEED, 'pumps'))
from draw_curves import GLYPHS, label, text_width  # noqa: E402

# Superscript 3 of "м³/ч", added to that font.
GLYPHS['³'] = ('111', '001', '011', '001', '111', '000', '000')

# name, series code D, G1, G2 (m3/h), H1, H2 (m), A, B, cast-iron price, stainless price (roubles), power W
PUMPS = [
    ('ЭЦН-1 25-40', -1, 1, 3, 4, 1, -1.0, 4.0, 14500, 0, 25),
    ('ЭЦН-1 25-60', -1, 1, 4, 6, 1, -1.2, 6.0, 17800, 24600, 45),
    ('ЭЦН-2 25-80', 0, 1, 8, 8, 1, -0.7, 8.0, 38500, 52000, 110),
    ('ЭЦН-2 32-60', 0, 1, 10, 6, 1, -0.45, 6.0, 41200, 0, 90),
    ('ЭЦН-2 32-100', 0, 2, 14, 10, 1, -0.6, 10.0, 52300, 69800, 250),
    ('ЭЦН-2Ф 40-80', 1, 2, 18, 8, 1, -0.35, 8.0, 68400, 0, 280),
    ('ЭЦН-2Ф 40-120', 1, 2, 22, 12, 1.5, -0.45, 12.0, 89700, 0, 450),
    ('ЭЦН-2Ф 50-100', 1, 4, 30, 10, 1.5, -0.28, 10.0, 112000, 0, 600),
    ('ЭЦН-3 25-60', 2, 1, 6, 6, 1, -0.8, 6.0, 29800, 0, 60),
    ('ЭЦН-3 32-80', 2, 1, 12, 8, 1, -0.5, 8.0, 57600, 76400, 180),
    ('ЭЦН-3 40-100', 2, 2, 20, 10, 1, -0.4, 10.0, 84300, 0, 350),
    ('ЭЦН-3 50-120', 2, 4, 30, 12, 1.5, -0.3, 12.0, 128500, 0, 750),
    ('ЭЦН-2Д 32-80', 3, 2, 16, 8, 1, -0.4, 8.0, 98200, 0, 2 * 180),
    ('ЭЦН-2Д 40-100', 3, 3, 26, 10, 1.5, -0.3, 10.0, 136000, 0, 2 * 350),
    ('ЭЦН-3Д 32-100', 4, 2, 18, 10, 1, -0.45, 10.0, 121500, 0, 2 * 250),
    ('ЭЦН-3Д 50-120', 4, 4, 30, 12, 1.5, -0.32, 12.0, 175000, 0, 2 * 750),
]

# Series code -> picture file of the catalog window, and how the series is drawn.
SERIES = [(-1, 'alpha2N.jpg', 'small'), (0, 'magnaN.jpg', 'single'), (1, 'magnaF.jpg', 'flanged'),
          (2, 'magna3.jpg', 'single3'), (3, 'magna_D.jpg', 'twin'), (4, 'magna3_D.jpg', 'twin3')]


def png(pixels, w, h):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


class Canvas:
    def __init__(self, w, h, colour=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1, dash=0):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            if dash and (i // dash) % 2:
                continue
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for d in range(-(width // 2), width - width // 2):
                if abs(x1 - x0) >= abs(y1 - y0):
                    self.put(x, y + d, c)
                else:
                    self.put(x + d, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def png(self):
        return png(self.px, self.w, self.h)


def write(cv, text, x, y):
    """Text in the pixel font with its top left corner at (x, y)."""
    for ch in text:
        glyph = GLYPHS[ch]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == '1':
                    cv.put(x + col, y + row, (0, 0, 0))
        x += len(glyph[0]) + 1


def head_picture(g1, g2, h1, h2, a, b):
    """The pump's head line over its flow range, the head limits dashed, on a grid of
    0 ... 32 m3/h and 0 ... 14 m with their values and units on the axes."""
    W, H = 320, 240
    cv = Canvas(W, H)
    left, bottom, right, top = 30, H - 18, W - 10, 14
    gmax, hmax = 32.0, 14.0

    def xy(g, h):
        return left + round((right - left) * g / gmax), bottom - round((bottom - top) * h / hmax)
    for k in range(0, 33, 4):                      # grid every 4 m3/h and 2 m
        x, _ = xy(k, 0)
        cv.line(x, top, x, bottom, (220, 220, 220), dash=2)
    for k in range(0, 15, 2):
        _, y = xy(0, k)
        cv.line(left, y, right, y, (220, 220, 220), dash=2)
    cv.line(left, bottom, right, bottom, (0, 0, 0))  # axes with ticks and their values
    cv.line(left, top, left, bottom, (0, 0, 0))
    for k in range(4, 33, 4):
        x, _ = xy(k, 0)
        cv.line(x, bottom + 1, x, bottom + 4, (0, 0, 0))
        text = label(k)
        write(cv, text, x - text_width(text) // 2, bottom + 6)
    for k in range(2, 15, 2):
        _, y = xy(0, k)
        cv.line(left - 4, y, left - 1, y, (0, 0, 0))
        text = label(k)
        write(cv, text, left - 6 - text_width(text), y - 3)
    write(cv, 'H, м', left + 4, 2)                 # the axes' quantities and units
    units = 'G, м³/ч'
    write(cv, units, right - text_width(units), bottom - 10)
    for h in (h1, h2):                             # head limits
        xa, y = xy(g1, h)
        xb, _ = xy(g2, h)
        cv.line(xa, y, xb, y, (0, 0, 160), dash=4)
    xa, ya = xy(g1, a * g1 + b)                   # the head line
    xb, yb = xy(g2, a * g2 + b)
    cv.line(xa, ya, xb, yb, (200, 0, 0), width=3)
    for g in (g1, g2):                             # flow range ends
        x, y = xy(g, a * g + b)
        cv.line(x, y, x, bottom, (0, 120, 0), dash=3)
    return cv.png()


def series_picture(kind):
    """A schematic drawing of the series: pump housing (circle), electronic motor head
    (box with a display), pipe ends; the twin series has two heads."""
    S = 249
    cv = Canvas(S, S, (240, 244, 248))
    grey, dark, green = (150, 155, 160), (60, 64, 70), (40, 170, 90)
    body = (200, 40, 40) if kind.endswith('3') else (30, 90, 170)
    heads = 2 if kind.startswith('twin') else 1
    big = kind in ('flanged', 'twin', 'twin3')
    r = 34 if kind == 'small' else 44
    cv.rect(10, 170, S - 11, 190, grey)            # the pipe
    if big:
        for x in (10, S - 24):
            cv.rect(x, 156, x + 14, 204, dark)     # flanges
    for i in range(heads):
        cx = S // 2 if heads == 1 else (S // 2 - 50 + 100 * i)
        cv.disc(cx, 180, r, dark)                  # housing
        cv.disc(cx, 180, r - 8, grey)
        w = 30 if heads == 2 else (32 if kind == 'small' else 44)
        cv.rect(cx - w, 60, cx + w, 150, body)     # motor head
        cv.rect(cx - w + 8, 72, cx + w - 8, 100, (20, 24, 28))  # display
        cv.rect(cx - w + 12, 80, cx - w + 12 + (2 * w - 24) // 2, 90, green)
        cv.rect(cx - 6, 150, cx + 6, 170 - r // 2, dark)
    return cv


def main():
    pics = os.path.join(HERE)
    with open(os.path.join(SEED, 'nga.csv'), 'w', encoding='utf-8', newline='') as f:
        out = csv.writer(f, lineterminator='\n')
        out.writerow(['Nom', 'Nam', 'G1', 'G2', 'H1', 'H2', 'Zn', 'Znn', 'Znd', 'A', 'B', 'P', 'V1', 'V2',
                      'N1', 'N2', 'N', 'D'])
        for n, (name, d, g1, g2, h1, h2, a, b, zn, znn, power) in enumerate(PUMPS, 1):
            file = 'ecn-%02d.png' % n
            with open(os.path.join(pics, file), 'wb') as p:
                p.write(head_picture(g1, g2, h1, h2, a, b))
            twin = 2 if d > 2 else 1
            # Znd: the price of the pump with its connection kit (about 8 % more).
            out.writerow([n, name, g1, g2, h1, h2, zn, znn, round(zn * 1.08, -2), a, b,
                          '@file:epumps/' + file, power, 230, 0, 0, twin, d])
    os.makedirs(os.path.join(ROOT, 'Bmp'), exist_ok=True)
    for code, file, kind in SERIES:
        cv = series_picture(kind)
        with open(os.path.join(ROOT, 'Bmp', file), 'wb') as p:
            p.write(jpeg.encode(cv.px, cv.w, cv.h))


if __name__ == '__main__':
    main()
