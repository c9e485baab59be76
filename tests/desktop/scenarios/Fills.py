"""Pattern fills in a layout: the stored layout of the fills tests (tests/fixtures/fills/Muster.tgl: red stars in
the label region and seven surface fields, each with one pattern kind over a background colour of its own) opens
from the command line, every field shows its colour with its pattern over it on the screen, "PDF-Datei" prints the
fields the same, and the layout as the program saves it opens again and saves to the same bytes."""
import os
import shutil

from desktop import (Scenario, StepFailed, WORK, click, find, find_all, key, menu, wait_until, windows)
import desktop
from desktop import BUTTON, crop, label_area, main_window, start_program

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures", "fills", "Muster.tgl")
LAYOUT = desktop.made(os.path.join(WORK, "Muster.tgl"))
PDF = desktop.made(os.path.join(WORK, "muster.pdf"))
PAGE = os.path.join(WORK, "muster-seite")
desktop.made(PAGE + ".png")

# The background colour of each field, as the fills test stored them.
FIELDS = {"flowers": (0xF0, 0xE0, 0x00), "stars": (0x00, 0xB0, 0x00), "circles": (0xFF, 0x80, 0x00),
          "rays": (0x80, 0x00, 0xFF), "stripes": (0x00, 0xE0, 0xE0), "rhombs": (0xFF, 0x60, 0xC0),
          "Christmas stars": (0x80, 0x60, 0x00)}


def near(c, want, tolerance=10):
    return all(abs(c[i] - want[i]) <= tolerance for i in range(3))


def red(c):
    return c[0] > 190 and c[1] < 60 and c[2] < 60


def patterns_in_place(path, where, region=True):
    """Each field's colour covers a box of its own with its pattern drawn over part of it; the region's red
    stars lie outside the fields."""
    pic = desktop.Picture(path)
    boxes = {}
    reds = []
    for y in range(pic.h):
        for x in range(pic.w):
            c = pic.at(x, y)
            if red(c):
                reds.append((x, y))
                continue
            for name, want in FIELDS.items():
                if near(c, want):
                    b = boxes.setdefault(name, [x, y, x, y, 0])
                    b[0], b[1], b[2], b[3], b[4] = min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y), b[4] + 1
                    break
    faults = []
    for name, want in FIELDS.items():
        if name not in boxes or boxes[name][4] < 40:
            faults.append("no field with the %s shows its background" % name)
            continue
        x0, y0, x1, y1, count = boxes[name]
        area = (x1 - x0 + 1) * (y1 - y0 + 1)
        # The pattern leaves part of the background and covers part of it.
        if not 0.05 * area <= count <= 0.97 * area:
            faults.append("the field with the %s: background on %d of %d pixels" % (name, count, area))
        inside = sum(1 for x, y in reds if x0 + 2 <= x <= x1 - 2 and y0 + 2 <= y <= y1 - 2)
        if inside > 0:
            faults.append("the region's stars show through the field with the %s (%d pixels)" % (name, inside))
    desktop.log("%s: %d pixels of the region's stars" % (where, len(reds)))
    if region and len(reds) < 40:
        faults.append("the region's red stars are missing (%d pixels)" % len(reds))
    if faults:
        raise StepFailed("%s: %s" % (where, "; ".join(faults)))


def copy_layout(s):
    shutil.copyfile(FIXTURE, LAYOUT)
    os.chmod(LAYOUT, 0o644)


def open_layout(s):
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "Muster" in desktop.name(main_window(s)), "the layout's name in the title", 20)


def on_screen(s):
    # A click beside the label takes any selection off.
    x, y, w, h = label_area(s)
    desktop.click_at(x + w - 5, y + h - 5)
    desktop.until_holds(lambda: patterns_in_place(crop("pattern-label", label_area(s)), "the screen"),
                        "the patterns on the screen")


def print_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))

    def printed():
        for w in windows(s.program.app()):
            go_on = find_all(w, BUTTON, "Weiter")
            if go_on:
                click(go_on[0])
        return os.path.exists(PDF) and os.path.getsize(PDF) > 0
    wait_until(printed, "the PDF file", 30)
    desktop.file_written(PDF)


def in_pdf(s):
    r = desktop.subprocess.run(["pdftoppm", "-r", "60", "-png", "-singlefile", "-f", "1", "-l", "1", PDF, PAGE],
                               capture_output=True)
    if r.returncode != 0 or not os.path.exists(PAGE + ".png"):
        raise StepFailed("pdftoppm could not render the PDF: %s" % r.stderr.decode(errors="replace"))
    patterns_in_place(PAGE + ".png", "the PDF")


def save(s):
    """Datei → Speichern (ctrl+s) writes the layout in place; its bytes."""
    before = os.stat(LAYOUT)
    main_window(s)
    key("ctrl+s")
    desktop.answer_questions(s, ["Ja", "OK"], wait=2.0)
    desktop.file_replaced(LAYOUT, before)
    with open(LAYOUT, "rb") as f:
        return f.read()


SAVED = {}


def first_save(s):
    # The program's own thumbnail (at the screen's scale) replaces the one the tests stored.
    SAVED["first"] = save(s)


def saved_unchanged(s):
    """The layout as the program saved it opens again and saves to the same bytes."""
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=2.0)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "Muster" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    desktop.screen_settles("reopened-label", label_area(s))
    got, want = save(s), SAVED["first"]
    if want != got:
        first = next((i for i in range(min(len(want), len(got))) if want[i] != got[i]), min(len(want), len(got)))
        raise StepFailed("the layout saved again differs (%d bytes against %d, first at %d)"
                         % (len(got), len(want), first))


def body(s):
    s.step("copy the stored layout with pattern fills", copy_layout)
    s.step("start with the layout", open_layout)
    s.step("each pattern in its field on the screen", on_screen)
    if s.step("print into a PDF file", print_pdf, optional=True):
        s.step("each pattern in its field in the PDF", in_pdf, optional=True)
    s.step("save", first_save)
    s.step("open again and save: the same bytes", saved_unchanged)


Scenario().run(body)
