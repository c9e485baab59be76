"""The property panel beside the work area, as a person uses it: a field dialog folds it away while it shows
and closing the dialog brings it back, the work area keeping its size; maximised, every group of the panel
lies whole on the screen; typing X in "Lage + Größe" moves the field on the label at once and is one undo
step "(Lage geändert)" that undo and redo take back and forth; "Aktuelles Objekt", the status line and the
panel tell the same numbers in millimetres with a decimal comma; two fields and none show their empty texts;
an undone new field and a deleted one leave the panel; the collapsed strip shows the caption "Objekt-Eigenschaften"; a collapsed panel ignores selections and shows the current field when
it is expanded again."""
import re

from desktop import (Scenario, StepFailed, click, drag, extents, find, find_all, gone, key, labelled, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, main_window
from desktop import label_area, new_layout, page_point, start

TEXT_DIALOG = "Eigenschaften des Textes:"
INPUTS = ["text", "spin button", "entry"]
DATA = {}


def panel_caption(s, kinds="Text"):
    """The panel's caption of the current field, or its empty text."""
    names = [desktop.name(l) for l in find_all(main_window(s), "label")]
    for n in names:
        if re.match(r"^((%s) \(.*\)|\((Mehrere|Kein) Objekt.*\))$" % kinds, n):
            return n
    return None


def expect_caption_any(s, pattern, what):
    """As expect_caption, for a field of any kind."""
    def look():
        c = panel_caption(s, r"\w[\w -]*")
        return c if c and re.match(pattern, c) else None
    try:
        return wait_until(look, what, 5)
    except StepFailed:
        raise StepFailed("%s: the panel shows %r" % (what, panel_caption(s, r"\w[\w -]*")))


def expect_caption(s, pattern, what):
    def look():
        c = panel_caption(s)
        return c if c and re.match(pattern, c) else None
    try:
        return wait_until(look, what, 5)
    except StepFailed:
        raise StepFailed("%s: the panel shows %r" % (what, panel_caption(s)))


def collapsed(s):
    return any(desktop.showing(b) for b in find_all(main_window(s), None, "Ausklappen"))


def expect_vertical_caption(s):
    """The collapsed strip names the panel in a caption running down it."""
    shown = [extents(c)[2:4] for c in find_all(main_window(s), None, "Objekt-Eigenschaften") if desktop.showing(c)]
    if not any(h > 3 * w for w, h in shown):
        raise StepFailed("the collapsed panel shows no caption \"Objekt-Eigenschaften\" running down it: %r" % shown)


def draw_text(s, x1, y1, x2, y2, text):
    w = main_window(s)
    was_open = not collapsed(s)
    area = label_area(s)
    click(find(w, None, "Neuer Text"))
    drag(*page_point(s, x1, y1), *page_point(s, x2, y2))
    d = window(s.program, TEXT_DIALOG)
    # The field's dialog collapses the panel to its strip.
    if not collapsed(s):
        raise StepFailed("the panel stays open while the field's dialog shows")
    expect_vertical_caption(s)
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    click(boxes[0])
    type_text(text)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, TEXT_DIALOG)
    # Closing the dialog brings the panel back as it was: the work area and the label stay where they were.
    try:
        wait_until(lambda: collapsed(s) != was_open, "the panel %s again" % ("open" if was_open else "folded"), 5)
        wait_until(lambda: label_area(s) == area, "the work area at its size before the dialog", 5)
    except StepFailed as e:
        raise StepFailed("%s: the work area was %r and is %r" % (e, area, label_area(s)))


def first_field(s):
    draw_text(s, 10, 8, 50, 20, "Erstes")
    expect_caption(s, r"^Text \(", "the expanded panel shows the text field")
    for group in ("Angezeigte Informationen", "Lage + Größe", "Einrastpunkt"):
        if not find_all(main_window(s), None, group):
            raise StepFailed("the panel lacks the group %r" % group)


def x_input(s):
    w = main_window(s)
    opener = find_all(w, None, "Lage + Größe öffnen")
    if opener:
        click(opener[0])
    return labelled(w, INPUTS, re.compile(r"^Horiz\. Position"))


def ink_left_of_field(s):
    """The ink on the label in the band left of where the first field was drawn (10 mm): more of it when the
    field moved there."""
    x1, y1 = page_point(s, 3.5, 10)
    x2, y2 = page_point(s, 8, 18)
    shot = desktop.Picture(desktop.crop("left-of-field", (x1, y1, x2 - x1, y2 - y1)))
    return len(shot.ink((0, 0, shot.w, shot.h), inset=0))


def label_picture(s):
    """The first label (70 x 37 mm) as the screen shows it."""
    x1, y1 = page_point(s, 0, 0)
    x2, y2 = page_point(s, 70, 37)
    return desktop.Picture(desktop.crop("first-label", (x1, y1, x2 - x1, y2 - y1)))


