#!/usr/bin/env python3
"""Writes the illustrative sensor-mixer catalog sme.csv with its accessories smd.csv,
a short RTF description (field Nas) and a drawn picture (field Kr) of every mixer.
The mixers and accessories are a manufacturer-neutral sample, not catalog data: the
names are made up and the prices are typical orders of magnitude at 2012 prices.

Every combination of the catalog window's selection settings finds at least one
mixer: with mixing (Tr 2) a regulator (Ts 2), a hidden regulator (Ts 3) or a place
for one (Ts 0), each with mains (P220 1) and batteries (P220 0); without mixing
(Tr 1, Ts 0) with either supply; and each of these has a mixer with a remote control
(Pd 1) and a swivel spout (Pv 1), so the two check boxes never empty a combination.

Accessory codes (smd.Nod): remote controls 1, 2 (sme.Rp), regulators 10 for the
mixers with mixing and 11 for those without (sme.Rg; 0 = none, the regulator is
built in), power sources 20 mains and 21 batteries (sme.T220).

Usage: data/seed/mixers/draw_mixers.py   (writes into data/seed/ and data/seed/mixers/)
"""
import csv
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.dirname(HERE)

# name, Z1, Z2, Tr, Ts, P220, Pd, Pv, Rp, Rg, T220, Qm (l/s), Tm (°C), Av (anti-vandal)
MIXERS = [
    ('Смеситель ССМ-101 с регулятором, 220 В', 14500, 18900, 2, 2, 1, 1, 1, 1, 0, 20, 0.10, 70, 0),
    ('Смеситель ССМ-102 с регулятором, 220 В', 11800, 14600, 2, 2, 1, 0, 0, 0, 0, 20, 0.10, 70, 0),
    ('Смеситель ССМ-201 с регулятором, на батареях', 12900, 16800, 2, 2, 0, 1, 1, 2, 0, 21, 0.10, 70, 0),
    ('Смеситель ССМ-202 с регулятором, на батареях', 10400, 13200, 2, 2, 0, 0, 1, 0, 0, 21, 0.10, 70, 0),
    ('Смеситель ССМ-301, скрытый регулятор, 220 В', 17600, 22400, 2, 3, 1, 1, 1, 1, 0, 20, 0.12, 70, 1),
    ('Смеситель ССМ-302, скрытый регулятор, 220 В', 15200, 19300, 2, 3, 1, 0, 0, 0, 0, 20, 0.12, 70, 1),
    ('Смеситель ССМ-401, скрытый регулятор, на батареях', 16300, 20800, 2, 3, 0, 1, 1, 2, 0, 21, 0.12, 70, 1),
    ('Смеситель ССМ-501 под терморегулятор, 220 В', 9800, 12700, 2, 0, 1, 1, 1, 1, 10, 20, 0.10, 65, 0),
    ('Смеситель ССМ-601 под терморегулятор, на батареях', 8900, 11600, 2, 0, 0, 1, 1, 2, 10, 21, 0.10, 65, 0),
    ('Смеситель ССМ-602 под терморегулятор, на батареях', 7600, 9800, 2, 0, 0, 0, 0, 0, 10, 21, 0.10, 65, 0),
    ('Кран сенсорный СКН-701, одна вода, 220 В', 7200, 9400, 1, 0, 1, 1, 1, 1, 11, 20, 0.08, 60, 1),
    ('Кран сенсорный СКН-801, одна вода, на батареях', 6400, 8300, 1, 0, 0, 1, 1, 2, 11, 21, 0.08, 60, 1),
]

# Nod, name, Zl, Zm
ACCESSORIES = [
    (1, 'Пульт дистанционного управления ПДУ-1 (настройка датчика)', 2500, 3400),
    (2, 'Пульт дистанционного управления ПДУ-2 с индикатором', 3200, 4200),
    (10, 'Термостатический смеситель ТСМ-15 под раковину', 3600, 5100),
    (10, 'Терморегулятор ТРГ-1 с защитой от ожога', 4300, 6000),
    (11, 'Термостатический смеситель предварительного смешения ТСМ-20', 5200, 7100),
    (20, 'Блок питания 220/12 В на один смеситель', 1800, 2500),
    (20, 'Блок питания 220/12 В на четыре смесителя', 4600, 6100),
    (21, 'Батарейный блок 6 В (4 элемента АА)', 600, 900),
    (21, 'Литиевая батарея 6 В', 700, 1000),
]

W, H = 240, 180


