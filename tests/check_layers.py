#!/usr/bin/env python3
"""The modules of src/ include each other one way only: no module reaches,
directly or through others, back to itself.

    check_layers.py SRC_FOLDER

A module is a .h and its .cpp; an include of "x.h" from either is an edge to
module x. On success the modules are printed from the lowest up.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.MULTILINE)


def main():
    src = pathlib.Path(sys.argv[1])
    uses = {}
    for path in sorted(src.glob("*.[ch]*")):
        module = path.stem
        uses.setdefault(module, set()).update(
            m for m in INCLUDE.findall(path.read_text()) if m != module)
    order, state = [], {}   # state: 1 while on the path, 2 when done

    def visit(module, path):
        if state.get(module) == 2:
            return
        if state.get(module) == 1:
            cycle = path[path.index(module):] + [module]
            sys.exit("modules include each other: " + " -> ".join(cycle))
        state[module] = 1
        for used in sorted(uses.get(module, ())):
            visit(used, path + [module])
        state[module] = 2
        order.append(module)

    for module in sorted(uses):
        visit(module, [])
    print("from the lowest up: " + ", ".join(order))


if __name__ == "__main__":
    main()
