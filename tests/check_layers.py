#!/usr/bin/env python3
"""The modules of src/ include each other one way only: no module reaches,
directly or through others, back to itself. With --document, the diagram of
the modules in that file (a fenced block of the kind "modules", a line
"module -> used, used" for each) must be the includes themselves.

    check_layers.py SRC_FOLDER [--document docs/architecture.md]

A module is a .h and its .cpp; an include of "x.h" from either is an edge to
module x. On success the modules are printed from the lowest up.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.MULTILINE)
DIAGRAM = re.compile(r"^```modules\n(.*?)^```", re.MULTILINE | re.DOTALL)


def includes(src):
    uses = {}
    for path in sorted(src.glob("*.[ch]*")):
        module = path.stem
        uses.setdefault(module, set()).update(
            m for m in INCLUDE.findall(path.read_text()) if m != module)
    return uses


def diagram(document):
    """The edges that the document's diagram draws: module -> set of used."""
    found = DIAGRAM.search(pathlib.Path(document).read_text(encoding="utf-8"))
    if found is None:
        sys.exit("%s has no ```modules block" % document)
    drawn = {}
    for line in found.group(1).splitlines():
        if not line.strip():
            continue
        module, _, used = line.partition("->")
        drawn[module.strip()] = {name.strip() for name in used.split(",") if name.strip()}
    return drawn


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("src")
    parser.add_argument("--document")
    options = parser.parse_args()
    uses = includes(pathlib.Path(options.src))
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
    if options.document:
        drawn = diagram(options.document)
        wrong = ["%s -> %s, but the diagram says %s" % (module, ", ".join(sorted(uses.get(module, set()))) or "nothing",
                                                        ", ".join(sorted(drawn[module])) or "nothing")
                 if module in drawn and module in uses else
                 "%s is %s" % (module, "not in the diagram" if module in uses else "in the diagram, not in src/")
                 for module in sorted(set(uses) | set(drawn)) if uses.get(module) != drawn.get(module)]
        if wrong:
            sys.exit("the diagram in %s and the includes differ:\n  %s" % (options.document, "\n  ".join(wrong)))
    print("from the lowest up: " + ", ".join(order))


if __name__ == "__main__":
    main()
