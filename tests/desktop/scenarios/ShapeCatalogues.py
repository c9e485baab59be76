"""Shapes of the catalogues as a person gives them to shape fields: on a layout of 105 x 74 mm labels five shapes
are dragged with "Neues Shape"; in each one's dialog clicks in the picker give it its form, and the fill is
switched on: the heart 161 (after the cloud 261 was tried), the rain cloud 380, the plaque 298 and the wagon
wheel 346 (after the leaves 422); the fifth field is given the leaves 422 in the property panel's picker, whose
cells are read as "Form N" like the dialog's. The heart, the plaque, the rain cloud and the leaves get a
two-line text in the panel's "Text". Printed through "PDF-Datei", each shape is found in its place: the heart's
lobes filled and the notch above its middle empty, the plaque filled below its top edge and empty in its
rounded corner, the wheel's hub filled and its axle hole empty, the texts inside the heart, the plaque and the
cloud, and no text in the wheel or in the leaves, which have no room for text; saved, opened again and saved
once more, the file keeps every byte."""
import os
import re

from desktop import Scenario, StepFailed, WORK, click, drag, find, find_all, key, menu, type_text, window
import desktop
from desktop import BUTTON, main_window, page_point, start_program
from shapepicker import DIALOG, TAKE_OVER, pick, picker

