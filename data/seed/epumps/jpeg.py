"""A small baseline JPEG writer (8-bit YCbCr 4:4:4, the example quantization and
Huffman tables of ITU-T T.81 annex K), enough for the drawn pictures of the seed."""
import math
import struct

ZIGZAG = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46,
          53, 60, 61, 54, 47, 55, 62, 63]
LUM_Q = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22,
         29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92, 49, 64, 78, 87, 103,
         121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
CHR_Q = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99,
         99, 99, 99, 99, 99] + [99] * 32
DC_LUM = ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12)))
DC_CHR = ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12)))
AC_LUM = ([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d], bytes.fromhex(
    '01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a343536'
    '3738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596979899'
    '9aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5'
    'f6f7f8f9fa'))
AC_CHR = ([0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77], bytes.fromhex(
    '00010203110405213106124151076171132232810814429' + '1a1b1c109233352f0156272d10a162434e125f11718191a262728'
    '292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495'
    '969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4'
    'f5f6f7f8f9fa'))


def scaled(table, quality):
    s = 5000 / quality if quality < 50 else 200 - quality * 2
    return [min(255, max(1, (q * s + 50) // 100)) for q in table]


def codes(spec):
    counts, symbols = spec
    table, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(counts[length - 1]):
            table[symbols[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return table


COS = [[math.cos((2 * x + 1) * u * math.pi / 16) * (math.sqrt(0.5) if u == 0 else 1) / 2 for x in range(8)]
       for u in range(8)]


def dct(block):
    rows = [[sum(COS[u][x] * block[y * 8 + x] for x in range(8)) for u in range(8)] for y in range(8)]
    return [sum(COS[v][y] * rows[y][u] for y in range(8)) for v in range(8) for u in range(8)]


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, code, length):
        self.acc = (self.acc << length) | code
        self.n += length
        while self.n >= 8:
            byte = (self.acc >> (self.n - 8)) & 0xff
            self.out.append(byte)
            if byte == 0xff:
                self.out.append(0)
            self.n -= 8
        self.acc &= (1 << self.n) - 1

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def magnitude(v):
    n = abs(v).bit_length()
    return n, (v if v >= 0 else v + (1 << n) - 1)


def encode(pixels, w, h, quality=90):
    """pixels: rows of (r, g, b) tuples. Returns the bytes of a JPEG file."""
    qs = [scaled(LUM_Q, quality), scaled(CHR_Q, quality)]
    dc = [codes(DC_LUM), codes(DC_CHR)]
    ac = [codes(AC_LUM), codes(AC_CHR)]
    bits = Bits()
    prev = [0, 0, 0]

    def sample(x, y):
        r, g, b = pixels[min(y, h - 1)][min(x, w - 1)]
        return (0.299 * r + 0.587 * g + 0.114 * b - 128,
                -0.168736 * r - 0.331264 * g + 0.5 * b,
                0.5 * r - 0.418688 * g - 0.081312 * b)
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            ycc = [sample(bx + i % 8, by + i // 8) for i in range(64)]
            for c in range(3):
                t = 0 if c == 0 else 1
                coef = dct([p[c] for p in ycc])
                z = [int(round(coef[ZIGZAG[i]] / qs[t][ZIGZAG[i]])) for i in range(64)]
                diff = z[0] - prev[c]
                prev[c] = z[0]
                n, m = magnitude(diff)
                bits.put(*dc[t][n])
                if n:
                    bits.put(m, n)
                run = 0
                for i in range(1, 64):
                    if z[i] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*ac[t][0xf0])
                        run -= 16
                    n, m = magnitude(z[i])
                    bits.put(*ac[t][(run << 4) | n])
                    bits.put(m, n)
                    run = 0
                if run:
                    bits.put(*ac[t][0x00])
    bits.flush()

    def segment(marker, data):
        return struct.pack('>HH', marker, len(data) + 2) + data
    out = b'\xff\xd8' + segment(0xffe0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')
    for t in range(2):
        out += segment(0xffdb, bytes([t]) + bytes(qs[t][ZIGZAG[i]] for i in range(64)))
    out += segment(0xffc0, struct.pack('>BHHB', 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    for cls, t, spec in ((0, 0, DC_LUM), (1, 0, AC_LUM), (0, 1, DC_CHR), (1, 1, AC_CHR)):
        out += segment(0xffc4, bytes([(cls << 4) | t]) + bytes(spec[0]) + bytes(spec[1]))
    out += segment(0xffda, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return out + bytes(bits.out) + b'\xff\xd9'
