"""The property panel on a wide screen of 1600 x 1000 pixels: the main window maximised, a line of about
38 x 6 mm drawn with "Neue Linie"; the panel names its width and height (not 0,00), every group of the panel
lies whole on the screen, and a value typed into "Lage + Größe" moves the line on the label at once, which
one undo takes back. A form drawn with "Neue Form" and its dialog closed with "Übernehmen und Fenster schließen":
the panel names the form within 3 s of the mouse's release that drew it (stretched on a slow machine)."""
import re
import time

from desktop import BUTTON, Scenario, StepFailed, click, drag, find, find_all, key, main_window, type_text
import desktop
from desktop import new_layout, page_point, start
import PropertyPanel as panel

SCREEN = "1600x1000"
INPUTS = panel.INPUTS
LINE = ((10, 8), (47.9, 14.4))


def draw_line(s):
    w = main_window(s)
    click(find(w, None, "Neue Linie"))
    drag(*page_point(s, *LINE[0]), *page_point(s, *LINE[1]))
    # A dialog the new line may open is taken over as it stands.
    try:
        d = desktop.wait_until(lambda: [x for x in desktop.windows(s.program.app()) if desktop.role(x) == "dialog"],
                               "a dialog of the new line", 3)[0]
        click(find(d, BUTTON, re.compile("bernehmen")))
    except StepFailed:
        pass
    panel.expect_caption_any(s, r"^Linie \(", "the panel shows the line")


FORM_DIALOG = re.compile("^Eigenschaften der Form")


def form_timed(s):
    w = main_window(s)
    desktop.click_at(*page_point(s, 150, 100))
    click(find(w, None, "Neue Form"))
    drag(*page_point(s, 60, 8), *page_point(s, 90, 30))
    # From the mouse's release, which draws the form.
    began = time.time()
    d = desktop.window(s.program, FORM_DIALOG)
    opened = time.time()
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    desktop.gone(s.program, FORM_DIALOG)
    closed = time.time()
    panel.expect_caption_any(s, r"^Form \(", "the panel shows the form")
    read = time.time()
    took = read - began
    desktop.log("form: dialog open after %.1f s, closed after %.1f s, panel read %.1f s after that; %.1f s in all"
                % (opened - began, closed - began, read - closed, took))
    if took > desktop.scaled(3):
        raise StepFailed("drawing the form, closing its dialog and reading the panel took %.1f s (dialog open "
                         "%.1f s, closed %.1f s, panel read %.1f s after)"
                         % (took, opened - began, closed - opened, read - closed))


def size_shown(s):
    w = main_window(s)
    panel.x_input(s)  # opens "Lage + Größe"
    width = desktop.text_of(desktop.labelled(w, INPUTS, re.compile(r"^Breite")))
    height = desktop.text_of(desktop.labelled(w, INPUTS, re.compile(r"^Höhe")))
    got = [float(v.replace(",", ".")) if re.match(r"^-?\d+(,\d+)?$", v) else None for v in (width, height)]
    if got[0] is None or got[1] is None or abs(got[0] - 37.9) > 1.5 or abs(got[1] - 6.4) > 1.5:
        raise StepFailed("the panel shows the 37,9 x 6,4 mm line as %r x %r" % (width, height))


def type_x_moves(s):
    w = main_window(s)
    before = panel.info(s, "Position: ")
    ink = panel.ink_left_of_field(s)
    x = panel.x_input(s)
    click(x)
    key("ctrl+a")
    type_text("3")
    key("Tab")
    desktop.wait_until(lambda: re.match(r"^3,00 mm / ", panel.info(s, "Position: ")),
                       "\"Aktuelles Objekt\" at 3,00 mm", 3)
    desktop.wait_until(lambda: panel.ink_left_of_field(s) > ink + 15, "the line drawn from 3 mm on the label", 3)
    desktop.click_at(*page_point(s, 150, 100))
    key("ctrl+z")
    desktop.click_at(*page_point(s, 30, 11))
    desktop.wait_until(lambda: panel.ink_left_of_field(s) <= ink + 10, "the line back at 10 mm after one undo", 5)
    desktop.wait_until(lambda: panel.info(s, "Position: ") == before, "\"Aktuelles Objekt\" back at %r" % before, 5)
    if find_all(w, None, re.compile(r"^Linie \(")) == []:
        raise StepFailed("the line is not selected again")


def body(s):
    s.step("start", start)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("maximised on a screen of 1600 x 1000", panel.maximise)
    s.step("a line of 37,9 x 6,4 mm", draw_line)
    s.step("every group of the panel lies whole on the screen", panel.groups_whole, optional=True)
    s.step("the panel shows the line's width and height", size_shown, optional=True)
    s.step("X typed into the panel moves the line at once, one undo takes it back", type_x_moves)
    s.step("a form drawn, its dialog closed, the panel read within 3 s", form_timed)


Scenario().run(body)
