"""Reads a PNG (stdlib only) and finds the parts of a run's picture: the track, the cat and the HUD."""
import struct
import zlib


def read_png(data):
    """(width, height, rows): rows of (r, g, b) tuples, for 8-bit RGB or RGBA without interlace."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def asphalt(p):
    r, g, b = p
    return 60 <= r <= 170 and r <= g <= b and 8 <= b - r <= 45


def fur(p):
    r, g, b = p
    return r >= 190 and 80 <= g <= 190 and b <= 100 and r - g >= 45


def panel(p):
    r, g, b = p
    return max(r, g, b) <= 95 and b >= r


def gold(p):
    r, g, b = p
    return r >= 200 and g >= 140 and b <= 110


# Each part: where it is (fractions of the picture: left, top, right, bottom), what its pixels look like,
# and the least share of the area they cover in the game's run.
PARTS = [
    ("the track", (0.15, 0.86, 0.85, 1.0), asphalt, 0.35),
    ("the cat", (0.0, 0.55, 1.0, 0.86), fur, 0.004),
    ("the HUD's counter panel", (0.03, 0.025, 0.33, 0.07), panel, 0.4),
    ("the HUD's fishbone icon", (0.03, 0.025, 0.13, 0.07), gold, 0.03),
    ("the pause button", (0.85, 0.025, 0.96, 0.09), panel, 0.4),
]


def shares(png):
    """The share of each part's area its colour covers."""
    width, height, rows = read_png(png)
    found = {}
    for name, (left, top, right, bottom), test, _ in PARTS:
        x0, x1 = int(left * width), max(int(left * width) + 1, int(right * width))
        y0, y1 = int(top * height), max(int(top * height) + 1, int(bottom * height))
        hits = sum(1 for y in range(y0, y1) for p in rows[y][x0:x1] if test(p))
        found[name] = hits / ((x1 - x0) * (y1 - y0))
    return found


def missing(png):
    """The parts of a run the picture lacks, with what was found; empty when it shows a run."""
    found = shares(png)
    return [f"{name}: {found[name]:.1%} of its area, at least {least:.1%} expected"
            for name, _, _, least in PARTS if found[name] < least]


if __name__ == "__main__":
    import sys
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            data = f.read()
        print(path, {k: round(v, 3) for k, v in shares(data).items()}, missing(data) or "a run")
