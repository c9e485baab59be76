"""The program's own pictures where people start it: with make run's environment (the build's share/ folder
first in XDG_DATA_DIRS, where the program's icon lies in hicolor) and as a copy installed by cmake --install into
a prefix of its own. No button of the tool bars, the mail-merge bar or the layer row shows the program's icon
(compared with the icon drawn at the button's picture size), and the buttons show pictures of their own."""
import os
import subprocess

import desktop
import pictures
from desktop import Picture, Scenario, StepFailed, WORK, made, start_program

BUILD_SHARE = True
INSTALLED_COPY = True
SHARE = os.environ.get("TAGORA_SHARE", "")
PREFIX = os.environ.get("TAGORA_PREFIX", "")
# Mean difference per channel below which a button's picture is taken for the program's icon.
SAME = 24


def reference(svg, size, behind, cache={}):
    """The icon drawn at size pixels on the colour behind it, as (width, height, pixels)."""
    key = (svg, size, behind)
    if key not in cache:
        path = made(os.path.join(WORK, "program-icon-%d-%02x%02x%02x.png" % ((size,) + behind)))
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-b", "#%02x%02x%02x" % behind, svg,
                        "-o", path], check=True)
        p = Picture(path)
        cache[key] = [p.at(x, y) for y in range(size) for x in range(size)]
    return cache[key]


def likeness(shot, rect, icon):
    """The least mean difference per channel between the icon and the button's picture at any place in rect."""
    x0, y0, w, h = rect
    n = int(len(icon) ** 0.5)
    best = 255.0
    # The picture stands centred in its button, give or take a pixel or two.
    cx, cy = (w - n) // 2, (h - n) // 2
    for dy in range(max(0, cy - 2), max(0, min(h - n, cy + 2)) + 1):
        for dx in range(max(0, cx - 2), max(0, min(w - n, cx + 2)) + 1):
            total = 0
            for i, c in enumerate(icon):
                p = shot.at(x0 + dx + i % n, y0 + dy + i // n)
                total += abs(p[0] - c[0]) + abs(p[1] - c[1]) + abs(p[2] - c[2])
            best = min(best, total / (3.0 * len(icon)))
    return best


def own_pictures_shown(s, label, share):
    svg = os.path.join(share, "icons", "hicolor", "scalable", "apps", "tagora.svg")
    if not os.path.exists(svg):
        raise StepFailed("the program's icon is not at %s" % svg)
    buttons = pictures.layer_buttons(s) + pictures.tool_buttons(s)
    pictures.away(s)
    shot = pictures.grab(label)
    shown_icon, seen = [], {}
    for what, rect in buttons:
        behind = pictures.commonest(shot, rect)
        for size in (22, 24):
            if size <= min(rect[2], rect[3]) and likeness(shot, rect, reference(svg, size, behind)) < SAME:
                shown_icon.append(what)
                desktop.crop("program-icon-on-%d" % len(shown_icon), rect)
                break
        ink = pictures.Ink(shot, rect)
        x, y, w, h = rect
        face = tuple(shot.at(x + dx, y + dy) for dy in range(3, h - 3) for dx in range(3, w - 3))
        seen.setdefault(face, []).append(what)
        if ink.inked < 12:
            raise StepFailed("%s shows no picture" % what)
    desktop.log("%s: %d buttons, %d different pictures" % (label, len(buttons), len(seen)))
    if shown_icon:
        raise StepFailed("%d of %d buttons show the program's icon: %s" % (len(shown_icon), len(buttons),
                                                                           ", ".join(shown_icon)))
    # One picture on many buttons is the same picture found for all of them.
    crowded = [v for v in seen.values() if len(v) > 3]
    if crowded:
        raise StepFailed("one picture on %d buttons: %s" % (len(crowded[0]), ", ".join(crowded[0][:8])))


def with_make_run(s):
    if not SHARE:
        raise StepFailed("the session staged no share/ folder")
    start_program(s, env={"XDG_DATA_DIRS": SHARE + ":/usr/local/share:/usr/share"})
    try:
        own_pictures_shown(s, "make-run", SHARE)
    finally:
        s.program.stop()


def installed(s):
    if not PREFIX:
        raise StepFailed("the session installed no copy")
    share = os.path.join(PREFIX, "share")
    start_program(s, binary=os.path.join(PREFIX, "bin", "tagora"),
                  env={"XDG_DATA_DIRS": share + ":/usr/local/share:/usr/share"})
    try:
        own_pictures_shown(s, "installed", share)
    finally:
        s.program.stop()


def body(s):
    s.step("make run's environment: every button shows its own picture", with_make_run)
    s.step("an installed copy: every button shows its own picture", installed)


Scenario().run(body)
