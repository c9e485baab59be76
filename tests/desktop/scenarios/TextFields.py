"""The two formatting text fields as a person makes them. A data source of three addresses comes in; "Neuer Text
mit Variablen" draws a variable text whose dialog takes typed text, the merge fields »Name« and »Ort« from
"Seriendruckfeld" and a date from "AutoText-Feld einfügen ..."; "Neuer Mengentext" draws a rich text typed
in two lines, the first bold, centred and larger. Both fields paint on the label. A merge print into a PDF file shows each record's values in
record order with the rich text beside them, and the layout saved, reopened and saved again keeps every byte."""
import os
import re
import subprocess

import desktop
from desktop import (BUTTON, StepFailed, WORK, Scenario, click, drag, find, find_all, gone, key, main_window,
                     new_layout, page_point, pdf_words, start_program, type_text, wait_until, window)

VAR_DIALOG = "Eigenschaften des Variablen Textes:"
RICH_DIALOG = "Eigenschaften des Mengentextes:"
CSV = desktop.made(os.path.join(WORK, "kunden.csv"))
PDF = desktop.made(os.path.join(WORK, "texte.pdf"))
LAYOUT = desktop.made(os.path.join(WORK, "texte.tgl"))
KUNDEN = [("Albers", "Aachen"), ("Brandt", "Bremen"), ("Claasen", "Celle")]
# The fields on the sheet in millimetres (left, top, right, bottom), as they are drawn.
VAR_BOX = (5, 5, 65, 16)
RICH_BOX = (5, 18, 65, 34)


def write_csv():
    with open(CSV, "w", encoding="utf-8") as f:
        f.write('"Name","Ort"\n')
        for name, ort in KUNDEN:
            f.write('"%s","%s"\n' % (name, ort))


def attach_csv(s):
    click(find(main_window(s), BUTTON, "Vorhandene Datenquelle verwenden"))
    fd = window(s.program, re.compile("Datenquelle|Öffnen|Open"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: desktop.extents(t)[1]))
    key("ctrl+a")
    type_text(CSV)
    key("Return")
    wizard = re.compile("^Import von Textdateien")
    wiz = window(s.program, wizard)
    for _ in range(5):
        if desktop.wizard_next(s.program, wiz, wizard) == "closed":
            break
    gone(s.program, wizard)
    find(main_window(s), "label", CSV, timeout=5)


def merge_field(s, d, name):
    click(find(d, None, re.compile(r"^Seriendruckfeld$")))
    desktop.popup_menu(s.program, name)


def variable_text(s):
    click(find(main_window(s), None, "Neuer Text mit Variablen"))
    drag(*page_point(s, VAR_BOX[0], VAR_BOX[1]), *page_point(s, VAR_BOX[2], VAR_BOX[3]))
    d = window(s.program, VAR_DIALOG)
    click(find(d, None, "Variabler Text"))
    type_text("Kunde ")
    merge_field(s, d, "Name")
    type_text(" aus ")
    merge_field(s, d, "Ort")
    type_text(" am ")
    click(find(d, BUTTON, re.compile("^AutoText-Feld einfügen")))
    a = window(s.program, re.compile("^AutoText-Feld einfügen"))
    click(find(a, "page tab", "Datum"))
    click(find(a, BUTTON, re.compile("Übernehmen")))
    gone(s.program, re.compile("^AutoText-Feld einfügen"))
    # The function at the caret: the button offers to change it.
    key("Left")
    find(d, BUTTON, re.compile("^AutoText-Feld ändern"), timeout=5)
    desktop.screenshot("variable-text")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, VAR_DIALOG)


