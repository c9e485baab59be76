"""The program's pictures as a person sees them, measured in screen grabs: the buttons of the tool bars (the
mail-merge bar's among them), of the layer row and the property panel's pictures, found through the
accessibility tree; the contrast of a picture's ink against the colour behind it, and the box of its ink."""
import re

import desktop
from desktop import (BUTTON, Picture, StepFailed, click, extents, find, find_all, main_window, name, role,
                     wait_until)

TOOL = BUTTON + ["check box"]
MORE = re.compile("^Weitere Befehle")
# A pixel is ink where it differs visibly from what lies behind (1.5 : 1); clear ink reaches 3 : 1.
VISIBLE, CLEAR = 1.5, 3.0
# Commands that show the desktop theme's picture, drawn as the theme draws it (a theme draws each size apart, in
# proportions of its own); the program's own pictures are judged.
THEME = {"Neu", "Öffnen", "Speichern", "Speichern unter", "Drucken", "Rückgängig", "Wiederherstellen",
         "Ausschneiden", "Kopieren", "Einfügen", "Löschen", "Bild aus Zwischenablage einfügen", "Eigenschaften",
         "Segment-Rahmen bearbeiten", "Erster Datensatz", "Vorheriger Datensatz", "Nächster Datensatz",
         "Letzter Datensatz", "Vorschau", "Zoom optimal", "Aktualisieren"}


def theme_picture(what):
    """Whether a place named "command (bar)" shows the desktop theme's picture."""
    return what.split(" (")[0] in THEME


def luminance(c):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2])


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def commonest(picture, rect):
    """The commonest colour of rect: what lies behind a button's picture."""
    x0, y0, w, h = rect
    counts = {}
    for y in range(max(0, y0), min(picture.h, y0 + h)):
        for c in picture.row(y, max(0, x0), min(picture.w, x0 + w)):
            counts[c] = counts.get(c, 0) + 1
    return max(counts, key=counts.get) if counts else (0, 0, 0)


def around(picture, rect, ring=2):
    """The commonest colour of the ring of rect's outer pixels: what lies behind a button's picture."""
    x0, y0, w, h = rect
    counts = {}
    for y in range(max(0, y0), min(picture.h, y0 + h)):
        xs = range(max(0, x0), min(picture.w, x0 + w)) if y < y0 + ring or y >= y0 + h - ring else \
            [x for x in list(range(x0, x0 + ring)) + list(range(x0 + w - ring, x0 + w)) if 0 <= x < picture.w]
        for x in xs:
            c = picture.at(x, y)
            counts[c] = counts.get(c, 0) + 1
    return max(counts, key=counts.get) if counts else commonest(picture, rect)


class Ink:
    """The ink of a picture in rect (less an inset for a button's frame) against the colour behind it."""

    def __init__(self, picture, rect, inset=3, behind=None, visible=VISIBLE):
        x0, y0, w, h = rect
        self.behind = behind or around(picture, rect)
        self.inked = self.clear = 0
        self.box = None
        for y in range(max(0, y0 + inset), min(picture.h, y0 + h - inset)):
            x1 = max(0, x0 + inset)
            for i, c in enumerate(picture.row(y, x1, min(picture.w, x0 + w - inset))):
                k = contrast(c, self.behind)
                if k < visible:
                    continue
                self.inked += 1
                self.clear += k >= CLEAR
                x = x1 + i
                b = self.box
                self.box = (x, y, x, y) if b is None else (min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y))

    def size(self):
        """The width and height of the ink's box; (0, 0) without ink."""
        if self.box is None:
            return 0, 0
        return self.box[2] - self.box[0] + 1, self.box[3] - self.box[1] + 1

    def stands_out(self):
        """Whether the picture stands out: at least a fifth of its ink, and a few pixels, at 3 : 1."""
        return self.clear >= 6 and 5 * self.clear >= self.inked

    def __str__(self):
        return "%d of %d inked pixels at 3:1 on %s" % (self.clear, self.inked, "#%02x%02x%02x" % self.behind)


