#!/usr/bin/env python3
"""Both usages as a user would script them in Python, for comparison.

    galpha.py track.aiw [values.txt]   writes the racing line's galpha values
    galpha.py values.txt track.aiw     writes the values back into the AIW file

The write-back goes to a temporary file beside the AIW file that then
replaces it. Values are formatted from doubles, which gives the tool's text
for values of at most four decimals, as the benchmark's files have.
"""

import os
import re
import sys

PTRS = re.compile(rb"wp_ptrs=\(\s*[-+]?\d+,\s*[-+]?\d+,\s*[-+]?\d+,\s*([-+]?\d+)")
VALUE = re.compile(rb"\d+(\.\d*)?([eEdD][-+]?\d+)?")


def lines_of(path):
    with open(path, "rb") as f:
        for raw in f:
            yield raw[:-2] if raw.endswith(b"\r\n") else raw.rstrip(b"\n")


def racing_ptrs(folded):
    m = PTRS.match(folded)
    if m is None:
        return None
    return int(m.group(1)) == 0


def extract(aiw_path, out):
    held = b""
    for line in lines_of(aiw_path):
        folded = line.lower()
        if folded.startswith(b"wp_galpha"):
            text = folded
            opening = text.find(b"(")
            if opening >= 0:
                text = text[opening + 1:]
            closing = text.find(b")")
            if closing > 0:
                held = text[:closing]
            continue
        racing = racing_ptrs(folded)
        if racing is None:
            continue
        if racing and held:
            out.write(held + b"\r\n")
        held = b""


def write_back(values_path, aiw_path):
    values = []
    for line in lines_of(values_path):
        m = VALUE.match(line.lstrip(b" \t\r\n\v\f"))
        if m:
            values.append(float(m.group(0).replace(b"d", b"e").replace(b"D", b"e")))
    temp = aiw_path + ".py-tmp"
    next_value = 0
    with open(temp, "wb") as out:
        for line in lines_of(aiw_path):
            folded = line.lower()
            if folded.startswith(b"wp_galpha"):
                continue
            if next_value < len(values) and racing_ptrs(folded):
                out.write(b"wp_galpha=(%.4f)\r\n" % values[next_value])
                next_value += 1
            out.write(line + b"\r\n")
    os.replace(temp, aiw_path)


def main(args):
    if len(args) == 2 and not args[0].lower().endswith(".aiw"):
        write_back(args[0], args[1])
    elif len(args) == 2:
        with open(args[1], "wb") as out:
            extract(args[0], out)
    elif len(args) == 1:
        extract(args[0], sys.stdout.buffer)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
