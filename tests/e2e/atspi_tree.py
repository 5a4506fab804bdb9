# Reading Karvo's accessibility tree through AT-SPI, as a screen reader does:
# the helpers of the end-to-end scripts that read it.
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def until(what, fn, seconds=60, show=None):
    """fn's value once it is true; a failure if it never is within the wait,
    saying what show() gives then (fn's last value unless told)."""
    end = time.monotonic() + seconds
    value = None
    while time.monotonic() < end:
        try:
            value = fn()
            if value:
                return value
        except Exception:
            pass   # a node that went away under us: ask again
        time.sleep(0.1)
    if show:
        try:
            value = show()
        except Exception as e:
            value = e
    fail("never came: %s (last %r)" % (what, value))


def find(node, pred):
    """The first node below node (itself included) that pred takes, the board's cells left out."""
    if pred(node):
        return node
    for child in node:
        if child is None or child.getRoleName() == "table cell":
            continue
        found = find(child, pred)
        if found:
            return found
    return None


def karvo():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Karvo":
            return app
    return None


def text(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)