PDF = desktop.made(os.path.join(WORK, "formen.pdf"))
PNG_STEM = os.path.join(WORK, "formen-seite")
LAYOUT = desktop.made(os.path.join(WORK, "formen.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre
# The five fields on the first label, in millimetres (left, top, right, bottom).
HEART = (4, 5, 34, 34)
CLOUD = (38, 5, 68, 34)
LEAVES = (72, 5, 101, 34)
PLAQUE = (6, 40, 48, 69)
WHEEL = (57, 40, 99, 69)


def new_layout(s):
    desktop.new_layout(s, across="2", down="4", size=(105, 74))


def fill_on(d):
    """Switches the field's fill on, on the page of outline and fill."""
    click(find(d, "page tab", re.compile("^Rahmen")))
    boxes = [b for b in find_all(d, "check box") if desktop.name(b) in ("Fläche füllen", "Füllung:")]
    if not boxes:
        raise StepFailed("the dialog has no fill switch")
    if not boxes[0].getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(boxes[0])


def shape_field(box, *forms):
    def step(s):
        click(find(main_window(s), None, "Neues Shape"))
        area = desktop.label_area(s)
        before = desktop.screen_settles("before-%d" % forms[-1], area)
        drag(*page_point(s, box[0], box[1]), *page_point(s, box[2], box[3]))
        # The dialog opens on the page used last: the forms are on "Äußere Form".
        click(find(window(s.program, DIALOG), "page tab", "Äußere Form"))
        for form in forms:
            pick(s, form)
        d = window(s.program, DIALOG)
        fill_on(d)
        click(find(d, BUTTON, TAKE_OVER))
        desktop.gone(s.program, DIALOG)
        desktop.screen_changes("drawn-%d" % forms[-1], area, before, "the shape %d on the label" % forms[-1])
    return step


def leaves_in_panel(s):
    """The field selected, the panel's picker "Umriss der äußeren Form" offers the shapes as cells "Form N", and a
    click on "Form 422" gives the field the leaves."""
    area = desktop.label_area(s)
    desktop.click_at(*page_point(s, (LEAVES[0] + LEAVES[2]) / 2.0, (LEAVES[1] + LEAVES[3]) / 2.0))
    desktop.screen_settles("selected-leaves", area)
    w = main_window(s)
    open_group(w, "Umriss der äußeren Form")
    p = picker(w)
    if p.childCount < 400:
        raise StepFailed("the panel's picker offers %d cells" % p.childCount)
    pick(s, 422, w)


def open_group(w, caption):
    opener = find_all(w, None, "Ausklappen")
    if opener and desktop.showing(opener[0]):
        click(opener[0])
    group = find(w, None, re.compile("^%s (öffnen|schließen)$" % caption))
    if desktop.name(group).endswith("öffnen"):
        click(group)


def text_into(box, first, second, shows=True):
    def step(s):
        area = desktop.label_area(s)
        desktop.click_at(*page_point(s, (box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0))
        desktop.screen_settles("selected-%s" % first, area)
        w = main_window(s)
        open_group(w, "Text")
        boxes = [t for t in find_all(w, ["text", "paragraph", "document text"])
                 if t.getState().contains(desktop.pyatspi.STATE_EDITABLE) and desktop.extents(t)[3] > 30]
        if not boxes:
            raise StepFailed("the panel shows no text box for the shape")
        before = desktop.screen_settles("untexted-%s" % first, area)
        click(boxes[0])
        type_text(first)
        key("Return")
        type_text(second)
        if shows:
            desktop.screen_changes("texted-%s" % first, area, before, "the text %r in the shape" % first)
        else:
            desktop.screen_settles("texted-%s" % first, area)
        desktop.click_at(*page_point(s, 102, 72))
        desktop.screen_settles("deselected-%s" % first, area)
    return step


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def ink(p):
    return min(p[:3]) < 225


def extent(pic, box):
    """The ink's box of the field drawn into box (millimetres of the first label), found within 3 mm round it."""
    xs, ys = [], []
    for y in range(max(0, (box[1] - 3) * DPMM), min(pic.h, (box[3] + 3) * DPMM), 2):
        for x in range(max(0, (box[0] - 3) * DPMM), min(pic.w, (box[2] + 3) * DPMM), 2):
            if ink(pic.at(x, y)):
                xs.append(x)
                ys.append(y)
    if not xs:
        raise StepFailed("the PDF shows nothing at %r mm" % (box,))
    return min(xs), min(ys), max(xs), max(ys)


def probe(pic, ext, u, v, filled, what):
    """The point (u, v) of the shape's unit box must be filled (or empty) within half a millimetre."""
    left, top, right, bottom = ext
    x, y = left + u * (right - left), top + v * (bottom - top)
    around = [pic.at(int(round(x + dx)), int(round(y + dy))) for dx in (-5, 0, 5) for dy in (-5, 0, 5)]
    if filled and not any(ink(p) for p in around):
        raise StepFailed("%s is empty: %r" % (what, [p[:3] for p in around][:3]))
    if not filled and all(ink(p) for p in around):
        raise StepFailed("%s is filled: %r" % (what, [p[:3] for p in around][:3]))


def check_pdf(s):
    pic = desktop.pdf_page(PDF, PNG_STEM)
    heart = extent(pic, HEART)
    probe(pic, heart, 0.25, 0.25, True, "the heart's left lobe")
    probe(pic, heart, 0.75, 0.25, True, "the heart's right lobe")
    probe(pic, heart, 0.502, 0.1, False, "the notch above the heart's middle")
    extent(pic, CLOUD)
    extent(pic, LEAVES)
    wheel = extent(pic, WHEEL)
    probe(pic, wheel, 0.5, 0.43, True, "the wheel's hub")
    probe(pic, wheel, 0.5, 0.5, False, "the wheel's axle hole")
    plaque = extent(pic, PLAQUE)
    probe(pic, plaque, 0.5, 0.15, True, "the plaque below its top edge")
    probe(pic, plaque, 0.3, 0.01, False, "the plaque's rounded top")
    words = [w for w in desktop.pdf_words(PDF) if w[0] == 1]

    def inside(word, box):
        cx, cy = (word[2] + word[4]) / 2.0, (word[3] + word[5]) / 2.0
        return box[0] - 2 < cx < box[2] + 2 and box[1] - 2 < cy < box[3] + 2

    found = {w[1]: w for w in words}
    for word, box in (("Rot", HEART), ("Herz", HEART), ("Echt", PLAQUE), ("Schild", PLAQUE), ("Nass", CLOUD),
                      ("Kalt", CLOUD)):
        if word not in found:
            raise StepFailed("the PDF lacks the word %r; it has %r" % (word, sorted(found)[:20]))
        if not inside(found[word], box):
            raise StepFailed("the word %r stands outside its shape: %r" % (word, found[word][2:]))
    if any(found[a][3] >= found[b][3] for a, b in (("Rot", "Herz"), ("Echt", "Schild"), ("Nass", "Kalt"))):
        raise StepFailed("a second line is not below its first")
    for box, what in ((WHEEL, "the wheel"), (LEAVES, "the leaves")):
        stray = [w[1] for w in words if inside(w, box)]
        if stray:
            raise StepFailed("%s print text: %r" % (what, stray))
    if "Blatt" in found or "Grün" in found:
        raise StepFailed("the leaves' text is printed somewhere")


def save(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "formen")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 2 x 4 labels of 105 x 74 mm", new_layout)
    s.step("a shape given the cloud 261, then the heart 161 by clicks, filled", shape_field(HEART, 261, 161))
    s.step("a shape given the rain cloud 380 by a click, filled", shape_field(CLOUD, 380))
    s.step("a shape given the plaque 298 by a click, filled", shape_field(PLAQUE, 298))
    s.step("a shape given the leaves 422, then the wagon wheel 346 by clicks, filled", shape_field(WHEEL, 422, 346))
    s.step("a shape given the cloud 261 by a click, filled", shape_field(LEAVES, 261))
    s.step("the panel's picker gives it the leaves 422", leaves_in_panel)
    s.step("a two-line text typed into the heart", text_into(HEART, "Rot", "Herz"))
    s.step("a two-line text typed into the plaque", text_into(PLAQUE, "Echt", "Schild"))
    s.step("a two-line text typed into the rain cloud", text_into(CLOUD, "Nass", "Kalt"))
    s.step("a two-line text typed into the leaves", text_into(LEAVES, "Blatt", "Grün", shows=False))
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF: lobes, plaque and hub filled, notch, rounded top and axle hole empty, texts in their shapes, "
           "none in the wheel or the leaves", check_pdf)
    s.step("saved", save)
    s.step("opened again with -file= and saved: the same bytes", reopen)


Scenario().run(body)
