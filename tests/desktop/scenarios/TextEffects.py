"""A text with a shadow, as a person makes it: "Neuer Text" drawn on the label opens the text dialog, the
text is typed, "Schattiert:" is chosen on "Schrifteffekte" with a strength of 2 mm, "Übernehmen" closes the
dialog, and the label printed into a PDF file shows the grey shadow below and right of the black text. Before
that, the text fill "Füllung:" opens the fill dialog from its button, and "Verwerfen" leaves it."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, answer_questions, click, drag, extents, find, find_all, gone, key,
                     menu, type_text, wait_until, window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

TEXT_DIALOG = "Eigenschaften des Textes:"
PDF = desktop.made(os.path.join(WORK, "schatten.pdf"))
PAGE = os.path.join(WORK, "schatten-1")
DPI = 100


PAGES = ["Angezeigte Informationen", "Textformatierung", "Schrifteffekte", "Schrift", "Rahmen + Füllung",
         "Objektschatten", "Lage + Größe des Objektes", "Einrastpunkt"]


def draw_text(s):
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, 10, 8), *page_point(s, 60, 26))
    d = window(s.program, TEXT_DIALOG)
    # Every page of the dialog has its tab (captions on two lines read as one).
    shown = [desktop.name(t).replace("-\n", "").replace("\n", " ").strip() for t in find_all(d, "page tab")
             if desktop.showing(t)]
    missing = [p for p in PAGES if p not in shown]
    if missing:
        raise StepFailed("the text dialog lacks the pages %r (tabs: %r)" % (missing, shown))
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    type_text("HHHH")


def fill_button(s):
    """On "Schrifteffekte", page "Füllung": with "Füllung:" chosen, "Füllung ..." opens the fill dialog."""
    d = window(s.program, TEXT_DIALOG)
    click(find(d, "page tab", "Schrifteffekte"))
    click(find(d, "page tab", "Füllung"))
    click(find(d, "radio button", "Füllung:"))
    button = find(d, BUTTON, "Füllung ...")
    wait_until(lambda: button.getState().contains(desktop.pyatspi.STATE_ENABLED), "the enabled fill button")
    click(button)
    fill = window(s.program, "Füllung bearbeiten:")
    click(find(fill, BUTTON, re.compile("Verwerfen")))
    gone(s.program, "Füllung bearbeiten:")
    click(find(d, "radio button", "Schriftfarbe"))


def shadow(s):
    d = window(s.program, TEXT_DIALOG)
    click(find(d, "page tab", "Schrifteffekte"))
    click(find(d, "page tab", "Effekte"))
    click(find(d, "radio button", "Schattiert:"))
    strength = find(d, None, "Stärke des Schattens")
    click(strength, dx=8, dy=extents(strength)[3] // 2)
    key("ctrl+a")
    type_text("2")
    key("Tab")
    box = find(strength, "text")
    wait_until(lambda: re.match(r"^2\b", desktop.text_of(box).strip()), "the shadow's strength 2")
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, TEXT_DIALOG)


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    answer_questions(s, ["Weiter"], wait=2.0)
    wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 30)


def check_shadow(s):
    page = desktop.pdf_page(PDF, PAGE, DPI)
    dark = [(x, y) for y in range(0, page.h // 3) for x in range(0, page.w // 2) if sum(page.at(x, y)) < 150]
    if len(dark) < 50:
        raise StepFailed("the PDF shows no text (%d dark pixels)" % len(dark))
    x0, x1 = min(x for x, _ in dark), max(x for x, _ in dark)
    y0, y1 = min(y for _, y in dark), max(y for _, y in dark)

    def grey(xa, xb, ya, yb):
        n = 0
        for y in range(max(ya, 0), min(yb, page.h)):
            for x in range(max(xa, 0), min(xb, page.w)):
                c = page.at(x, y)
                if all(70 <= v <= 215 for v in c) and max(c) - min(c) < 20:
                    n += 1
        return n

    # 2 mm at 100 dpi is about 8 pixels: the shadow shows in a band right of and below the text, not left
    # of and above it.
    band = 12
    right = grey(x1 + 1, x1 + 1 + band, y0, y1 + band)
    below = grey(x0, x1 + band, y1 + 1, y1 + 1 + band)
    left = grey(x0 - band, x0, y0 - band, y1)
    above = grey(x0 - band, x1, y0 - band, y0)
    desktop.log("grey pixels: right %d, below %d, left %d, above %d" % (right, below, left, above))
    if right < 20 or below < 20 or right + below < 4 * (left + above + 1):
        raise StepFailed("no shadow below and right of the text in the PDF (right %d, below %d, left %d, above %d)" %
                         (right, below, left, above))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a text field drawn with \"Neuer Text\"", draw_text)
    s.step("the text fill's button opens the fill dialog", fill_button)
    s.step("a shadow of 2 mm on \"Schrifteffekte\", then \"Übernehmen\"", shadow)
    s.step("the label printed into a PDF file", print_pdf)
    s.step("the PDF shows the shadow below and right of the text", check_shadow)


Scenario().run(body)
