"""The area and line fields as a person edits them in their dialogs: "Neue Fläche" drags an area whose dialog
"Eigenschaften der Fläche" opens for it; its outline is switched on and made 2 mm thick, its fill made red in
"Füllung bearbeiten:". Opened again from the field's context menu (which lists the dialog's pages), a thicker
outline taken back with "Zurücksetzen", a 3 mm outline applied with "Zuweisen" (the dialog stays open) and a
4 mm one thrown away with "Verwerfen" leave the 3 mm outline. "Neue Linie" drags a line whose dialog makes it
2 mm thick with a pattern of rectangles without background. Printed through "PDF-Datei", the PDF shows the
area's outline 3 mm thick round its red fill and the line's rectangles 2 mm thick, each at its place; saved,
opened again with -file= and saved once more, the layout file is byte for byte the same."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, drag, find, find_all, key, type_text, wait_until,
                     window, windows)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

PDF = desktop.made(os.path.join(WORK, "flaeche.pdf"))
PNG_STEM = os.path.join(WORK, "flaeche-seite")
LAYOUT = desktop.made(os.path.join(WORK, "flaeche.tgl"))
DPMM = 10  # the PDF's page is rendered at 254 dpi: ten pixels a millimetre

# Where the fields are drawn on the first label, in millimetres (left, top, right, bottom).
AREA = (8, 8, 32, 30)
LINE = (38, 10, 66, 16)
AREA_DIALOG = "Eigenschaften der Fläche"
LINE_DIALOG = "Eigenschaften der Linie"
AREA_PAGES = ["Rahmen + Füllung", "Objektschatten", "Lage + Größe der Fläche", "Einrastpunkt"]
LINE_PAGES = ["Eigenschaften der Linie", "Lage + Größe des Objektes", "Einrastpunkt"]
# The area's outline: drawn 2 mm, then 3 mm applied and kept.
OUTLINE_MM = 3.0
LINE_MM = 2.0


def area_on_screen(s):
    """The screen rectangle round the area field with a margin for its outline."""
    x1, y1 = page_point(s, AREA[0] - 4, AREA[1] - 4)
    x2, y2 = page_point(s, AREA[2] + 4, AREA[3] + 4)
    return (x1, y1, x2 - x1, y2 - y1)


def set_thickness(d, mm):
    """Types a thickness into the dialog's "Dicke" and leaves the input, as a person does."""
    click(find(d, None, "Dicke"))
    key("ctrl+a")
    type_text(("%.1f" % mm).replace(".", ","))
    key("Tab")


def pick_red(s, button):
    """The colour dialog on the given colour button: on its page "Erweitert" red 255, green 0, blue 0."""
    click(button)
    c = window(s.program, "Farben")
    click(find(c, "page tab", "Erweitert"))
    for caption, value in (("R:", "255"), ("G:", "0"), ("B:", "0")):
        field = desktop.labelled(c, ["spin button", "text"], caption)
        click(field)
        key("ctrl+a")
        type_text(value)
        key("Tab")
    click(find(c, BUTTON, re.compile("^(&?OK|Übernehmen)$")))
    desktop.gone(s.program, "Farben")


def page_shown(d, caption):
    """Waits until the dialog shows its page caption (the row of tabs is named after its current tab)."""
    tab = find(d, "page tab", caption)
    wait_until(lambda: tab.getState().contains(desktop.pyatspi.STATE_SELECTED) or desktop.name(tab.parent) == caption,
               "the page %r shown" % caption)


def preview(d):
    """"Vorschau": the layout window shows the dialog's changes (the program repaints at once only with its
    automatic preview on)."""
    button = find(d, BUTTON, re.compile("^Vorschau"))
    if enabled(button):
        click(button)


def checked(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_CHECKED)


def enabled(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_ENABLED)


