"""The shape picker of the shape dialog as a person pages through it and picks from it: its cells are the list
items "Form N" of the list "Umriss der äußeren Form", turned into view by the mouse wheel and clicked."""
import re

from desktop import StepFailed, click, find, wait_until, window
import desktop

DIALOG = re.compile("^Eigenschaften des Shapes")
TAKE_OVER = re.compile(r"bernehmen und")
# Every predefined shape has its own builder.
BUILT = set(range(1, 439))


def picker(d):
    return find(d, "list", "Umriss der äußeren Form")


def cells(p):
    """The picker's cells by id: {id: accessible}, those scrolled out of view too."""
    out = {}
    for i in range(p.childCount):
        c = p.getChildAtIndex(i)
        m = re.match(r"^Form (\d+)$", desktop.name(c)) if c is not None else None
        if m:
            out[int(m.group(1))] = c
    return out


def shown(c):
    x, y, w, h = desktop.extents(c)
    return w > 0 and h > 0 and x >= 0 and y >= 0


def to_top(p):
    x, y, w, h = desktop.extents(p)
    desktop.move(x + w // 2, y + h // 2)
    desktop.xdo("click", "--repeat", 80, "--delay", 10, "4")
    desktop.settle()


def scroll_to(p, cell, what):
    """Turns the wheel over the picker, from its top down, until the cell shows whole."""
    if shown(cell):
        return
    to_top(p)
    for _ in range(160):
        if shown(cell):
            return
        desktop.xdo("click", "5")
        desktop.settle()
    raise StepFailed("the picker never shows %s" % what)


def teal(c):
    """The thumbnails' sea green."""
    return abs(c[0] - 0x20) < 40 and abs(c[1] - 0xB2) < 40 and abs(c[2] - 0xAA) < 40


def thumbnails(d, wanted):
    """Pages through the picker from its top a wheel step at a time and returns the pixels of every wanted
    cell's thumbnail: {id: pixels}. Fails when an id is not offered or never shows."""
    p = picker(d)
    by_id = cells(p)
    if set(by_id) != set(range(1, 439)):
        missing = sorted(set(range(1, 439)) - set(by_id))
        raise StepFailed("the picker offers %d ids; missing %r" % (len(by_id), missing[:20]))
    to_top(p)
    signatures = {}
    for page in range(160):
        pic = desktop.Picture(desktop.screenshot("picker-%03d" % page))
        for ident, c in by_id.items():
            if ident in signatures or ident not in wanted or not shown(c):
                continue
            cx, cy, cw, ch = desktop.extents(c)
            signatures[ident] = tuple(pic.at(cx + i, cy + j) for j in range(3, ch - 3) for i in range(3, cw - 3))
        if wanted <= set(signatures):
            break
        desktop.xdo("click", "5")
        desktop.settle()
    if not wanted <= set(signatures):
        raise StepFailed("the picker never showed the shapes %r" % sorted(wanted - set(signatures))[:20])
    return signatures


def expect_own_thumbnails(signatures, alike=10):
    """Every shape has a thumbnail; only a few shapes that look alike at their starting values share one."""
    blank = [i for i, px in signatures.items() if not any(teal(c) for c in px)]
    if blank:
        raise StepFailed("built shapes without a thumbnail: %r" % blank[:20])
    seen = {}
    for i, px in sorted(signatures.items()):
        seen.setdefault(px, []).append(i)
    same = [ids for ids in seen.values() if len(ids) > 1]
    desktop.log("thumbnails shared by %r" % same)
    if len(seen) < len(signatures) - alike:
        raise StepFailed("only %d different thumbnails for %d shapes: %r" % (len(seen), len(signatures), same[:10]))


def pick(s, ident, within=None):
    """Clicks the shape's cell in the open dialog (or the picker within, such as the main window's panel) and
    waits until the label shows the change."""
    p = picker(within if within is not None else window(s.program, DIALOG))
    c = cells(p)[ident]
    scroll_to(p, c, "the shape %d" % ident)
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-%d" % ident, area)
    click(c)
    wait_until(lambda: c.getState().contains(desktop.pyatspi.STATE_SELECTED), "the cell of %d chosen" % ident)
    desktop.screen_changes("picked-%d" % ident, area, before, "the shape %d on the label" % ident)
