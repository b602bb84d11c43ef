#!/usr/bin/env python3
"""Runs two builds of the Linux program on the same seeded, generated
processing-run inputs and compares what they leave in JWC_TEMP.TXT, byte for
byte, and their exit codes.

  compare-builds.py OLD_K524 NEW_K524 [COUNT] [FIRST_SEED]

Inputs: chains of lines, or lines and arcs, from gen_input.py (a few of them
large enough for outputs of several megabytes), and loose
selections of lines, arcs, ellipses and circles; random indicated points,
settings (interval, paper millimetres, colour, line type, width, copies), run
mode, "bz" and width lines, and UTF-8 with a mark or Shift-JIS without one.
Prints the number of inputs, identical outputs and the bytes compared; lists
the seeds whose outputs differ and exits 1 when there are any.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_input  # noqa: E402


def num(rng, lo, hi):
    v = rng.uniform(lo, hi)
    return "%.15g" % (round(v) if rng.random() < 0.3 else v)


def loose(rng):
    figs = []
    for _ in range(rng.randint(1, 40)):
        r = rng.random()
        if r < 0.5:
            figs.append(" ".join(num(rng, -100, 100) for _ in range(4)))
        elif r < 0.85:
            sa, ea = rng.uniform(-360, 360), rng.uniform(-360, 360)
            if rng.random() < 0.15:
                ea = sa + 360
            he = 1 if rng.random() < 0.5 else rng.uniform(0.2, 2)
            ka = 0 if rng.random() < 0.5 else rng.uniform(-180, 180)
            figs.append("ci %s %s %s %.15g %.15g %.15g %.15g" % (
                num(rng, -100, 100), num(rng, -100, 100), num(rng, 1, 60), sa, ea, he, ka))
        else:
            figs.append("ci %s %s %s" % (num(rng, -100, 100), num(rng, -100, 100), num(rng, 1, 60)))
    return figs


def make_case(seed):
    rng = random.Random(seed)
    if rng.random() < 0.5:
        kind = rng.choice(["lines", "mixed"])
        # Now and then one long enough for the output to go out in pieces.
        n = rng.randint(20000, 40000) if rng.random() < 0.03 else rng.randint(1, 400)
        figs = gen_input.chain(kind, n, rng)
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


def run(folder, program, data, dat, mode):
    shutil.copy(program, os.path.join(folder, "k524"))
    with open(os.path.join(folder, "k524.dat"), "wb") as f:
        f.write(dat)
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
        f.write(data)
    rc = subprocess.run([os.path.join(folder, "k524"), mode], cwd=folder,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "rb") as f:
        return rc, f.read()


def main():
    old, new = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    first = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    same = 0
    compared = 0
    differ = []
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        for seed in range(first, first + count):
            data, dat, mode = make_case(seed)
            ra = run(a, old, data, dat, mode)
            rb = run(b, new, data, dat, mode)
            compared += len(ra[1])
            if ra == rb:
                same += 1
            else:
                differ.append(seed)
    print("inputs %d, identical %d, different %d, output bytes compared %d" %
          (count, same, len(differ), compared))
    if differ:
        print("different seeds:", " ".join(map(str, differ[:50])))
        sys.exit(1)


if __name__ == "__main__":
    main()
