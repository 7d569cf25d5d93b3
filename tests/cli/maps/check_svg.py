"""Runs miralto-cli --to svg over a box of the reach, checks that xmllint reads the picture and
that rsvg-convert renders it, then reads the PNG: land pixels where there is land, sea where there
is sea, and the run's point where it lies.

Usage: check_svg.py CLI WORKDIR
"""
import math
import struct
import subprocess
import sys
import zlib

cli, workdir = sys.argv[1:3]
svg, png = f"{workdir}/check.svg", f"{workdir}/check.png"
WIDTH, HEIGHT = 960, 720
EXTENT = (100, 15, 125, 42)
LAND, SEA, POINT = (241, 236, 222), (170, 205, 226), (31, 111, 235)
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


run = subprocess.run(
    [cli, "encode", "--to", "svg", "--correction", "0,0", "--extent", ",".join(map(str, EXTENT)),
     "-o", svg], input="113.288959 23.236255\nnowhere\n", capture_output=True, text=True)
expect(run.returncode == 1, f"exit status {run.returncode}, expected 1 for the bad record")
expect("1 record(s) failed" in run.stderr, f"standard error: {run.stderr!r}")
lint = subprocess.run(["xmllint", "--noout", svg], capture_output=True, text=True)
expect(lint.returncode == 0, f"xmllint: {lint.stderr}")
with open(svg, encoding="utf-8") as f:
    expect(f'viewBox="0 0 {WIDTH} {HEIGHT}"' in f.read(), "no viewBox")
subprocess.run(["rsvg-convert", svg, "-o", png], check=True)


def read_png(path):
    """The rows of an 8-bit, non-interlaced RGB or RGBA PNG, as rsvg-convert writes it, and the
    bytes per pixel."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows, bpp


def world(lon, lat):
    """Web Mercator at zoom 0, 256 pixels round the world."""
    y = math.log(math.tan(math.radians(lat)) + 1 / math.cos(math.radians(lat)))
    return (lon + 180) / 360 * 256, (1 - y / math.pi) / 2 * 256


# The extent fills the picture along its tighter side, centred.
(x0, y0), (x1, y1) = world(EXTENT[0], EXTENT[3]), world(EXTENT[2], EXTENT[1])
scale = min(WIDTH / (x1 - x0), HEIGHT / (y1 - y0))


def pixel(lon, lat):
    x, y = world(lon, lat)
    return (round((x - (x0 + x1) / 2) * scale + WIDTH / 2),
            round((y - (y0 + y1) / 2) * scale + HEIGHT / 2))


width, height, rows, bpp = read_png(png)
expect((width, height) == (WIDTH, HEIGHT), f"{width}x{height}")


def nearest(colour, choices):
    return min(choices, key=lambda c: sum((a - b) ** 2 for a, b in zip(colour, c)))


def around(lon, lat, radius=3):
    """The colours of the square around the position's pixel, each as the nearest of LAND, SEA."""
    cx, cy = pixel(lon, lat)
    return [nearest(tuple(rows[y][x * bpp:x * bpp + 3]), (LAND, SEA, POINT))
            for y in range(cy - radius, cy + radius + 1) for x in range(cx - radius, cx + radius + 1)]


PLACES = [((114.3, 30.6), LAND, "Wuhan"), ((104.07, 30.67), LAND, "Chengdu"),
          ((108.94, 34.34), LAND, "Xi'an"), ((102.7, 25.0), LAND, "Kunming"),
          ((115, 18), SEA, "the South China Sea"), ((123, 27), SEA, "the East China Sea"),
          ((123.5, 34.5), SEA, "the Yellow Sea"), ((113, 19), SEA, "south of Hainan"),
          # Near coasts, where land drawn a little off would show.
          ((109.8, 19.2), LAND, "Hainan"), ((120.0, 38.8), SEA, "the Bohai Sea"),
          ((121.0, 23.8), LAND, "Taiwan"), ((118.5, 24.3), SEA, "the Taiwan Strait")]
for (lon, lat), colour, name in PLACES:
    colours = around(lon, lat)
    share = colours.count(colour) / len(colours)
    expect(share > 0.6, f"{name}: {share:.0%} of its pixels are {'land' if colour == LAND else 'sea'}")
expect(around(113.288959, 23.236255, 1).count(POINT) >= 5, "the run's point is not drawn")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
