"""The main window as a person meets it on a 1280 x 1024 screen: every command of the tool bars is in sight
without the "»" button, every tool button shows a picture, and a screen reader finds a name for every
button, slider, number box, list box, text box and status bar field."""
import re

import desktop
from desktop import BUTTON, StepFailed, extents, find_all, main_window, name, role, start_program

# Roles a person acts on: each needs a name a screen reader can say.
INPUTS = BUTTON + ["check box", "slider", "spin button", "combo box", "text", "password text"]
# Tool buttons are buttons, or check boxes where they switch something on and off.
TOOL = BUTTON + ["check box"]
MORE = re.compile("^Weitere Befehle")
SCREEN_WIDTH = 1280


def tool_bars(s):
    return find_all(main_window(s), "tool bar")


def folding(b):
    """Whether b is the "»" button of a tool bar whose commands do not all fit: it says so, or (without a
    name) it is a narrow strip at the bar's end."""
    return MORE.match(name(b)) or (not name(b) and extents(b)[2] < 16)


def tool_buttons(bar):
    return [b for b in find_all(bar, TOOL) if not folding(b)]


def all_commands_in_sight(s):
    bars = tool_bars(s)
    if not bars:
        raise StepFailed("the main window shows no tool bar")
    folded = sorted({name(bar) or "?" for bar in bars for b in find_all(bar, TOOL) if folding(b)})
    if folded:
        raise StepFailed("tool bars fold commands into \"»\": " + ", ".join(folded))
    cut = []
    for bar in bars:
        for b in tool_buttons(bar):
            x, y, w, h = extents(b)
            if x < 0 or x + w > SCREEN_WIDTH:
                cut.append("%s in %s at %d..%d" % (name(b), name(bar), x, x + w))
    if cut:
        raise StepFailed("tool buttons beyond the screen's edge: " + "; ".join(cut))


def buttons_show_pictures(s):
    letters = []
    checked = 0
    shot = desktop.Picture(desktop.screenshot("tool-bars"))
    for bar in tool_bars(s):
        for b in tool_buttons(bar):
            if not desktop.shows_picture(shot, extents(b)):
                letters.append("%s (%s)" % (name(b) or "?", name(bar)))
                desktop.crop("no-picture-%d" % len(letters), extents(b))
            checked += 1
    if not checked:
        raise StepFailed("no tool button to look at")
    if letters:
        raise StepFailed("tool buttons without a picture: " + ", ".join(letters))


def every_input_named(s):
    unnamed = []
    for a in desktop.walk(main_window(s)):
        try:
            if role(a) in INPUTS and not name(a).strip():
                x, y, w, h = extents(a)
                unnamed.append("%s at %d,%d %dx%d" % (role(a), x, y, w, h))
        except Exception:  # gone meanwhile
            pass
    # The status bar's fields too: a screen reader says what each one shows.
    for bar in find_all(main_window(s), "status bar"):
        for i in range(bar.childCount):
            f = bar.getChildAtIndex(i)
            if f is not None and desktop.showing(f) and not name(f).strip():
                unnamed.append("status bar field %s at %d,%d" % (role(f), *extents(f)[:2]))
    if unnamed:
        raise StepFailed("controls without an accessible name: " + "; ".join(unnamed))


def body(s):
    s.step("start", start_program)
    s.step("every command of the tool bars is in sight", all_commands_in_sight, optional=True)
    s.step("every tool button shows a picture", buttons_show_pictures, optional=True)
    s.step("every control has a name", every_input_named, optional=True)
    desktop.screenshot("main-window")


desktop.Scenario().run(body)
