#!/usr/bin/env python3
"""Renders the picture of an AIW file in a real browser and checks that the
groove shows: dark pixels along the line, white away from it.

    render_check.py VANTREL TRACK.aiw [--keep PICTURE.png]

Uses headless Chromium (chromium-headless-shell, or the program named by
VANTREL_CHROMIUM). Without one it exits 77, which CTest counts as skipped,
unless VANTREL_REQUIRE_BROWSER is set: then a missing browser fails.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def find_browser():
    named = os.environ.get("VANTREL_CHROMIUM")
    if named:
        return named
    for name in ("chromium-headless-shell", "chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def read_png(path):
    """The width, height and rows of RGB(A) bytes of an 8-bit PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("render_check: not a PNG: " + path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit("render_check: unexpected PNG format %r" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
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
        rows.append(line)
        previous = line
    return width, height, channels, rows


def brightness(image, x, y):
    width, height, channels, rows = image
    x, y = min(max(int(x), 0), width - 1), min(max(int(y), 0), height - 1)
    r, g, b = rows[y][x * channels:x * channels + 3]
    return (r + g + b) / 3


def darkest_near(image, x, y, radius=2):
    return min(brightness(image, x + dx, y + dy)
               for dx in range(-radius, radius + 1) for dy in range(-radius, radius + 1))


def groove_points(svg_path):
    """Midpoints of the segments of the groove drawn at opacity 0.5 or more."""
    points = []
    for element in ElementTree.parse(svg_path).getroot().iter(SVG + "path"):
        opacity = element.get("opacity")
        if opacity is None or float(opacity) < 0.5:
            continue
        xy = [tuple(map(float, p.split(","))) for p in element.get("d").lstrip("M").split()]
        for (x0, y0), (x1, y1) in zip(xy, xy[1:]):
            points.append(((x0 + x1) / 2, (y0 + y1) / 2))
    return points


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    vantrel, track = sys.argv[1], sys.argv[2]
    keep = sys.argv[4] if len(sys.argv) == 5 else None
    browser = find_browser()
    if browser is None:
        if os.environ.get("VANTREL_REQUIRE_BROWSER"):
            sys.exit("render_check: no headless Chromium found (chromium-headless-shell)")
        print("render_check: no headless Chromium: skipped")
        return 77
    with tempfile.TemporaryDirectory() as scratch:
        svg = os.path.join(scratch, "picture.svg")
        png = os.path.join(scratch, "picture.png")
        subprocess.run([vantrel, "--plot", track, svg], check=True)
        root = ElementTree.parse(svg).getroot()
        width, height = int(float(root.get("width"))), int(float(root.get("height")) + 0.999)
        argv = [browser, "--headless", "--disable-gpu", "--hide-scrollbars",
                "--window-size=%d,%d" % (width, height), "--screenshot=" + png,
                "file://" + os.path.abspath(svg)]
        if os.geteuid() == 0:
            argv.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        run = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             timeout=120)
        if run.returncode != 0 or not os.path.exists(png):
            sys.exit("render_check: %s failed (%d):\n%s" %
                     (browser, run.returncode, run.stdout.decode(errors="replace")))
        image = read_png(png)
        if keep:
            shutil.copyfile(png, keep)
        points = groove_points(svg)
        if len(points) < 10:
            sys.exit("render_check: only %d points of the groove in the picture" % len(points))
        dark = sum(1 for x, y in points if darkest_near(image, x, y) < 150)
        print("render_check: %d of %d points along the groove are dark" % (dark, len(points)))
        if dark < 0.9 * len(points):
            sys.exit("render_check: the groove does not show")
        # The middle of the loop and the corners are background.
        for x, y in ((width / 2, 400), (3, height - 3), (width - 3, 3)):
            if brightness(image, x, y) < 240:
                sys.exit("render_check: (%d, %d) should be white" % (x, y))
    return 0


if __name__ == "__main__":
    sys.exit(main())
