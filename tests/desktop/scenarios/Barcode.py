"""A linear barcode as a person makes it: the tool "Neues Strichcodefeld" draws the field, its dialog takes the
content, a double-click opens the dialog again for a margin of 2,5 mm, "Verwerfen" keeps the field as it was,
and the symbol on the screen reads back as the EAN-13 of the content."""
import re

from desktop import (Scenario, StepFailed, click, click_at, drag, find, find_all, gone, type_text, window)
import desktop
from desktop import BUTTON, crop, label_area, main_window, new_layout, page_point, start_program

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


def reads_back(s):
    desktop.time.sleep(1.0)
    shot = crop("barcode-label", label_area(s))
    r = desktop.subprocess.run(["zbarimg", "--nodbus", "-q", shot], capture_output=True, text=True)
    if "EAN-13:4006381333931" not in r.stdout:
        raise StepFailed("the label does not read as the EAN-13 4006381333931: %r" % r.stdout.strip())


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


Scenario().run(body)
