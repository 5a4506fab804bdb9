#!/usr/bin/python3
# Reads Karvo's accessibility tree through AT-SPI, as a screen reader does, and
# follows a game played from the keyboard and the menu's actions.
#   atspi-follow.py WINDOW-ID
import subprocess
import sys

from atspi_tree import fail, find, karvo, text, until

window = sys.argv[1]

app = until("Karvo on the accessibility bus", karvo)
board = until("the board", lambda: find(app, lambda n: n.getRoleName() == "table"))
panel = until("the panel", lambda: find(app, lambda n: n.name == "对局信息"))
if board.name != "棋盘":
    fail("the board is called %r" % board.name)

# Every button named; every menu item named by its label alone, its key apart.
toolbar = find(app, lambda n: n.getRoleName() == "tool bar")
buttons = [b for b in toolbar if b.getRoleName() == "push button"]
if len(buttons) != 21 or any(not b.name for b in buttons):
    fail("buttons: %r" % [b.name for b in buttons])
for name in ("新建", "X1", "Xn", "空白", "虚着Pass"):
    if name not in [b.name for b in buttons]:
        fail("no button %s" % name)
items = []
menubar = find(app, lambda n: n.getRoleName() == "menu bar")
for top in menubar:
    for popup in top:
        items += [i for i in popup if i.getRoleName() == "menu item"]
if len(items) < 25 or any(not i.name or "\t" in i.name for i in items):
    fail("menu items: %r" % [i.name for i in items])
new = next(i for i in items if i.name == "新建(N)")
if new.queryAction().getKeyBinding(0) != "Ctrl+N":
    fail("新建's key is %r" % new.queryAction().getKeyBinding(0))
# Descriptions are the status bar's prompts, or nothing: never a label with its key.
for node in buttons + items + list(menubar):
    if "\t" in node.description or "Ctrl+" in node.description:
        fail("%r is described as %r" % (node.name, node.description))
described = {b.name: b.description for b in buttons}
if (described["新建"], described["Xn"]) != ("建立新文档", ""):
    fail("button descriptions: %r" % described)
if new.description != "建立新文档":
    fail("新建(N) is described as %r" % new.description)

table = board.queryTable()
if (table.nRows, table.nColumns) != (19, 19):
    fail("the table is %d x %d" % (table.nRows, table.nColumns))
if (table.getColumnHeader(0).name, table.getRowHeader(0).name) != ("-9", "9"):
    fail("headers %r %r" % (table.getColumnHeader(0).name, table.getRowHeader(0).name))


def key(*keys):
    subprocess.run(["xdotool", "key", "--window", window] + list(keys), check=True)


def expect(description, point=None, content=None, panel_line=None):
    until("the board described %r" % description, lambda: board.description == description)
    if point:
        cell = table.getAccessibleAt(point[0] - 1, point[1] - 1)
        if cell.name != content:
            fail("point %r is %r" % (point, cell.name))
    if panel_line:
        until("the panel's line %r" % panel_line, lambda: panel_line in text(panel).split("\n"))


expect("第 0 手，下一手 黑", (10, 10), "0,0 空", "第 0 手")
subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True)
key("shift+Left")                # the cursor, at the centre
key("Return")
expect("第 1 手，黑1.00，下一手 白", (10, 10), "0,0 黑", "黑1.00")
key("shift+Down", "Return")      # white below it
expect("第 2 手，白2.0-1，下一手 黑", (11, 10), "0,-1 白")
pass_item = next(i for i in items if i.name == "虚着Pass(P)")
pass_item.queryAction().doAction(0)
expect("第 3 手，黑3.pass，下一手 白", panel_line="共计虚着pass 1手")
key("shift+Up", "shift+Right", "Return")
expect("第 4 手，白4.10，下一手 黑", (10, 11), "1,0 白")
# A removal by hand: the position changes, the counters do not.
key("shift+Down", "shift+Left", "Delete")
until("the white stone removed", lambda: table.getAccessibleAt(10, 9).name == "0,-1 空")
if table.getAccessibleAt(9, 10).name != "1,0 白":
    fail("the other white stone went too")
expect("第 4 手，白4.10，下一手 黑")
key("Left")                       # step back: the removed stone comes back
expect("第 3 手，黑3.pass，下一手 白", (11, 10), "0,-1 白")
print("ok")
