#!/usr/bin/env python3
"""The modules of src/ include each other one way only: no module reaches,
directly or through others, back to itself. With --document, the diagram of
the modules in that file (a fenced block of the kind "modules", a line
"module -> used, used" for each) must be the includes themselves. With
--web too, the same for the page's modules in that folder and the
document's block of the kind "page-modules"; and the page's folders, which
the document's block of the kind "page-folders" lists from the lowest up,
one a line, are its layers: a module imports from its own folder or one
below it, never one above.

    check_layers.py SRC_FOLDER [--document docs/architecture.md [--web web]]

A module of src/ is a .h and its .cpp; an include of "x.h" from either is an
edge to module x. A module of the page is a .js file below the folder,
but for its tests (test/), Lighthouse's run (lighthouse/) and installed
packages, named by its path without ".js" (student/check); an import of
'./x.js' or '../folder/x.js' (with names or for its effects alone), one
made when it is needed (a call import('...js') that is awaited, returned
or an arrow's, not the import() of a JSDoc type) and a worker started from
'folder/x.js' (a path from the page, which a classic script gives) are
edges to the module it names. On success the modules are printed from the
lowest up.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.MULTILINE)
IMPORT = re.compile(r"^import\s+(?:[^'\"]*?\s+from\s+)?'(\.\.?/[\w/-]+)\.js'|new Worker\('([\w/-]+)\.js'|"
                    r"(?:=>|await|return)\s+import\('(\.\.?/[\w/-]+)\.js'\)", re.MULTILINE)
OUTSIDE = {"test", "lighthouse", "node_modules"}


def includes(src):
    uses = {}
    for path in sorted(src.glob("*.[ch]*")):
        module = path.stem
        uses.setdefault(module, set()).update(
            m for m in INCLUDE.findall(path.read_text()) if m != module)
    return uses


def imports(web):
    """Each module of the page and the modules it uses, by their paths."""
    web = web.resolve()
    uses = {}
    for path in sorted(web.rglob("*.js")):
        if OUTSIDE & set(path.relative_to(web).parts):
            continue
        module = path.relative_to(web).with_suffix("").as_posix()
        found = set()
        for relative, worker, later in IMPORT.findall(path.read_text(encoding="utf-8")):
            target = (path.parent / (relative or later)) if (relative or later) else web / worker
            found.add(pathlib.Path(str(target.resolve()) + ".js").relative_to(web).with_suffix("").as_posix())
        uses[module] = found - {module}
    return uses


def folder_of(module):
    return module.rpartition("/")[0]


def check_folders(uses, document):
    """Every import goes to the module's own folder or one below it, in the
    order of the document's block "page-folders"; a module at the top of
    the page (sw.js) stands above every folder."""
    found = re.search(r"^```page-folders\n(.*?)^```", pathlib.Path(document).read_text(encoding="utf-8"),
                      re.MULTILINE | re.DOTALL)
    if found is None:
        sys.exit("%s has no ```page-folders block" % document)
    order = [line.strip() for line in found.group(1).splitlines() if line.strip()]
    rank = {folder: k for k, folder in enumerate(order)}
    rank[""] = len(order)
    wrong = []
    for module in sorted(uses):
        if folder_of(module) not in rank:
            wrong.append("%s is in a folder that the page-folders block does not list" % module)
            continue
        for used in sorted(uses[module]):
            if rank.get(folder_of(used), len(order) + 1) > rank[folder_of(module)]:
                wrong.append("%s imports %s, from a folder above its own" % (module, used))
    if wrong:
        sys.exit("the page's folders in %s are not its layers:\n  %s" % (document, "\n  ".join(wrong)))
    for folder in order:
        if not any(folder_of(module) == folder for module in uses):
            sys.exit("the page-folders block of %s lists %s, which holds no module" % (document, folder))


def diagram(document, kind):
    """The edges that the document's diagram draws: module -> set of used."""
    found = re.search(r"^```%s\n(.*?)^```" % kind, pathlib.Path(document).read_text(encoding="utf-8"),
                      re.MULTILINE | re.DOTALL)
    if found is None:
        sys.exit("%s has no ```%s block" % (document, kind))
    drawn = {}
    for line in found.group(1).splitlines():
        if not line.strip():
            continue
        module, _, used = line.partition("->")
        drawn[module.strip()] = {name.strip() for name in used.split(",") if name.strip()}
    return drawn


def check(uses, document, kind, where):
    """The modules from the lowest up; exits on a cycle, or where the
    document's diagram and the uses differ."""
    order, state = [], {}   # state: 1 while on the path, 2 when done

    def visit(module, path):
        if state.get(module) == 2:
            return
        if state.get(module) == 1:
            cycle = path[path.index(module):] + [module]
            sys.exit("modules of %s use each other: %s" % (where, " -> ".join(cycle)))
        state[module] = 1
        for used in sorted(uses.get(module, ())):
            visit(used, path + [module])
        state[module] = 2
        order.append(module)

    for module in sorted(uses):
        visit(module, [])
    if document:
        drawn = diagram(document, kind)
        wrong = ["%s -> %s, but the diagram says %s" % (module, ", ".join(sorted(uses.get(module, set()))) or "nothing",
                                                        ", ".join(sorted(drawn[module])) or "nothing")
                 if module in drawn and module in uses else
                 "%s is %s" % (module, "not in the diagram" if module in uses else "in the diagram, not in %s" % where)
                 for module in sorted(set(uses) | set(drawn)) if uses.get(module) != drawn.get(module)]
        if wrong:
            sys.exit("the diagram %s in %s and %s differ:\n  %s" % (kind, document, where, "\n  ".join(wrong)))
    return order


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("src")
    parser.add_argument("--document")
    parser.add_argument("--web")
    options = parser.parse_args()
    order = check(includes(pathlib.Path(options.src)), options.document, "modules", "src/")
    print("src/ from the lowest up: " + ", ".join(order))
    if options.web:
        uses = imports(pathlib.Path(options.web))
        order = check(uses, options.document, "page-modules", "the page")
        if options.document:
            check_folders(uses, options.document)
        print("the page from the lowest up: " + ", ".join(order))


if __name__ == "__main__":
    main()
