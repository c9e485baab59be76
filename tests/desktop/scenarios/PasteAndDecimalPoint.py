"""An address pasted into a label and a position typed with a full stop, as a person does it. A two-line address
copied to the clipboard (xclip) goes into a new text field's "Festgelegter Text" by Ctrl+V, again by Shift+Insert
and again by the text box's own menu "Einfügen"; the address shows on the label and, printed through "PDF-Datei",
stands in the PDF. "1.5" typed into "Horiz. Position" of the property panel puts the field at 1,50 mm (not at
15 mm): "Aktuelles Objekt" tells it at once, and the layout saved and opened again holds 1,50 mm."""
import os
import re
import subprocess

import desktop
import framedialog
from desktop import (BUTTON, WORK, Scenario, StepFailed, click, extents, find, find_all, gone, key, labelled,
                     main_window, new_layout, page_point, start_program, type_text, wait_until, window)

TEXT_DIALOG = desktop.TEXT_DIALOG
ADDRESS = ["Erika Mustermann", "Heidestraße 17"]
CLIP = desktop.made(os.path.join(WORK, "anschrift.txt"))
PDF = desktop.made(os.path.join(WORK, "anschrift.pdf"))
LAYOUT = desktop.made(os.path.join(WORK, "anschrift.tgl"))
# The text field on the sheet in millimetres (left, top, right, bottom), as it is drawn.
BOX = (10, 6, 60, 24)
INPUTS = ["text", "spin button", "entry"]
CLIPBOARD = []


def serve_clipboard():
    """The address on the clipboard as plain text; xclip serves it until the session ends."""
    with open(CLIP, "w", encoding="utf-8") as f:
        f.write("\n".join(ADDRESS))
    CLIPBOARD.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i", CLIP],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    wait_until(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                                      text=True).stdout.strip() == "\n".join(ADDRESS), "the address on the clipboard")


def memo_text(memo):
    return desktop.text_of(memo).replace("\u2029", "\n").replace("\r\n", "\n").strip()


def expect_address(memo, how):
    try:
        wait_until(lambda: memo_text(memo) == "\n".join(ADDRESS), "the address pasted by %s" % how, 5)
    except StepFailed:
        raise StepFailed("after %s the text box holds %r" % (how, memo_text(memo)))


def clear(memo):
    click(memo)
    key("ctrl+a", "Delete")
    wait_until(lambda: memo_text(memo) == "", "the text box empty", 5)


def paste_address(s):
    serve_clipboard()
    click(find(main_window(s), None, "Neuer Text"))
    desktop.drag(*page_point(s, BOX[0], BOX[1]), *page_point(s, BOX[2], BOX[3]))
    d = window(s.program, TEXT_DIALOG)
    click(find(d, "page tab", "Festgelegter Text"))
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box on the page \"Festgelegter Text\"")
    memo = boxes[0]
    click(memo)
    key("ctrl+v")
    expect_address(memo, "Ctrl+V")
    clear(memo)
    key("shift+Insert")
    expect_address(memo, "Shift+Insert")
    clear(memo)
    x, y = desktop.centre(memo)
    desktop.context_menu(s.program, x, y, re.compile(r"^&?Einfügen"))
    expect_address(memo, "the menu's \"Einfügen\"")
    desktop.screenshot("address-pasted")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, TEXT_DIALOG)


def address_on_label(s):
    desktop.click_at(*page_point(s, 150, 100))  # nothing selected: no handles over the text
    area = desktop.label_area(s)
    shot = desktop.Picture(desktop.screen_settles("address-on-label", area))
    left, top = page_point(s, BOX[0] + 1, BOX[1] + 1)
    right, bottom = page_point(s, BOX[2] - 1, BOX[3] - 1)
    middle = (top + bottom) // 2
    # Two lines: ink in the upper and in the lower half of the field.
    for half, box in (("upper", (left, top, right, middle)), ("lower", (left, middle, right, bottom))):
        dark = desktop.dark_pixels(shot, area[:2], [box])
        desktop.log("%s half of the field: %d dark pixels" % (half, dark))
        if dark < 30:
            raise StepFailed("the %s half of the text field shows no text (%d dark pixels, see "
                             "address-on-label.png)" % (half, dark))


def address_in_pdf(s):
    framedialog.print_pdf(s, PDF)
    words = wait_until(lambda: desktop.pdf_words(PDF), "the words of the PDF", 10)
    first = [w for w in words if w[0] == 1 and w[2] < 70 and w[3] < 37]
    lines = {}
    for w in first:
        lines.setdefault(round(w[3]), []).append(w[1])
    text = [" ".join(ws) for _, ws in sorted(lines.items())]
    desktop.log("the first label in the PDF: %r" % text)
    if text[:2] != ADDRESS:
        raise StepFailed("the first label of the PDF reads %r, not the address %r" % (text, ADDRESS))


def x_input(s):
    w = main_window(s)
    opener = find_all(w, None, "Lage + Größe öffnen")
    if opener:
        click(opener[0])
    return labelled(w, INPUTS, re.compile(r"^Horiz\. Position"))


def select_field(s):
    desktop.click_at(*page_point(s, 30, 15))
    wait_until(lambda: re.match(r"^-?\d+,\d\d mm / ", position(s)), "the field selected", 5)


def position(s):
    return desktop.text_of(labelled(main_window(s), "label", "Position: "))


def type_full_stop(s):
    select_field(s)
    click(x_input(s))
    key("ctrl+a")
    type_text("1.5")
    key("Tab")
    try:
        wait_until(lambda: position(s).startswith("1,50 mm / "), "\"Aktuelles Objekt\" at 1,50 mm", 5)
    except StepFailed:
        raise StepFailed("\"1.5\" typed into \"Horiz. Position\": \"Aktuelles Objekt\" shows %r, the box %r"
                         % (position(s), desktop.text_of(x_input(s))))
    shown = desktop.text_of(x_input(s))
    if shown != "1,50":
        raise StepFailed("\"Horiz. Position\" reads %r after \"1.5\" was typed" % shown)


def saved_and_opened(s):
    desktop.save_layout_as(s, LAYOUT)
    desktop.menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "anschrift" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    select_field(s)
    if not position(s).startswith("1,50 mm / "):
        raise StepFailed("the saved layout holds the field at %r, not at 1,50 mm" % position(s))
    shown = desktop.text_of(x_input(s))
    if shown != "1,50":
        raise StepFailed("opened again, \"Horiz. Position\" reads %r" % shown)


def body(s):
    try:
        s.step("start", start_program)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("a two-line address pasted into \"Festgelegter Text\" by Ctrl+V, Shift+Insert and \"Einfügen\"",
               paste_address)
        s.step("the address on the label", address_on_label)
        s.step("the address in the PDF", address_in_pdf)
        s.step("\"1.5\" typed into \"Horiz. Position\" is 1,50 mm", type_full_stop)
        s.step("saved and opened again: the field at 1,50 mm", saved_and_opened)
    finally:
        for p in CLIPBOARD:
            p.terminate()


Scenario().run(body)
