"""A stored layout of pattern fills, as the real-session scenarios of the fills check it: red stars in the label
region and surface fields, each with one pattern kind over a background colour of its own. It opens from the
command line, every field shows its colour with its pattern over it on the screen, "PDF-Datei" prints the fields
the same, and the layout as the program saves it opens again and saves to the same bytes."""
import os
import shutil

from desktop import (StepFailed, WORK, click, find, find_all, key, menu, wait_until, windows)
import desktop
from desktop import BUTTON, crop, label_area, main_window, start_program

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "fills")


def near(c, want, tolerance=10):
    return all(abs(c[i] - want[i]) <= tolerance for i in range(3))


def red(c):
    return c[0] > 190 and c[1] < 60 and c[2] < 60


DOT_COLUMNS, DOT_ROWS = 12, 8


def dot_cells(path, colour, where):
    """The share of dark pixels in each of DOT_COLUMNS x DOT_ROWS cells of the box that the background
    COLOUR covers in the picture at PATH."""
    pic = desktop.Picture(path)
    x0, y0, x1, y1 = pic.w, pic.h, -1, -1
    background = by_colour(lambda c: near(c, colour))
    for y in range(pic.h):
        for x, c in enumerate(pic.row(y)):
            if background(c):
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
    if x1 - x0 < 3 * DOT_COLUMNS or y1 - y0 < 3 * DOT_ROWS:
        raise StepFailed("%s: no region of the background colour" % where)
    dark = [0] * (DOT_COLUMNS * DOT_ROWS)
    every = [0] * (DOT_COLUMNS * DOT_ROWS)
    w, h = x1 - x0 + 1, y1 - y0 + 1
    is_dark = by_colour(lambda c: max(c) < 100)
    for y in range(y0, y1 + 1):
        row = (y - y0) * DOT_ROWS // h * DOT_COLUMNS
        for x, c in enumerate(pic.row(y, x0, x1 + 1), x0):
            i = row + (x - x0) * DOT_COLUMNS // w
            every[i] += 1
            if is_dark(c):
                dark[i] += 1
    desktop.log("%s: region %dx%d at %d,%d, %d dark pixels" % (where, w, h, x0, y0, sum(dark)))
    return [d / max(1, n) for d, n in zip(dark, every)]


def by_colour(test):
    """test(colour), worked out once for each colour: a picture of a label has few colours and many pixels."""
    known = {}

    def look(c):
        r = known.get(c)
        if r is None:
            r = known[c] = test(c)
        return r
    return look


RED = object()  # a pixel of the region's stars


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    va = sum((x - ma) ** 2 for x in a)
    vb = sum((y - mb) ** 2 for y in b)
    return cov / (va * vb) ** 0.5 if va > 0 and vb > 0 else 0.0


