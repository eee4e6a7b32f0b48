#!/usr/bin/env python3
"""The groups of an end-to-end test file: the names of its unittest classes
that hold tests of their own, one a line, for CTest to run each alone.

    groups.py TEST_FILE

A class is found by reading the file, not by running it: any class with a
method whose name begins with "test". So a class added to a file runs under
CTest without any list to edit.
"""
import ast
import pathlib
import sys


def groups(path):
    tree = ast.parse(pathlib.Path(path).read_text(encoding="utf-8"))
    for node in tree.body:
        if isinstance(node, ast.ClassDef) and any(
                isinstance(item, ast.FunctionDef) and item.name.startswith("test") for item in node.body):
            yield node.name


if __name__ == "__main__":
    print("\n".join(groups(sys.argv[1])))