def away(s):
    """The pointer off every button (a button under it is drawn raised)."""
    x, y, w, h = extents(main_window(s))
    desktop.move(x + w // 2, y + h - 3)


def switched_on(acc):
    """Whether a button can be used now (a switched-off one is drawn faint on purpose)."""
    try:
        return acc.getState().contains(desktop.pyatspi.STATE_ENABLED)
    except Exception:
        return False


def switched_in(acc):
    """Whether a switch is on (drawn pressed, on a face of its own)."""
    try:
        state = acc.getState()
        return state.contains(desktop.pyatspi.STATE_CHECKED) or state.contains(desktop.pyatspi.STATE_PRESSED)
    except Exception:
        return False


def tool_buttons(s, usable=False, least=None):
    """(name, box) of every button of the main window's tool bars, the mail-merge bar's among them; only those
    that can be used now and are not switched in (on the bar's own colour) with usable."""
    found = []
    for bar in find_all(main_window(s), "tool bar"):
        for b in find_all(bar, TOOL):
            e = extents(b)
            small = e[2] < desktop.px(16) or e[3] < desktop.px(16)
            if MORE.match(name(b)) or small or (usable and (not switched_on(b) or switched_in(b))):
                continue
            found.append(("%s (%s)" % (name(b) or "?", name(bar) or "tool bar"), e))
    if len(found) < (least or (25 if usable else 40)):
        raise StepFailed("only %d tool buttons in sight" % len(found))
    return found


def show_layers(s):
    """The object overview's page "Ebenen" in front."""
    tab = find(main_window(s), "page tab", "Ebenen")
    click(tab)
    wait_until(lambda: tab.getState().contains(desktop.pyatspi.STATE_SELECTED) or name(tab.parent) == "Ebenen",
               "the page \"Ebenen\" shown")
    return wait_until(lambda: find_all(main_window(s), "label", re.compile("^Ebene ")), "a layer row")


def layer_buttons(s, usable=False):
    """(name, box) of the layer row's switches (visible, printable) and the layer commands beside the rows; only
    those that can be used now with usable."""
    rows = show_layers(s)
    lx, ly, lw, lh = extents(rows[0])
    page_box = None
    for b in find_all(main_window(s), TOOL, "Neue Ebene hinzufügen"):
        page_box = extents(b)
    found = []
    for b in find_all(main_window(s), TOOL):
        x, y, w, h = extents(b)
        in_row = (abs((y + h // 2) - (ly + lh // 2)) <= max(lh, h) // 2 + desktop.px(2) and x < lx
                  and w <= desktop.px(48))
        commands = (page_box is not None and abs((y + h // 2) - (page_box[1] + page_box[3] // 2)) <= desktop.px(4)
                    and w <= desktop.px(48))
        if (in_row or commands) and (switched_on(b) or not usable):
            found.append(("%s (Ebenen)" % (name(b) or "?"), (x, y, w, h)))
    switches = [f for f in found if f[1][0] < lx]
    if len(switches) < 2:
        raise StepFailed("the layer row shows %d switches beside %r" % (len(switches), name(rows[0])))
    return found


def panel_pictures(s):
    """(name, box) of the property panel's pictures in view: its caption's (the object's kind) and those of its groups
    that lie wholly in the panel's scrolled view (a group scrolled out of it still counts as showing)."""
    views = [extents(v) for v in find_all(main_window(s), None, "Eigenschaften") if role(v) not in TOOL]

    def in_view(p):
        x, y, w, h = extents(p)
        if w <= 0 or h <= 0 or not desktop.showing(p):
            return False
        return name(p) == "Bild der Objektart" or any(
            vx <= x and vy <= y and x + w <= vx + vw and y + h <= vy + vh for vx, vy, vw, vh in views)
    shown = [p for p in find_all(main_window(s), None, re.compile("^Bild der (Gruppe|Objektart)$")) if in_view(p)]
    found = [("%s %d" % (name(p), i), extents(p)) for i, p in enumerate(shown)]
    if len(found) < 2:
        raise StepFailed("the property panel shows %d pictures" % len(found))
    return found


def grab(label):
    return Picture(desktop.screenshot(label))
