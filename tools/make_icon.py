#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the application icon: writes app/icons/lignomat.svg, the PNG sizes
for Linux desktops, the window's own sizes (16 to 64 px) as raw RGBA bytes
that the program shows without an image decoder, and
app/icons/lignomat.ico for Windows (MAINICON: 48, 32,
24 and 16 px at 256 colours; 256, 48, 32, 24 and 16 px at 32 bits with
alpha; all uncompressed bitmaps). Needs nothing but Python; the build uses
the committed files.

The picture: a group of lines (four trunks ending on a switch bar) under the
rising curve of the loss, on a rounded blue tile. Coordinates are on a
256-unit grid."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "app", "icons")

TILE = (37, 84, 140)
LINE = (245, 247, 250)
CURVE = (255, 183, 40)

# Shapes, drawn in order: ("rrect", x, y, w, h, r, colour),
# ("capsule", x1, y1, x2, y2, width, colour), ("disc", cx, cy, r, colour).
CURVE_POINTS = [(44 + i * 8, 206 - 150 * (1 - math.exp(-((i * 8) / 70.0) ** 2))) for i in range(22)]
SHAPES = [("rrect", 8, 8, 240, 240, 44, TILE)]
for k, y in enumerate((84, 120, 156, 192)):
    SHAPES.append(("capsule", 40, y, 150, y, 12, LINE))
    SHAPES.append(("disc", 40, y, 12, LINE))
SHAPES.append(("capsule", 168, 70, 168, 206, 16, LINE))
for a, b in zip(CURVE_POINTS, CURVE_POINTS[1:]):
    SHAPES.append(("capsule", a[0], a[1], b[0], b[1], 14, CURVE))


def inside(shape, x, y):
    kind = shape[0]
    if kind == "rrect":
        _, rx, ry, w, h, r, _ = shape
        cx = min(max(x, rx + r), rx + w - r)
        cy = min(max(y, ry + r), ry + h - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and rx <= x <= rx + w and ry <= y <= ry + h
    if kind == "disc":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    _, x1, y1, x2, y2, width, _ = shape
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
    px, py = x1 + t * dx, y1 + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2


def render(size, samples=4):
    scale = 256.0 / size
    pixels = []
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (col + (sx + 0.5) / samples) * scale
                    y = (row + (sy + 0.5) / samples) * scale
                    colour = None
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[-1]
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = samples * samples
            alpha = acc[3] / n
            if acc[3]:
                line.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha * 255)))
            else:
                line.append((0, 0, 0, 0))
        pixels.append(line)
    return pixels


def write_png(path, pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def write_rgba(path, pixels):
    with open(path, "wb") as f:
        f.write(bytes(c for row in pixels for p in row for c in p))


PALETTE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
PALETTE += [(TILE), (LINE), (CURVE)] + [(i * 8, i * 8, i * 8) for i in range(1, 32)]
PALETTE = (PALETTE + [(0, 0, 0)] * 256)[:256]


def nearest(colour):
    return min(range(len(PALETTE)), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], colour)))


def mask_rows(pixels):
    size = len(pixels)
    stride = ((size + 31) // 32) * 4
    out = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for col, p in enumerate(row):
            if p[3] < 128:
                bits[col // 8] |= 0x80 >> (col % 8)
        out += bytes(bits)
    return out


def dib(pixels, bits):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, 256 if bits == 8 else 0, 0)
    if bits == 32:
        body = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
        return header + body + mask_rows(pixels)
    cache = {}
    stride = (size + 3) // 4 * 4
    body = b""
    for row in reversed(pixels):
        indices = bytearray(stride)
        for col, p in enumerate(row):
            key = p[:3] if p[3] >= 128 else (0, 0, 0)
            if key not in cache:
                cache[key] = nearest(key)
            indices[col] = cache[key]
        body += bytes(indices)
    palette = b"".join(bytes((c[2], c[1], c[0], 0)) for c in PALETTE)
    return header + palette + body + mask_rows(pixels)


def write_ico(path, images):
    entries, data = b"", b""
    offset = 6 + 16 * len(images)
    for pixels, bits in images:
        size = len(pixels)
        blob = dib(pixels, bits)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(blob), offset + len(data))
        data += blob
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + data)


def write_svg(path):
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    hexc = lambda c: "#%02x%02x%02x" % c
    for shape in SHAPES:
        if shape[0] == "rrect":
            _, x, y, w, h, r, c = shape
            parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{hexc(c)}"/>')
        elif shape[0] == "disc":
            _, cx, cy, r, c = shape
            parts.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{hexc(c)}"/>')
        else:
            _, x1, y1, x2, y2, w, c = shape
            parts.append(f'  <line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{hexc(c)}" '
                         f'stroke-width="{w}" stroke-linecap="round"/>')
    parts.append("</svg>\n")
    with open(path, "w") as f:
        f.write("\n".join(parts))


def main():
    os.makedirs(OUT, exist_ok=True)
    write_svg(os.path.join(OUT, "lignomat.svg"))
    rendered = {size: render(size) for size in (16, 24, 32, 48, 64, 128, 256)}
    for size, pixels in rendered.items():
        write_png(os.path.join(OUT, f"lignomat-{size}.png"), pixels)
        if size <= 64:
            write_rgba(os.path.join(OUT, f"lignomat-{size}.rgba"), pixels)
    images = [(rendered[s], 8) for s in (48, 32, 24, 16)] + [(rendered[s], 32) for s in (256, 48, 32, 24, 16)]
    write_ico(os.path.join(OUT, "lignomat.ico"), images)


if __name__ == "__main__":
    main()
