#!/usr/bin/python3
# A whole game from the keyboard alone, as real key presses (XTEST): stones
# from the cursor, a pass and a null move through the menus, a removal, the
# record stepped through, saved under a typed name, a new game, the saved one
# opened again and played on. The position is read through AT-SPI.
#   keyboard-game.py WINDOW-ID FOLDER
import os
import struct
import subprocess
import sys

import pyatspi

from atspi_tree import fail, find, karvo, until

window, folder = sys.argv[1], sys.argv[2]
saved = os.path.join(folder, "keyboard game.krv")

app = until("Karvo on the accessibility bus", karvo)
board = until("the board", lambda: find(app, lambda n: n.getRoleName() == "table"))
table = board.queryTable()


def key(*keys):
    # To whatever has the keyboard now, as a user's keys go.
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(keys), check=True)


def board_key(*keys):
    # Once the board has the keyboard (at the start, and back from a box, a
    # dialog or a menu), as a user would see it has.
    until("the board has the keyboard", lambda: board.getState().contains(pyatspi.STATE_FOCUSED))
    key(*keys)


def type_text(s):
    subprocess.run(["xdotool", "type", "--delay", "20", s], check=True)


def cell(row, col):
    return table.getAccessibleAt(row - 1, col - 1).name


def expect(description, points=()):
    until("the board described %r" % description, lambda: board.description == description,
          show=lambda: board.description)
    for (row, col), name in points:
        until("point %d,%d named %r" % (row, col, name), lambda: cell(row, col) == name,
              show=lambda: cell(row, col))


def windows():
    return [(w.getRoleName(), w.name, w.getState().contains(pyatspi.STATE_ACTIVE)) for w in app]


def dialog(title):
    """The window of that title once it is up and has the keyboard."""
    return until("an active window %r" % title,
                 lambda: next((w for w in app if w.name == title and w.getState().contains(pyatspi.STATE_ACTIVE)),
                              None), show=windows)


def menu_open(title):
    showing = pyatspi.STATE_SHOWING
    until("the menu %r open" % title,
          lambda: find(app, lambda n: n.getRoleName() == "popup menu" and n.name == title and n.getState().contains(showing)))


def gone(node, what):
    until(what, lambda: not node.getState().contains(pyatspi.STATE_SHOWING)
          or node.getState().contains(pyatspi.STATE_DEFUNCT))


def entries(path):
    with open(path, "rb") as f:
        data = f.read()
    (n,) = struct.unpack_from("<H", data)
    if len(data) != 2 + 8 * n:
        return None
    return [struct.unpack_from("<ii", data, 2 + 8 * i) for i in range(n)]


PASS = (21, 21)

# The window is the user's from the start: no click, no activation asked.
expect("第 0 手，下一手 黑")
board_key("shift+Left", "Return")  # the cursor shows at the centre
expect("第 1 手，黑1.00，下一手 白", [((10, 10), "0,0 黑")])
board_key("shift+Down", "Return")
expect("第 2 手，白2.0-1，下一手 黑", [((11, 10), "0,-1 白")])
# An occupied point is refused as a click there is; the box goes with Enter
# and the keys are the board's again.
board_key("Return")
box = dialog("Karvo")
key("Return")
gone(box, "the refusal's box closed")
board_key("shift+Up", "shift+Up", "Return")  # (9, 10)
expect("第 3 手，黑3.01，下一手 白", [((9, 10), "0,1 黑")])

# 对弈(Y): the pass, the menu's last item.
board_key("alt+y")
menu_open("对弈(Y)")
key("Up", "Return")
expect("第 4 手，白4.pass，下一手 黑")
# 排局(P) → 空着1手(1)
board_key("alt+p")
menu_open("排局(P)")
key("1")
expect("第 5 手，黑5.pass，下一手 白")
board_key("shift+Right", "Return")  # (9, 11)
expect("第 6 手，白6.11，下一手 黑", [((9, 11), "1,1 白")])

# A removal by hand at the cursor: the white stone at (9, 11).
board_key("Delete")
expect("第 6 手，白6.11，下一手 黑", [((9, 11), "1,1 空")])

# Through the record.
board_key("Left")
expect("第 5 手，黑5.pass，下一手 白", [((9, 11), "1,1 空")])
board_key("Home")
expect("第 0 手，下一手 黑", [((10, 10), "0,0 空")])
board_key("Right", "Right")
expect("第 2 手，白2.0-1，下一手 黑", [((11, 10), "0,-1 白")])
board_key("End")
expect("第 6 手，白6.11，下一手 黑", [((9, 11), "1,1 白")])

# Saved under a name typed into the file dialog.
record = [(10, 10), (11, 10), (9, 10), PASS, PASS, (9, 11)]
board_key("ctrl+s")
chooser = dialog("保存为")
type_text(saved)
key("Return")
until("the game saved as typed", lambda: os.path.exists(saved) and entries(saved) == record)
gone(chooser, "the save dialog closed")

# A new game, then the saved one again.
board_key("ctrl+n")
expect("第 0 手，下一手 黑", [((9, 11), "1,1 空")])
board_key("ctrl+o")
chooser = dialog("打开")
type_text(saved)
key("Return")
gone(chooser, "the open dialog closed")
expect("第 6 手，白6.11，下一手 黑", [((10, 10), "0,0 黑"), ((11, 10), "0,-1 白"), ((9, 11), "1,1 白")])

# Played on from the keyboard: the cursor starts again where it was.
board_key("shift+Left", "Return")  # (9, 10) is taken: a refusal
box = dialog("Karvo")
key("Return")
gone(box, "the second refusal's box closed")
board_key("shift+Left", "Return")  # (9, 9)
expect("第 7 手，黑7.-11，下一手 白", [((9, 9), "-1,1 黑")])
board_key("ctrl+s")  # no dialog: the file is known
until("the game saved again", lambda: entries(saved) == record + [(9, 9)])
print("ok")
