#!/usr/bin/env python3
"""Writes a processing-run input (the host's exchange file) for the run
benchmark: an open chain of N elements handed over in random order and
direction, as a range selection would be.

  gen_input.py lines N SEED > JWC_TEMP.TXT   zigzag of straight lines
  gen_input.py mixed N SEED > JWC_TEMP.TXT   lines and tangent arcs alternating

Numbers are written with 15 significant digits, as the host writes them.
"""
import math
import random
import sys

LINE, RADIUS, TURN = 15.0, 20.0, 30.0


def num(v):
    return "%.15g" % v


def chain(kind, n, rng):
    figs = []
    x, y, heading = 1000.0, 1000.0, 0.0
    rad = math.pi / 180
    i = 0
    while len(figs) < n:
        nx, ny = x + LINE * math.cos(heading * rad), y + LINE * math.sin(heading * rad)
        ends = [(x, y), (nx, ny)]
        if rng.random() < 0.5:
            ends.reverse()
        figs.append(" ".join(num(v) for v in (*ends[0], *ends[1])))
        x, y = nx, ny
        left = i % 2 == 0
        i += 1
        if len(figs) == n:
            break
        turn = TURN if left else -TURN
        if kind == "lines":
            heading += turn
            continue
        side = 90.0 if left else -90.0
        cx = x + RADIUS * math.cos((heading + side) * rad)
        cy = y + RADIUS * math.sin((heading + side) * rad)
        start = heading - side
        end = start + turn
        sa, ea = (start, end) if left else (end, start)
        figs.append("ci %s %s %s %s %s 1 0" % (num(cx), num(cy), num(RADIUS), num(sa), num(ea)))
        x, y = cx + RADIUS * math.cos(end * rad), cy + RADIUS * math.sin(end * rad)
        heading += turn
    rng.shuffle(figs)
    return figs


def main():
    kind, n, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    if kind not in ("lines", "mixed"):
        sys.exit("kind: lines or mixed")
    rng = random.Random(seed)
    head = ["hq", "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "lg0", "ly0", "lc2", "lt1",
            "hp1 1000 1000", "hp2 1005 1003"]
    out = sys.stdout.buffer
    out.write(("\r\n".join(head + chain(kind, n, rng)) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
