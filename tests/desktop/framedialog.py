"""The decorative frame as a person draws and edits it: "Neuer Rahmen" dragged over the label opens
"Eigenschaften des Rahmen-Objektes:"; its pages and its small editors, and the print of the label into a PDF
file rendered at ten pixels a millimetre."""
import re

from desktop import BUTTON, click, drag, find, main_window, page_point, wait_until, window
import desktop

DIALOG = "Eigenschaften des Rahmen-Objektes:"
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre


def dialog(s):
    return window(s.program, DIALOG)


def take_over(s, d):
    click(find(d, BUTTON, re.compile(r"^Übernehmen und")))
    desktop.gone(s.program, DIALOG)


def draw(s, box):
    """A frame dragged over box (left, top, right, bottom in millimetres); its dialog."""
    click(find(main_window(s), None, "Neuer Rahmen"))
    # The work area may still change its size (the property panel coming up): the page must lie still.
    desktop.screen_settles("before-frame-%d-%d" % box[:2], desktop.label_area(s))
    drag(*page_point(s, box[0], box[1]), *page_point(s, box[2], box[3]))
    return dialog(s)


def switch(d, page):
    click(find(d, "page tab", page))
    wait_until(lambda: desktop.showing(find(d, "page tab", page)), "the page %r" % page)


def preview_changes(editor, preview_name, act, what):
    """Does act and waits until the preview named preview_name shows something else."""
    area = desktop.extents(find(editor, None, preview_name))
    tag = preview_name.replace(" ", "-")
    before = desktop.crop("before-" + tag, area)
    act()
    desktop.screen_changes("after-" + tag, area, before, what)


def take_editor(s, editor, title):
    """A small editor of the frame ended with "Übernehmen"."""
    click(find(editor, BUTTON, re.compile(r"^&?Übernehmen$")))
    desktop.gone(s.program, title)


def print_pdf(s, path):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, path)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(path)


def first_page(pdf, stem):
    """The PDF's first page as a picture of ten pixels a millimetre."""
    return desktop.pdf_page(pdf, stem)