class PatternLayout:
    """The stored layout FILE of tests/fixtures/fills with FIELDS, the background colour of each field by the
    name of its pattern."""

    def __init__(self, file, fields, stars=True):
        self.fixture = os.path.join(FIXTURES, file)
        self.fields = fields
        # False: the pattern fills the label region itself, and there are no stars around it.
        self.stars = stars
        stem = os.path.splitext(file)[0]
        self.layout = desktop.made(os.path.join(WORK, file))
        self.pdf = desktop.made(os.path.join(WORK, stem.lower() + ".pdf"))
        self.page = os.path.join(WORK, stem.lower() + "-seite")
        self.saved = {}

    def patterns_in_place(self, path, where):
        """Each field's colour covers a box of its own with its pattern drawn over part of it; the region's red
        stars lie outside the fields."""
        pic = desktop.Picture(path)
        boxes = {}
        reds = []
        # Red, the name of the first field whose colour it is, or "" for any other colour.
        kind = by_colour(lambda c: RED if red(c) else next((n for n, want in self.fields.items() if near(c, want)), ""))
        for y in range(pic.h):
            for x, c in enumerate(pic.row(y)):
                name = kind(c)
                if not name:
                    continue
                if name is RED:
                    reds.append((x, y))
                    continue
                b = boxes.setdefault(name, [x, y, x, y, 0])
                b[0], b[1], b[2], b[3], b[4] = min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y), b[4] + 1
        faults = []
        for name, want in self.fields.items():
            if name not in boxes or boxes[name][4] < 40:
                faults.append("no field with the %s shows its background" % name)
                continue
            x0, y0, x1, y1, count = boxes[name]
            area = (x1 - x0 + 1) * (y1 - y0 + 1)
            # The pattern leaves part of the background and covers part of it.
            if not 0.05 * area <= count <= 0.97 * area:
                faults.append("the field with the %s: background on %d of %d pixels" % (name, count, area))
            inside = sum(1 for x, y in reds if x0 + 2 <= x <= x1 - 2 and y0 + 2 <= y <= y1 - 2)
            if self.stars and inside > 0:
                faults.append("the region's stars show through the field with the %s (%d pixels)" % (name, inside))
        desktop.log("%s: %d pixels of the region's stars" % (where, len(reds)))
        if self.stars and len(reds) < 40:
            faults.append("the region's red stars are missing (%d pixels)" % len(reds))
        if faults:
            raise StepFailed("%s: %s" % (where, "; ".join(faults)))

    def copy_layout(self, s):
        shutil.copyfile(self.fixture, self.layout)
        os.chmod(self.layout, 0o644)

    def open_layout(self, s):
        start_program(s, "-file=" + self.layout)
        wait_until(lambda: "Muster" in desktop.name(main_window(s)), "the layout's name in the title", 20)

    def on_screen(self, s):
        # A click beside the label takes any selection off.
        x, y, w, h = label_area(s)
        desktop.click_at(x + w - 5, y + h - 5)
        shot = [None]

        def shown():
            shot[0] = crop("pattern-label", label_area(s))
            self.patterns_in_place(shot[0], "the screen")
        desktop.until_holds(shown, "the patterns on the screen")
        self.screen = shot[0]

    def print_pdf(self, s):
        menu(s.program, "Datei", "Drucken")
        d = desktop.choose_pdf_file(s, self.pdf)
        click(find(d, BUTTON, "Druck starten"))

        def printed():
            for w in windows(s.program.app()):
                go_on = find_all(w, BUTTON, "Weiter")
                if go_on:
                    click(go_on[0])
            return os.path.exists(self.pdf) and os.path.getsize(self.pdf) > 0
        wait_until(printed, "the PDF file", 30)
        desktop.file_written(self.pdf)

    def in_pdf(self, s):
        self.patterns_in_place(desktop.pdf_page(self.pdf, self.page, 60).path, "the PDF")

    def dots_where_the_screen_shows_them(self, s):
        """The printed dots lie where the screen shows them: the region, found by its background colour on
        the screen and on a finer picture of the page, is cut into cells, and the share of dark dot pixels
        in each cell must rise and fall alike in both pictures (whatever the zoom of the screen)."""
        fine = desktop.pdf_page(self.pdf, self.page + "-fein", 150).path
        colour = next(iter(self.fields.values()))
        screen = dot_cells(self.screen, colour, "the screen")
        paper = dot_cells(fine, colour, "the PDF")
        alike = correlation(screen, paper)
        mirrored = correlation(screen, [paper[(i // DOT_COLUMNS) * DOT_COLUMNS + DOT_COLUMNS - 1 - i % DOT_COLUMNS]
                                        for i in range(len(paper))])
        desktop.log("dots per cell, screen against paper: correlation %.2f (mirrored paper %.2f)"
                    % (alike, mirrored))
        if alike < 0.8:
            raise StepFailed("the printed dots lie elsewhere than on the screen (correlation %.2f)" % alike)

    def save(self, s):
        """Datei → Speichern (ctrl+s) writes the layout in place; its bytes."""
        before = os.stat(self.layout)
        desktop.made(os.path.splitext(self.layout)[0] + ".tgbak")  # the old file, kept as the backup
        main_window(s)
        key("ctrl+s")
        desktop.answer_questions(s, ["Ja", "OK"], wait=2.0, done=lambda: desktop.is_replaced(self.layout, before))
        desktop.file_replaced(self.layout, before)
        with open(self.layout, "rb") as f:
            return f.read()

    def first_save(self, s):
        # The program's own thumbnail (at the screen's scale) replaces the one the tests stored.
        self.saved["first"] = self.save(s)

    def saved_unchanged(self, s):
        """The layout as the program saved it opens again and saves to the same bytes."""
        menu(s.program, "Datei", "Beenden")
        desktop.answer_questions(s, ["Nein"], wait=2.0)
        s.program.wait_exit()
        start_program(s, "-file=" + self.layout)
        wait_until(lambda: "Muster" in desktop.name(main_window(s)), "the layout's name in the title", 20)
        desktop.screen_settles("reopened-label", label_area(s))
        got, want = self.save(s), self.saved["first"]
        if want != got:
            first = next((i for i in range(min(len(want), len(got))) if want[i] != got[i]), min(len(want), len(got)))
            raise StepFailed("the layout saved again differs (%d bytes against %d, first at %d)"
                             % (len(got), len(want), first))

    def body(self, s):
        s.step("copy the stored layout with pattern fills", self.copy_layout)
        s.step("start with the layout", self.open_layout)
        s.step("each pattern in its field on the screen", self.on_screen)
        if s.step("print into a PDF file", self.print_pdf, optional=True):
            s.step("each pattern in its field in the PDF", self.in_pdf, optional=True)
        s.step("save", self.first_save)
        s.step("open again and save: the same bytes", self.saved_unchanged)

    def region_body(self, s, name, confetti=False):
        """The checks of a layout whose label region carries the pattern NAME; the program is left running."""
        s.step("%s: copy the stored layout" % name, self.copy_layout)
        s.step("%s: start with the layout" % name, self.open_layout)
        s.step("%s: the pattern in its region on the screen" % name, self.on_screen)
        if s.step("%s: print into a PDF file" % name, self.print_pdf, optional=True):
            s.step("%s: the pattern in its region in the PDF" % name, self.in_pdf, optional=True)
            if confetti:
                s.step("%s: printed where the screen shows them" % name, self.dots_where_the_screen_shows_them,
                       optional=True)
        s.step("%s: save" % name, self.first_save)
        s.step("%s: open again and save: the same bytes" % name, self.saved_unchanged)

    def close(self, s):
        menu(s.program, "Datei", "Beenden")
        desktop.answer_questions(s, ["Nein"], wait=2.0)
        s.program.wait_exit()
