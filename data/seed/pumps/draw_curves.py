#!/usr/bin/env python3
"""Draws the working areas of the illustrative circulation and mixing pumps of ngr.csv as
small PNG pictures (the catalog's field Gra) and writes ngr.csv itself. The pumps are a
manufacturer-neutral sample, not catalog data: 41 pumps "СН <DN>-<largest head x 10>"
whose working areas together reach heads of 0,4 … 20 m and flows of 0,2 … 160 t/h.

The selection marks a pump for a duty point (G, H) when Hmi <= H <= Hma and the relative
flow from the top, rg = (Gma - G)/(Gma - Gmi), lies between 0.7 and 1.4 times the relative
head from the bottom, rh = (H - Hmi)/(Hma - Hmi). Each picture shows that: the working
line from the largest head at the smallest flow to the smallest head at the largest flow
(red) and the band of duty points the selection accepts (light red), on a grid of the
pump's own ranges, with the values of heads (m) and flows (t/h) on the axes.

The last 14 pumps fill the holes the first 27 leave: with them every duty of 0,3 … 100 t/h
(step 0,1) at every head of 1,5 … 10 m (step 0,1) finds at least one pump (main() checks
it). Their motor power is one of the usual sizes, chosen so that the largest hydraulic
power on the working line, 9.81 G H / 3.6 W, is 10 … 30 % of it for the small circulators
(1x230 В, hydraulic power below 100 W) and 50 … 75 % for the larger pumps (3x400 В).

The price Zn (roubles, typical of 2012, made up) grows with the nominal diameter and the
motor power: 6500 + 150 DN + 30 P^0.85, rounded to 100 roubles.

Usage: data/seed/pumps/draw_curves.py   (writes into data/seed/ and data/seed/pumps/)
"""
import csv
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.dirname(HERE)

# name, supply and power, Hmi, Hma (m), Gmi, Gma (t/h)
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
    ('СН 25-30', '1x230 В, 45 Вт', 1.0, 3.0, 0.5, 4.0),
    ('СН 32-30', '1x230 В, 140 Вт', 1.0, 3.0, 1.5, 12.0),
    ('СН 50-30', '3x400 В, 450 Вт', 1.0, 3.0, 5.0, 40.0),
    ('СН 80-40', '3x400 В, 1100 Вт', 1.0, 4.0, 10.0, 100.0),
    ('СН 40-50', '1x230 В, 250 Вт', 1.0, 5.0, 2.0, 16.0),
    ('СН 40-60', '3x400 В, 370 Вт', 1.5, 6.0, 2.5, 20.0),
    ('СН 65-80', '3x400 В, 1500 Вт', 1.6, 8.0, 10.0, 80.0),
    ('СН 50-100', '3x400 В, 1100 Вт', 2.5, 10.0, 5.0, 40.0),
    ('СН 65-120', '3x400 В, 2200 Вт', 3.0, 12.0, 7.5, 60.0),
    ('СН 80-100', '3x400 В, 2200 Вт', 2.5, 10.0, 10.0, 100.0),
    ('СН 25-160', '1x230 В, 200 Вт', 4.0, 16.0, 0.5, 3.0),
    ('СН 32-180', '3x400 В, 450 Вт', 4.5, 18.0, 1.0, 8.0),
    ('СН 40-200', '3x400 В, 1100 Вт', 5.0, 20.0, 2.0, 16.0),
    ('СН 50-200', '3x400 В, 1500 Вт', 5.0, 20.0, 4.0, 32.0),
    ('СН 65-200', '3x400 В, 3000 Вт', 5.0, 20.0, 8.0, 60.0),
    ('СН 100-160', '3x400 В, 3000 Вт', 3.2, 16.0, 12.5, 100.0),
    ('СН 100-200', '3x400 В, 4000 Вт', 5.0, 20.0, 12.0, 100.0),
    ('СН 15-45', '1x230 В, 35 Вт', 0.9, 4.5, 0.2, 1.5),
    ('СН 25-20', '1x230 В, 25 Вт', 0.4, 2.0, 0.2, 2.5),
    ('СН 32-20', '1x230 В, 90 Вт', 0.4, 2.0, 1.0, 10.0),
    ('СН 50-35', '1x230 В, 400 Вт', 0.7, 3.5, 2.5, 25.0),
    ('СН 80-20', '1x230 В, 400 Вт', 0.4, 2.0, 4.0, 40.0),
    ('СН 65-25', '3x400 В, 250 Вт', 0.5, 2.5, 7.0, 70.0),
    ('СН 65-50', '3x400 В, 550 Вт', 1.0, 5.0, 14.0, 70.0),
    ('СН 100-45', '3x400 В, 1100 Вт', 0.9, 4.5, 28.0, 140.0),
    ('СН 100-70', '3x400 В, 1500 Вт', 1.4, 7.0, 14.0, 140.0),
    ('СН 125-20', '3x400 В, 550 Вт', 0.4, 2.0, 16.0, 160.0),
    ('СН 125-30', '3x400 В, 750 Вт', 0.6, 3.0, 16.0, 160.0),
    ('СН 125-90', '3x400 В, 2200 Вт', 1.8, 9.0, 16.0, 160.0),
    ('СН 125-130', '3x400 В, 3000 Вт', 2.6, 13.0, 32.0, 160.0),
    ('СН 125-140', '3x400 В, 4000 Вт', 2.8, 14.0, 32.0, 160.0),
]
ADDED = 14  # the last rows: the pumps that fill the holes, sized by their hydraulic power

