#!/usr/bin/env python3
"""Packs the basemap's land into map/basemap_data.cpp.

The land of Natural Earth (public domain), as the npm package world-atlas 2.0.2 gives it in
TopoJSON, is fetched with `npm pack`, checked against its SHA-256, decoded, clipped to the code's
reach plus 2 degrees and written as a compact C++ table: each ring's points on the source's own
quantisation grid, as zigzag varint steps from the point before. The table is committed, so a
build needs no npm; run this only to remake it:

    python3 map/basemap/pack.py [world-atlas-2.0.2.tgz]

Standard library only.
"""

import hashlib
import json
import os
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "world-atlas@2.0.2"
PACKAGE_SHA256 = "032e7765f2ce00edaeafec23ff22bc3b77e42987c257da944cc585b452c05b97"
# The coarse level serves small scales, the fine one the rest (map/basemap.h says where).
LEVELS = [("Coarse", "land-50m.json"), ("Fine", "land-10m.json")]

# The reach plus 2 degrees, in tenths of arc-second. The C++ side checks these against the core's
# constants at compile time, so a change of the reach cannot leave the table behind unnoticed.
TENTHS_PER_DEGREE = 36000
BOX_TENTHS = (68 * TENTHS_PER_DEGREE, 3 * TENTHS_PER_DEGREE,
              105 * TENTHS_PER_DEGREE + 1336335 + 2 * TENTHS_PER_DEGREE,
              40 * TENTHS_PER_DEGREE + 1336335 + 2 * TENTHS_PER_DEGREE)

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "basemap_data.cpp")


def fetch(tarball, folder):
    if tarball is None:
        subprocess.run(["npm", "pack", "--silent", PACKAGE], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
        tarball = os.path.join(folder, "world-atlas-2.0.2.tgz")
    with open(tarball, "rb") as f:
        data = f.read()
    digest = hashlib.sha256(data).hexdigest()
    if digest != PACKAGE_SHA256:
        sys.exit(f"{tarball}: SHA-256 {digest}, expected {PACKAGE_SHA256}")
    return tarball


def rings_of(topology):
    sx, sy = topology["transform"]["scale"]
    tx, ty = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)

    def ring(indexes):
        points = []
        for index in indexes:
            arc = arcs[index] if index >= 0 else arcs[~index][::-1]
            points.extend(arc if not points else arc[1:])
        return points

    rings = []
    for geometry in topology["objects"]["land"]["geometries"]:
        polygons = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for polygon in polygons:
            rings.extend(ring(r) for r in polygon)
    return rings, (sx, sy, tx, ty)


def clip(points, box):
    """Sutherland-Hodgman against the box, on the grid: cut points rounded to it."""
    x0, y0, x1, y1 = box
    edges = [(lambda p: p[0] >= x0, lambda p, q: cut_x(p, q, x0)),
             (lambda p: p[0] <= x1, lambda p, q: cut_x(p, q, x1)),
             (lambda p: p[1] >= y0, lambda p, q: cut_y(p, q, y0)),
             (lambda p: p[1] <= y1, lambda p, q: cut_y(p, q, y1))]
    for inside, cut in edges:
        if not points:
            break
        result = []
        previous = points[-1]
        for point in points:
            if inside(point):
                if not inside(previous):
                    result.append(cut(previous, point))
                result.append(point)
            elif inside(previous):
                result.append(cut(previous, point))
            previous = point
        points = result
    # Rounding can repeat a point; a repeat draws nothing.
    unique = []
    for point in points:
        if not unique or unique[-1] != point:
            unique.append(point)
    while len(unique) > 1 and unique[0] == unique[-1]:
        unique.pop()
    return unique if len(unique) >= 3 else []


def cut_x(p, q, x):
    t = (x - p[0]) / (q[0] - p[0])
    return (x, round(p[1] + t * (q[1] - p[1])))


def cut_y(p, q, y):
    t = (y - p[1]) / (q[1] - p[1])
    return (round(p[0] + t * (q[0] - p[0])), y)


def varint(out, value):
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return


def zigzag(value):
    return (value << 1) ^ (value >> 63)


def pack(rings, transform):
    sx, sy, tx, ty = transform
    # The box on the grid, widened to whole steps so that the clip keeps every point of the reach.
    west, south, east, north = (t / TENTHS_PER_DEGREE for t in BOX_TENTHS)
    box = (int((west - tx) // sx), int((south - ty) // sy),
           -int((tx - east) // sx), -int((ty - north) // sy))
    out = bytearray()
    count = 0
    point_count = 0
    previous = (box[0], box[1])
    body = bytearray()
    for r in rings:
        clipped = clip(r, box)
        if not clipped:
            continue
        count += 1
        point_count += len(clipped)
        varint(body, len(clipped))
        for point in clipped:
            varint(body, zigzag(point[0] - previous[0]))
            varint(body, zigzag(point[1] - previous[1]))
            previous = point
    varint(out, count)
    out += body
    return out, box, count, point_count


def main():
    with tempfile.TemporaryDirectory() as folder:
        pack_into_table(fetch(sys.argv[1] if len(sys.argv) > 1 else None, folder))


def pack_into_table(tarball):
    lines = [
        "// Generated by map/basemap/pack.py from the npm package world-atlas 2.0.2 (Natural Earth",
        "// land, public domain), whose SHA-256 is",
        f"// {PACKAGE_SHA256}. Do not edit.",
        "#include \"map/basemap_data.h\"",
        "",
        "// clang-format off",
        "namespace miralto::map::basemap_data {",
        "",
        f"const Box kBoxTenths{{{BOX_TENTHS[0]}, {BOX_TENTHS[1]}, {BOX_TENTHS[2]}, {BOX_TENTHS[3]}}};",
    ]
    with tarfile.open(tarball) as archive:
        for name, member in LEVELS:
            topology = json.load(archive.extractfile("package/" + member))
            rings, transform = rings_of(topology)
            data, box, count, points = pack(rings, transform)
            print(f"{member}: {count} rings, {points} points, {len(data)} bytes", file=sys.stderr)
            lines.append("")
            lines.append(f"// {member}: {count} rings, {points} points.")
            lines.append(f"static const unsigned char k{name}Bytes[] = {{")
            for i in range(0, len(data), 24):
                lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
            lines.append("};")
            sx, sy, tx, ty = transform
            lines.append(
                f"const Level k{name}{{{tx!r}, {ty!r}, {sx!r}, {sy!r}, "
                f"{{{box[0]}, {box[1]}, {box[2]}, {box[3]}}}, k{name}Bytes, sizeof k{name}Bytes}};")
    lines += ["", "}  // namespace miralto::map::basemap_data", "// clang-format on", ""]
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
