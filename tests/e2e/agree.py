#!/usr/bin/env python3
"""The same report from every build: several builds of the program, each
run on the same generated data files and answers, must write the same bytes.

    agree.py [--cases N] [--seed S] COMMAND COMMAND...

Each COMMAND starts one build (an emulator and the program, in one string,
such as "qemu-s390x build-s390x-linux-gnu/gauss-jordan" or "node
tests/e2e/run_wasi.mjs build-wasm/gauss-jordan.wasm"); the first is the
reference. The data files mix well-conditioned matrices,
singular ones (exact zero pivots: NaNs and infinities), residuals of either
sign, and entries near the ends of the double range; each run answers the
sizes 1 to 7, so one file is seven reports.
"""
import argparse
import pathlib
import random
import shlex
import subprocess
import sys
import tempfile

ANSWERS = b"1 2 3 4 5 6 7 -1\n"
ENTRIES = 49


def entry(rng, kind):
    if kind == "small":          # exact zeros and ties: singular pivots
        return str(rng.randint(-3, 3))
    if kind == "decimal":        # residuals of either sign
        return "%.*f" % (rng.randint(0, 6), rng.uniform(-100, 100))
    if kind == "wide":           # fields wider than ten columns
        return "%.3f" % rng.uniform(-1e6, 1e6)
    if kind == "extreme":        # overflow to infinity, underflow to zero
        return rng.choice(["1e300", "-1e300", "1e-300", "3e-320", "1e308",
                           "-0", "0", "1", "1e400"])
    raise ValueError(kind)


def data_file(rng):
    kinds = rng.choice([["small"], ["decimal"], ["small", "decimal"],
                        ["decimal", "wide"], ["decimal", "extreme"],
                        ["small", "extreme"]])
    return " ".join(entry(rng, rng.choice(kinds)) for _ in range(ENTRIES)) + "\n"


def report(command, folder):
    done = subprocess.run(command, cwd=folder, input=ANSWERS, capture_output=True,
                          timeout=300)
    return done.returncode, done.stdout


def first_difference(a, b):
    lines_a, lines_b = a.split(b"\n"), b.split(b"\n")
    for number, (x, y) in enumerate(zip(lines_a, lines_b), 1):
        if x != y:
            return "line %d: %r against %r" % (number, x, y)
    return "lengths %d against %d" % (len(a), len(b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cases", type=int, default=100)
    parser.add_argument("--seed", type=int, default=20261216)
    parser.add_argument("commands", nargs="+")
    options = parser.parse_args()
    # The runs happen in a folder of their own: every word that names a
    # file here (the program, a runner script) is made absolute.
    commands = [[str(pathlib.Path(word).resolve()) if pathlib.Path(word).exists() else word
                 for word in shlex.split(c)] for c in options.commands]
    rng = random.Random(options.seed)
    differing = 0
    with tempfile.TemporaryDirectory() as folder:
        for case in range(options.cases):
            matrix = data_file(rng)
            pathlib.Path(folder, "matrix.txt").write_text(matrix)
            reference = report(commands[0], folder)
            for command, name in zip(commands[1:], options.commands[1:]):
                other = report(command, folder)
                if other != reference:
                    differing += 1
                    print("case %d, %s: status %d against %d, %s\n  data file: %s"
                          % (case, name, other[0], reference[0],
                             first_difference(other[1], reference[1]), matrix.strip()))
    print("%d cases, %d builds against %s: %d reports differ"
          % (options.cases, len(commands) - 1, options.commands[0], differing))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