W, H = 320, 240

# A 5x7 pixel font for the axis values and units (rows top to bottom).
GLYPHS = {
    '0': ('01110', '10001', '10011', '10101', '11001', '10001', '01110'),
    '1': ('00100', '01100', '00100', '00100', '00100', '00100', '01110'),
    '2': ('01110', '10001', '00001', '00010', '00100', '01000', '11111'),
    '3': ('11111', '00010', '00100', '00010', '00001', '10001', '01110'),
    '4': ('00010', '00110', '01010', '10010', '11111', '00010', '00010'),
    '5': ('11111', '10000', '11110', '00001', '00001', '10001', '01110'),
    '6': ('00110', '01000', '10000', '11110', '10001', '10001', '01110'),
    '7': ('11111', '00001', '00010', '00100', '01000', '01000', '01000'),
    '8': ('01110', '10001', '10001', '01110', '10001', '10001', '01110'),
    '9': ('01110', '10001', '10001', '01111', '00001', '00010', '01100'),
    ',': ('00', '00', '00', '00', '00', '01', '10'),
    '/': ('00001', '00010', '00010', '00100', '01000', '01000', '10000'),
    ' ': ('000', '000', '000', '000', '000', '000', '000'),
    'H': ('10001', '10001', '10001', '11111', '10001', '10001', '10001'),
    'G': ('01110', '10001', '10000', '10111', '10001', '10001', '01111'),
    'м': ('00000', '00000', '10001', '11011', '10101', '10001', '10001'),
    'т': ('00000', '00000', '11111', '00100', '00100', '00100', '00100'),
    'ч': ('00000', '00000', '10001', '10001', '01111', '00001', '00001'),
}


def text_width(text):
    return sum(len(GLYPHS[c][0]) + 1 for c in text) - 1


def label(value):
    """An axis value with a decimal comma and no trailing zeros."""
    return ('%.1f' % value).rstrip('0').rstrip('.').replace('.', ',')


def tick_step(largest):
    """The round step that gives at most six ticks up to the largest value."""
    for step in (0.5, 1, 2, 2.5, 5, 10, 20, 25, 50):
        if largest / step <= 6:
            return step
    return 100


