"""The label's background fill as a person edits it: "Etiketten → Einzelnes Etikett" opens the region dialog,
its fill button "Füllung bearbeiten:". There the background becomes a vertical gradient, the pattern page
"Polygone/Sterne" adds stars whose element fill is a gradient from red, and a structure is laid over them; on a
screen of 1600 x 1000 the dialog's preview is in view without scrolling and shows each choice as it is made;
"Übernehmen" in both dialogs paints them on every label. The same edits left with "Verwerfen" change
nothing, and undo brings the plain label back. Printed through "PDF-Datei", the PDF shows the fill; saved,
opened again and saved once more, the layout file is byte for byte the same."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, find, find_all, key, labelled, menu, type_text,
                     wait_until, window, windows)
import desktop
from desktop import BUTTON, label_area, main_window, new_layout, start_program

PDF = desktop.made(os.path.join(WORK, "fuellung.pdf"))
PAGE = os.path.join(WORK, "fuellung-seite")
LAYOUT = desktop.made(os.path.join(WORK, "fuellung.tgl"))
STRUCTURE = desktop.made(os.path.join(WORK, "leinen.png"))
STRUCTURE_ADDED = []
SCREEN = "1600x1000"
FILL_DIALOG = "Füllung bearbeiten:"
REGION_DIALOG = re.compile("^Layout: ")


def reddish(c):
    return c[0] > 150 and c[1] < 110 and c[2] < 140


def bluish(c):
    return c[2] > 150 and c[0] < 90


def fill_shows(path, where, stars=True):
    """Blue and cyan over most of the picture, the upper fifth's in another mix than the lower fifth's (a
    vertical gradient), with red stars (unless stars is false)."""
    pic = desktop.Picture(path)
    blue = sum(1 for y in range(pic.h) for x in range(0, pic.w, 2) if bluish(pic.at(x, y)))
    red = sum(1 for y in range(pic.h) for x in range(0, pic.w, 2) if reddish(pic.at(x, y)))

    def green(y0, y1):
        vals = [pic.at(x, y)[1] for y in range(y0, y1) for x in range(0, pic.w, 2) if bluish(pic.at(x, y))]
        return sum(vals) / len(vals) if vals else None
    top, bottom = green(0, pic.h // 5), green(pic.h * 4 // 5, pic.h)
    total = pic.h * ((pic.w + 1) // 2)
    desktop.log("%s: %d blue, %d red of %d; green top %s, bottom %s" % (where, blue, red, total, top, bottom))
    faults = []
    if blue < total // 4:
        faults.append("the gradient covers %d of %d pixels" % (blue, total))
    if stars and red < 400:
        faults.append("no red stars (%d pixels)" % red)
    if top is None or bottom is None or abs(top - bottom) < 40:
        faults.append("no vertical gradient (green %s at the top, %s at the bottom)" % (top, bottom))
    if faults:
        raise StepFailed("%s: %s" % (where, "; ".join(faults)))


def plain(path, where):
    pic = desktop.Picture(path)
    blue = sum(1 for y in range(pic.h) for x in range(0, pic.w, 2) if bluish(pic.at(x, y)))
    red = sum(1 for y in range(pic.h) for x in range(0, pic.w, 2) if reddish(pic.at(x, y)))
    # The region's dashed red margin shows on a plain label too.
    if blue > 40:
        raise StepFailed("%s: the label shows a fill (%d blue, %d red pixels)" % (where, blue, red))


def first_label(s):
    """The first label of the sheet on the screen: 70 x 37 mm at the page's top left corner, taken a little
    inside."""
    x0, y0 = desktop.page_point(s, 3, 3)
    x1, y1 = desktop.page_point(s, 67, 34)
    return (x0, y0, x1 - x0, y1 - y0)


def start(s):
    # A light grain of grey dots: the structure the person adds from a folder of his own.
    desktop.subprocess.run(["convert", "-size", "16x16", "xc:rgba(255,255,255,0)", "-fill", "rgba(0,0,0,40)",
                            "-draw", "point 3,3", "-draw", "point 11,9", STRUCTURE], check=True)
    start_program(s)
    new_layout(s)


def region_dialog(s):
    menu(s.program, "Etiketten", "Einzelnes Etikett")
    return window(s.program, REGION_DIALOG)


def fill_dialog(s, region):
    panel = find(region, "check box", "Füllung:")
    if not panel.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(panel)
    click(find(region, BUTTON, "Füllung bearbeiten"))
    return window(s.program, FILL_DIALOG)


GRADIENT_KIND = re.compile(r"^(einfarbig|vertikal|horizontal|vert\.|horiz\.)")


def choose(d, caption, item, chosen=None):
    """Picks item in the combo box named caption (a text or an expression); chosen tells when it took it
    (else the box is named after its item)."""
    if isinstance(caption, str):
        box = labelled(d, "combo box", caption)
    else:
        box = [b for b in find_all(d, "combo box", caption) if desktop.showing(b)][0]
    click(box)
    wait_until(lambda: box.getState().contains(desktop.pyatspi.STATE_EXPANDED)
               or any(find_all(w, "list item") for w in windows(d.getApplication())
                      if desktop.role(w) not in ("dialog", "frame", "alert")), "the list of %r open" % caption)
    type_text(item)
    key("Return")
    wait_until(chosen or (lambda: any(desktop.name(b) == item for b in find_all(d, "combo box", caption))),
               "%r chosen" % item)


def pick_red(s, button):
    """The colour dialog on the given colour button: on its page "Erweitert" red 255, green 0, blue 0."""
    click(button)
    c = window(s.program, "Farben")
    click(find(c, "page tab", "Erweitert"))
    for caption, value in (("R:", "255"), ("G:", "0"), ("B:", "0")):
        field = labelled(c, ["spin button", "text"], caption)
        click(field)
        key("ctrl+a")
        type_text(value)
        key("Tab")
    click(find(c, BUTTON, re.compile("^(&?OK|Übernehmen)$")))
    desktop.gone(s.program, "Farben")


def preview_in_view(d):
    """The fill dialog's preview, wholly in view without scrolling: on the screen, inside the dialog and above its
    button row; its box."""
    box = desktop.extents(find(d, None, "Vorschau"))
    x, y, w, h = box
    dx, dy, dw, dh = desktop.extents(d)
    buttons = desktop.extents(find(d, BUTTON, re.compile("Übernehmen")))
    sw, sh = (int(v) for v in SCREEN.split("x"))
    if w < 100 or h < 100 or x < dx or x + w > dx + dw or y < dy or y + h > buttons[1] or y + h > sh or x + w > sw:
        raise StepFailed("the preview lies at %d,%d %dx%d, not in view in the dialog at %d,%d %dx%d above its buttons"
                         " at y %d" % (x, y, w, h, dx, dy, dw, dh, buttons[1]))
    return box


def preview_shows(label, d, check):
    """Waits until the preview, in view, passes check(picture path); the path of the last grab."""
    box = preview_in_view(d)
    shot = []

    def passes():
        shot[:] = [desktop.crop(label, box)]
        check(shot[0])
    desktop.until_holds(passes, "the preview of %s" % label)
    return shot[0]


def edit_fill(s, d):
    # The background: a vertical gradient from blue to cyan, seen in the preview at once.
    click(find(d, "page tab", "Hintergrundfüllung"))
    click(find(d, "radio button", "Farbverlauf", index=0))
    choose(d, GRADIENT_KIND, "vertikal")
    plain_gradient = preview_shows("preview-gradient", d,
                                   lambda path: fill_shows(path, "the preview of the gradient", stars=False))
    # Stars whose elements take a gradient from red.
    choose(d, "Muster:", "Polygone/Sterne",
           lambda: any(desktop.showing(f) for f in find_all(d, "label", "Ecken:")))

    def stars_added(path):
        changed = desktop.differ(plain_gradient, path)
        desktop.log("the pattern changed %d pixels of the preview" % changed)
        if changed < 400:
            raise StepFailed("the preview shows no pattern over the gradient (%d pixels changed)" % changed)
    preview_shows("preview-pattern", d, stars_added)
    size = labelled(d, ["spin button", "text"], "Größe:")
    click(size)
    key("ctrl+a")
    type_text("6")
    key("Tab")
    click(find(d, "page tab", "Musterfüllung"))
    gradients = [r for r in find_all(d, "radio button", "Farbverlauf") if desktop.showing(r)]
    click(gradients[0])
    firsts = [b for b in find_all(d, BUTTON, "Erste Farbe des Verlaufs") if desktop.showing(b)]
    pick_red(s, firsts[0])
    preview_shows("preview-red-stars", d, lambda path: fill_shows(path, "the preview of the red stars"))
    # A structure over it all: the panel is checked first, since what it holds is usable only then;
    # the session's library is empty, so a picture file becomes one.
    panel = find(d, "check box", "Mit Struktur überlagern:")
    if not panel.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(panel)
    if not STRUCTURE_ADDED:
        click(find(d, BUTTON, re.compile("^Eine neue Struktur")))
        fd = window(s.program, "Datei mit Strukturmuster hinzufügen:", roles=("dialog", "file chooser"))
        boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
        click(max(boxes, key=lambda t: desktop.extents(t)[1]))
        key("ctrl+a")
        type_text(STRUCTURE)
        key("Return")
        desktop.gone(s.program, "Datei mit Strukturmuster hinzufügen:")
        find(d, None, "Strukturen")
        STRUCTURE_ADDED.append(True)
    desktop.screenshot("fill-dialog-edited")


def cancelled_changes_nothing(s):
    """The fill dialog left with "Verwerfen" leaves the fill the region dialog shows as it was."""
    region = region_dialog(s)
    panel = find(region, "check box", "Füllung:")
    if not panel.getState().contains(desktop.pyatspi.STATE_CHECKED):
        click(panel)
    preview = desktop.extents(find(region, None, "Vorschau der Füllung"))
    before = desktop.screen_settles("region-preview-before", preview)
    d = fill_dialog(s, region)
    edit_fill(s, d)
    click(find(d, BUTTON, re.compile("Verwerfen")))
    desktop.gone(s.program, FILL_DIALOG)
    after = desktop.screen_settles("region-preview-after", preview)
    changed = desktop.differ(before, after)
    if changed > 0:
        raise StepFailed("the fill's preview changed on %d pixels after Verwerfen" % changed)
    click(find(region, BUTTON, re.compile("Verwerfen")))
    desktop.gone(s.program, REGION_DIALOG)
    plain(desktop.crop("label-after-cancel", first_label(s)), "after Verwerfen")


def fill_taken(s):
    area = first_label(s)
    before = desktop.screen_settles("label-plain", area)
    plain(before, "the new label")
    region = region_dialog(s)
    d = fill_dialog(s, region)
    edit_fill(s, d)
    click(find(d, BUTTON, re.compile("Übernehmen")))
    desktop.gone(s.program, FILL_DIALOG)
    click(find(region, BUTTON, re.compile("Übernehmen")))
    desktop.gone(s.program, REGION_DIALOG)
    desktop.until_holds(lambda: fill_shows(desktop.crop("label-filled", area), "the screen"),
                        "the fill on the label")


def undo_restores(s):
    area = first_label(s)
    main_window(s)
    key("ctrl+z")
    desktop.until_holds(lambda: plain(desktop.crop("label-undone", area), "after undo"), "the plain label")
    key("shift+ctrl+z")
    desktop.until_holds(lambda: fill_shows(desktop.crop("label-redone", area), "after redo"),
                        "the fill back on the label")


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))

    def printed():
        for w in windows(s.program.app()):
            go_on = find_all(w, BUTTON, "Weiter")
            if go_on:
                click(go_on[0])
        return os.path.exists(PDF) and os.path.getsize(PDF) > 0
    wait_until(printed, "the PDF file", 30)
    desktop.file_written(PDF)


def in_pdf(s):
    # The first label: 70 x 37 mm at the sheet's top left corner (rendered at 100 dpi, a little inside).
    page = desktop.pdf_page(PDF, PAGE, 100, "-x", "10", "-y", "10", "-W", "250", "-H", "125")
    fill_shows(page.path, "the PDF")


def save_to(s, first):
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the save dialog has no name box")
    before = os.path.getmtime(LAYOUT) if os.path.exists(LAYOUT) else None
    click(max(boxes, key=lambda t: desktop.extents(t)[1]))
    key("ctrl+a")
    type_text(LAYOUT)
    key("Return")
    if not first:
        desktop.answer_questions(s, ["Ja", "&Ja"], wait=1.5)
    wait_until(lambda: os.path.exists(LAYOUT) and os.path.getsize(LAYOUT) > 0
               and os.path.getmtime(LAYOUT) != before, "the layout file", 20)
    desktop.file_written(LAYOUT)
    with open(LAYOUT, "rb") as f:
        return f.read()


SAVED = {}


def save_as(s):
    SAVED["first"] = save_to(s, True)


def saved_unchanged(s):
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "fuellung" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    desktop.until_holds(lambda: fill_shows(desktop.crop("label-reopened", first_label(s)), "reopened"),
                        "the fill on the reopened label")
    first, again = SAVED["first"], save_to(s, False)
    if first != again:
        at = next((i for i in range(min(len(first), len(again))) if first[i] != again[i]),
                  min(len(first), len(again)))
        raise StepFailed("the layout saved again differs (%d bytes against %d, first at %d)"
                         % (len(again), len(first), at))


def body(s):
    s.step("start with a new layout", start)
    s.step("the fill dialog left with Verwerfen changes nothing", cancelled_changes_nothing)
    s.step("gradient, stars and structure taken with Übernehmen show on the label", fill_taken)
    s.step("undo brings the plain label back, redo the fill", undo_restores)
    s.step("print into a PDF file", print_pdf)
    s.step("the fill in the PDF", in_pdf)
    s.step("save", save_as)
    s.step("open again and save: the same bytes", saved_unchanged)


Scenario().run(body)
