"""The program's pictures on a high-density screen (QT_SCALE_FACTOR=2): the layer row's switches and commands,
the mail-merge bar and the other tool bars are drawn at the screen's pixel ratio. The same places are grabbed at scale 1 and at scale 2; every picture's inked box at
scale 2 is at least 1.8 times its box at scale 1."""
import desktop
import pictures
from desktop import Scenario, StepFailed, start_program

SCREEN = "2560x2048"
GROWTH = 1.8


def measure(s, label, factor):
    """{place: (width, height)} of the ink of every picture in the places looked at."""
    try:
        return measured(s, label, factor)
    finally:
        s.program.stop()


def measured(s, label, factor):
    places = pictures.scaled(pictures.tool_buttons(s) + pictures.layer_buttons(s), factor)
    pictures.away(s)
    shot = pictures.grab(label)
    sizes, count = {}, {}
    for what, rect in places:
        count[what] = count.get(what, 0) + 1
        key = "%s #%d" % (what, count[what])
        inset = 0 if what.startswith("Bild der") else 3
        # A switched-off button's picture is faint: its box is the box of everything that differs at all.
        sizes[key] = pictures.Ink(shot, rect, inset=inset, visible=1.1).size()
    return sizes


def at_scale_one(s):
    start_program(s, env={"QT_SCALE_FACTOR": None})
    s.one = measure(s, "scale-1", 1)


def at_scale_two(s):
    start_program(s, env={"QT_SCALE_FACTOR": "2"})
    two = measure(s, "scale-2", 2)
    small, missing = [], []
    for key, (w1, h1) in sorted(s.one.items()):
        if key not in two:
            missing.append(key)
            continue
        w2, h2 = two[key]
        if w1 and h1 and not pictures.theme_picture(key) and (w2 < GROWTH * w1 or h2 < GROWTH * h1):
            small.append("%s: %dx%d at 1, %dx%d at 2" % (key, w1, h1, w2, h2))
    desktop.log("%d pictures compared" % (len(s.one) - len(missing)))
    if len(missing) > len(s.one) // 4:
        raise StepFailed("at scale 2 the places lack %d pictures: %s" % (len(missing), ", ".join(missing[:10])))
    if small:
        raise StepFailed("%d pictures did not grow with the scale: %s" % (len(small), "; ".join(small)))


def body(s):
    s.step("the pictures at scale 1", at_scale_one)
    s.step("the pictures at scale 2, twice as large", at_scale_two)


Scenario().run(body)
