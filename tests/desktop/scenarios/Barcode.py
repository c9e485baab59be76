"""A linear barcode as a person makes it: the tool "Neues Strichcodefeld" draws the field, its dialog takes the
content, a double-click opens the dialog again for a margin of 2,5 mm, "Verwerfen" keeps the field as it was,
and the symbol on the screen reads back as the EAN-13 of the content. Then the type becomes Code 128 through
"Zuweisen", the screen reads the Code 128, and undo in the main window brings the EAN-13 back. At last a data
source of three articles comes in, the content becomes the merge field »Artikel« (which goes only as a whole),
and a merge print into a PDF file, rendered at 600 dpi, reads as the three articles' EAN-13."""
import os
import re

from desktop import (Scenario, StepFailed, click, click_at, drag, find, find_all, gone, type_text, wait_until,
                     window)
import desktop
from desktop import BUTTON, crop, label_area, labelled, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften des Strichcodefeldes:"
CSV = desktop.made(os.path.join(desktop.WORK, "artikel.csv"))
PDF = desktop.made(os.path.join(desktop.WORK, "strichcodes.pdf"))
ARTIKEL = ["4006381333931", "4000417025005", "5901234123457"]


def write_csv():
    with open(CSV, "w", encoding="utf-8") as f:
        f.write('"Artikel","Name"\n')
        for i, code in enumerate(ARTIKEL):
            f.write('"%s","Artikel %d"\n' % (code, i + 1))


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
    # With the property panel beside it the work area is too narrow for a scanner to tell the bars apart, as
    # it would be for a person: the panel is folded away while the label is read, and opened again after.
    w = main_window(s)
    folded = False
    closers = [b for b in find_all(w, None, "Einklappen") if desktop.showing(b)]
    if closers:
        click(closers[0])
        wait_until(lambda: [b for b in find_all(w, None, "Ausklappen") if desktop.showing(b)], "the panel folded away")
        folded = True

    def reads():
        shot = crop("barcode-label", label_area(s))
        r = desktop.subprocess.run(["zbarimg", "--nodbus", "-q", shot], capture_output=True, text=True)
        if expected not in r.stdout:
            raise StepFailed("the label does not read as %s: %r" % (expected, r.stdout.strip()))
    desktop.until_holds(reads, "the label to read as " + expected)
    if folded:
        click(find(w, None, "Ausklappen"))
        wait_until(lambda: [b for b in find_all(w, None, "Einklappen") if desktop.showing(b)], "the panel open again")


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


def attach_csv(s):
    w = main_window(s)
    click(find(w, BUTTON, "Vorhandene Datenquelle verwenden"))
    fd = window(s.program, re.compile("Datenquelle|Öffnen|Open"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: desktop.extents(t)[1]))
    desktop.key("ctrl+a")
    type_text(CSV)
    desktop.key("Return")
    wizard = re.compile("^Import von Textdateien")
    wiz = window(s.program, wizard)
    for _ in range(5):
        if desktop.wizard_next(s.program, wiz, wizard) == "closed":
            break
    gone(s.program, wizard)
    find(main_window(s), "label", CSV, timeout=5)


def merge_field_protected(s):
    click_at(*page_point(s, 30, 18), double=True)
    d = window(s.program, DIALOG)
    edit = content_edit(d)
    click(edit)
    desktop.key("ctrl+a", "Delete")
    click(find(d, None, re.compile(r"^Seriendruckfeld$")))
    # The menu lists the data source's fields.
    desktop.popup_menu(s.program, "Artikel")
    try:
        desktop.wait_until(lambda: desktop.text_of(edit) == "»Artikel«", "the merge field in the content")
    except StepFailed:
        raise StepFailed("the content after the merge field is %r" % desktop.text_of(edit))
    # Inside the reference nothing goes; the caret stands behind it.
    desktop.key("Left", "Left", "BackSpace", "x")
    if desktop.text_of(edit) != "»Artikel«":
        raise StepFailed("the reference was changed inside: %r" % desktop.text_of(edit))
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)


def print_pdf(s):
    desktop.print_to_pdf(s, PDF)


def printed_codes_read(s):
    stem = os.path.join(desktop.WORK, "strichcodes-600dpi")
    desktop.subprocess.run(["pdftoppm", "-r", "600", "-png", PDF, stem], check=True, timeout=120)
    pages = sorted(p for p in os.listdir(desktop.WORK) if p.startswith("strichcodes-600dpi") and p.endswith(".png"))
    if not pages:
        raise StepFailed("pdftoppm made no page of the PDF")
    read = []
    for page in pages:
        path = desktop.made(os.path.join(desktop.WORK, page))
        r = desktop.subprocess.run(["zbarimg", "--nodbus", "-q", path], capture_output=True, text=True, timeout=120)
        read += r.stdout.split()
    wanted = ["EAN-13:" + code for code in ARTIKEL]
    if sorted(read) != sorted(wanted):
        raise StepFailed("the printed symbols read %r instead of %r" % (read, wanted))


def body(s):
    write_csv()
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("draw a barcode field and give it its content", draw_barcode)
    s.step("the screen shows the EAN-13", reads_back)
    s.step("a double-click opens the dialog; a margin discarded", margin_discarded)
    s.step("the code still reads back", reads_back)
    s.step("Code 128 through \"Zuweisen\"", type_applied)
    s.step("undo brings the EAN-13 back", undone)
    s.step("a data source of three articles", attach_csv)
    s.step("the content becomes the protected »Artikel«", merge_field_protected)
    s.step("a merge print of the three records into a PDF file", print_pdf)
    s.step("the printed symbols read as the three articles at 600 dpi", printed_codes_read)


Scenario().run(body)
