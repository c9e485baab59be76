"""A table as a person makes it: "Neue Tabelle" drawn on the label opens "Eigenschaften der Tabelle" with all
its tabs whole inside a screen of 1024 x 768, a column added on "Spalten" shows up on "Inhalte", the cell border
chosen on "Zellen" opens its width, colour and style, "Übernehmen" closes the dialog, and undo and redo take the table
away and bring it back."""
import re

from desktop import Scenario, StepFailed, click, drag, find, find_all, gone, key, window
import desktop
from desktop import BUTTON, extents, label_area, tabs_whole, crop, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften der Tabelle"
TABS = ["Allgemeine Angaben", "Spalten", "Spaltenköpfe", "Inhalte", "Zellen", "Zwischenräume", "Gitterlinien",
        "Schrift", "Tabellenschatten", "Lage + Größe des Objektes", "Einrastpunkt"]


def ink(label):
    """Pixels of the label view darker than its light grey."""
    path = crop(label, label_area(S[0]))
    r = desktop.subprocess.run(["convert", path, "-colorspace", "Gray", "-threshold", "60%", "-negate", "-format",
                                "%[fx:mean*w*h]", "info:"], capture_output=True, text=True)
    return int(round(float(r.stdout.strip() or 0)))


S = []


def draw_table(s):
    S.append(s)
    w = main_window(s)
    click(find(w, None, "Neue Tabelle"))
    drag(*page_point(s, 8, 6), *page_point(s, 60, 30))
    window(s.program, DIALOG)


def tabs_whole_and_dialog_fits(s):
    d = window(s.program, DIALOG)
    tabs = [desktop.name(t) for t in find_all(d, "page tab") if desktop.name(t) in TABS]
    if tabs != TABS:
        raise StepFailed("the table dialog's tabs run %s" % tabs)
    x, y, w, h = extents(d)
    if w > 1024 or h > 768:
        raise StepFailed("the table dialog is %d x %d pixels, more than 1024 x 768" % (w, h))
    tabs_whole(d, TABS, "table-dialog-tabs")


def add_column(s):
    d = window(s.program, DIALOG)
    click(find(d, "page tab", "Spalten"))
    click(find(d, BUTTON, "Spalte anfügen"))
    click(find(d, "page tab", "Inhalte"))
    grid = find(d, "table", "Inhalte")
    headers = [h for h in find_all(grid, ["column header", "table column header"]) if desktop.showing(h)]
    if len(headers) < 2:
        raise StepFailed("the contents grid shows %d columns after adding one" % len(headers))


def enabled(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_ENABLED)


def cell_border(s):
    d = window(s.program, DIALOG)
    click(find(d, "page tab", "Zellen"))
    # Each border kind opens what it uses: a width for every one, colour and style only for the coloured frame.
    # The line style list is the one list of the page.
    want = [("Kein Rahmen, kein Effekt", False, False), ("Erhabener Rahmen", True, False),
            ("farbiger Rahmen", True, True)]
    for caption, width_open, colour_open in want:
        click(find(d, "radio button", caption))

        def opened():
            got = (enabled(find(d, None, "Liniendicke")), enabled(find(d, "combo box", None)))
            if got != (width_open, colour_open):
                raise StepFailed("\"%s\" leaves width and line style %s, not %s" % (caption, got,
                                                                                     (width_open, colour_open)))
        desktop.until_holds(opened, "what %r uses open" % caption)


def take_over(s):
    d = window(s.program, DIALOG)
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    gone(s.program, DIALOG)


def undo_redo(s):
    main_window(s)
    area = label_area(s)
    shot = desktop.screen_settles("table", area)
    before = ink("table")
    key("ctrl+z")
    desktop.screen_changes("table-undoing", area, shot, "the table taken back")
    shot = desktop.screen_settles("table-undone", area)
    undone = ink("table-undone")
    key("shift+ctrl+z")
    desktop.screen_changes("table-redoing", area, shot, "the table back")
    desktop.screen_settles("table-redone", area)
    redone = ink("table-redone")
    if not undone < before:
        raise StepFailed("undo left the table on the label (%d -> %d dark pixels)" % (before, undone))
    if abs(redone - before) > max(20, before // 20):
        raise StepFailed("redo did not bring the table back (%d, then %d dark pixels)" % (before, redone))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("draw a table: its dialog opens", draw_table)
    s.step("every tab of the table dialog is whole and the dialog fits 1024 x 768", tabs_whole_and_dialog_fits)
    s.step("a column added on Spalten shows on Inhalte", add_column)
    s.step("the border chosen on Zellen opens its width, colour and style", cell_border)
    s.step("Übernehmen closes the dialog", take_over)
    s.step("undo takes the table away, redo brings it back", undo_redo)


Scenario().run(body)