def png(pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def accepted(hmi, hma, gmi, gma, g, h):
    if not hmi <= h <= hma:
        return False
    rh = (h - hmi) / (hma - hmi)
    rg = (gma - g) / (gma - gmi)
    return 0.7 * rh <= rg <= 1.4 * rh


def draw(hmi, hma, gmi, gma):
    img = [[(255, 255, 255)] * W for _ in range(H)]
    left, bottom, right, top = 30, H - 18, W - 10, 14
    gmax, hmax = gma * 1.15, hma * 1.15

    def put(x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            img[y][x] = colour

    def px(g, h):
        return left + round((right - left) * g / gmax), bottom - round((bottom - top) * h / hmax)
    for y in range(top, bottom):                # the accepted band
        for x in range(left + 1, right + 1):
            g = gmax * (x - left) / (right - left)
            h = hmax * (bottom - y) / (bottom - top)
            if accepted(hmi, hma, gmi, gma, g, h):
                put(x, y, (255, 215, 215))
    for value in (gmi, gma):                    # the pump's flow limits
        x, _ = px(value, 0)
        for y in range(top, bottom, 3):
            put(x, y, (170, 170, 170))
    for value in (hmi, hma):                    # and head limits
        _, y = px(0, value)
        for x in range(left + 1, right, 3):
            put(x, y, (170, 170, 170))
    def write(text, x, y):                      # text with its top left corner at (x, y)
        for c in text:
            glyph = GLYPHS[c]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == '1':
                        put(x + col, y + row, (0, 0, 0))
            x += len(glyph[0]) + 1
    for x in range(left, right + 1):            # axes with ticks and their values
        put(x, bottom, (0, 0, 0))
    for y in range(top, bottom + 1):
        put(left, y, (0, 0, 0))
    step = tick_step(gmax)
    k = 1
    while k * step <= gmax:
        tx, _ = px(k * step, 0)
        for d in range(1, 5):
            put(tx, bottom + d, (0, 0, 0))
        text = label(k * step)
        write(text, tx - text_width(text) // 2, bottom + 6)
        k += 1
    step = tick_step(hmax)
    k = 1
    while k * step <= hmax:
        _, ty = px(0, k * step)
        for d in range(1, 5):
            put(left - d, ty, (0, 0, 0))
        text = label(k * step)
        write(text, left - 6 - text_width(text), ty - 3)
        k += 1
    write('H, м', left + 4, 2)                  # the axes' quantities and units
    units = 'G, т/ч'
    write(units, right - text_width(units), bottom - 10)
    for i in range(0, 801):                     # the working line
        g = gmi + (gma - gmi) * i / 800
        h = hma - (hma - hmi) * i / 800
        x, y = px(g, h)
        for dy in (-1, 0, 1):
            put(x, y + dy, (200, 0, 0))
    return png(img)


def price(name, power):
    dn = int(name.split()[1].split('-')[0])
    watts = int(power.split(', ')[1].split()[0])
    return round((6500 + 150 * dn + 30 * watts ** 0.85) / 100) * 100


def hydraulic_power(hmi, hma, gmi, gma):
    """The largest hydraulic power on the working line, W (G in t/h of water, H in m)."""
    return max(9.81 / 3.6 * (gmi + (gma - gmi) * i / 1000) * (hma - (hma - hmi) * i / 1000)
               for i in range(1001))


def check(pumps):
    for name, power, hmi, hma, gmi, gma in pumps[-ADDED:]:
        watts = int(power.split(', ')[1].split()[0])
        share = hydraulic_power(hmi, hma, gmi, gma) / watts
        small = power.startswith('1x230')
        assert (0.1 <= share <= 0.3) if small else (0.5 <= share <= 0.75), (name, share)
    for tenths in range(15, 101):                # every duty of the grid finds a pump
        for k in range(3, 1001):
            assert any(accepted(p[2], p[3], p[4], p[5], k / 10.0, tenths / 10.0) for p in pumps), (k, tenths)


def main():
    check(PUMPS)
    names = [p[0] for p in PUMPS]
    for a in names:                              # the catalog finds a model by its name
        for b in names:
            assert a == b or not b.startswith(a), (a, b)
    with open(os.path.join(SEED, 'ngr.csv'), 'w', encoding='utf-8', newline='') as f:
        out = csv.writer(f, lineterminator='\n')
        out.writerow(['Nom', 'Nam', 'Faz', 'Gra', 'Hmi', 'Hma', 'Gmi', 'Gma', 'N1', 'N2', 'Zn'])
        for n, (name, power, hmi, hma, gmi, gma) in enumerate(PUMPS, 1):
            assert hma > hmi and gma > gmi
            file = 'sn-' + name.split()[1] + '.png'
            with open(os.path.join(HERE, file), 'wb') as p:
                p.write(draw(hmi, hma, gmi, gma))
            out.writerow([n, name, power, '@file:pumps/' + file, '%g' % hmi, '%g' % hma, '%g' % gmi, '%g' % gma,
                          0, 0, price(name, power)])


if __name__ == '__main__':
    main()