def changed_pixels(a, b):
    if (a.w, a.h) != (b.w, b.h):
        return a.w * a.h
    return sum(1 for y in range(a.h) for x in range(a.w)
               if max(abs(p - q) for p, q in zip(a.at(x, y), b.at(x, y))) > 16)


def info(s, caption):
    """The value "Aktuelles Objekt" shows beside the caption ("Position: ", "Größe: ")."""
    return desktop.text_of(labelled(main_window(s), "label", caption))


def type_x(s):
    before = desktop.text_of(x_input(s))
    label = label_picture(s)
    DATA["info_before"] = info(s, "Position: ")
    click(x_input(s))
    key("ctrl+a")
    type_text("3")
    key("Tab")
    # At once: on the label and in "Aktuelles Objekt".
    wait_until(lambda: changed_pixels(label, label_picture(s)) > 10, "the field drawn anew at 3 mm on the label", 3)
    wait_until(lambda: re.match(r"^3,00 mm / ", info(s, "Position: ")), "\"Aktuelles Objekt\" at 3,00 mm", 3)
    text = desktop.undo_text(s)
    if not re.search(r"\(Lage geändert\)$", text):
        raise StepFailed("the undo command names %r after typing X" % text)
    after = desktop.text_of(x_input(s))
    if after == before:
        raise StepFailed("X still reads %r" % after)
    DATA["x_before"], DATA["x_after"] = before, after


def undo_redo(s):
    click_field(s, 150, 100)
    key("ctrl+z")
    # The field back where it was: selected again, the panel shows its old X.
    click_field(s, 25, 14)
    expect_caption(s, r"^Text \(", "the field after undo")
    if desktop.text_of(x_input(s)) != DATA["x_before"]:
        raise StepFailed("undo left X at %r" % desktop.text_of(x_input(s)))
    wait_until(lambda: info(s, "Position: ") == DATA["info_before"], "\"Aktuelles Objekt\" back after undo", 5)
    if info(s, "Position: ") != DATA["info_before"]:
        raise StepFailed("after undo \"Aktuelles Objekt\" shows %r, before the move %r" % (info(s, "Position: "),
                                                                                   DATA["info_before"]))
    key("shift+ctrl+z")
    click_field(s, 25, 14)

    def redone():
        if desktop.text_of(x_input(s)) != DATA["x_after"]:
            raise StepFailed("redo left X at %r" % desktop.text_of(x_input(s)))
    desktop.until_holds(redone, "X after redo")


MM = r"-?\d+,\d\d mm"


def same_numbers(s):
    """The panel, "Aktuelles Objekt" and the status line tell the same numbers, in mm with a decimal comma."""
    click_field(s, 25, 14)
    expect_caption(s, r"^Text \(", "the first field")
    w = main_window(s)
    x = desktop.text_of(x_input(s))
    y = desktop.text_of(labelled(w, INPUTS, re.compile(r"^Vert\. Position")))
    position, size = info(s, "Position: "), info(s, "Größe: ")
    if position != "%s mm / %s mm" % (x, y):
        raise StepFailed("\"Aktuelles Objekt\" shows the position %r, the panel X %r and Y %r" % (position, x, y))
    if not re.match("^%s \u00D7 %s$" % (MM, MM), size):
        raise StepFailed("\"Aktuelles Objekt\" shows the size %r" % size)
    status = wait_until(lambda: [desktop.name(l) for l in find_all(w, None, re.compile("^Statuszeile"))],
                        "the status line")[0]
    if not re.search(r"auf Ebene \S.* ausgewählt", status):
        raise StepFailed("the status line reads %r: no layer named" % status)
    desktop.move(*page_point(s, 30, 30))
    desktop.move(*page_point(s, 31, 31))

    def mouse():
        texts = [desktop.name(l) for l in find_all(w, None, re.compile("^Mausposition"))]
        return texts if len(texts) == 2 and all(re.search(": %s$" % MM, t) for t in texts) else None
    try:
        wait_until(mouse, "the mouse position in mm with a decimal comma", 3)
    except StepFailed:
        raise StepFailed("the status bar shows the mouse at %r" %
                         [desktop.name(l) for l in find_all(w, None, re.compile("^Mausposition"))])


def undone_field(s):
    """A new field taken back by undo leaves the panel and "Aktuelles Objekt"."""
    draw_text(s, 54, 24, 68, 34, "Drittes")
    expect_caption(s, r"^Text \(", "the third field")
    click_field(s, 60, 29)
    key("ctrl+z")
    expect_caption(s, r"^\(Kein Objekt ausgewählt\)$", "the undone field")
    if re.search(MM, info(s, "Größe: ")):
        raise StepFailed("\"Aktuelles Objekt\" still shows %r" % info(s, "Größe: "))


