"""Windows on a screen of 1024 x 768 with a desktop panel of 32 pixels at its top: "Datei → Drucken" opens
"Drucken ..." and "Etiketten → Einzelnes Etikett" with its "Füllung bearbeiten" opens "Füllung bearbeiten:"
wholly inside the work area the window manager announces, title bar and frame included; so does the sheet
dialog of a new layout."""
import re

import desktop
from desktop import BUTTON, Scenario, click, find, gone, key, menu, new_layout, start_program, window

SCREEN = "1024x768"
PANEL = 32
PRINT_DIALOG = "Drucken ..."
FILL_DIALOG = "Füllung bearbeiten:"
REGION_DIALOG = re.compile("^Layout: ")


def start(s):
    start_program(s)
    x, y, w, h = desktop.work_area()
    desktop.log("work area: %d,%d %d x %d" % (x, y, w, h))
    if y != PANEL or h != 768 - PANEL:
        raise desktop.StepFailed("the window manager's work area is %r, not the screen less a panel of %d px"
                                 % ((x, y, w, h), PANEL))
    new_layout(s)


def print_dialog_inside(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, PRINT_DIALOG)
    box = desktop.inside_work_area(PRINT_DIALOG)
    desktop.log("print dialog with its frame: %r" % (box,))
    desktop.screenshot("print-dialog-panel")
    click(find(d, BUTTON, re.compile("^(Abbrechen|Schließen|Verwerfen)")))
    gone(s.program, PRINT_DIALOG)


def fill_dialog_inside(s):
    menu(s.program, "Etiketten", "Einzelnes Etikett")
    region = window(s.program, REGION_DIALOG)
    desktop.log("region dialog with its frame: %r" % (desktop.inside_work_area(desktop.name(region)),))
    panel = find(region, "check box", "Füllung:")
    if not panel.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(panel)
    click(find(region, BUTTON, "Füllung bearbeiten"))
    d = window(s.program, FILL_DIALOG)
    box = desktop.inside_work_area(FILL_DIALOG)
    desktop.log("fill dialog with its frame: %r" % (box,))
    desktop.screenshot("fill-dialog-panel")
    click(find(d, BUTTON, re.compile("Verwerfen")))
    gone(s.program, FILL_DIALOG)
    click(find(region, BUTTON, re.compile("Verwerfen")))
    gone(s.program, REGION_DIALOG)


def body(s):
    s.step("start under a panel of 32 px, a new layout", start)
    s.step("the fill dialog lies inside the work area", fill_dialog_inside)
    s.step("the print dialog lies inside the work area", print_dialog_inside)


Scenario().run(body)