def rich_text(s):
    click(find(main_window(s), None, "Neuer Mengentext"))
    drag(*page_point(s, RICH_BOX[0], RICH_BOX[1]), *page_point(s, RICH_BOX[2], RICH_BOX[3]))
    d = window(s.program, RICH_DIALOG)
    editor = find(d, None, "Mengentext")
    click(editor)
    type_text("Frisches Brot")
    key("shift+Home")
    click(find(d, None, "Fett"))
    click(find(d, None, "Zentriert"))
    # The size box (its accessible name is the size it shows) comes before the alignment box.
    size = find(d, "combo box", re.compile(r"^\d*$"))
    click(size, dx=10, dy=desktop.extents(size)[3] // 2)
    key("ctrl+a")
    type_text("16")
    key("Return")
    key("End", "Return")
    # The second line smaller and plain.
    type_text("vom Bäcker")
    key("shift+Home")
    click(find(d, None, "Fett"))
    click(size, dx=10, dy=desktop.extents(size)[3] // 2)
    key("ctrl+a")
    type_text("9")
    key("Return")
    desktop.screenshot("rich-text")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, RICH_DIALOG)


def painted(s):
    # Nothing selected: no handles in the fields.
    desktop.click_at(*page_point(s, 150, 100))
    area = desktop.label_area(s)
    shot = desktop.Picture(desktop.screen_settles("text-fields", area))
    for what, box in (("variable text", VAR_BOX), ("rich text", RICH_BOX)):
        # The field less a millimetre at each edge, where an outline could lie.
        left, top = page_point(s, box[0] + 1, box[1] + 1)
        right, bottom = page_point(s, box[2] - 1, box[3] - 1)
        dark = desktop.dark_pixels(shot, area[:2], [(left, top, right, bottom)])
        desktop.log("%s: %d dark pixels" % (what, dark))
        if dark < 40:
            raise StepFailed("the %s shows no text on the label: %d dark pixels (see text-fields.png)" % (what, dark))


def merge_print(s):
    desktop.print_to_pdf(s, PDF)


def records_in_order(s):
    words = [w[1] for w in wait_until(lambda: pdf_words(PDF), "the words of the PDF", 10)]
    text = " ".join(words)
    at = 0
    for name, ort in KUNDEN:
        found = re.search(r"Kunde %s aus %s am \d\d\.\d\d\.\d{4}" % (name, ort), text[at:])
        if not found:
            raise StepFailed("the PDF lacks the variable text of %s after position %d: %s" % (name, at, text[:300]))
        at += found.end()
    boxes = wait_until(lambda: pdf_words(PDF), "the words of the PDF", 10)
    heights = {}
    for word in ("Frisches", "Bäcker"):
        found = [b for b in boxes if b[1] == word]
        if not found:
            raise StepFailed("the rich text's %r is not in the PDF: %s" % (word, text[:300]))
        heights[word] = found[0][5] - found[0][3]
    # 16 points above 9 points.
    if heights["Frisches"] < 1.4 * heights["Bäcker"]:
        raise StepFailed("the rich text's two sizes are not printed: %r" % heights)
    # Nothing else on the label is bold.
    fonts = subprocess.run(["pdffonts", PDF], capture_output=True, text=True, check=True).stdout
    bold = re.search(r"^\S*bold\S*", fonts, re.I | re.M)
    if not bold:
        raise StepFailed("the rich text's bold line is printed in no bold face: %s" % fonts)
    desktop.log("bold face in the PDF: " + bold.group(0))
    # The first line stands in the middle of the field on the first label.
    first = {b[1]: b for b in boxes if b[0] == 1 and b[2] < 70 and RICH_BOX[1] - 1 < b[3] < RICH_BOX[3] + 1}
    if "Frisches" not in first or "Brot" not in first:
        raise StepFailed("the rich text's first line is not on the first label: %r" % sorted(first))
    middle = (first["Frisches"][2] + first["Brot"][4]) / 2
    field = (RICH_BOX[0] + RICH_BOX[2]) / 2
    desktop.log("the rich text's first line from %.1f to %.1f mm" % (first["Frisches"][2], first["Brot"][4]))
    if abs(middle - field) > 1.5:
        raise StepFailed("the rich text's first line is not centred: its middle at %.1f mm, the field's at %.1f mm"
                         % (middle, field))


def saved_and_reopened(s):
    desktop.save_layout_as(s, LAYOUT)
    desktop.reopen_saves_same_bytes(s, LAYOUT, "texte")


def body(s):
    write_csv()
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a data source of three addresses", attach_csv)
    s.step("a variable text with »Name«, »Ort« and a date", variable_text)
    s.step("a rich text, bold, centred and in two sizes", rich_text)
    s.step("both fields painted on the label", painted)
    s.step("a merge print of the three records into a PDF file", merge_print)
    s.step("the PDF shows each record's values in record order", records_in_order)
    s.step("saved, reopened and saved again byte for byte", saved_and_reopened)


Scenario().run(body)