def draw_area(s):
    """"Neue Fläche" dragged; its dialog opens for the new field: outline on and 2 mm, fill red."""
    click(find(main_window(s), None, "Neue Fläche"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-area", area)
    drag(*page_point(s, AREA[0], AREA[1]), *page_point(s, AREA[2], AREA[3]))
    d = window(s.program, AREA_DIALOG)
    click(find(d, "page tab", "Rahmen + Füllung"))
    outline = find(d, "check box", "Rahmen:")
    if not checked(outline):
        click(outline)
        wait_until(lambda: checked(outline), "the outline switched on")
    set_thickness(d, 2.0)
    fill = find(d, "check box", "Füllung:")
    if not checked(fill):
        click(fill)
    click(find(d, BUTTON, "Füllung bearbeiten"))
    f = window(s.program, "Füllung bearbeiten:")
    click(find(f, "page tab", "Hintergrundfüllung"))
    gradients = [r for r in find_all(f, "radio button", "Farbverlauf") if desktop.showing(r)]
    click(gradients[0])
    for colour in ("Erste Farbe des Verlaufs", "Zweite Farbe des Verlaufs"):
        pick_red(s, [b for b in find_all(f, BUTTON, colour) if desktop.showing(b)][0])
    click(find(f, BUTTON, re.compile("Übernehmen")))
    desktop.gone(s.program, "Füllung bearbeiten:")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, AREA_DIALOG)
    desktop.screen_changes("drawn-area", area, before, "the area field on the label")


def menu_pages(s, at, pages):
    """The field's context menu at the screen point at: its "Eigenschaften" lists the dialog's pages in their
    order, numbered, after the entry for the page shown last."""
    desktop.click_at(*at)
    desktop.click_at(*at, button=3)
    desktop.popup_menu(s.program, "Eigenschaften")

    def listed():
        for w in windows(s.program.app()):
            if desktop.role(w) == "popup menu":
                names = [desktop.name(i) for i in find_all(w, "menu item")]
                if names and names[0].startswith("Zuletzt ausgewählte Eigenschaft"):
                    return names
        return None
    names = wait_until(listed, "the field's menu \"Eigenschaften\"")
    desktop.log("the field's menu \"Eigenschaften\": %r" % names)
    want = ["%d %s" % (i + 1, p) for i, p in enumerate(pages)]
    if names[1:] != want:
        raise StepFailed("the field's menu \"Eigenschaften\" lists %r, not %r" % (names[1:], want))


def page_entry(caption):
    return re.compile(r"^\d+ %s$" % re.escape(caption))


def area_buttons(s):
    """The area's dialog from its context menu's page "Rahmen + Füllung": "Zurücksetzen" returns to the state
    at opening, "Zuweisen" applies and keeps the dialog open, "Verwerfen" returns to the applied state."""
    centre = page_point(s, (AREA[0] + AREA[2]) / 2.0, (AREA[1] + AREA[3]) / 2.0)
    menu_pages(s, centre, AREA_PAGES)
    desktop.popup_menu(s.program, page_entry("Rahmen + Füllung"))
    d = window(s.program, AREA_DIALOG)
    page_shown(d, "Rahmen + Füllung")
    # The dialog moves right, clear of the field it changes (as far as the screen lets it: a window just
    # opened is kept on the work area).
    desktop.xdo("search", "--name", "^%s$" % AREA_DIALOG, "windowmove", 620, 300)
    field = area_on_screen(s)
    wait_until(lambda: desktop.extents(d)[0] >= field[0] + field[2] + 20, "the dialog moved right of the field")
    apply_ = find(d, BUTTON, re.compile("^Zuweisen"))
    reset = find(d, BUTTON, re.compile("^Zurücksetzen"))
    # An existing field opens with nothing to apply.
    if enabled(apply_) or enabled(reset):
        raise StepFailed("the dialog of an existing field opens with \"Zuweisen\" or \"Zurücksetzen\" enabled")
    rect = area_on_screen(s)
    opened = desktop.screen_settles("area-opened", rect)

    set_thickness(d, 5.0)
    preview(d)
    desktop.screen_changes("area-5mm", rect, opened, "the thicker outline on the label")
    wait_until(lambda: enabled(reset), "\"Zurücksetzen\" enabled by the change")
    click(reset)
    wait_until(lambda: desktop.differ(opened, desktop.crop("area-reset", rect)) == 0,
                        "the label as at opening after \"Zurücksetzen\"")
    wait_until(lambda: not enabled(reset) and not enabled(apply_), "the buttons disabled after \"Zurücksetzen\"")

    set_thickness(d, OUTLINE_MM)
    preview(d)
    applied = desktop.screen_changes("area-3mm", rect, opened, "the 3 mm outline on the label")
    wait_until(lambda: enabled(apply_), "\"Zuweisen\" enabled by the change")
    click(apply_)
    wait_until(lambda: not enabled(apply_), "\"Zuweisen\" done")
    if not desktop.showing(find(d, "page tab", "Rahmen + Füllung")):
        raise StepFailed("the dialog closed on \"Zuweisen\"")
    applied = desktop.screen_settles("area-applied", rect)

    set_thickness(d, 4.0)
    preview(d)
    desktop.screen_changes("area-4mm", rect, applied, "the 4 mm outline on the label")
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    desktop.gone(s.program, AREA_DIALOG)
    # The panel the dialog folded away opens again and the label view narrows: the dialog opened once more
    # shows the label as it was when "Zuweisen" was clicked.
    centre = page_point(s, (AREA[0] + AREA[2]) / 2.0, (AREA[1] + AREA[3]) / 2.0)
    desktop.click_at(*centre, button=3)
    desktop.popup_menu(s.program, "Eigenschaften", re.compile("^Zuletzt ausgewählte Eigenschaft"))
    d = window(s.program, AREA_DIALOG)
    wait_until(lambda: desktop.differ(applied, desktop.crop("area-discarded", rect)) == 0,
               "the applied 3 mm outline back after \"Verwerfen\"")
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    desktop.gone(s.program, AREA_DIALOG)


def draw_line(s):
    """"Neue Linie" dragged; in its dialog 2 mm thick, a pattern of rectangles without background."""
    click(find(main_window(s), None, "Neue Linie"))
    area = desktop.label_area(s)
    before = desktop.screen_settles("before-line", area)
    drag(*page_point(s, LINE[0], LINE[1]), *page_point(s, LINE[2], LINE[3]))
    d = window(s.program, LINE_DIALOG)
    set_thickness(d, LINE_MM)
    pattern = find(d, "check box", "Muster:")
    if not checked(pattern):
        click(pattern)
    # The list of pattern kinds is named after its chosen kind.
    kind = find(d, "combo box", "Kein Muster")
    wait_until(lambda: enabled(kind), "the pattern kinds enabled by \"Muster:\"")
    click(kind)
    key("Down")
    key("Return")
    wait_until(lambda: find_all(d, "combo box", "Rechtecke"), "\"Rechtecke\" chosen")
    plain = find(d, "check box", "Ohne Hintergrund")
    if not checked(plain):
        click(plain)
        wait_until(lambda: checked(plain), "\"Ohne Hintergrund\" ticked")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, LINE_DIALOG)
    desktop.screen_changes("drawn-line", area, before, "the line on the label")


