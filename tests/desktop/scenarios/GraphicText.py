"""A picture font made from drawn pictures and used: "Grafikschriften ..." adds a font whose "A" and "B"
are two PNG files, the baseline of "A" dragged a quarter up, "&Übernehmen" writes it into the picture-font
folder, "Neuer Grafiktext" draws a field that writes "ABBA" with those pictures on the label, the label prints
into a PDF file with the four pictures in line; the field's text set to run along a Bézier curve arching up
prints its middle characters higher, its support point dragged down through "Textpfad bearbeiten" prints them
lower; the font saved anew under its name through the manager with green pictures while the field uses it
shows green pictures on the label; the layout saved and opened again saves the same bytes, and without the
font file the layout asks for a replacement."""
import os
import re
import struct

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, menu, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, crop, label_area, main_window, new_layout, page_point, start_program

PICTURES = {"A": desktop.made(os.path.join(WORK, "zeichen-a.png")),
            "B": desktop.made(os.path.join(WORK, "zeichen-b.png"))}
MANAGER = "Verwaltung der Grafikschriften:"
EDITOR = "Neue Grafikschrift festlegen ..."
FIELD_DIALOG = "Eigenschaften des Grafiktextes:"
PDF = desktop.made(os.path.join(WORK, "grafiktext.pdf"))
ARCH_PDF = desktop.made(os.path.join(WORK, "grafiktext-bogen.pdf"))
SAG_PDF = desktop.made(os.path.join(WORK, "grafiktext-pfad.pdf"))
PATH_EDITOR = "Verlauf des geschwungenen Textes bearbeiten:"
# The field drawn from (5, 5) to (65, 32) mm on the sheet; the Bézier curve's support point starts at a fifth
# of its height, half way across.
FIELD = (5, 5, 65, 32)
LAYOUT = desktop.made(os.path.join(WORK, "grafiktext.tgl"))
AGAIN = desktop.made(os.path.join(WORK, "grafiktext-wieder.tgl"))
COLOURS = {"A": (0x10, 0x20, 0x80), "B": (0x80, 0x10, 0x20)}
GREEN = (0x10, 0x90, 0x30)
GREEN_PICTURES = {"A": desktop.made(os.path.join(WORK, "zeichen-a-gruen.png")),
                  "B": desktop.made(os.path.join(WORK, "zeichen-b-gruen.png"))}


def draw_pictures(s):
    # Dark blocks, so that the placed characters show as ink on the white label.
    for colour, path in (("#102080", PICTURES["A"]), ("#801020", PICTURES["B"]),
                         ("#109030", GREEN_PICTURES["A"]), ("#109030", GREEN_PICTURES["B"])):
        r = desktop.subprocess.run(["convert", "-size", "200x260", "xc:" + colour, path], capture_output=True)
        if r.returncode != 0 or not os.path.exists(path):
            raise StepFailed("could not draw the test picture " + path)


