#!/usr/bin/env python3
"""Prints the include graph between the folders of src/ and fails when it has a cycle.

A folder is a direct child of src/ (core, params, model, ...); a nested folder such as
midi/rtmidi or sim/tool counts as its own node, because it builds into its own target.
For the same reason editors/ counts as app: both build into the application's one target,
whose editor table registers the editor windows.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
include = re.compile(r'#include "([a-z]+(?:/[a-z]+)?)/[A-Za-z0-9_]+\.h"')
same_target = {"editors": "app"}
folders = {}
for path in root.rglob("*"):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(root).parent.as_posix()
    node = same_target.get(rel, rel)
    edges = folders.setdefault(node, set())
    for match in include.finditer(path.read_text(errors="replace")):
        target = match.group(1)
        if not (root / target).is_dir():
            target = target.split("/")[0]
        target = same_target.get(target, target)
        if target != node:
            edges.add(target)

state = {}
cycle = []


def visit(node, trail):
    state[node] = "open"
    for nxt in sorted(folders.get(node, ())):
        if state.get(nxt) == "open":
            cycle.extend(trail[trail.index(nxt):] + [nxt] if nxt in trail else [node, nxt])
            return True
        if nxt not in state and visit(nxt, trail + [nxt]):
            return True
    state[node] = "done"
    return False


for node in sorted(folders):
    print(f"{node:12} -> {' '.join(sorted(folders[node])) or '-'}")
for node in sorted(folders):
    if node not in state and visit(node, [node]):
        print("cycle: " + " -> ".join(cycle))
        sys.exit(1)
print("no cycle between folders")
