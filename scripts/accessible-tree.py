#!/usr/bin/python3
"""Prints the accessible tree of the program as a screen reader meets it on the AT-SPI bus: role
and accessible name of every named node and of every control, then the journeys' notes on
controls without a name and windows that reach past the screen. The program runs on the
journeys' rig (tests/journey/rig.py): its own Xvfb, window manager, bus and data folder.

Usage: accessible-tree.py PROGRAM [program arguments...]   (run by scripts/accessible-tree.sh)
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "journey"))

import rig  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    out = tempfile.mkdtemp(prefix="accessible-tree-")
    with rig.Session(sys.argv[1], out, "tree", extra_args=sys.argv[2:]) as session:
        for window in session.frames():
            for node, depth in session.walk(window):
                try:
                    role, name = node.getRoleName(), node.name
                except Exception:
                    continue
                if name or role in rig.CONTROL_ROLES:
                    print("  " * depth + f"{role}: {name!r}")
            session.check_window(window)
        session.quit()
    return 0


sys.exit(main())
