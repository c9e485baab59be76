"""The program's pictures on a dark colour scheme, set as people set one: qt6ct's "darker" scheme under Fusion
(QT_QPA_PLATFORMTHEME=qt6ct). Every picture of the main window's tool bars (the mail-merge bar's too) stands out
against the bar behind it: at least a fifth of its ink at 3 : 1 or more; the same under the default light scheme.
A switched-off button is drawn faint on purpose and is left out; a new layout switches most of them on."""
import os

import desktop
import pictures
from desktop import Scenario, StepFailed, start_program

DARKER = "/usr/share/qt6ct/colors/darker.conf"


def qt6ct_settings(s):
    if not os.path.exists(DARKER):
        raise StepFailed("qt6ct's colour scheme %s is not installed (scripts/install-deps)" % DARKER)
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "qt6ct")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as f:
        f.write("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\nstandard_dialogs=default\n"
                % DARKER)


def pictures_stand_out(s, label, dark):
    desktop.new_layout(s)
    buttons = [b for b in pictures.tool_buttons(s, usable=True) if not pictures.theme_picture(b[0])]
    pictures.away(s)
    shot = pictures.grab(label)
    faint = []
    behind = {}
    for what, rect in buttons:
        ink = pictures.Ink(shot, rect)
        behind[ink.behind] = behind.get(ink.behind, 0) + 1
        if not ink.stands_out():
            faint.append("%s: %s" % (what, ink))
            desktop.crop("%s-faint-%d" % (label, len(faint)), rect)
    bar = max(behind, key=behind.get)
    desktop.log("%s: %d pictures on %s" % (label, len(buttons), ", ".join("#%02x%02x%02x" % c for c in behind)))
    if dark != (pictures.luminance(bar) < 0.2):
        raise StepFailed("the bars are not %s: %r" % ("dark" if dark else "light", bar))
    if faint:
        raise StepFailed("%d of %d pictures do not stand out: %s" % (len(faint), len(buttons), "; ".join(faint)))


def dark(s):
    start_program(s, env={"QT_QPA_PLATFORMTHEME": "qt6ct"})
    try:
        pictures_stand_out(s, "dark", True)
    finally:
        s.program.stop()


def light(s):
    start_program(s, env={"QT_QPA_PLATFORMTHEME": None})
    try:
        pictures_stand_out(s, "light", False)
    finally:
        s.program.stop()


def body(s):
    s.step("qt6ct's dark scheme chosen", qt6ct_settings)
    s.step("every picture stands out on the dark scheme", dark, optional=True)
    s.step("every picture stands out on the light scheme", light)


Scenario().run(body)
