"""The first screen of a new user on a screen of 1024 x 768: started with an empty home, the update question
answered, the work area shows the empty sheet and on it, whole, the hint "Klicken Sie auf diese Fläche, um ein
Etikettenblatt auszuwählen." in grey: every line of it inside the sheet, none cut at the sheet's edge or at the
window's, on at most three lines in the lower part of the sheet, below the label. There "Etiketten →
Etikettenblatt" confirmed with "Übernehmen" makes the sheet it shows the layout's: the hint goes and "Drucken"
comes on."""
import re

import desktop
from desktop import BUTTON, StepFailed, click, find_all, gone, label_area, main_window, menu, start_program, window

HINT = {}

SCREEN = "1024x768"

# The hint's grey (0x808080) and the shades of its smoothed edges; the grid and the sheet are lighter, the
# frame of the printable area is red.
HINT_DARKEST, HINT_LIGHTEST = 0x60, 0xB0
# The hint has 66 letters and spaces: its lines together are many times as long as a line is high, where a
# single word ("Klicken") is only a few.
LENGTH_PER_LINE_HEIGHT = 18


def grey(c):
    return max(c) - min(c) <= 12 and HINT_DARKEST <= c[0] <= HINT_LIGHTEST


def white_sheet(shot, area):
    """The sheet in the work area: the box of the rows and columns that are mostly white."""
    x0, y0, w, h = area
    rows = [y for y in range(h) if sum(1 for c in shot.row(y0 + y, x0, x0 + w) if min(c) >= 0xFA) > w // 4]
    if not rows:
        raise StepFailed("the work area shows no white sheet")
    top, bottom = min(rows), max(rows)
    middle = y0 + (top + bottom) // 2
    cols = [x for x, c in enumerate(shot.row(middle, x0, x0 + w)) if min(c) >= 0xFA]
    return x0 + min(cols), y0 + top, x0 + max(cols) + 1, y0 + bottom + 1


def hint_lines(shot, sheet):
    """The rows of grey ink on the sheet, grouped into lines: (top, bottom, left, right) each."""
    sx0, sy0, sx1, sy1 = sheet
    lines, current = [], None
    for y in range(sy0, sy1):
        xs = [sx0 + i for i, c in enumerate(shot.row(y, sx0, sx1)) if grey(c)]
        # A grid line is grey across the whole sheet: no text.
        if xs and len(xs) < (sx1 - sx0) * 2 // 3:
            if current is None:
                current = [y, y, min(xs), max(xs)]
            else:
                current[1], current[2], current[3] = y, min(current[2], min(xs)), max(current[3], max(xs))
        elif current is not None:
            lines.append(tuple(current))
            current = None
    if current is not None:
        lines.append(tuple(current))
    # Specks of a line or two (the ends of grid lines) are no text.
    return [l for l in lines if l[1] - l[0] >= 4]


def hint_shows_whole(s):
    area = label_area(s)
    path = desktop.screen_settles("first-screen", area, "the work area to be painted")
    shot = desktop.Picture(path)
    local = (0, 0, area[2], area[3])
    sheet = white_sheet(shot, local)
    lines = hint_lines(shot, sheet)
    if not lines:
        raise StepFailed("no hint on the empty sheet (sheet at %d,%d..%d,%d of the work area)" % sheet)
    top, bottom = min(l[0] for l in lines), max(l[1] for l in lines)
    left, right = min(l[2] for l in lines), max(l[3] for l in lines)
    sx0, sy0, sx1, sy1 = sheet
    if left <= sx0 + 1 or right >= sx1 - 2 or top <= sy0 + 1 or bottom >= sy1 - 2:
        raise StepFailed("the hint reaches the sheet's edge (ink %d,%d..%d,%d, sheet %d,%d..%d,%d): it is cut"
                         % (left, top, right, bottom, sx0, sy0, sx1, sy1))
    height = max(l[1] - l[0] + 1 for l in lines)
    length = sum(l[3] - l[2] + 1 for l in lines)
    desktop.log("hint: %d line(s), %d px long, lines %d px high, sheet %dx%d"
                % (len(lines), length, height, sx1 - sx0, sy1 - sy0))
    if len(lines) > 3:
        raise StepFailed("the hint wraps to %d lines on a sheet of %dx%d px" % (len(lines), sx1 - sx0, sy1 - sy0))
    if top < sy0 + (sy1 - sy0) // 4:
        raise StepFailed("the hint stands at the top of the sheet (ink from %d, sheet %d..%d), over the label"
                         % (top, sy0, sy1))
    if length < LENGTH_PER_LINE_HEIGHT * height:
        raise StepFailed("the hint shows only a part of its words: %d line(s) of %d px together at %d px high"
                         % (len(lines), length, height))
    HINT["box"] = (left, top, right, bottom)
    HINT["grey"] = grey_in(shot, HINT["box"])


def grey_in(shot, box):
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom + 1) for c in shot.row(y, left, right + 1) if grey(c))


def print_buttons(s):
    return [b for b in find_all(main_window(s), BUTTON, "Drucken") if desktop.showing(b)]


def enabled(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_ENABLED)


def sheet_dialog_confirmed(s):
    buttons = print_buttons(s)
    if not buttons:
        raise StepFailed("the tool bar shows no button \"Drucken\"")
    if enabled(buttons[0]):
        raise StepFailed("\"Drucken\" is on before a sheet was chosen")
    area = label_area(s)
    menu(s.program, "Etiketten", "Etikettenblatt")
    d = window(s.program, desktop.SHEET_DIALOG)
    click(desktop.find(d, BUTTON, re.compile("^Übernehmen")))
    desktop.answer_questions(s, ["Nein", "Im Moment nicht"], wait=1.0)
    gone(s.program, desktop.SHEET_DIALOG)
    desktop.wait_until(lambda: enabled(print_buttons(s)[0]), "\"Drucken\" to come on")

    def hint_gone():
        shot = desktop.Picture(desktop.crop("sheet-chosen", area))
        left = grey_in(shot, HINT["box"])
        desktop.log("grey pixels where the hint stood: %d, before %d" % (left, HINT["grey"]))
        return left < HINT["grey"] // 5
    desktop.wait_until(hint_gone, "the hint to go")
    desktop.screenshot("first-screen-sheet-chosen")


def body(s):
    s.step("start", start_program)
    s.step("the hint shows whole on the empty sheet", hint_shows_whole)
    s.step("Etiketten → Etikettenblatt confirmed: the hint goes, Drucken comes on", sheet_dialog_confirmed)
    desktop.screenshot("first-screen-whole")


desktop.Scenario().run(body)
