"""The fill dialog on a screen of 1024 x 768: "Etiketten → Einzelnes Etikett" and its button "Füllung bearbeiten"
open "Füllung bearbeiten:" whole on the screen under the window manager's title bar, its button row with it;
"Übernehmen" there closes it and takes the fill, and the region dialog's own "Übernehmen" closes that."""
import re
import time

import desktop
from desktop import BUTTON, Scenario, StepFailed, click, find, menu, new_layout, start_program, window

SCREEN = "1024x768"
FILL_DIALOG = "Füllung bearbeiten:"
REGION_DIALOG = re.compile("^Layout: ")


def start(s):
    start_program(s)
    new_layout(s)


def on_screen(acc, what):
    """acc whole on the screen, once the window manager has placed its window (within 3 s)."""
    def inside():
        x, y, w, h = desktop.extents(acc)
        return w > 0 and h > 0 and x >= 0 and y >= 0 and x + w <= 1024 and y + h <= 768
    deadline = time.time() + 3
    while not inside() and time.time() < deadline:
        time.sleep(0.1)
    if not inside():
        x, y, w, h = desktop.extents(acc)
        raise StepFailed("%s lies at %d,%d with %d x %d px, not within the screen of 1024 x 768" % (what, x, y, w, h))


def fill_dialog_taken(s):
    menu(s.program, "Etiketten", "Einzelnes Etikett")
    region = window(s.program, REGION_DIALOG)
    panel = find(region, "check box", "Füllung:")
    if not panel.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(panel)
    click(find(region, BUTTON, "Füllung bearbeiten"))
    d = window(s.program, FILL_DIALOG)
    desktop.screenshot("fill-dialog-1024")
    on_screen(d, "the fill dialog")
    ok = find(d, BUTTON, re.compile("Übernehmen"))
    on_screen(ok, "its button \"Übernehmen\"")
    click(ok)
    desktop.gone(s.program, FILL_DIALOG)
    click(find(region, BUTTON, re.compile("Übernehmen")))
    desktop.gone(s.program, REGION_DIALOG)


def body(s):
    s.step("start with a new layout", start)
    s.step("the fill dialog fits the screen and takes its fill with Übernehmen", fill_dialog_taken)


Scenario().run(body)
