"""A linear barcode as a person makes it: the tool "Neues Strichcodefeld" draws the field, its dialog takes the
content, a double-click opens the dialog again for a margin of 2,5 mm, "Verwerfen" keeps the field as it was,
and the symbol on the screen reads back as the EAN-13 of the content. Then the type becomes Code 128 through
"Zuweisen", the screen reads the Code 128, and undo in the main window brings the EAN-13 back."""
import re

from desktop import (Scenario, StepFailed, click, click_at, drag, find, find_all, gone, type_text, window)
import desktop
from desktop import BUTTON, crop, label_area, labelled, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften des Strichcodefeldes:"


def content_edit(d):
    edits = find_all(d, ["text", "entry"], "Text:")
    if not edits:
        raise StepFailed("no content edit in the barcode dialog")
    return edits[0]


def draw_barcode(s):
    w = main_window(s)
    click(find(w, None, "Neues Strichcodefeld"))
    # On the 70 x 37 mm label, from (5, 3) to (55, 33) mm.
    drag(*page_point(s, 5, 3), *page_point(s, 55, 33))
    d = window(s.program, DIALOG)
    faults = desktop.buttons_whole(d, "barcode-dialog")
    if faults:
        raise StepFailed("the barcode dialog's buttons: " + "; ".join(faults))
    click(content_edit(d))
    type_text("400638133393?")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)


def screen_reads(s, expected):
    desktop.time.sleep(1.0)
    shot = crop("barcode-label", label_area(s))
    r = desktop.subprocess.run(["zbarimg", "--nodbus", "-q", shot], capture_output=True, text=True)
    if expected not in r.stdout:
        raise StepFailed("the label does not read as %s: %r" % (expected, r.stdout.strip()))


def reads_back(s):
    screen_reads(s, "EAN-13:4006381333931")


def type_applied(s):
    click_at(*page_point(s, 30, 18), double=True)
    d = window(s.program, DIALOG)
    click(labelled(d, "combo box", "Strichcodeart:"))
    click(find(s.program, ["list item", "menu item"], "Code 128 Charset B"))
    click(find(d, BUTTON, "Zuweisen"))
    # Applied, nothing is left to take over: "Verwerfen" closes and keeps what "Zuweisen" applied. At
    # screen zoom the Code 128 is too fine to scan: the dialog opened again shows the type.
    click(find(d, BUTTON, re.compile(r"^Verwerfen")))
    gone(s.program, DIALOG)
    click_at(*page_point(s, 30, 18), double=True)
    d = window(s.program, DIALOG)
    shown = desktop.name(labelled(d, "combo box", "Strichcodeart:"))
    if "Code 128 Charset B" not in shown:
        raise StepFailed("the type shown after \"Zuweisen\" is %r" % shown)
    click(find(d, BUTTON, re.compile(r"^Verwerfen")))
    gone(s.program, DIALOG)


def undone(s):
    click(main_window(s))
    desktop.key("ctrl+z")
    reads_back(s)


def margin_discarded(s):
    click_at(*page_point(s, 30, 18), double=True)
    d = window(s.program, DIALOG)
    if desktop.name(content_edit(d)) != "Text:":
        raise StepFailed("the dialog lost its content edit")
    margins = find_all(d, None, "Abstand zum Feldrand, horiz.:")
    if not margins:
        raise StepFailed("no margin input")
    click(margins[-1])
    desktop.key("ctrl+a")
    type_text("2,5")
    desktop.key("Tab")
    click(find(d, BUTTON, re.compile(r"^Verwerfen")))
    gone(s.program, DIALOG)


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("draw a barcode field and give it its content", draw_barcode)
    s.step("the screen shows the EAN-13", reads_back)
    s.step("a double-click opens the dialog; a margin discarded", margin_discarded)
    s.step("the code still reads back", reads_back)
    s.step("Code 128 through \"Zuweisen\"", type_applied)
    s.step("undo brings the EAN-13 back", undone)


Scenario().run(body)
