#!/usr/bin/env python3
"""Two builds of the packages give the same bytes.

    check_reproducible.py [--windows]

Clones the last commit twice, into two new folders of different names,
and runs make package (and, with --windows, make package-windows) in each:
the second a few seconds after the first and with another umask, as two
people on two machines would. The .deb, the .tar.gz (and the .zip) of the
two must be byte for byte the same; their SHA-256 are printed.
"""
import argparse
import hashlib
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]


def build(folder, umask, targets):
    subprocess.run(["git", "clone", "--quiet", str(ROOT), str(folder)], check=True)
    old = os.umask(umask)
    try:
        subprocess.run(["make", "-s"] + targets, cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
    finally:
        os.umask(old)
    found = {}
    for pattern in ("build-package/*.deb", "build-package/*.tar.gz", "build-package-win/*.zip"):
        for path in folder.glob(pattern):
            found[path.name] = hashlib.sha256(path.read_bytes()).hexdigest()
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows", action="store_true", help="also make package-windows")
    options = parser.parse_args()
    targets = ["package"] + (["package-windows"] if options.windows else [])
    with tempfile.TemporaryDirectory() as scratch:
        first = build(pathlib.Path(scratch, "first"), 0o022, targets)
        time.sleep(2)
        second = build(pathlib.Path(scratch, "a-second-checkout"), 0o002, targets)
    expected = 3 if options.windows else 2
    failed = len(first) != expected or first != second
    for name in sorted(set(first) | set(second)):
        same = first.get(name) == second.get(name)
        print("%s  %s  %s" % ("same" if same else "DIFFERENT", first.get(name), name))
        if not same:
            print("           %s" % second.get(name))
    print("the packages of two builds are %s" % ("NOT the same" if failed else "the same"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
