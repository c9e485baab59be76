"""The property panel beside the work area, as a person uses it: a field dialog collapses it, "Ausklappen"
brings it back with the current field's kind and name; typing X in "Lage + Größe" moves the field and is one
undo step "(Lage geändert)" that undo and redo take back and forth; two fields and none show their empty
texts; the collapsed strip shows the caption "Objekt-Eigenschaften"; a collapsed panel ignores selections and shows the current field when it is expanded again."""
import re

from desktop import (Scenario, StepFailed, click, drag, extents, find, find_all, gone, key, labelled, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, main_window
from desktop import new_layout, page_point, start

TEXT_DIALOG = "Eigenschaften des Textes:"
INPUTS = ["text", "spin button", "entry"]
DATA = {}


def panel_caption(s):
    """The panel's caption of the current field, or its empty text."""
    names = [desktop.name(l) for l in find_all(main_window(s), "label")]
    for n in names:
        if re.match(r"^(Text \(.*\)|\((Mehrere|Kein) Objekt.*\))$", n):
            return n
    return None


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


def first_field(s):
    draw_text(s, 10, 8, 50, 20, "Erstes")
    click(find(main_window(s), None, "Ausklappen"))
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


def undo_text(s):
    """What the undo command names, the step it takes back: the menu "Bearbeiten" brings it up to date,
    the tool bar's button carries it as its hint."""
    desktop.menu(s.program, re.compile("^Bearbeiten"))
    desktop.time.sleep(0.3)
    key("Escape")
    desktop.time.sleep(0.2)
    texts = [b.description for b in find_all(main_window(s), BUTTON, "Rückgängig")]
    desktop.log("undo hints: %r" % texts)
    return next((t for t in texts if t), "")


def type_x(s):
    before = desktop.text_of(x_input(s))
    click(x_input(s))
    key("ctrl+a")
    type_text("3")
    key("Tab")
    desktop.time.sleep(0.3)
    text = undo_text(s)
    if not re.search(r"\(Lage geändert\)$", text):
        raise StepFailed("the undo command names %r after typing X" % text)
    after = desktop.text_of(x_input(s))
    if after == before:
        raise StepFailed("X still reads %r" % after)
    DATA["x_before"], DATA["x_after"] = before, after


def undo_redo(s):
    click_field(s, 150, 100)
    key("ctrl+z")
    desktop.time.sleep(0.5)
    # The field back where it was: selected again, the panel shows its old X.
    click_field(s, 25, 14)
    expect_caption(s, r"^Text \(", "the field after undo")
    if desktop.text_of(x_input(s)) != DATA["x_before"]:
        raise StepFailed("undo left X at %r" % desktop.text_of(x_input(s)))
    key("shift+ctrl+z")
    desktop.time.sleep(0.5)
    click_field(s, 25, 14)
    if desktop.text_of(x_input(s)) != DATA["x_after"]:
        raise StepFailed("redo left X at %r" % desktop.text_of(x_input(s)))


def click_field(s, mm_x, mm_y):
    desktop.click_at(*page_point(s, mm_x, mm_y))
    desktop.time.sleep(0.4)


def selections(s):
    draw_text(s, 10, 24, 50, 34, "Zweites")
    click(find(main_window(s), None, "Ausklappen"))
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
    s.step("a text field: its dialog collapses the panel, expanding shows the field", first_field)
    s.step("typing X in \"Lage + Größe\" is one undo step", type_x)
    s.step("undo and redo move the field back and forth", undo_redo)
    s.step("two fields and none show their empty texts", selections)
    s.step("a collapsed panel ignores selections and shows the current field on expanding", collapsed_panel)


Scenario().run(body)
