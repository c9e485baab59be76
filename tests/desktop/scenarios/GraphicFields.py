"""The graphic fields as a person draws them: "Neue Form" drags a form (a red-outlined rectangle with its
vertical green gradient) whose dialog "Eigenschaften der Form" opens for it and thickens the outline to
1.5 mm, "Neue Linie" a line and "Neues Shape" a flag shape, whose two-line text is typed
into the panel's "Text"; the form gets a drop shadow in the panel's "Formschatten". "Neue Grafik" opens the file picker first: a text
file named .emf is refused with a German message, the dialog follows and takes a WMF. Printed through
"PDF-Datei", the PDF shows each field and the shadow at their places; saved, opened
again with -file= and saved once more, the layout file is byte for byte the same. Then a layout of an old
program version opens with its object field: the field shows its red notice, a double click opens its dialog
with the note that embedded objects are not supported here, and saved the layout keeps the object's bytes."""
import os
import re
import shutil

from desktop import (Scenario, StepFailed, WORK, click, drag, find, find_all, key, menu, type_text,
                     window, windows)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

PDF = desktop.made(os.path.join(WORK, "grafik.pdf"))
PNG_STEM = os.path.join(WORK, "grafik-seite")
LAYOUT = desktop.made(os.path.join(WORK, "grafik.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre
# A layout of an old program version holding an object field, whose object data ends the file.
OBJEKT_FIXTURE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures",
                              "ObjektFeld12.tgl")
OBJEKT = desktop.made(os.path.join(WORK, "objekt.tgl"))
OBJEKT_SAVED = desktop.made(os.path.join(WORK, "objekt-neu.tgl"))
# The graphic field below the form, its metafile, and a text file that only claims to be one.
GRAPHIC = (3, 31, 30, 36)
WMF = desktop.made(os.path.join(WORK, "quadrat.wmf"))
NOT_EMF = desktop.made(os.path.join(WORK, "keine.emf"))
GRAPHIC_DIALOG = "Eigenschaften des Grafik-Objektes:"
OLE_DATA = b"BDOC\x01\x00\x00\x00\x0a\x00\x00\x00Objekt-Ole"

# Where the fields are drawn on the first label, in millimetres (left, top, right, bottom).
FORM = (5, 5, 30, 30)
LINE = (35, 4, 65, 10)
SHAPE = (35, 13, 65, 34)


# The kinds whose dialog opens for a field just drawn; it is taken over as it stands.
DIALOGS = {"Neues Shape": re.compile("^Eigenschaften des Shapes"), "Neue Linie": re.compile("^Eigenschaften der Linie"),
           "Neue Form": re.compile("^Eigenschaften der Form")}
OUTLINE_MM = 1.5


def thick_outline(d):
    """On the form dialog's page "Rahmen + Füllung" the outline becomes OUTLINE_MM thick."""
    click(find(d, "page tab", re.compile("^Rahmen")))
    click(find(d, None, "Dicke"))
    key("ctrl+a")
    type_text(("%.1f" % OUTLINE_MM).replace(".", ","))
    key("Tab")


# What a person changes in a kind's dialog before taking it over.
DIALOG_EDITS = {"Neue Form": thick_outline}


def draw(s, tool, box):
    click(find(main_window(s), None, tool))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-" + tool, area)
    drag(*page_point(s, box[0], box[1]), *page_point(s, box[2], box[3]))
    if tool in DIALOGS:
        d = window(s.program, DIALOGS[tool])
        if tool in DIALOG_EDITS:
            DIALOG_EDITS[tool](d)
        click(find(d, BUTTON, re.compile(r"bernehmen und")))
        desktop.gone(s.program, DIALOGS[tool])
    desktop.screen_changes("drawn-" + tool, area, before, "the field drawn with %r on the label" % tool)
    # Kinds without a dialog yet: whatever opened by mistake is a fault.
    desktop.pause(0.5)
    for w in windows(s.program.app()):
        if desktop.role(w) in ("dialog", "alert"):
            raise StepFailed("drawing with %r opened %r" % (tool, desktop.name(w)))


def draw_form(s):
    draw(s, "Neue Form", FORM)


def draw_line(s):
    draw(s, "Neue Linie", LINE)


def draw_shape(s):
    draw(s, "Neues Shape", SHAPE)


def open_group(w, caption):
    """Opens the panel's group caption, once the panel shows the selected field's groups."""
    opener = find_all(w, None, "Ausklappen")
    if opener and desktop.showing(opener[0]):
        click(opener[0])
    group = find(w, None, re.compile("^%s (öffnen|schließen)$" % caption))
    if desktop.name(group).endswith("öffnen"):
        click(group)


def shape_text(s):
    w = main_window(s)
    open_group(w, "Text")
    boxes = [t for t in find_all(w, ["text", "paragraph", "document text"])
             if t.getState().contains(desktop.pyatspi.STATE_EDITABLE) and desktop.extents(t)[3] > 30]
    if not boxes:
        raise StepFailed("the panel shows no text box for the shape")
    area = desktop.label_area(s)
    before = desktop.screen_settles("shape-untexted", area)
    click(boxes[0])
    type_text("Frisch")
    key("Return")
    type_text("vom Hof")
    # The panel hands the text over after a pause; then it shows on the label.
    desktop.screen_changes("shape-texted", area, before, "the shape's text on the label")
    desktop.click_at(*page_point(s, 150, 100))
    desktop.screen_settles("shape-deselected", area)


def form_shadow(s):
    desktop.click_at(*page_point(s, (FORM[0] + FORM[2]) / 2.0, (FORM[1] + FORM[3]) / 2.0))
    w = main_window(s)
    open_group(w, "Formschatten")
    area = desktop.label_area(s)
    before = desktop.screen_settles("form-unshadowed", area)
    click(desktop.labelled(w, "combo box", "Art:"))
    click(find(s.program, ["list item", "menu item"], "Schatten"))
    desktop.screen_changes("form-shadowed", area, before, "the form's shadow on the label")
    desktop.click_at(*page_point(s, 150, 100))
    desktop.screen_settles("form-deselected", area)


def choose_graphic_file(s, path):
    chooser = window(s.program, re.compile("^Grafik auswählen"))
    field = desktop.labelled(chooser, ["text", "entry"], "Datei oder Ordner:")
    click(field)
    key("ctrl+a")
    type_text(path)
    key("Return")
    desktop.gone(s.program, re.compile("^Grafik auswählen"))


def draw_graphic(s):
    """"Neue Grafik": the file picker comes first; a text file named .emf is refused with a German message,
    the dialog then shows the empty field, whose picture comes from "Grafik aus Datei laden ..."."""
    with open(WMF, "wb") as f:
        f.write(desktop.make_wmf())
    with open(NOT_EMF, "w") as f:
        f.write("Keine Grafik, nur Text.\n")
    click(find(main_window(s), None, "Neue Grafik"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-graphic", area)
    drag(*page_point(s, GRAPHIC[0], GRAPHIC[1]), *page_point(s, GRAPHIC[2], GRAPHIC[3]))
    choose_graphic_file(s, NOT_EMF)
    # The message names the file and asks for another (its text is drawn, not in the accessibility tree).
    error = window(s.program, "Grafik laden", roles=("dialog", "alert"))
    click(find(error, BUTTON, re.compile("^&?(OK|Ok|Schließen)$")))
    d = window(s.program, GRAPHIC_DIALOG)
    click(find(d, BUTTON, "Grafik aus Datei laden ..."))
    choose_graphic_file(s, WMF)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, GRAPHIC_DIALOG)
    desktop.screen_changes("drawn-graphic", area, before, "the graphic field on the label")


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    start_label = window(s.program, "Drucken ...")
    click(find(start_label, BUTTON, "Weiter"))
    desktop.file_written(PDF)


def page_pixels():
    return desktop.pdf_page(PDF, PNG_STEM)


def ink(p):
    r, g, b = p[:3]
    return r < 235 or g < 235 or b < 235


def check_pdf(s):
    pic = page_pixels()
    # The first label's origin from the form's top-left corner: the sheet's margins are narrow, the line
    # and the shape lie right of the form.
    top = next(y for y in range(0, pic.h) if any(ink(pic.at(x, y)) for x in range(0, (FORM[2] + 2) * DPMM, 2)))
    left = next(x for x in range(0, pic.w) if ink(pic.at(x, top + 2 * DPMM)))
    ox, oy = left - FORM[0] * DPMM, top - FORM[1] * DPMM
    # The form's place on the page: the sheet's first label starts at the page's top-left corner (its top
    # margin at most half a millimetre), and the form's outline round its edge begins within a millimetre
    # of where the form was drawn.
    lx, ty = left / float(DPMM), top / float(DPMM)
    if not (FORM[0] - 1.5 <= lx <= FORM[0] + 0.7 and FORM[1] - 1.5 <= ty <= FORM[1] + 1.2):
        raise StepFailed("the form begins at %.1f / %.1f mm on the page, not at %d / %d mm" % (lx, ty, FORM[0], FORM[1]))
    desktop.log("the form begins at %.2f / %.2f mm on the page" % (lx, ty))

    def at(mm_x, mm_y):
        return pic.at(int(round(ox + mm_x * DPMM)), int(round(oy + mm_y * DPMM)))

    centre_x = (FORM[0] + FORM[2]) / 2.0
    upper, lower = at(centre_x, FORM[1] + 2.5), at(centre_x, FORM[3] - 2.5)
    if not (upper[1] > 200 and upper[0] < 80 and 90 < lower[1] < 170 and lower[0] < 60):
        raise StepFailed("the form's gradient ends read %r and %r" % (upper[:3], lower[:3]))
    # The fields are placed by mouse: each probe allows half a millimetre.
    edge = [at(centre_x, FORM[1] + d / 10.0) for d in range(-15, 16)]
    red = sum(1 for p in edge if p[0] > 180 and p[1] < 120)
    if not red:
        raise StepFailed("the form's red outline is missing: %r" % ([p[:3] for p in edge],))
    # The outline set in the form's dialog: 1.5 mm across, not the 0.3 mm it was drawn with.
    if red < (OUTLINE_MM - 0.3) * DPMM:
        raise StepFailed("the form's outline is %.1f mm thick, not %.1f mm" % (red / float(DPMM), OUTLINE_MM))
    line_x = (LINE[0] + LINE[2]) / 2.0
    band = at(line_x, (LINE[1] + LINE[3]) / 2.0)
    if not ink(band):
        raise StepFailed("the line's band is missing: %r" % (band[:3],))
    # The default band is 5 mm thick in the middle of the 6 mm field.
    for y in (LINE[1] - 0.8, LINE[3] + 0.8):
        if ink(at(line_x, y)):
            raise StepFailed("the line's band reaches %.1f mm: %r" % (y, at(line_x, y)[:3]))
    coral = 0
    for y10 in range(SHAPE[1] * DPMM, SHAPE[3] * DPMM):
        for x10 in range(SHAPE[0] * DPMM, SHAPE[2] * DPMM, 2):
            r, g, b = pic.at(int(ox + x10), int(oy + y10))[:3]
            if r > 230 and 100 < g < 150 and 60 < b < 110:
                coral += 1
    if coral < 50:
        raise StepFailed("the shape's coral outline is missing (%d pixels)" % coral)
    # The soft drop shadow, 2 mm right of and below the form, is grey.
    grey = at(FORM[2] + 1.0, (FORM[1] + FORM[3]) / 2.0 + 1.0)
    if not (ink(grey) and max(grey[:3]) - min(grey[:3]) < 12):
        raise StepFailed("no grey shadow beside the form: %r" % (grey[:3],))
    # The graphic's red square, kept square in the middle of its field.
    middle = at((GRAPHIC[0] + GRAPHIC[2]) / 2.0, (GRAPHIC[1] + GRAPHIC[3]) / 2.0)
    if not (middle[0] > 180 and middle[1] < 90 and middle[2] < 90):
        raise StepFailed("the graphic's red square is missing: %r" % (middle[:3],))
    # The shape's two lines are real text in the PDF, one below the other inside the shape.
    words = {w[1]: w for w in desktop.pdf_words(PDF) if w[0] == 1}
    for word in ("Frisch", "Hof"):
        if word not in words:
            raise StepFailed("the PDF lacks the shape's word %r" % word)
    if not words["Frisch"][3] < words["Hof"][3]:
        raise StepFailed("the shape's second line is not below its first")


def save_as(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen_and_save(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "grafik")


def object_field(s):
    """The object field shows its red notice; a double click on it opens its dialog with the German note."""
    shutil.copy(OBJEKT_FIXTURE, OBJEKT)
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    desktop.start_program(s, "-file=" + OBJEKT)
    desktop.wait_until(lambda: "objekt" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    area = desktop.label_area(s)
    shot = desktop.Picture(desktop.screen_settles("objekt-feld", area, "the old layout to be painted"))
    red = [(x, y) for y in range(0, area[3], 2) for x in range(0, area[2], 2)
           if shot.at(x, y)[0] > 180 and shot.at(x, y)[1] < 80 and shot.at(x, y)[2] < 80]
    if len(red) < 20:
        raise StepFailed("the object field's red notice is not on the label (%d red pixels)" % len(red))
    # The notice's red words outweigh the dashed red margin line round the label: their median lies on them.
    cx = area[0] + sorted(x for x, _ in red)[len(red) // 2]
    cy = area[1] + sorted(y for _, y in red)[len(red) // 2]
    desktop.click_at(cx, cy, double=True)
    d = window(s.program, re.compile(r"Objekt(es)? \(OLE\)"))
    find(d, None, "Eingebettete Objekte werden unter Linux nicht unterstützt.")
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    desktop.gone(s.program, re.compile(r"Objekt(es)? \(OLE\)"))


def object_field_saved(s):
    """Saved, the layout still ends with the object's bytes."""
    desktop.save_layout_as(s, OBJEKT_SAVED)
    with open(OBJEKT_SAVED, "rb") as f:
        data = f.read()
    if not data.endswith(OLE_DATA):
        raise StepFailed("the saved layout lost its object's bytes (it ends with %r)" % data[-24:])


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a form drawn with \"Neue Form\"", draw_form)
    s.step("a line drawn with \"Neue Linie\"", draw_line)
    s.step("a shape drawn with \"Neues Shape\"", draw_shape)
    s.step("two lines typed into the shape's text", shape_text)
    s.step("the form's shadow chosen in the panel's \"Formschatten\"", form_shadow)
    s.step("a graphic drawn with \"Neue Grafik\": a false .emf refused, a WMF loaded", draw_graphic)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF shows the form, the line and the shape at their places", check_pdf)
    s.step("saved", save_as)
    s.step("opened again with -file= and saved: the same bytes", reopen_and_save)
    s.step("an old layout's object field: its notice, its dialog with the note", object_field)
    s.step("saved, the layout keeps the object's bytes", object_field_saved)


Scenario().run(body)
