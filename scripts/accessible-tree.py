#!/usr/bin/python3
"""Prints the accessible tree of a running program as a screen reader meets it on the AT-SPI
bus: role and accessible name of every named node and of every control.

Usage: accessible-tree.py APPLICATION-NAME   (run by scripts/accessible-tree.sh)
"""
import sys
import time

import pyatspi

CONTROLS = {"push button", "slider", "check box", "radio button", "text", "combo box", "menu item",
            "spin button", "toggle button", "scroll bar", "table cell"}


def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(node, depth=0):
    if depth > 20:
        return
    try:
        role, name = node.getRoleName(), node.name
    except Exception:
        return
    if name or role in CONTROLS:
        print("  " * depth + f"{role}: {name!r}")
    for child in node:
        if child is not None:
            walk(child, depth + 1)


def main():
    deadline = time.time() + 20
    app = None
    while app is None and time.time() < deadline:
        app = find_app(sys.argv[1])
        time.sleep(0.5)
    if app is None:
        print("not found on the accessibility bus: " + sys.argv[1])
        return 1
    walk(app)
    return 0


sys.exit(main())