def png(pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def draw(tr, ts, p220, pd, pv):
    """A washbasin mixer seen from the side: body, spout with the sensor window,
    the regulator knob (visible, hidden or the place for one), the supply (cable or
    battery box), a swivel arrow and the remote control."""
    img = [[(255, 255, 255)] * W for _ in range(H)]
    steel, dark, sensor = (150, 155, 165), (70, 75, 85), (170, 0, 0)

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(y0, 0), min(y1, H)):
            for x in range(max(x0, 0), min(x1, W)):
                img[y][x] = colour

    def frame(x0, y0, x1, y1, colour, dash=1):
        for x in range(x0, x1):
            if (x // dash) % 2 == 0 or dash == 1:
                img[y0][x] = colour
                img[y1 - 1][x] = colour
        for y in range(y0, y1):
            if (y // dash) % 2 == 0 or dash == 1:
                img[y][x0] = colour
                img[y][x1 - 1] = colour

    def disc(cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    img[y][x] = colour

    rect(20, 150, 220, 158, (200, 200, 205))          # washbasin rim
    rect(80, 60, 110, 150, steel)                     # body
    frame(80, 60, 110, 150, dark)
    rect(80, 50, 190, 66, steel)                      # spout
    frame(80, 50, 190, 66, dark)
    rect(176, 66, 190, 80, steel)                     # outlet
    frame(176, 66, 190, 80, dark)
    disc(150, 58, 4, sensor)                          # infrared window
    for k in range(4):                                # the sensor's beam
        disc(183, 90 + 12 * k, 1, (230, 120, 120))
    if tr == 2:
        rect(110, 100, 122, 108, dark)                # hot and cold connections
        rect(68, 100, 80, 108, dark)
    else:
        rect(68, 100, 80, 108, dark)                  # one connection only
    if ts == 2:
        disc(95, 44, 9, (200, 40, 40))                # regulator knob on top
        disc(95, 44, 4, (250, 250, 250))
    elif ts == 3:
        frame(84, 112, 106, 132, (200, 40, 40), 3)    # regulator inside the body
    else:
        frame(40, 112, 66, 140, (60, 60, 200), 3)     # place for a regulator to fit
    if p220 == 1:
        for y in range(150, 175):                     # cable to the power unit
            img[y][95] = dark
        rect(88, 168, 132, 178, (60, 60, 60))
    else:
        rect(118, 120, 146, 146, (40, 130, 60))      # battery box
        frame(118, 120, 146, 146, dark)
        rect(128, 116, 136, 120, (40, 130, 60))
    if pv == 1:
        for i in range(-30, 31):                      # swivel arrow over the spout
            x = 135 + i
            y = 30 + (i * i) // 90
            if 0 <= y < H:
                img[y][x] = (0, 0, 160)
        rect(163, 38, 168, 44, (0, 0, 160))
    if pd == 1:
        rect(200, 10, 228, 46, (40, 40, 40))          # remote control
        disc(214, 20, 3, (220, 60, 60))
        rect(206, 30, 222, 34, (200, 200, 200))
        rect(206, 37, 222, 41, (200, 200, 200))
    return png(img)


def rtf_escape(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append('\\u%d?' % ord(ch))
    return ''.join(out)


def description(name, tr, ts, p220, pd, pv, qm, tm, av):
    mixing = ('Бесконтактный смеситель для умывальника: вода подается, пока руки находятся в зоне '
              'инфракрасного датчика, и перекрывается через 1-2 с после того, как их убрали.'
              if tr == 2 else
              'Бесконтактный кран для умывальника на одну воду (подача заранее смешанной воды): '
              'вода подается, пока руки находятся в зоне инфракрасного датчика.')
    regulator = {2: 'Регулятор температуры на корпусе смесителя.',
                 3: 'Регулятор температуры скрыт в корпусе (защита от изменения настройки).',
                 0: 'Регулятор температуры не встроен; может быть установлен термостатический '
                    'смеситель или терморегулятор.'}[ts]
    lines = [
        mixing,
        regulator,
        'Питание: ' + ('от сети 220 В через блок питания 12 В.' if p220 == 1 else 'от батареек 6 В.'),
        'Пульт дистанционного управления: ' + ('да.' if pd == 1 else 'нет.'),
        'Излив: ' + ('поворотный.' if pv == 1 else 'неподвижный.'),
        'Расход воды до %s л/с, температура воды до %d °С.' % (('%g' % qm).replace('.', ','), tm),
    ]
    if av:
        lines.append('Антивандальное исполнение.')
    body = '{\\b ' + rtf_escape(name) + '}\\par\\par\n'
    body += ''.join('\\pard ' + rtf_escape(l) + '\\par\n' for l in lines)
    body += '\\pard {\\i ' + rtf_escape('Иллюстративная запись каталога, не данные изготовителя.') + '}\\par\n'
    return ('{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n'
            '\\f0\\fs20\\pard' + body + '}\n')


def main():
    with open(os.path.join(SEED, 'sme.csv'), 'w', encoding='utf-8', newline='') as f:
        out = csv.writer(f, lineterminator='\n')
        out.writerow(['Nom', 'Nam', 'Nas', 'Z1', 'Z2', 'Tr', 'Ts', 'P220', 'Pb', 'T220', 'Pd', 'Pv',
                      'Ql', 'Qm', 'Tl', 'Tm', 'Av', 'Vn', 'Rg', 'Rp', 'Kr'])
        for n, (name, z1, z2, tr, ts, p220, pd, pv, rp, rg, t220, qm, tm, av) in enumerate(MIXERS, 1):
            assert len(name) <= 50, name
            stem = 'sme-%02d' % n
            with open(os.path.join(HERE, stem + '.rtf'), 'w', encoding='ascii', newline='\n') as d:
                d.write(description(name, tr, ts, p220, pd, pv, qm, tm, av))
            with open(os.path.join(HERE, stem + '.png'), 'wb') as p:
                p.write(draw(tr, ts, p220, pd, pv))
            out.writerow([n, name, '@file:mixers/%s.rtf' % stem, z1, z2, tr, ts, p220, 0 if p220 else 6, t220,
                          pd, pv, 0.02, '%g' % qm, 5, tm, av, 0, rg, rp, '@file:mixers/%s.png' % stem])
    with open(os.path.join(SEED, 'smd.csv'), 'w', encoding='utf-8', newline='') as f:
        out = csv.writer(f, lineterminator='\n')
        out.writerow(['Nom', 'Nod', 'Nam', 'Zl', 'Zm'])
        for n, (nod, name, zl, zm) in enumerate(ACCESSORIES, 1):
            assert len(name) <= 100, name
            out.writerow([n, nod, name, zl, zm])


if __name__ == '__main__':
    main()