def line_menu(s):
    """The line's context menu lists its dialog's pages; "Einrastpunkt" opens the dialog on that page."""
    at = page_point(s, (LINE[0] + LINE[2]) / 2.0, (LINE[1] + LINE[3]) / 2.0)
    menu_pages(s, at, LINE_PAGES)
    desktop.popup_menu(s.program, page_entry("Einrastpunkt"))
    d = window(s.program, LINE_DIALOG)
    page_shown(d, "Einrastpunkt")
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    desktop.gone(s.program, LINE_DIALOG)
    desktop.click_at(*page_point(s, 150, 100))


def print_pdf(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    desktop.file_written(PDF)


def page_pixels():
    return desktop.pdf_page(PDF, PNG_STEM)


def ink(p):
    return p[0] < 235 or p[1] < 235 or p[2] < 235


def red(p):
    return p[0] > 180 and p[1] < 90 and p[2] < 90


def runs(values):
    """The lengths of the runs of true values in a row."""
    out, n = [], 0
    for v in values:
        if v:
            n += 1
        elif n:
            out.append(n)
            n = 0
    if n:
        out.append(n)
    return out


def check_pdf(s):
    """The first label lies at the page's top-left corner; each field is placed by mouse, so places allow
    2 mm and widths half a millimetre."""
    pic = page_pixels()
    box = [(x, y) for y in range(0, 36 * DPMM, 2) for x in range(0, 36 * DPMM, 2) if ink(pic.at(x, y))]
    if not box:
        raise StepFailed("the PDF shows nothing where the area was drawn")
    left, right = min(x for x, _ in box), max(x for x, _ in box)
    top, bottom = min(y for _, y in box), max(y for _, y in box)
    cx, cy = (left + right) / 2.0 / DPMM, (top + bottom) / 2.0 / DPMM
    want = ((AREA[0] + AREA[2]) / 2.0, (AREA[1] + AREA[3]) / 2.0)
    desktop.log("the area spans %.1f-%.1f / %.1f-%.1f mm on the page" % (left / 10.0, right / 10.0, top / 10.0,
                                                                         bottom / 10.0))
    if abs(cx - want[0]) > 2 or abs(cy - want[1]) > 2:
        raise StepFailed("the area's middle lies at %.1f / %.1f mm, not at %.1f / %.1f mm" % (cx, cy) + want)
    middle_x, middle_y = int((left + right) / 2), int((top + bottom) / 2)
    if not red(pic.at(middle_x, middle_y)):
        raise StepFailed("the area's fill is not red: %r" % (pic.at(middle_x, middle_y),))
    # The outline: the ink above the red fill in the middle column, and left of it in the middle row.
    for name, line in (("top", [pic.at(middle_x, y) for y in range(top, middle_y)]),
                       ("left", [pic.at(x, middle_y) for x in range(left, middle_x)])):
        width = next((i for i, p in enumerate(line) if red(p)), len(line))
        if abs(width - OUTLINE_MM * DPMM) > 5:
            raise StepFailed("the area's %s outline is %.1f mm thick, not %.1f mm" % (name, width / 10.0,
                                                                                       OUTLINE_MM))
        desktop.log("the area's %s outline is %.1f mm thick" % (name, width / 10.0))
    # The line: its rectangles 2 mm high round the line's middle, with empty gaps between them.
    xs = range(LINE[0] * DPMM, LINE[2] * DPMM)
    rows = [y for y in range((LINE[1] - 2) * DPMM, (LINE[3] + 2) * DPMM) if any(ink(pic.at(x, y)) for x in xs)]
    if not rows:
        raise StepFailed("the line is missing from the PDF")
    height = rows[-1] - rows[0] + 1
    mid = (rows[0] + rows[-1]) / 2.0 / DPMM
    desktop.log("the line spans %.1f-%.1f mm" % (rows[0] / 10.0, rows[-1] / 10.0))
    if abs(height - LINE_MM * DPMM) > 5:
        raise StepFailed("the line is %.1f mm thick, not %.1f mm" % (height / 10.0, LINE_MM))
    if abs(mid - (LINE[1] + LINE[3]) / 2.0) > 1.5:
        raise StepFailed("the line's middle lies at %.1f mm, not %.1f mm" % (mid, (LINE[1] + LINE[3]) / 2.0))
    y = int(round(mid * DPMM))
    gaps = [n for n in runs(not ink(pic.at(x, y)) for x in range(LINE[0] * DPMM + 20, LINE[2] * DPMM - 20))
            if n >= 15]
    if len(gaps) < 2:
        raise StepFailed("the line's rectangles show no empty gaps between them: %r" % gaps)


def save_as(s):
    desktop.save_layout_as(s, LAYOUT)


def reopen_and_save(s):
    desktop.reopen_saves_same_bytes(s, LAYOUT, "flaeche")


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("an area drawn with \"Neue Fläche\": outline 2 mm, red fill in its dialog", draw_area)
    s.step("its dialog from the context menu: Zurücksetzen, Zuweisen, Verwerfen", area_buttons)
    s.step("a line drawn with \"Neue Linie\": 2 mm, rectangles without background", draw_line)
    s.step("the line's context menu lists its dialog's pages", line_menu)
    s.step("printed into a PDF file", print_pdf)
    s.step("the PDF shows the area's outline and fill and the line's rectangles", check_pdf)
    s.step("saved", save_as)
    s.step("opened again with -file= and saved: the same bytes", reopen_and_save)


Scenario().run(body)
