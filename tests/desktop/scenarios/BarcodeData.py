"""What a barcode field takes, as a person meets it: the dialog refuses an EAN-13 with letters and a GS1-128
whose element (17) is too short, each with a German message that says what is wrong, and keeps the
dialog open; the property panel refuses letters typed into the EAN-13 with the same message when the person
goes on to the next box, and its content is the digits again; with "Normhöhe" the bars of an EAN-13 in a low field stay inside the field on the screen; an
Interleaved 2 of 5 of five digits prints the six digits it encodes under its bars."""
import os
import re

from desktop import (Scenario, StepFailed, click, click_at, drag, find, find_all, gone, key, type_text, window)
import desktop
from desktop import BUTTON, label_area, labelled, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften des Strichcodefeldes:"
REFUSAL = "Strichcode nicht möglich"
PDF = desktop.made(os.path.join(desktop.WORK, "i25.pdf"))
# The field, in millimetres on the label: 60 x 22 mm, lower than the standard height of an EAN-13 of its width.
FIELD = (5, 3, 65, 25)


def content_edit(d):
    edits = find_all(d, ["text", "entry"], "Text:")
    if not edits:
        raise StepFailed("no content edit in the barcode dialog")
    return edits[0]


def set_content(d, text):
    click(content_edit(d))
    key("ctrl+a")
    type_text(text)


def take_over(s, d):
    click(find(d, BUTTON, re.compile(r"bernehmen und")))


def refused(s, d, wanted):
    """Taking over is refused with a message holding wanted; the message closes with OK, the dialog stays."""
    take_over(s, d)
    msg = window(s.program, REFUSAL, roles=("dialog", "alert", "window"))
    said = msg.description or ""
    if wanted not in said:
        raise StepFailed("the refusal says %r, not %r" % (said, wanted))
    click(find(msg, BUTTON, re.compile("^(OK|Ok)$")))
    gone(s.program, REFUSAL)
    window(s.program, DIALOG, timeout=5)


def open_dialog(s):
    x0, y0, x1, y1 = FIELD
    click_at(*page_point(s, (x0 + x1) / 2, (y0 + y1) / 2), double=True)
    return window(s.program, DIALOG)


def choose_type(s, d, name):
    click(labelled(d, "combo box", "Strichcodeart:"))
    click(find(s.program, ["list item", "menu item"], name))


def letters_refused(s):
    click(find(main_window(s), None, "Neues Strichcodefeld"))
    x0, y0, x1, y1 = FIELD
    drag(*page_point(s, x0, y0), *page_point(s, x1, y1))
    d = window(s.program, DIALOG)
    set_content(d, "40063813339AB")
    refused(s, d, "Es sind nur Ziffern erlaubt")


def digits_taken(s):
    d = window(s.program, DIALOG)
    set_content(d, "400638133393?")
    take_over(s, d)
    gone(s.program, DIALOG)


def panel_refuses_letters(s):
    x0, y0, x1, y1 = FIELD
    click_at(*page_point(s, (x0 + x1) / 2, (y0 + y1) / 2))
    w = main_window(s)
    edit = content_edit(w)
    click(edit)
    key("ctrl+a")
    type_text("40063813339AB")
    # The content box takes Tab as a character: the person clicks the next box.
    click(find(w, ["text", "entry"], "Ohne die folgenden Zeichen:"))
    msg = window(s.program, REFUSAL, roles=("dialog", "alert", "window"))
    said = msg.description or ""
    if "Es sind nur Ziffern erlaubt" not in said:
        raise StepFailed("the panel's refusal says %r" % said)
    click(find(msg, BUTTON, re.compile("^(OK|Ok)$")))
    gone(s.program, REFUSAL)
    desktop.wait_until(lambda: desktop.text_of(content_edit(main_window(s))).strip() == "400638133393?",
                       "the panel's content back at the digits")


def bars_inside_field(s):
    # Nothing selected: the handles would stand outside the field.
    click_at(*page_point(s, 150, 100))
    area = label_area(s)
    left, top = page_point(s, FIELD[0], FIELD[1])
    right, bottom = page_point(s, FIELD[2], FIELD[3])
    mm = (page_point(s, 10, 0)[0] - page_point(s, 0, 0)[0]) / 10.0
    # Bands of 2 mm above and below the field, less a pixel at the field's edge; the label's outline lies
    # 3 mm above the field and 12 mm below it.
    bands = [(left + 3, top - int(2 * mm), right - 3, top - 1), (left + 3, bottom + 2, right - 3, bottom + int(2 * mm) + 1)]
    desktop.nothing_dark("normhoehe", area, bands, "the code")


def gs1_checked(s):
    d = open_dialog(s)
    choose_type(s, d, "GS1-128")
    set_content(d, "(17)2501(10)AB")
    refused(s, d, "AI (17)")
    set_content(d, "(01)04012345678902")
    refused(s, d, "Falsche Prüfziffer in AI (01)")
    set_content(d, "(01)04012345678901(10)AB")
    take_over(s, d)
    gone(s.program, DIALOG)


def interleaved(s):
    d = open_dialog(s)
    choose_type(s, d, "2 of 5 Interleaved")
    set_content(d, "12345")
    take_over(s, d)
    gone(s.program, DIALOG)


def print_identical(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 60)


def printed_digits(s):
    words = [w[1] for w in desktop.pdf_words(PDF)]
    digits = [w for w in words if w.isdigit()]
    if not digits or any(w != "012345" for w in digits):
        raise StepFailed("the line under the bars reads %r, not \"012345\"" % sorted(set(digits)))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("an EAN-13 with letters is refused in German", letters_refused)
    s.step("thirteen digits are taken", digits_taken)
    s.step("the panel refuses letters in the EAN-13 in German", panel_refuses_letters)
    s.step("with Normhöhe the bars stay inside the low field", bars_inside_field)
    s.step("GS1-128 checks its elements and check digits", gs1_checked)
    s.step("Interleaved 2 of 5 of five digits", interleaved)
    s.step("printed into a PDF file", print_identical)
    s.step("the line under the bars is the six digits encoded", printed_digits)


Scenario().run(body)
