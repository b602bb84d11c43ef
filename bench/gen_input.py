#!/usr/bin/env python3
"""Writes a processing-run input (the host's exchange file) for the run
benchmark: an open chain of N elements handed over in random order and
direction, as a range selection would be.

  gen_input.py lines N SEED > JWC_TEMP.TXT   zigzag of straight lines
  gen_input.py mixed N SEED > JWC_TEMP.TXT   lines and tangent arcs alternating

and, for holding two builds to the same bytes (tools/regress/compare-builds.sh),
COUNT whole cases from seed FIRST on:

  gen_input.py cases DIR COUNT FIRST

Each case is DIR/case-SEED.txt (the exchange file), .dat (the settings) and
.mode (the run mode): chains of lines, or lines and arcs (a third of them
long enough to be shared out among threads, a few large enough for outputs
of several megabytes), and loose selections of lines,
arcs, ellipses and circles; random indicated points, settings (interval,
paper millimetres, colour, line type, width, copies), run mode, "bz" and
width lines, and UTF-8 with a mark or Shift-JIS without one.

Numbers are written with 15 significant digits, as the host writes them.
"""
import math
import os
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


def rnum(rng, lo, hi):
    v = rng.uniform(lo, hi)
    return "%.15g" % (round(v) if rng.random() < 0.3 else v)


def loose(rng):
    figs = []
    for _ in range(rng.randint(1, 40)):
        r = rng.random()
        if r < 0.5:
            figs.append(" ".join(rnum(rng, -100, 100) for _ in range(4)))
        elif r < 0.85:
            sa, ea = rng.uniform(-360, 360), rng.uniform(-360, 360)
            if rng.random() < 0.15:
                ea = sa + 360
            he = 1 if rng.random() < 0.5 else rng.uniform(0.2, 2)
            ka = 0 if rng.random() < 0.5 else rng.uniform(-180, 180)
            figs.append("ci %s %s %s %.15g %.15g %.15g %.15g" % (
                rnum(rng, -100, 100), rnum(rng, -100, 100), rnum(rng, 1, 60), sa, ea, he, ka))
        else:
            figs.append("ci %s %s %s" % (rnum(rng, -100, 100), rnum(rng, -100, 100), rnum(rng, 1, 60)))
    return figs


def make_case(seed):
    rng = random.Random(seed)
    if rng.random() < 0.5:
        kind = rng.choice(["lines", "mixed"])
        # Now and then one long enough for the output to go out in pieces,
        # and often one long enough to be shared out among threads.
        r = rng.random()
        n = (rng.randint(20000, 40000) if r < 0.03 else
             rng.randint(1000, 4000) if r < 0.2 else rng.randint(1, 400))
        figs = chain(kind, n, rng)
        start = (1000 + rng.uniform(-3, 3), 1000 + rng.uniform(-3, 3))
        side = (1000 + rng.uniform(-20, 20), 1000 + rng.uniform(-20, 20))
    else:
        figs = loose(rng)
        start = (rng.uniform(-100, 100), rng.uniform(-100, 100))
        side = (rng.uniform(-100, 100), rng.uniform(-100, 100))
    head = ["hq"]
    if rng.random() < 0.3:
        head.append("bz")
    head += ["hs 1 2 1 1 0.5 1 1 1 1 1 1 1 1 1 1 1", "lg%X" % rng.randint(0, 3),
             "ly%X" % rng.randint(0, 15), "lc%d" % rng.randint(1, 9), "lt%d" % rng.randint(1, 9)]
    if rng.random() < 0.5:
        head.append("lw%d" % rng.randint(0, 5))
    head += ["hp1 %.15g %.15g" % start, "hp2 %.15g %.15g" % side]
    text = "\r\n".join(head + figs + ['ch 0 0 1 0 "寸法テキスト']) + "\r\n"
    utf8 = rng.random() < 0.5
    data = b"\xef\xbb\xbf" + text.encode("utf-8") if utf8 else text.encode("cp932")
    settings = [
        "50", "50", "0", "0", "%.15g" % rng.choice([0, 0.5, 1, 2.5, rng.uniform(0.1, 10)]),
        str(rng.randint(0, 1)), str(rng.randint(0, 10)), str(rng.randint(0, 9)),
        str(rng.randint(-1, 5)), str(rng.randint(0, 12)), "100,200,300", "-1,0,13", "1,2,5"]
    dat = b"\xef\xbb\xbf" + ("\r\n".join(settings) + "\r\n").encode("utf-8")
    return data, dat, str(rng.choice([1, 2]))


def write_cases(folder, count, first):
    os.makedirs(folder, exist_ok=True)
    for seed in range(first, first + count):
        data, dat, mode = make_case(seed)
        base = os.path.join(folder, "case-%d" % seed)
        for ext, content in ((".txt", data), (".dat", dat), (".mode", mode.encode("ascii"))):
            with open(base + ext, "wb") as f:
                f.write(content)


def main():
    if sys.argv[1] == "cases":
        write_cases(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
        return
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