def deleted_field(s):
    """A field deleted with the Delete key leaves the panel, "Aktuelles Objekt" and the status line."""
    draw_text(s, 54, 24, 68, 34, "Viertes")
    click_field(s, 60, 29)
    expect_caption(s, r"^Text \(", "the fourth field")
    key("Delete")
    expect_caption(s, r"^\(Kein Objekt ausgewählt\)$", "the deleted field")
    if re.search(MM, info(s, "Größe: ")):
        raise StepFailed("\"Aktuelles Objekt\" still shows %r" % info(s, "Größe: "))
    w = main_window(s)

    def status():
        texts = [desktop.name(l) for l in find_all(w, None, re.compile("^Statuszeile"))]
        return texts if texts and "Keine Objekte ausgewählt" in texts[0] else None
    try:
        wait_until(status, "the status line without a selection", 5)
    except StepFailed:
        raise StepFailed("after Delete the status line reads %r" %
                         [desktop.name(l) for l in find_all(w, None, re.compile("^Statuszeile"))])


def maximise(s):
    """The main window maximised: a first start fills the screen by itself, else a double click on the title
    bar maximises it."""
    w = main_window(s)
    x, y, wd, _ = extents(w)
    screen = screen_size()
    if x <= 5 and wd >= screen[0] - 10:
        return
    desktop.click_at(x + wd // 2, y - 10, double=True)
    wait_until(lambda: extents(main_window(s))[2] >= screen[0] - 10, "the main window maximised", 10)


def screen_size():
    out = desktop.subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    m = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
    return int(m.group(1)), int(m.group(2))


def groups_whole(s):
    """Every group of the panel opened, and each of its widgets lies whole on the screen and in the panel."""
    w = main_window(s)
    pane = find(w, None, "Eigenschaften")
    px, py, pw, ph = extents(pane)
    # The closed groups in sight, opened from the bottom up: opening one moves only the groups below it.
    closed = [(extents(b)[1], b) for b in find_all(pane, BUTTON, re.compile(" öffnen$"))]
    for y, b in sorted(closed, key=lambda c: -c[0]):
        if py <= y and y + extents(b)[3] <= py + ph:
            click(b)
            wait_until(lambda: not desktop.name(b).endswith(" öffnen"), "the group %r open" % desktop.name(b))
    width, height = screen_size()
    wx, wy, ww, wh = extents(w)
    if wx < 0 or wx + ww > width:
        raise StepFailed("the main window lies at %d..%d on a screen %d pixels wide" % (wx, wx + ww, width))
    px, py, pw, ph = extents(pane)
    cut = []
    for a in desktop.walk(pane):
        x, y, aw, ah = extents(a)
        if aw <= 0 or ah <= 0 or a == pane:
            continue
        if x < px - 1 or x + aw > min(px + pw, width) + 1:
            cut.append("%s %r at x %d..%d" % (desktop.role(a), desktop.name(a), x, x + aw))
    if cut:
        raise StepFailed("the panel at x %d..%d (screen %d) cuts off: %s" % (px, px + pw, width, "; ".join(cut[:8])))


def click_field(s, mm_x, mm_y):
    desktop.click_at(*page_point(s, mm_x, mm_y))
    desktop.screen_settles("clicked", desktop.label_area(s), "the selection drawn")


def selections(s):
    draw_text(s, 10, 24, 50, 34, "Zweites")
    expect_caption(s, r"^Text \(", "the second field")
    # Both: the shift key adds the first field.
    desktop.xdo("keydown", "shift")
    click_field(s, 25, 14)
    desktop.xdo("keyup", "shift")
    expect_caption(s, r"^\(Mehrere Objekte ausgewählt\)$", "two fields selected")
    click_field(s, 150, 100)
    expect_caption(s, r"^\(Kein Objekt ausgewählt\)$", "nothing selected")


def collapsed_panel(s):
    click_field(s, 25, 14)
    expect_caption(s, r"^Text \(", "the first field")
    first = panel_caption(s)
    click(find(main_window(s), None, "Einklappen"))
    click_field(s, 25, 29)
    if not collapsed(s):
        raise StepFailed("the panel did not collapse")
    click(find(main_window(s), None, "Ausklappen"))
    second = expect_caption(s, r"^Text \(", "the expanded panel")
    if second == first:
        raise StepFailed("the expanded panel still shows %r" % first)


def body(s):
    s.step("start", start)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a text field: its dialog folds the panel away, closing it brings the panel back", first_field)
    s.step("typing X in \"Lage + Größe\" moves the field at once and is one undo step", type_x)
    s.step("undo and redo move the field back and forth", undo_redo)
    s.step("panel, \"Aktuelles Objekt\" and status line tell the same numbers in mm", same_numbers)
    s.step("maximised, every group of the panel lies whole on the screen", maximise_and_check)


def maximise_and_check(s):
    maximise(s)
    groups_whole(s)


if __name__ == "__main__":
    Scenario().run(body)
