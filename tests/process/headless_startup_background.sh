#!/usr/bin/env bash
# The headless driver's first lines run at 0 ms, before anything is scheduled: the dump and
# the picture both show the start-up background (one full-screen rectangle, RGB 21, 0, 193).
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/script.txt" <<SCRIPT
dump $work/d.json
shot $work/s.png
wait 5
quit
SCRIPT
"$build/tessaly" --headless --size 540x960 --documents "$work/docs" --script "$work/script.txt"
python3 - "$work" <<'PY'
import json, struct, sys, zlib
work = sys.argv[1]
objects = json.load(open(f"{work}/d.json"))
assert len(objects) >= 1, objects
bg = objects[0]
assert bg["type"] == "rect" and bg["bounds"] == [0, 0, 540, 960], bg
r, g, b, a = bg["fill"]
assert (round(r * 255), round(g * 255), round(b * 255), a) == (21, 0, 193, 1), bg["fill"]

# Read the PNG's pixels (8-bit RGBA or RGB, no interlace) and check a few points.
data = open(f"{work}/s.png", "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, chunks = 8, {}
idat = b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT":
        idat += body
    pos += 12 + n
assert (w, h, depth) == (540, 960, 8), (w, h, depth)
bpp = {6: 4, 2: 3}[ctype]
raw = zlib.decompress(idat)
stride = w * bpp
rows, prev = [], bytearray(stride)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = line[i - bpp] if i >= bpp else 0
        up, ul = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + left) & 255
        elif f == 2: line[i] = (line[i] + up) & 255
        elif f == 3: line[i] = (line[i] + (left + up) // 2) & 255
        elif f == 4:
            p = left + up - ul
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else ul)) & 255
    rows.append(line)
    prev = line
for x, y in [(0, 0), (270, 480), (539, 959)]:
    px = tuple(rows[y][x * bpp:x * bpp + 3])
    assert px == (21, 0, 193), (x, y, px)
print("start-up background in dump and picture")
PY
