#!/usr/bin/env python3
"""Draws Sorvane's icon: a framed picture above a line of tag text, on a blue tile.

Writes sorvane.svg and sorvane-32/48/256.png beside this script, with nothing but the standard
library (the PNGs are drawn by supersampling the same shapes the SVG describes)."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Shapes on a 64 x 64 canvas, painted in order.
SHAPES = [
    ("rrect", (4, 4, 60, 60, 11), (46, 111, 183, 255)),      # tile
    ("rrect", (11, 11, 53, 45, 3), (255, 255, 255, 255)),    # picture frame
    ("rect", (15, 15, 49, 41), (191, 227, 255, 255)),        # sky
    ("circle", (41, 22, 4), (255, 200, 61, 255)),             # sun
    ("tri", ((15, 41), (27, 25), (39, 41)), (63, 155, 90, 255)),
    ("tri", ((29, 41), (39, 30), (49, 41)), (47, 125, 71, 255)),
    ("rrect", (11, 49, 34, 54, 2.5), (255, 255, 255, 255)),   # a line of tag text
    ("rrect", (37, 49, 53, 54, 2.5), (255, 214, 102, 255)),
]


def inside(kind, geo, x, y):
    if kind == "rect":
        x0, y0, x1, y1 = geo
        return x0 <= x < x1 and y0 <= y < y1
    if kind == "rrect":
        x0, y0, x1, y1, r = geo
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "circle":
        cx, cy, r = geo
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "tri":
        (ax, ay), (bx, by), (cx, cy) = geo
        d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by)
        d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy)
        d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return not (neg and pos)
    raise ValueError(kind)


def render(size, samples=4):
    scale = 64.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * scale
                    y = (py + (sy + 0.5) / samples) * scale
                    colour = (0, 0, 0, 0)
                    for kind, geo, fill in SHAPES:
                        if inside(kind, geo, x, y):
                            colour = fill
                    alpha = colour[3] / 255.0
                    for i in range(3):
                        acc[i] += colour[i] * alpha
                    acc[3] += alpha
            n = samples * samples
            a = acc[3] / n
            if a > 0:
                row += bytes(int(round(acc[i] / acc[3])) for i in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(a * 255)))
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def svg():
    def fill(c):
        return "#%02x%02x%02x" % c[:3]

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">']
    for kind, geo, colour in SHAPES:
        if kind == "rect":
            x0, y0, x1, y1 = geo
            parts.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" fill="{fill(colour)}"/>')
        elif kind == "rrect":
            x0, y0, x1, y1, r = geo
            parts.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{fill(colour)}"/>')
        elif kind == "circle":
            cx, cy, r = geo
            parts.append(f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill(colour)}"/>')
        else:
            points = " ".join(f"{x},{y}" for x, y in geo)
            parts.append(f'  <polygon points="{points}" fill="{fill(colour)}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    with open(os.path.join(HERE, "sorvane.svg"), "w") as f:
        f.write(svg())
    for size in (32, 48, 256):
        write_png(os.path.join(HERE, f"sorvane-{size}.png"), size, render(size))
