"""A picture on a label as a person puts it there: a red PNG copied to the clipboard (xclip) becomes a picture
field through "Bild aus Zwischenablage einfügen", the field's pop-up opens "Bild-Eigenschaften", the effect
menu adds "Negativ (invertieren)" and "Übernehmen" writes it back: the label shows the picture cyan, and so
does the page printed into a PDF file. Undo in the main window brings the red picture back.

Then a new picture field drawn with "Neues Bild": the picture source dialog opens at once and takes the picture from a file whose
name is typed into the file chooser (which opens on a folder), read out the file and folder, show it at its own
size at "Zoom: 100%", and take three effects (Ölgemälde, Farbige Alterung, Mosaik) shown as "Endgültiges Bild";
Return takes them over; the field's own dialog "Eigenschaften des Bildes:" follows and is taken over, and the label shows the picture with its effects, not the first picture below it."""
import os
import re
import subprocess

from desktop import (Scenario, StepFailed, WORK, click, find, find_all, gone, key, menu, type_text,
                     wait_until, window)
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


def serve_clipboard():
    # xclip keeps serving the clipboard in the background until the session ends or the program takes it over.
    CLIPBOARD.append(subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", PNG],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    wait_until(lambda: "image/png" in subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
                                                       capture_output=True, text=True).stdout,
               "the picture on the clipboard")


def paste_picture(s):
    serve_clipboard()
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
    page = desktop.pdf_page(PDF, base, 100)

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


# The effect menu in alphabetical order: the places of the effects the second picture takes.
# The new picture field on the first label, and a point inside it.
NEW_FIELD = ((8, 6), (44, 32))
IN_NEW = (26, 19)
SHOWN = {}


def new_picture_field(s):
    w = main_window(s)
    # What the label shows there before: the first picture, which the new one covers.
    SHOWN["placeholder"] = screen_colour(s, IN_NEW)
    click(find(w, None, "Neues Bild"))
    desktop.drag(*page_point(s, *NEW_FIELD[0]), *page_point(s, *NEW_FIELD[1]))
    # A picture field just drawn asks for its picture at once.
    window(s.program, DIALOG)


def add_effect(s, d, effect):
    click(find(d, BUTTON, "Filter / Effekt hinzufügen"))
    desktop.popup_menu(s.program, effect)
    find(d, None, effect)  # the effect's panel


def picture_from_file(s):
    d = window(s.program, DIALOG)
    click(find(d, BUTTON, "Datei"))
    chooser = window(s.program, re.compile("^Bilddatei auswählen"), timeout=20)
    if find_all(chooser, None, re.compile(r'Ordner\s*""')):
        raise StepFailed("the file chooser opens on no folder")
    field = desktop.labelled(chooser, ["text", "entry"], "Datei oder Ordner:")
    if not desktop.text_of(field).strip():
        raise StepFailed("the file chooser's name field names no folder")
    click(field)
    key("ctrl+a")
    type_text(PNG)
    key("Return")
    gone(s.program, re.compile("^Bilddatei auswählen"))
    # Read out with their values, as a screen reader says them.
    find(d, None, "Bilddatei: " + os.path.basename(PNG))
    find(d, None, re.compile("^Ordner: " + re.escape(WORK)))


def preview_and_effects(s):
    d = window(s.program, DIALOG)
    # "Zoom: 100%": the 120 x 90 picture at its own size, not blown up nor shrunk into a corner.
    click(find(d, "radio button", "Originalbild"))
    box = find(d, None, "Bildvorschau")
    x, y, wd, ht = desktop.extents(box)
    shot = desktop.Picture(desktop.screen_settles("picture-preview", (x, y, wd, ht), "the preview to be painted"))
    red = [(px, py) for px, py, c in shot.ink((0, 0, wd, ht), inset=0) if reddish(c)]
    if not red:
        raise StepFailed("the preview %dx%d shows no picture" % (wd, ht))
    rw = max(px for px, _ in red) - min(px for px, _ in red) + 1
    rh = max(py for _, py in red) - min(py for _, py in red) + 1
    if abs(rw - 120) > 3 or abs(rh - 90) > 3:
        raise StepFailed("at 100%% the 120 x 90 picture shows %d x %d pixels in a preview of %d x %d"
                         % (rw, rh, wd, ht))
    for effect in ("Ölgemälde", "Farbige Alterung (Sepia)", "Mosaik"):
        add_effect(s, d, effect)
    click(find(d, "radio button", "Endgültiges Bild"))
    desktop.screen_settles("picture-final", desktop.extents(find(d, None, "Bildvorschau")), "the final picture in the preview")
    key("Return")
    gone(s.program, DIALOG, timeout=30)


PROPERTIES = "Eigenschaften des Bildes:"


def picture_properties(s):
    """After the picture source the field's own dialog, on its picture page; taken over as it stands."""
    d = window(s.program, PROPERTIES)
    find(d, "page tab", re.compile("^Eigenschaften"))
    vignette = find(d, "check box", "Vignette:")
    if vignette.getState().contains(desktop.pyatspi.STATE_CHECKED):
        raise StepFailed("a new picture starts with a vignette")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, PROPERTIES)


def label_shows_effects(s):
    def shown():
        c = screen_colour(s, IN_NEW)
        SHOWN["now"] = c
        # Sepia on red gives an orange: neither the placeholder nor the pure red of the picture without its
        # effects (nor of the first picture, which lies below this one).
        return c != SHOWN["placeholder"] and c[0] > 150 and 30 <= c[1] <= 170 and c[2] < 110
    try:
        wait_until(shown, "the picture with its effects on the label", 10)
    except StepFailed:
        raise StepFailed("the label shows %r where the picture lies (the placeholder was %r)"
                         % (SHOWN.get("now"), SHOWN["placeholder"]))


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
        s.step("a new picture field", new_picture_field)
        s.step("\"Bild-Eigenschaften\": the file chooser opens on a folder and takes a typed name", picture_from_file)
        s.step("the preview at 100% shows the picture at its own size; three effects, Return", preview_and_effects)
        s.step("\"Eigenschaften des Bildes:\" follows and is taken over", picture_properties)
        s.step("the label shows the picture with its effects at once", label_shows_effects)
    finally:
        for p in CLIPBOARD:
            if p.poll() is None:
                p.terminate()


Scenario().run(body)
