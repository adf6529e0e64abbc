#!/usr/bin/python3
"""Finds the terminal's widgets through the accessibility tree (AT-SPI), for the
Xvfb runs: presses buttons by name and reports where table cells are on screen.

  atspi.py wake                      start the accessibility bus (before the program)
  atspi.py press WINDOW BUTTON       press the button named BUTTON in a window whose
                                     name contains WINDOW
  atspi.py cells TABLE               the non-empty cell texts of the table named TABLE
  atspi.py cell TABLE TEXT           "x y": the screen centre of the cell showing TEXT
  atspi.py text ROLE PREFIX          the name of the first widget of ROLE whose name
                                     starts with PREFIX
  atspi.py state WINDOW ROLE NAME    "enabled" or "disabled": the widget of ROLE named
                                     NAME in a window whose name contains WINDOW
Exit code 1 when the window, button, table or cell is not there."""
import sys

import pyatspi


def walk(node, depth=0):
    yield node
    if depth > 14:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name=None, contains=False):
    for node in walk(root):
        if node.getRoleName() != role:
            continue
        if name is None or (name in node.name if contains else node.name == name):
            return node
    return None


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        for j in range(app.childCount if app else 0):
            yield app.getChildAtIndex(j)


def table(name):
    for window in windows():
        found = find(window, 'table', name)
        if found:
            return found
    return None


def main(args):
    if args[0] == 'wake':
        pyatspi.Registry.getDesktop(0)
        return 0
    if args[0] == 'press':
        for window in windows():
            if args[1] in window.name:
                button = find(window, 'push button', args[2])
                if button:
                    button.queryAction().doAction(0)
                    return 0
        return 1
    if args[0] == 'text':
        for window in windows():
            for node in walk(window):
                if node.getRoleName() == args[1] and node.name.startswith(args[2]):
                    print(node.name)
                    return 0
        return 1
    if args[0] == 'state':
        for window in windows():
            if args[1] in window.name:
                node = find(window, args[2], args[3])
                if node:
                    enabled = node.getState().contains(pyatspi.STATE_ENABLED)
                    print('enabled' if enabled else 'disabled')
                    return 0
        return 1
    grid = table(args[1])
    if grid is None:
        return 1
    cells = [c for c in walk(grid) if c.getRoleName() == 'table cell' and c.name]
    if args[0] == 'cells':
        print('\n'.join(c.name for c in cells))
        return 0
    for c in cells:
        if c.name == args[2]:
            x, y, w, h = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            print(x + w // 2, y + h // 2)
            return 0
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
