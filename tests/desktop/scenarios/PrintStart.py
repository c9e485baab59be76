"""Printing from a chosen start label on a printer that cannot print the bottom 12.7 mm of the page: a print
scheduler of the scenario's own with one queue of that kind (the default printer), a saved layout of 3 x 8
labels of 70 x 37 mm with a text on each, "Drucken ..." for 5 labels; the start-label picker shows the
labels of the last row as unusable and refuses them, label 19 is chosen; the job arrives with two pages,
labels 19-21 on the first and 1-2 on the second, and carries the layout's name as its title."""
import os
import re
import subprocess

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, labelled, menu,
                     type_text, wait_until, window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start
from printservice import PrintService, identical_labels_print

QUEUE = "Etiketten"
LAYOUT = desktop.made(os.path.join(WORK, "Adressen.tgl"))
CUPS = PrintService()


def cups_scheduler(s):
    """A scheduler with its own configuration, spool and socket; the program finds it through CUPS_SERVER."""
    CUPS.start()
    CUPS.add_queue(QUEUE, ppd="capture-bottom.ppd", default=True)


def text_on_label(s):
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, 8, 6), *page_point(s, 62, 30))
    d = window(s.program, "Eigenschaften des Textes:")
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    type_text("MMMMMM")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und\s+Fenster schließen")))
    gone(s.program, "Eigenschaften des Textes:")


def save_layout(s):
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(LAYOUT)
    key("Return")
    wait_until(lambda: os.path.exists(LAYOUT) and os.path.getsize(LAYOUT) > 0, "the layout file")
    wait_until(lambda: "Adressen" in desktop.name(main_window(s)), "the layout's name in the caption")


def sheet_description(picker):
    return find(picker, None, "Etikettenblatt").description


def label_point(picker, number):
    """The screen centre of a label in the picker's sheet picture: one pixel a millimetre, the A4 sheet centred
    in its frame of at least 240 pixels, labels of 70 x 37 mm from the top left."""
    x, y, w, h = extents(find(picker, None, "Etikettenblatt"))
    left = x + (w - 210) // 2
    top = y + (h - 297) // 2
    row, col = divmod(number - 1, 3)
    return left + col * 70 + 35, top + row * 37 + 18


def print_from_19(s):
    p = identical_labels_print(s, 5)
    desc = sheet_description(p)
    if "nicht bedruckbar: 22, 23, 24" not in desc:
        raise StepFailed("the picker does not mark the last row unusable: %r" % desc)
    desktop.click_at(*label_point(p, 23))
    if not sheet_description(p).startswith("Start bei Etikett 1;"):
        raise StepFailed("an unusable label could be chosen: %r" % sheet_description(p))
    desktop.click_at(*label_point(p, 19))
    wait_until(lambda: sheet_description(p).startswith("Start bei Etikett 19;"), "label 19 chosen", 5)
    click(find(p, BUTTON, "Weiter"))
    CUPS.wait_for_job(1)


DARK = bytes(range(128))  # grey values darker than half


def inked(page, row, col):
    """More than 200 dark pixels inside a label (70 x 37 mm, 3 mm in from its edges) of a page rendered in grey
    at 10 pixels a millimetre: (width, height, where the pixels start, the file's bytes)."""
    w, h, start, data = page
    x, y = col * 700 + 30, row * 370 + 30
    dark = 0
    for line in range(y, min(y + 310, h)):
        at = start + line * w
        pixels = data[at + x:at + min(x + 640, w)]
        dark += len(pixels) - len(pixels.translate(None, DARK))
    return dark > 200


def grey_page(path):
    """A grey page as pdftoppm -gray writes it (a binary grey map, P5), for inked."""
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
    if not m or len(data) - m.end() < int(m.group(1)) * int(m.group(2)):
        raise StepFailed("%s is no grey page of pdftoppm" % path)
    return int(m.group(1)), int(m.group(2)), m.end(), data


def check_job(s):
    pdf = CUPS.jobs()[0]
    title = CUPS.title(pdf)
    if title != "Adressen":
        raise StepFailed("the print job is titled %r, not the layout's name" % title)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    if not re.search(r"^Pages:\s+2$", info, re.M):
        raise StepFailed("the job has not two pages:\n" + info)
    if not re.search(r"^Title:\s+Adressen$", info, re.M):
        raise StepFailed("the PDF's title is not the layout's name:\n" + info)
    base = os.path.join(WORK, "start-page")
    # Grey maps, read here at once: the pages are only searched for ink.
    subprocess.run(["pdftoppm", "-r", "254", "-gray", pdf, base], check=True)
    pages = sorted(desktop.made(os.path.join(WORK, f)) for f in os.listdir(WORK)
                   if f.startswith("start-page") and f.endswith(".pgm"))
    want = [{(6, 0), (6, 1), (6, 2)}, {(0, 0), (0, 1)}]
    for n, path in enumerate(pages[:2]):
        page = grey_page(path)
        got = {(r, c) for r in range(8) for c in range(3) if inked(page, r, c)}
        if got != want[n]:
            raise StepFailed("page %d has labels at %s, not at %s" % (n + 1, sorted(got), sorted(want[n])))


def body(s):
    s.step("a print scheduler with a queue that cannot print the bottom 12.7 mm", cups_scheduler)
    try:
        s.step("start", start)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("a text on the label", text_on_label)
        s.step("saved as Adressen", save_layout)
        s.step("5 labels from label 19: the last row is unusable in the picker", print_from_19)
        s.step("the job: labels 19-21, then 1-2 of the next sheet, titled Adressen", check_job)
    finally:
        CUPS.stop()


Scenario().run(body)
