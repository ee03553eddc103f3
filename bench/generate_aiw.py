#!/usr/bin/env python3
"""Writes a synthetic AIW file shaped like a real track's, for benchmarking.

A header, then per waypoint a "[Waypoint]" line, the fourteen wp_ lines a
track editor writes and a blank line, all ending in CR LF. The racing line is
a closed loop of varying curvature; about a tenth of the waypoints form a pit
lane branching off it, their wp_ptrs lines ending in 1 instead of 0. The same
waypoint count and seed always give the same bytes.

    generate_aiw.py --waypoints 5000 OUT.aiw
"""

import argparse
import math
import random
import sys


def header(count):
    return [
        "//[[gMa1.002f (c)2026 synthetic benchmark track]]",
        "[HEADER]",
        "Version=1.002",
        "Name=Synthetic Loop",
        "RaceLineType=0",
        "",
        "[Waypoint]",
        "trackstate=0",
        "number_waypoints=%d" % count,
        "",
    ]


def waypoint_lines(rng, index, count, pit_start, x, z, heading):
    """The lines of waypoint `index` at (x, z) heading along `heading`."""
    on_pit = index >= pit_start
    dx, dz = math.sin(heading), math.cos(heading)
    speed = rng.uniform(12.0, 88.0)
    step = speed * 0.22
    left = rng.uniform(1.8, 3.2)
    right = rng.uniform(1.8, 3.2)
    if on_pit:
        prev_i = pit_start - 1 if index == pit_start else index - 1
        next_i = 0 if index == count - 1 else index + 1
        branch = 1
    else:
        prev_i = (index - 1) % pit_start
        next_i = (index + 1) % pit_start
        branch = 0
    return [
        "[Waypoint]",
        "wp_pos=(%.3f,%.3f,%.3f)" % (x, rng.uniform(0.2, 14.0), z),
        "wp_perp=(%.4f,0,%.4f)" % (dz, -dx),
        "wp_normal=(%.4f,%.4f,%.4f)" % (rng.uniform(-0.01, 0.01), 1.0, rng.uniform(-0.01, 0.01)),
        "wp_vect=(%.3f,%.3f,%.3f)" % (dx * step, rng.uniform(-0.05, 0.05), dz * step),
        "wp_width=(%.1f,%.1f,%.2f,%.2f)" % (6.5, 6.5, left, right),
        "wp_dwidth=(%.1f,%.1f,%.1f,%.1f)" % (7.0, 7.0, 0.0, 0.0),
        "wp_path=(%.4f,%.4f)" % (rng.uniform(-1.0, 1.0), rng.uniform(-1.0, 1.0)),
        "wp_lockedAlpha=(%d)" % (1 if rng.random() < 0.03 else 0),
        "wp_galpha=(%.4f)" % galpha(rng),
        "wp_groove_lat=(%.6f)" % rng.uniform(-3.0, 3.0),
        "wp_test_speed=(%.3f)" % speed,
        "wp_score=(%d,%.2f)" % (rng.randrange(0, 3), rng.uniform(0.0, 1200.0)),
        "wp_cname=(%s)" % ("PITLANE" if on_pit else "GENERAL"),
        "wp_ptrs=(%d,%d,%d,%d)" % (prev_i, next_i, -1, branch),
        "",
    ]


def galpha(rng):
    """Mostly fractions, some whole numbers and some values above 1."""
    r = rng.random()
    if r < 0.05:
        return float(rng.randrange(0, 2))
    if r < 0.10:
        return rng.uniform(1.0, 25.0)
    return rng.random()


def generate(count, seed, out):
    rng = random.Random(seed)
    pit_start = count - count // 10
    out.write(("\r\n".join(header(count)) + "\r\n").encode("ascii"))
    x, z, heading = 400.0, 0.0, 0.0
    lines = []
    for index in range(count):
        if index == pit_start:
            x, z, heading = 380.0, 0.0, 0.0
        lines.extend(waypoint_lines(rng, index, count, pit_start, x, z, heading))
        heading += math.sin(index * 0.013) * 0.02
        x += math.sin(heading) * 12.0
        z += math.cos(heading) * 12.0
        if len(lines) >= 16000:
            out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
            lines = []
    lines.extend(["[TRACK_END]", "BodyCount=0"])
    out.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--waypoints", type=int, default=5000)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("out", help="the AIW file to write ('-' for standard output)")
    args = parser.parse_args()
    if args.out == "-":
        generate(args.waypoints, args.seed, sys.stdout.buffer)
    else:
        with open(args.out, "wb") as out:
            generate(args.waypoints, args.seed, out)


if __name__ == "__main__":
    main()
