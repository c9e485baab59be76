"""Two monitors side by side, 1920 x 1080 and 1280 x 1024 (one screen of the X server split in two with
xrandr --setmonitor), the main window kept on the second by the options file: the sheet dialog of a new
layout, the assistant, the text field's dialog and "Drucken ..." each open on the second monitor, over the
main window, wholly inside that monitor with frame and title bar."""
import os
import re
import subprocess

import desktop
from desktop import BUTTON, Scenario, click, draw_text_field, find, gone, menu, new_layout, start_program, window

SCREEN = "3200x1080"
FIRST = (0, 0, 1920, 1080)
SECOND = (1920, 0, 1280, 1024)
PRINT_DIALOG = "Drucken ..."


def monitors(s):
    for name, (x, y, w, h), output in (("links", FIRST, "screen"), ("rechts", SECOND, "none")):
        r = subprocess.run(["xrandr", "--setmonitor", name, "%d/%dx%d/%d+%d+%d" % (w, w * 254 // 960, h, h * 254 // 960, x, y),
                            output], capture_output=True, text=True)
        if r.returncode != 0:
            raise desktop.StepFailed("xrandr --setmonitor %s failed: %s" % (name, r.stderr.strip()))
    listed = subprocess.run(["xrandr", "--listmonitors"], capture_output=True, text=True).stdout
    desktop.log("monitors:\n" + listed)
    if "Monitors: 2" not in listed:
        raise desktop.StepFailed("the X server does not list two monitors: %r" % listed)
    # The main window kept on the second monitor at its last run.
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "KaltoSoft")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "TGA.opt")
    with open(path, "wb") as f:
        f.write(b"[FrmMain]\r\nWinState=0\r\nWinLeft=2000\r\nWinTop=80\r\nWinWidth=1100\r\nWinHeight=860\r\n")


def main_box(s):
    return desktop.framed_window(desktop.name(desktop.main_window(s)))


def inside(box, area):
    x, y, w, h = box
    ax, ay, aw, ah = area
    return x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah


def over_main_window(s, title):
    """The window titled title lies wholly on the second monitor, its middle over the main window."""
    main = main_box(s)

    def placed():
        box = desktop.framed_window(title)
        cx, cy = box[0] + box[2] // 2, box[1] + box[3] // 2
        return box if inside(box, SECOND) and inside((cx, cy, 1, 1), main) else None

    box = desktop.wait_until(placed, "%r over the main window %r on the second monitor %r (it is at %r)"
                             % (title, main, SECOND, desktop.framed_window(title)), timeout=5)
    desktop.log("%s: %r, main window %r" % (title, box, main))


def start(s):
    start_program(s)
    main = main_box(s)
    desktop.log("main window: %r" % (main,))
    if not inside(main, SECOND):
        raise desktop.StepFailed("the main window kept on the second monitor opens at %r" % (main,))


def sheet_dialog_and_assistant(s):
    new_layout(s, on_window=lambda title: over_main_window(s, title))


def text_dialog(s):
    def inspect(d):
        over_main_window(s, desktop.TEXT_DIALOG)
        desktop.screenshot("text-dialog-second-monitor")
    draw_text_field(s, 5, 5, 65, 20, text="Rechts", inspect=inspect)


def print_dialog(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, PRINT_DIALOG)
    over_main_window(s, PRINT_DIALOG)
    click(find(d, BUTTON, re.compile("^(Abbrechen|Schließen|Verwerfen)")))
    gone(s.program, PRINT_DIALOG)


def body(s):
    s.step("two monitors, the main window kept on the second", monitors)
    s.step("the main window opens on the second monitor", start)
    s.step("the sheet dialog and the assistant open over it", sheet_dialog_and_assistant)
    s.step("the text field's dialog opens over it", text_dialog)
    s.step("the print dialog opens over it", print_dialog)


Scenario().run(body)