def type_file_name(dialog, text):
    boxes = [t for t in find_all(dialog, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(text)
    key("Return")


def drag_baseline(e):
    """Drags the baseline of "A" from the picture's foot a quarter of its height up, by its left handle. The
    character box is 134 x 105 pixels; the picture (200 x 260) is fitted into (10, 0, 114, 95) of it."""
    box = extents(find(e, None, "Zeichen A"))
    x, y, w, h = box
    img_w, img_h = round(200 * 95 / 260), 95
    left = 10 + (114 - img_w) // 2
    handle_x = x + left - 5
    before = desktop.screen_settles("baseline-foot", box)
    desktop.move(handle_x, y + img_h)
    desktop.settle()  # the box has seen the pointer over the handle
    drag(handle_x, y + img_h, handle_x, y + img_h - round(img_h / 4), steps=8)
    desktop.screen_changes("baseline-raised", box, before, "the baseline of \"A\" drawn higher")


def font_file(name):
    for root, _, files in os.walk(os.path.expanduser("~")):
        if name + ".tgr" in files:
            return os.path.join(root, name + ".tgr")
    raise StepFailed("no %s.tgr below the home folder" % name)


def extended(b):
    """An 80-bit extended float of the value stream."""
    mantissa, exp = struct.unpack("<QH", b)
    sign = -1 if exp & 0x8000 else 1
    exp &= 0x7FFF
    return 0.0 if exp == 0 and mantissa == 0 else sign * mantissa / float(1 << 63) * 2.0 ** (exp - 16383)


def first_baseline(path):
    """The baseline of slot 0 in a .tgr: after the header (06 07 "@@TGR@@" 02 01), four extended floats and
    the slot's 09 come the file name and then the baseline."""
    data = open(path, "rb").read()
    pos = 11 + 4 * 11
    if data[:9] != b"\x06\x07@@TGR@@" or data[pos] != 0x09:
        raise StepFailed("%s does not start like a picture font with its slot 0 filled" % path)
    pos += 1
    kind = data[pos]
    if kind == 0x06:
        pos += 2 + data[pos + 1]
    elif kind in (0x12, 0x14):
        n = struct.unpack("<I", data[pos + 1:pos + 5])[0]
        pos += 5 + (2 * n if kind == 0x12 else n)
    else:
        raise StepFailed("unexpected value type %02x for the picture's file name" % kind)
    if data[pos] != 0x05:
        raise StepFailed("no extended float where the baseline belongs")
    return extended(data[pos + 1:pos + 11])


def new_font_in_editor(s, pictures):
    """The manager's "Hinzufügen": the editor of a new font, placed and painted, with pictures loaded."""
    menu(s.program, "Verwaltung", re.compile("^Grafikschriften"))
    m = window(s.program, MANAGER)
    click(find(m, BUTTON, re.compile("Hinzufügen")))
    e = window(s.program, EDITOR)
    # The window manager places the editor; clicks go to it once it stands still and is painted.
    seen = [None]

    def placed():
        now = extents(e)
        still, seen[0] = now == seen[0], now
        return still
    wait_until(placed, "the editor placed")
    desktop.screen_settles("font-editor", extents(e), "the editor painted")
    for ch, path in pictures.items():
        click(find(e, BUTTON, "Grafik laden für " + ch))
        fd = window(s.program, re.compile("Grafik laden"), roles=("dialog", "file chooser"))
        type_file_name(fd, path)
        gone(s.program, re.compile("^Grafik laden"))
    return e


def save_font_as_kreide(s, e):
    """"Übernehmen" in the editor, the font saved as "Kreide" (a question whether to replace the file answered
    "Ja"), and the manager closed with the font in its list."""
    click(find(e, BUTTON, re.compile("bernehmen")))
    fd = window(s.program, re.compile("Grafikschrift speichern"), roles=("dialog", "file chooser"))
    # The dialog starts in the picture-font folder: the name alone saves there.
    type_file_name(fd, "Kreide")

    def saved():
        ws = desktop.windows(s.program.app())
        for w in ws:
            b = next(desktop.matching(w, BUTTON, re.compile("^&?Ja$")), None)
            if b is not None:
                click(b)
                return False
        return not any(desktop.matches(w, None, EDITOR) for w in ws)
    wait_until(saved, "the font saved and the editor closed")
    m = window(s.program, MANAGER)
    find(m, "list item", "Kreide")
    click(find(m, BUTTON, re.compile("Schließen")))
    gone(s.program, MANAGER)


def make_font(s):
    e = new_font_in_editor(s, PICTURES)
    drag_baseline(e)
    save_font_as_kreide(s, e)
    base = first_baseline(font_file("Kreide"))
    # The picture is 95 pixels high in its box: a quarter is 24 of them, 25.3 percent.
    if abs(base - 25) > 1.1:
        raise StepFailed("the baseline dragged a quarter up stored %.2f, not about 25" % base)


def count_ink(path):
    r = desktop.subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "50%", "-negate", "-format",
                                "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0)))


def draw_graphic_text(s):
    before = count_ink(crop("before-graphic-text", label_area(s)))
    w = main_window(s)
    click(find(w, None, "Neuer Grafiktext"))
    drag(*page_point(s, 5, 5), *page_point(s, 65, 32))
    d = window(s.program, FIELD_DIALOG)
    click(find(d, None, "Text"))
    type_text("ABBA")
    boxes = lambda: find_all(d, ["text", "paragraph", "document text"])
    wait_until(lambda: any(desktop.text_of(t) == "ABBA" for t in boxes()), "\"ABBA\" in the text box")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, FIELD_DIALOG)
    desktop.click_at(*page_point(s, 120, 60))

    def shows():
        after = count_ink(crop("graphic-text", label_area(s)))
        # Four characters of 20 mm height: far more dark pixels than the empty label.
        if after - before < 2000:
            raise StepFailed("the graphic text shows no pictures (%d dark pixels more)" % (after - before))
    desktop.until_holds(shows, "the graphic text on the label")


def print_pdf(s, path=PDF):
    main_window(s)
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, path)
    click(find(d, BUTTON, "Druck starten"))
    desktop.answer_questions(s, ["Weiter"], wait=2.0)
    desktop.file_written(path)


