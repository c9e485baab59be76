"""The program's pictures on a high-density screen (QT_SCALE_FACTOR=2): the layer row's switches and commands,
the mail-merge bar and the other tool bars, and the property panel of a new text field (its caption's picture of
the object's kind and its groups' pictures) are drawn at the screen's pixel ratio. The same places are grabbed at
scale 1 and at scale 2; every picture's inked box at scale 2 is at least 1.8 times its box at scale 1."""
import desktop
import pictures
from desktop import Scenario, StepFailed, draw_text_field, new_layout, start_program

SCREEN = "2560x2048"
GROWTH = 1.8


def measure(s, label):
    """{place: (width, height)} of the ink of every picture in the places looked at."""
    try:
        return measured(s, label)
    finally:
        s.program.stop()


def inked(shot, places):
    sizes, count = {}, {}
    for what, rect in places:
        count[what] = count.get(what, 0) + 1
        key = "%s #%d" % (what, count[what])
        inset = 0 if what.startswith("Bild der") else 3
        # A switched-off button's picture is faint: its box is the box of everything that differs at all.
        sizes[key] = pictures.Ink(shot, rect, inset=inset, visible=1.1).size()
    return sizes


def measured(s, label):
    bars = pictures.tool_buttons(s) + pictures.layer_buttons(s)
    pictures.away(s)
    sizes = inked(pictures.grab(label), bars)
    # The property panel of a text field just drawn (and so selected).
    new_layout(s)
    draw_text_field(s, 10, 10, 60, 25, text="Hallo")
    pictures.away(s)
    sizes.update(desktop.until_holds(lambda: panel_drawn(s, label + "-panel"), "the property panel's pictures"))
    return sizes


def panel_drawn(s, label):
    """The ink of the property panel's pictures, once its caption's picture and a group's are drawn."""
    sizes = inked(pictures.grab(label), pictures.panel_pictures(s))
    for kind, least in (("Bild der Objektart", 1), ("Bild der Gruppe", 1)):
        drawn = sum(1 for key, size in sizes.items() if key.startswith(kind) and size[0])
        if drawn < least:
            raise StepFailed("%d of the property panel's pictures %r drawn in view" % (drawn, kind))
    return sizes


def at_scale_one(s):
    start_program(s, env={"QT_SCALE_FACTOR": None})
    s.one = measure(s, "scale-1")


def at_scale_two(s):
    start_program(s, env={"QT_SCALE_FACTOR": "2"})
    two = measure(s, "scale-2")
    small, missing = [], []
    for key, (w1, h1) in sorted(s.one.items()):
        if key not in two:
            missing.append(key)
            continue
        w2, h2 = two[key]
        if w1 and h1 and not pictures.theme_picture(key) and (w2 < GROWTH * w1 or h2 < GROWTH * h1):
            small.append("%s: %dx%d at 1, %dx%d at 2" % (key, w1, h1, w2, h2))
    panel = [k for k in s.one if k.startswith("Bild der") and k not in missing]
    desktop.log("%d pictures compared, %d of them the property panel's: %s" % (
        len(s.one) - len(missing), len(panel), ", ".join("%s %r -> %r" % (k, s.one[k], two[k]) for k in panel)))
    if len(missing) > len(s.one) // 4:
        raise StepFailed("at scale 2 the places lack %d pictures: %s" % (len(missing), ", ".join(missing[:10])))
    if not any(k.startswith("Bild der Objektart") for k in panel) or not any(k.startswith("Bild der Gruppe")
                                                                             for k in panel):
        raise StepFailed("the property panel's caption and group pictures were not both compared: %r" % panel)
    if small:
        raise StepFailed("%d pictures did not grow with the scale: %s" % (len(small), "; ".join(small)))


def body(s):
    s.step("the pictures at scale 1", at_scale_one)
    s.step("the pictures at scale 2, twice as large", at_scale_two)


Scenario().run(body)
