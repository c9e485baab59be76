"""A picture on a label as a person puts it there: a red PNG copied to the clipboard (xclip) becomes a picture
field through "Bild aus Zwischenablage einfügen", the field's pop-up opens "Bild-Eigenschaften", the effect
menu adds "Negativ (invertieren)" and "Übernehmen" writes it back: the label shows the picture cyan, and so
does the page printed into a PDF file. Undo in the main window brings the red picture back."""
import os
import re
import subprocess

from desktop import Scenario, StepFailed, WORK, click, find, gone, key, menu, wait_until, window
import desktop
from desktop import BUTTON, crop, main_window, new_layout, page_point, start_program

PNG = desktop.made(os.path.join(WORK, "rot.png"))
PDF = desktop.made(os.path.join(WORK, "bild.pdf"))
DIALOG = "Informationen zum Bild:"
CLIPBOARD = []
# Inside the pasted 50 mm picture on the first 70 x 37 mm label, and right of it on the same label.
IN_PICTURE = (25, 18)
BESIDE = (62, 18)


def draw_picture(s):
    r = subprocess.run(["convert", "-size", "120x90", "xc:#ff0000", PNG], capture_output=True)
    if r.returncode != 0 or not os.path.exists(PNG):
        raise StepFailed("could not draw the test picture")


def screen_colour(s, mm):
    x, y = page_point(s, *mm)
    shot = desktop.Picture(crop("label-%d-%d" % mm, (x - 2, y - 2, 5, 5)))
    return shot.at(2, 2)


def reddish(c):
    return c[0] > 180 and c[1] < 90 and c[2] < 90


def cyanish(c):
    return c[0] < 90 and c[1] > 180 and c[2] > 180


def paste_picture(s):
    # xclip keeps serving the clipboard in the background until the session ends or the program takes it over.
    CLIPBOARD.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", PNG],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    wait_until(lambda: "image/png" in subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
                                                       capture_output=True, text=True).stdout,
               "the picture on the clipboard")
    click(main_window(s))
    menu(s.program, "Bearbeiten", "Bild aus Zwischenablage einfügen")
    wait_until(lambda: reddish(screen_colour(s, IN_PICTURE)), "the pasted red picture on the label", 15)


def add_negative(s):
    # The field's pop-up menu and the effect menu are chosen from by their entries' names.
    desktop.context_menu(s.program, *page_point(s, *IN_PICTURE), "Bild-Eigenschaften")
    d = window(s.program, DIALOG)
    click(find(d, BUTTON, "Filter / Effekt hinzufügen"))
    desktop.popup_menu(s.program, "Negativ (invertieren)")
    find(d, None, "Negativ (invertieren)")  # the effect's panel
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, DIALOG)


def screen_shows_negative(s):
    def shows():
        c = screen_colour(s, IN_PICTURE)
        if not cyanish(c):
            raise StepFailed("the picture on the label is %r, not the negative of red" % (c,))
    desktop.until_holds(shows, "the negative on the label")
    if reddish(screen_colour(s, BESIDE)) or cyanish(screen_colour(s, BESIDE)):
        raise StepFailed("the picture reaches beyond its 50 mm")


def print_pdf(s):
    click(main_window(s))
    menu(s.program, "Datei", "Drucken")
    desktop.choose_pdf_file(s, PDF)
    d = window(s.program, "Drucken ...")
    click(find(d, BUTTON, "Druck starten"))
    # The start-label picker, when it asks.
    desktop.answer_questions(s, ["Weiter"], wait=2.0)
    wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 30)


def pdf_shows_negative(s):
    # 100 dpi: a millimetre is about 3.9 pixels. The first label lies at the sheet's top left corner.
    base = os.path.join(WORK, "bild-seite")
    subprocess.run(["pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", "-singlefile", PDF, base],
                   check=True, capture_output=True)
    page = desktop.Picture(desktop.made(base + ".png"))

    def at(mm):
        return page.at(int(round(mm[0] * 100 / 25.4)), int(round((mm[1] + 0.5) * 100 / 25.4)))

    if not cyanish(at(IN_PICTURE)):
        raise StepFailed("the printed picture is %r, not the negative of red" % (at(IN_PICTURE),))
    if at(BESIDE) != (255, 255, 255):
        raise StepFailed("the printed label is %r beside the picture, not white" % (at(BESIDE),))


def undone(s):
    click(main_window(s))
    key("ctrl+z")
    wait_until(lambda: reddish(screen_colour(s, IN_PICTURE)), "the red picture back after undo", 10)


def body(s):
    try:
        s.step("draw a red test picture", draw_picture)
        s.step("start", start_program)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("paste the picture from the clipboard", paste_picture)
        s.step("\"Bild-Eigenschaften\": the negative added and taken over", add_negative)
        s.step("the label shows the negative", screen_shows_negative)
        s.step("print into a PDF file", print_pdf)
        s.step("the PDF shows the negative", pdf_shows_negative)
        s.step("undo brings the red picture back", undone)
    finally:
        for p in CLIPBOARD:
            if p.poll() is None:
                p.terminate()


Scenario().run(body)