def runs(row, colour):
    """[start, end) of the runs of pixels near colour along a row of RGB triples."""
    out, start = [], None
    for x, p in enumerate(row + [(255, 255, 255)]):
        near = all(abs(a - b) < 40 for a, b in zip(p, colour))
        if near and start is None:
            start = x
        elif not near and start is not None:
            out.append((start, x))
            start = None
    return out


def first_page(path, name):
    """The first page of a PDF at 254 dpi (a pixel is 0.1 mm): width, height and RGB bytes."""
    base = os.path.join(WORK, name)
    desktop.made(base + ".ppm")
    desktop.subprocess.run(["pdftoppm", "-r", "254", "-f", "1", "-l", "1", "-singlefile", path, base], check=True)
    with open(base + ".ppm", "rb") as f:
        magic, w, h, _ = f.readline(), *map(int, f.readline().split()), f.readline()
        return w, h, f.read()


def check_pdf_pictures(s):
    """At 254 dpi (a pixel is 0.1 mm) the row through the middle of the first label's text meets the four
    pictures in the order A B B A, each as wide as the others and equally far apart, to 0.2 mm."""
    w, h, pixels = first_page(PDF, "grafiktext-seite")

    def row(y):
        o = y * w * 3
        return [tuple(pixels[o + 3 * x:o + 3 * x + 3]) for x in range(w)]

    # The first label's text lies in the sheet's top left quarter; take the row with the most picture ink.
    best, best_y = [], -1
    for y in range(0, h // 4, 5):
        r = row(y)
        found = sorted([(a, b, "A") for a, b in runs(r, COLOURS["A"])] + [(a, b, "B") for a, b in runs(r, COLOURS["B"])])
        found = [f for f in found if f[1] - f[0] > 20 and f[0] < w // 2]
        if len(found) >= 4 and sum(b - a for a, b, _ in found[:4]) > sum(b - a for a, b, _ in best[:4]):
            best, best_y = found, y
    if len(best) < 4:
        raise StepFailed("the PDF shows no row of four pictures in the first label")
    four = best[:4]
    order = "".join(c for _, _, c in four)
    if order != "ABBA":
        raise StepFailed("the pictures stand in the order %s at row %d, not ABBA" % (order, best_y))
    widths = [b - a for a, b, _ in four]
    gaps = [four[i + 1][0] - four[i][1] for i in range(3)]
    # Both "A" alike, both "B" alike, the same spacing after each character.
    if abs(widths[0] - widths[3]) > 2 or abs(widths[1] - widths[2]) > 2 or max(gaps) - min(gaps) > 2:
        raise StepFailed("the pictures are out of line: widths %s, gaps %s (tenths of a millimetre)" % (widths, gaps))

    def extent(x, colour):
        ys = [y for y in range(h // 2)
              if all(abs(a - b) < 40 for a, b in zip(pixels[3 * (y * w + x):3 * (y * w + x) + 3], colour))]
        return (min(ys), max(ys)) if ys else None

    a = extent((four[0][0] + four[0][1]) // 2, COLOURS["A"])
    b = extent((four[1][0] + four[1][1]) // 2, COLOURS["B"])
    # "A" stands on a baseline a quarter up its picture: it reaches below the foot of "B".
    if not a or not b or not a[1] > b[1] + 2:
        raise StepFailed("the raised baseline of A does not show: A spans %s, B %s" % (a, b))


def along_a_curve(s):
    """The field's dialog (a double click on it), "Textformatierung": "Geschwungen" along "Einer Bézierkurve
    mit einem Stützpunkt", taken over; the curve arches up from the middle of the field's left side."""
    x0, y0, x1, y1 = FIELD
    desktop.click_at(*page_point(s, (x0 + x1) / 2, (y0 + y1) / 2), double=True)
    d = window(s.program, FIELD_DIALOG)
    click(find(d, "page tab", "Textformatierung"))
    click(find(d, "radio button", "Geschwungen"))
    # The box of the curve's kinds is read by the kind it shows.
    click(find(d, "combo box", re.compile("Ellipse|Kreis|Kurve|Bézier")))
    click(find(s.program, ["list item", "menu item"], "Einer Bézierkurve mit einem Stützpunkt"))
    find(d, "combo box", "Einer Bézierkurve mit einem Stützpunkt")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, FIELD_DIALOG)


def ink_heights(path, name):
    """The mean heights (tenths of a millimetre from the page's top) of the "A" and the "B" pixels in the first
    label of the PDF's first page."""
    w, h, pixels = first_page(path, name)
    found = {"A": [], "B": []}
    # The pictures a colour stands for, worked out once for each colour.
    near = {}
    # The first label: 70 x 37 mm in the sheet's top left corner.
    for y in range(0, min(h, 400), 2):
        o = y * w * 3
        for x in range(0, min(w, 700), 2):
            p = pixels[o + 3 * x:o + 3 * x + 3]
            chars = near.get(p)
            if chars is None:
                chars = near[p] = [ch for ch, colour in COLOURS.items()
                                   if all(abs(a - b) < 40 for a, b in zip(p, colour))]
            for ch in chars:
                found[ch].append(y)
    if len(found["A"]) < 200 or len(found["B"]) < 200:
        raise StepFailed("the first label of %s shows too little of the pictures (%d A and %d B pixels)"
                         % (os.path.basename(path), len(found["A"]), len(found["B"])))
    return {ch: sum(ys) / len(ys) for ch, ys in found.items()}


def rise(path, name):
    """How far the B stand above the A in the PDF (tenths of a millimetre); on a straight line the A stand a
    little lower already (their baseline a quarter up their picture)."""
    at = ink_heights(path, name)
    return at["A"] - at["B"]


def prints_along_the_arch(s):
    print_pdf(s, ARCH_PDF)
    straight, arch = rise(PDF, "grafiktext-gerade"), rise(ARCH_PDF, "grafiktext-bogen")
    # The inner characters stand on the top of the arch, the outer ones at its feet.
    if not arch > straight + 20:
        raise StepFailed("along the arch the B stand %.0f above the A, on the straight line %.0f (tenths of a mm)"
                         % (arch, straight))


def edit_the_path(s):
    """"Textpfad bearbeiten" on the selected field (the tool bar's button): its tool window opens; the support point is dragged from a
    fifth of the field's height to the field's foot, and "Übernehmen und Fenster schließen" keeps the path."""
    x0, y0, x1, y1 = FIELD
    # The command's button on the layout tool bar, enabled while the field is selected.
    button = find(main_window(s), BUTTON + ["check box"], "Textpfad bearbeiten")
    wait_until(lambda: button.getState().contains(desktop.pyatspi.STATE_ENABLED), "\"Textpfad bearbeiten\" enabled")
    click(button)
    # A tool window beside the work area, which the accessibility tree lists as a filler.
    editor = window(s.program, PATH_EDITOR, roles=("filler", "dialog", "window", "frame"))
    area = label_area(s)
    before = desktop.screen_settles("path-editing", area, "the path drawn for editing")
    sx, sy = page_point(s, (x0 + x1) / 2, y0 + 0.2 * (y1 - y0))
    desktop.move(sx, sy)
    desktop.settle()  # the work area has seen the pointer over the point
    drag(sx, sy, sx, page_point(s, 0, y1)[1], steps=10)
    desktop.screen_changes("path-dragged", area, before, "the path drawn through the moved point")
    click(find(editor, BUTTON, re.compile("^Übernehmen und")))
    gone(s.program, PATH_EDITOR)


ROTATE = "Zeichen werden entsprechend dem Pfadverlauf gedreht"


def discard_a_path_edit(s):
    """A graphic text has no text rectangle: "Text-Rechteck bearbeiten" stays off. "Textpfad bearbeiten" is
    ticked while its tool window shows; the support point dragged back up, the rotate flag switched and another
    path type chosen, "Verwerfen und Fenster schließen" brings back the path type, the rotate flag and every
    point: the label is drawn as before, and the window opened again shows the former type and flag."""
    x0, y0, x1, y1 = FIELD
    if find(main_window(s), None, "Text-Rechteck bearbeiten").getState().contains(desktop.pyatspi.STATE_ENABLED):
        raise StepFailed("\"Text-Rechteck bearbeiten\" is enabled for a graphic text")
    button = find(main_window(s), BUTTON + ["check box"], "Textpfad bearbeiten")
    ticked = lambda: any(button.getState().contains(st)
                         for st in (desktop.pyatspi.STATE_CHECKED, desktop.pyatspi.STATE_PRESSED))
    area = label_area(s)
    before = desktop.screen_settles("path-kept", area, "the kept path drawn")
    click(button)
    editor = window(s.program, PATH_EDITOR, roles=("filler", "dialog", "window", "frame"))
    wait_until(ticked, "\"Textpfad bearbeiten\" ticked while the path is edited")
    kind = find(editor, "combo box", "Einer Bézierkurve mit einem Stützpunkt")
    rotating = find(editor, "check box", ROTATE).getState().contains(desktop.pyatspi.STATE_CHECKED)
    editing = desktop.screen_settles("path-discard-editing", area, "the path drawn for editing")
    # The support point lies at the field's foot since the kept edit; it goes up to the field's top.
    sx, sy = page_point(s, (x0 + x1) / 2, y1)
    desktop.move(sx, sy)
    desktop.settle()  # the work area has seen the pointer over the point
    drag(sx, sy, sx, page_point(s, 0, y0)[1], steps=10)
    desktop.screen_changes("path-discard-dragged", area, editing, "the path drawn through the moved point")
    click(find(editor, "check box", ROTATE))
    wait_until(lambda: find(editor, "check box", ROTATE).getState().contains(desktop.pyatspi.STATE_CHECKED)
               != rotating, "the rotate flag switched")
    click(kind)
    click(find(s.program, ["list item", "menu item"], "Zweier Bézierkurven mit je einem Stützpunkt"))
    find(editor, "combo box", "Zweier Bézierkurven mit je einem Stützpunkt")
    click(find(editor, BUTTON, re.compile("^Verwerfen und")))
    gone(s.program, PATH_EDITOR)
    wait_until(lambda: not ticked(), "\"Textpfad bearbeiten\" no longer ticked")
    wait_until(lambda: desktop.differ(before, crop("path-discarded", area)) < 20,
               "the label drawn as before the discarded edit")
    click(button)
    editor = window(s.program, PATH_EDITOR, roles=("filler", "dialog", "window", "frame"))
    find(editor, "combo box", "Einer Bézierkurve mit einem Stützpunkt")
    if find(editor, "check box", ROTATE).getState().contains(desktop.pyatspi.STATE_CHECKED) != rotating:
        raise StepFailed("the rotate flag is not the one from before the discarded edit")
    click(find(editor, BUTTON, re.compile("^Übernehmen und")))
    gone(s.program, PATH_EDITOR)
    wait_until(lambda: not ticked(), "\"Textpfad bearbeiten\" no longer ticked")


def prints_along_the_edited_path(s):
    print_pdf(s, SAG_PDF)
    straight, sag = rise(PDF, "grafiktext-gerade"), rise(SAG_PDF, "grafiktext-pfad")
    # The support point at the field's foot: the curve hangs down in the middle.
    if not sag < straight - 20:
        raise StepFailed("along the edited path the B stand %.0f above the A, on the straight line %.0f "
                         "(tenths of a mm)" % (sag, straight))


def near_pixels(path, colour):
    """How many pixels of the picture at path lie near colour."""
    pic = desktop.Picture(path)
    data = pic.data[pic.start:pic.start + 3 * pic.w * pic.h]
    return sum(1 for i in range(0, len(data) - 2, 3)
               if abs(data[i] - colour[0]) < 40 and abs(data[i + 1] - colour[1]) < 40 and abs(data[i + 2] - colour[2]) < 40)


def resave_font(s):
    """The font saved anew under its name through the manager ("Hinzufügen", green pictures for "A" and "B",
    the file replaced) while the field on the label uses it: the label shows green pictures where the blue
    and red ones stood, none of those are left, and the program goes on."""
    shot = crop("before-resave", label_area(s))
    if near_pixels(shot, COLOURS["A"]) < 500 or near_pixels(shot, COLOURS["B"]) < 500:
        raise StepFailed("the label does not show the blue and red pictures before the font is saved anew")
    e = new_font_in_editor(s, GREEN_PICTURES)
    save_font_as_kreide(s, e)
    main_window(s)

    def shows():
        after = crop("after-resave", label_area(s))
        green, blue, red = (near_pixels(after, c) for c in (GREEN, COLOURS["A"], COLOURS["B"]))
        if green < 1000 or blue > 50 or red > 50:
            raise StepFailed("after the font was saved anew the label shows %d green, %d blue and %d red pixels"
                             % (green, blue, red))
    desktop.until_holds(shows, "the green pictures on the label")


def save_as(s, path):
    main_window(s)
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    type_file_name(fd, path)
    desktop.file_written(path)


def quit_program(s):
    menu(s.program, "Datei", "Beenden")
    # A question about unsaved changes, if any, is answered without saving.
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()


def open_again(s):
    """Starts the program again and opens the saved layout from the open dialog's recent layouts."""
    start_program(s)
    fd = window(s.program, re.compile("^Layoutdatei öffnen"), timeout=15)
    click(find(fd, None, re.compile("^grafiktext$"), timeout=15), double=True)


def save_reopen_save(s):
    save_as(s, LAYOUT)
    quit_program(s)
    open_again(s)
    wait_until(lambda: "grafiktext" in desktop.name(main_window(s)), "the layout's name in the title", 15)
    save_as(s, AGAIN)
    a, b = open(LAYOUT, "rb").read(), open(AGAIN, "rb").read()
    if a != b:
        diff = next(i for i in range(min(len(a), len(b))) if a[i] != b[i]) if len(a) == len(b) else -1
        raise StepFailed("the reopened layout saves other bytes (%d and %d bytes, first difference at %d)" %
                         (len(a), len(b), diff))


def missing_font(s):
    quit_program(s)
    os.remove(font_file("Kreide"))
    open_again(s)
    d = window(s.program, "Grafikschrift nicht gefunden!", timeout=20)
    find(d, None, re.compile("Kreide"))
    click(find(d, BUTTON, "OK"))


def body(s):
    s.step("draw two test pictures", draw_pictures)
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("add a picture font with two characters", make_font)
    s.step("draw a graphic text with that font", draw_graphic_text)
    s.step("print the label into a PDF file", print_pdf)
    s.step("the PDF shows the pictures in line", check_pdf_pictures)
    s.step("the text set to run along a Bézier curve", along_a_curve)
    s.step("printed along the arch", prints_along_the_arch)
    s.step("the path edited through \"Textpfad bearbeiten\"", edit_the_path)
    s.step("a path edit discarded: type, rotate flag and points as before", discard_a_path_edit)
    s.step("printed along the edited path", prints_along_the_edited_path)
    s.step("the font saved anew under its name: the label shows the new pictures", resave_font)
    s.step("saved, reopened and saved again: the same bytes", save_reopen_save)
    s.step("without the font file the layout asks for another", missing_font)


Scenario().run(body)
