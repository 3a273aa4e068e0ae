#!/usr/bin/env python3
"""Draws the head-flow curves of the illustrative mixing pumps of ngr.csv as small PNG
pictures (the catalog's field Gra) and writes ngr.csv itself. The pumps are a
manufacturer-neutral sample, not catalog data: each curve is a parabola through the
pump's largest head at the smallest flow and its smallest head at the largest flow.

Usage: data/seed/pumps/draw_curves.py   (writes into data/seed/ and data/seed/pumps/)
"""
import csv
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.dirname(HERE)

# name, power, Hmi, Hma (m), Gmi, Gma (t/h)
PUMPS = [
    ('СН 25-40', '1x230 В, 45 Вт', 1.0, 4.0, 0.5, 3.5),
    ('СН 25-60', '1x230 В, 60 Вт', 1.5, 6.0, 0.5, 4.5),
    ('СН 25-80', '1x230 В, 90 Вт', 2.0, 8.0, 0.5, 6.0),
    ('СН 32-80', '1x230 В, 140 Вт', 2.0, 8.0, 1.0, 10.0),
    ('СН 32-100', '1x230 В, 200 Вт', 2.5, 10.0, 1.0, 14.0),
    ('СН 40-80', '1x230 В, 250 Вт', 2.0, 8.0, 2.0, 20.0),
    ('СН 40-120', '3x400 В, 450 Вт', 3.0, 12.0, 2.0, 24.0),
    ('СН 50-80', '3x400 В, 550 Вт', 2.0, 8.0, 4.0, 30.0),
    ('СН 50-120', '3x400 В, 750 Вт', 3.0, 12.0, 4.0, 30.0),
    ('СН 65-100', '3x400 В, 1100 Вт', 2.5, 10.0, 5.0, 30.0),
]

W, H = 200, 130


def png(pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def draw(hmi, hma, gmi, gma):
    img = [[(255, 255, 255)] * W for _ in range(H)]
    left, bottom, right, top = 20, H - 16, W - 8, 8

    def put(x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            img[y][x] = colour
    for x in range(left, right + 1):          # axes
        put(x, bottom, (0, 0, 0))
    for y in range(top, bottom + 1):
        put(left, y, (0, 0, 0))
    for k in range(1, 5):                      # grid
        gy = bottom - (bottom - top) * k // 4
        for x in range(left + 1, right, 3):
            put(x, gy, (200, 200, 200))
    gmax, hmax = gma * 1.1, hma * 1.1
    # H(G) = hma - (hma - hmi) * ((G - gmi) / (gma - gmi))^2 between gmi and gma
    for i in range(0, 401):
        g = gmi + (gma - gmi) * i / 400
        h = hma - (hma - hmi) * ((g - gmi) / (gma - gmi)) ** 2
        x = left + round((right - left) * g / gmax)
        y = bottom - round((bottom - top) * h / hmax)
        for dy in (-1, 0, 1):
            put(x, y + dy, (200, 0, 0))
    # the duty head of the analysis, 6,5 m
    y65 = bottom - round((bottom - top) * 6.5 / hmax)
    if top <= y65 <= bottom:
        for x in range(left + 1, right, 2):
            put(x, y65, (0, 0, 160))
    return png(img)


def main():
    with open(os.path.join(SEED, 'ngr.csv'), 'w', encoding='utf-8', newline='') as f:
        out = csv.writer(f, lineterminator='\n')
        out.writerow(['Nom', 'Nam', 'Faz', 'Gra', 'Hmi', 'Hma', 'Gmi', 'Gma', 'N1', 'N2'])
        for n, (name, power, hmi, hma, gmi, gma) in enumerate(PUMPS, 1):
            file = 'sn-' + name.split()[1] + '.png'
            with open(os.path.join(HERE, file), 'wb') as p:
                p.write(draw(hmi, hma, gmi, gma))
            out.writerow([n, name, power, '@file:pumps/' + file, '%g' % hmi, '%g' % hma, '%g' % gmi, '%g' % gma, 0, 0])


if __name__ == '__main__':
    main()
