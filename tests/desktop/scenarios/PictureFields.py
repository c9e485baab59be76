"""Picture fields of a mail-merge layout, end to end: a 3 x 8 sheet whose labels print one record each, a CSV of
three records whose »Bild« column names three pictures, attached with the mail-merge bar. Three picture fields
drawn with "Neues Bild" take one red PNG each through the picture source dialog, the first with a frame of
1.5 mm turned on in its output stage ("Rahmen um Bild:"); a blue JPEG is then dragged
from another X client (an XDND drag source of our own, driven by real pointer input) and dropped on the third,
which asks whether to replace its picture and takes the JPEG. A fourth field takes its picture from the record's
»Bild« column. Printed through "PDF-Datei" for all three records, each label shows red, red, blue and its record's
own picture in their places (pdftoppm probes), the first field's frame 1.5 mm wide round its picture where
the field lies, and the PDF holds each record's picture at its own size (pdfimages). Saved, the layout holds the PNG's data once for its two fields and the JPEG's
once; opened again with -file= and saved again, the file keeps every byte."""
import os
import re
import subprocess
import sys
import threading
import time

from desktop import (Scenario, StepFailed, WORK, click, find, find_all, gone, key, type_text, wait_until, window,
                     windows)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PNG = desktop.made(os.path.join(WORK, "rot.png"))
JPEG = desktop.made(os.path.join(WORK, "blau.jpg"))
# The records' pictures: each its own colour and size.
MERGED = [("gruen.png", "#00c000", "100x75", (0, 192, 0)), ("magenta.png", "#ff00ff", "80x60", (255, 0, 255)),
          ("tuerkis.png", "#00ffff", "64x48", (0, 255, 255))]
for _name, *_ in MERGED:
    desktop.made(os.path.join(WORK, _name))
CSV = desktop.made(os.path.join(WORK, "bilder.csv"))
PDF = desktop.made(os.path.join(WORK, "bilder.pdf"))
LAYOUT = desktop.made(os.path.join(WORK, "bilder.tgl"))
SOURCE_DIALOG = "Informationen zum Bild:"
PROPERTIES = "Eigenschaften des Bildes:"

# The fields on the first label (left, top, right, bottom in millimetres on the sheet) and what they show.
FIELD_A = (3, 3, 21, 17)
FIELD_B = (25, 3, 43, 17)
FIELD_C = (47, 3, 65, 17)
FIELD_D = (3, 20, 31, 35)
RED, BLUE = (255, 0, 0), (0, 0, 255)
LABEL_W = 70
DPMM = 10  # the PDF's page rendered at 254 dpi: ten pixels a millimetre


def centre_of(box):
    return ((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0)


def near(c, want, tolerance=60):
    return max(abs(c[i] - want[i]) for i in range(3)) <= tolerance


def make_files(s):
    def convert(*args):
        r = subprocess.run(["convert"] + list(args), capture_output=True)
        if r.returncode != 0:
            raise StepFailed("could not make %s: %s" % (args[-1], r.stderr.decode(errors="replace")))
    convert("-size", "120x90", "xc:#ff0000", PNG)
    convert("-size", "96x72", "xc:#0000ff", "-quality", "95", JPEG)
    for name, colour, size, _ in MERGED:
        convert("-size", size, "xc:" + colour, os.path.join(WORK, name))
    with open(CSV, "w", encoding="utf-8") as f:
        f.write('"Name","Bild"\n')
        for i, (name, *_) in enumerate(MERGED, 1):
            f.write('"Satz%d","%s"\n' % (i, name))


def type_file_name(dialog, path):
    boxes = [t for t in find_all(dialog, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    click(max(boxes, key=lambda t: desktop.extents(t)[1]))
    key("ctrl+a")
    type_text(path)
    key("Return")


def attach_csv(s):
    w = main_window(s)
    click(find(w, BUTTON, "Vorhandene Datenquelle verwenden"))
    fd = window(s.program, re.compile("Datenquelle|Öffnen|Open"), roles=("dialog", "file chooser"))
    type_file_name(fd, CSV)
    wiz = window(s.program, re.compile("^Import von Textdateien"))
    for _ in range(5):
        if desktop.wizard_next(s.program, wiz, re.compile("^Import von Textdateien")) == "closed":
            break
    gone(s.program, re.compile("^Import von Textdateien"))
    find(main_window(s), "label", CSV, timeout=5)


def steady_work_area(s):
    """Waits until the work area keeps its place and size: the mail-merge bar and a first field's tools
    make the main window lay itself out anew a while after they show."""
    seen = [None]

    def same():
        now = desktop.label_area(s)
        if now == seen[0]:
            return True
        seen[0] = now
        time.sleep(0.3)
        return False
    wait_until(same, "the work area to keep its place")


def draw_picture_field(s, box):
    tool = find(main_window(s), None, "Neues Bild")
    click(tool)
    wait_until(lambda: tool.getState().contains(desktop.pyatspi.STATE_CHECKED), "the tool \"Neues Bild\" on")
    steady_work_area(s)
    x1, y1 = page_point(s, box[0], box[1])
    desktop.log("drag from %d,%d" % (x1, y1))
    desktop.move(x1, y1)
    desktop.xdo("mousedown", 1)
    desktop.move(x1 + 3, y1 + 3)
    # The first field's drag makes the main window lay itself out anew: the end is found in the new layout.
    steady_work_area(s)
    x2, y2 = page_point(s, box[2], box[3])
    desktop.log("drag to %d,%d" % (x2, y2))
    for i in range(1, 13):
        desktop.move(x1 + 3 + (x2 - x1 - 3) * i // 12, y1 + 3 + (y2 - y1 - 3) * i // 12)
    desktop.xdo("mouseup", 1)
    desktop.settle()
    # A picture field just drawn asks for its picture at once.
    return window(s.program, SOURCE_DIALOG)


def take_over(s, d):
    """Return takes the picture source over; the field's own dialog follows and is taken over as it stands."""
    click(d)  # the dialog, not a control of it, has the keys
    key("Return")
    gone(s.program, SOURCE_DIALOG, timeout=30)
    p = window(s.program, PROPERTIES)
    click(find(p, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, PROPERTIES)


def png_from_file(s, box, edit=None):
    d = draw_picture_field(s, box)
    click(find(d, "page tab", "Datei"))
    click(find(d, BUTTON, "Datei"))
    chooser = window(s.program, re.compile("^Bilddatei auswählen"), timeout=20)
    click(desktop.labelled(chooser, ["text", "entry"], "Datei oder Ordner:"))
    key("ctrl+a")
    type_text(PNG)
    key("Return")
    gone(s.program, re.compile("^Bilddatei auswählen"))
    find(d, None, "Bilddatei: " + os.path.basename(PNG))
    if edit:
        edit(d)
    take_over(s, d)


FRAME_MM = 1.5
FRAME_COLOUR = (95, 158, 160)  # the frame's colour unless a person chooses another


def framed(d):
    """The output stage's "Rahmen um Bild:" turned on and FRAME_MM thick."""
    # The header opens by its arrow on the left; its caption is where the panel is dragged from.
    header = find(d, None, "Ausgabebild")
    click(header, 12, desktop.extents(header)[3] // 2)
    click(find(d, "check box", re.compile("^Rahmen um Bild")))
    click(find(d, None, "Rahmendicke"))
    key("ctrl+a")
    type_text(("%.1f" % FRAME_MM).replace(".", ","))
    key("Tab")


def screen_colour(s, mm):
    x, y = page_point(s, *mm)
    shot = desktop.Picture(desktop.crop("label-%d-%d" % (int(mm[0]), int(mm[1])), (x - 2, y - 2, 5, 5)))
    return shot.at(2, 2)


def shows(s, box, colour, what):
    seen = [None]

    def now():
        seen[0] = screen_colour(s, centre_of(box))
        return near(seen[0], colour)
    try:
        wait_until(now, what, 15)
    except StepFailed:
        raise StepFailed("%s: the label shows %r there" % (what, seen[0]))


def fields_a_and_b(s):
    png_from_file(s, FIELD_A, framed)
    shows(s, FIELD_A, RED, "the red PNG in the first field")
    png_from_file(s, FIELD_B)
    shows(s, FIELD_B, RED, "the red PNG in the second field")
    png_from_file(s, FIELD_C)
    shows(s, FIELD_C, RED, "the red PNG in the third field")


class DragSource:
    """Our XDND drag source in a process of its own, a small window at a screen point offering files."""

    def __init__(self, at, files, timeout):
        self.lines = []
        self.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "dragsource.py"), str(at[0]), str(at[1]),
                                      str(timeout)] + files, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.proc.stdout:
            desktop.log("drag source: " + line.strip())
            self.lines.append(line.strip())

    def said(self, word):
        return any(line.startswith(word) for line in self.lines)

    def end(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait()


def drop_jpeg(s):
    at = (1240, 990)  # the screen's bottom right corner, away from the label
    src = DragSource(at, [JPEG], desktop.scaled(60))
    try:
        wait_until(lambda: src.said("ready"), "the drag source's window")
        tx, ty = page_point(s, *centre_of(FIELD_C))
        desktop.move(*at)
        desktop.xdo("mousedown", 1)
        for i in range(1, 13):
            desktop.move(at[0] + (tx - at[0]) * i // 12, at[1] + (ty - at[1]) * i // 12)
        # A last step on the field: the layout answers whether it takes the files there.
        desktop.move(tx + 1, ty)
        wait_until(lambda: src.said("accepted"), "the layout to accept the dragged file")
        desktop.xdo("mouseup", 1)
        wait_until(lambda: src.said("dropped"), "the drop")
        if not src.said("dropped True"):
            raise StepFailed("the drop was refused")
        # The field has a picture: the program asks before it replaces it.
        q = wait_until(lambda: [w for w in windows(s.program.app()) if desktop.role(w) != "frame"
                                and find_all(w, BUTTON, "Ja")], "the question whether to replace the picture")[0]
        if not find_all(q, None, re.compile("Bild")):
            raise StepFailed("the question does not speak of the picture: %r" % desktop.name(q))
        ja = find(q, BUTTON, "Ja")
        click(ja)
        # On a loaded machine the question can stand before it takes input, and the click is lost: the
        # drop then waits on the answer. Answer again while the question still stands.
        for _ in range(2):
            try:
                wait_until(lambda: src.said("finished") or src.proc.poll() is not None or not desktop.showing(ja),
                           "the question to be answered", timeout=5)
            except StepFailed:
                pass
            if not desktop.showing(ja):
                break
            click(ja)
        wait_until(lambda: src.said("finished") or src.proc.poll() is not None, "the drop to finish")
    finally:
        src.end()
    shows(s, FIELD_C, BLUE, "the dropped JPEG in the third field")
    shows(s, FIELD_A, RED, "the first field still red")


def merge_field(s):
    d = draw_picture_field(s, FIELD_D)
    click(find(d, "page tab", "Seriendruck-Datei"))
    combo = find(d, "combo box", "Aus Feld")
    click(combo)
    click(find(s.program, ["list item", "menu item"], "Bild"))
    take_over(s, d)


def print_pdf(s):
    click(main_window(s))
    desktop.print_to_pdf(s, PDF)


def pdf_pictures(s):
    stem = os.path.join(WORK, "bilder-seite")
    page = desktop.pdf_page(PDF, stem, int(DPMM * 25.4))

    def at(mm):
        return page.at(int(round(mm[0] * DPMM)), int(round((mm[1] + 0.5) * DPMM)))

    faults = []
    for i, (name, _, _, colour) in enumerate(MERGED):
        # The first field's red is probed inside its frame below.
        for box, want, what in ((FIELD_B, RED, "the second PNG field"),
                                (FIELD_C, BLUE, "the JPEG field"), (FIELD_D, colour, "the picture of " + name)):
            cx, cy = centre_of(box)
            c = at((cx + i * LABEL_W, cy))
            if not near(c, want):
                faults.append("label %d: %s is %r, not %r" % (i + 1, what, c, want))
        # Beside the fields the label stays white.
        c = at((i * LABEL_W + 50, 27))
        if c != (255, 255, 255):
            faults.append("label %d is %r beside its fields" % (i + 1, c))
    # The fourth label has no record to print.
    c = at((centre_of(FIELD_A)[0], centre_of(FIELD_A)[1] + 37))
    if c != (255, 255, 255):
        faults.append("a fourth label is printed: %r" % (c,))
    # The first field's frame: a band FRAME_MM wide around the red picture, in the same place on every label.
    boxes = []
    for i in range(len(MERGED)):
        x0, y0 = int((i * LABEL_W + FIELD_A[0] - 2) * DPMM), int((FIELD_A[1] - 2 + 0.5) * DPMM)
        x1, y1 = int((i * LABEL_W + FIELD_A[2] + 2) * DPMM), int((FIELD_A[3] + 2 + 0.5) * DPMM)
        hits = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if near(page.at(x, y), FRAME_COLOUR, 40)]
        if not hits:
            faults.append("label %d: the first field has no frame" % (i + 1))
            continue
        left, right = min(x for x, _ in hits), max(x for x, _ in hits)
        top, bottom = min(y for _, y in hits), max(y for _, y in hits)
        boxes.append((left - i * LABEL_W * DPMM, top, right - i * LABEL_W * DPMM, bottom))
        mx, my = (left + right) // 2, (top + bottom) // 2
        band_x = sum(1 for x in range(left, mx) if near(page.at(x, my), FRAME_COLOUR, 40)) / float(DPMM)
        band_y = sum(1 for y in range(top, my) if near(page.at(mx, y), FRAME_COLOUR, 40)) / float(DPMM)
        if abs(band_x - FRAME_MM) > 0.3 or abs(band_y - FRAME_MM) > 0.3:
            faults.append("label %d: the frame is %.1f mm wide on the left and %.1f mm on top, not %.1f"
                          % (i + 1, band_x, band_y, FRAME_MM))
        if not near(page.at(mx, my), RED):
            faults.append("label %d: inside the frame lies %r, not the picture" % (i + 1, page.at(mx, my)))
    if boxes:
        # The picture (4:3) fills the field's width and is centred in its height; the frame runs round it.
        left, top, right, bottom = (v / float(DPMM) for v in boxes[0])
        high = (FIELD_A[2] - FIELD_A[0]) * 3 / 4.0
        want = (FIELD_A[0], FIELD_A[1] + 0.5 + (FIELD_A[3] - FIELD_A[1] - high) / 2, FIELD_A[2])
        if max(abs(left - want[0]), abs(top - want[1]), abs(right - want[2])) > 0.6:
            faults.append("the first field's frame runs from %.1f,%.1f to %.1f mm, not from %.1f,%.1f to %.1f mm"
                          % (left, top, right, *want))
    if len(boxes) > 1 and any(max(abs(b[k] - boxes[0][k]) for k in range(4)) > 2 for b in boxes):
        faults.append("the frame lies in different places on the labels: %r" % boxes)
    listing = subprocess.run(["pdfimages", "-list", PDF], capture_output=True, text=True, check=True).stdout
    desktop.log("pdfimages -list:\n" + listing)
    sizes = [tuple(int(v) for v in line.split()[3:5]) for line in listing.split("\n")[2:] if line.strip()]
    for name, _, size, _ in MERGED:
        want = tuple(int(v) for v in size.split("x"))
        if want not in sizes:
            faults.append("the PDF holds no image of %s's %dx%d pixels" % (name, *want))
    if faults:
        raise StepFailed("; ".join(faults))


def save_layout(s):
    click(main_window(s))
    desktop.save_layout_as(s, LAYOUT)


def one_entry_each(s):
    """The layout's picture record holds each distinct picture once: the PNG's bytes once for its two fields."""
    with open(LAYOUT, "rb") as f:
        data = f.read()
    faults = []
    for path in (PNG, JPEG):
        with open(path, "rb") as f:
            picture = f.read()
        n = data.count(picture)
        if n != 1:
            faults.append("%s is stored %d times" % (os.path.basename(path), n))
    if faults:
        raise StepFailed("; ".join(faults))


def body(s):
    s.step("make the pictures and the CSV", make_files)
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels printing the mail merge", lambda s: new_layout(s, contents="Seriendruck"))
    s.step("the CSV attached with the mail-merge bar", attach_csv)
    s.step("three picture fields drawn, each takes the PNG through the picture source dialog", fields_a_and_b)
    s.step("a JPEG dragged from another client and dropped on the third field", drop_jpeg)
    s.step("a fourth field takes its picture from »Bild«", merge_field)
    s.step("print three records into a PDF file", print_pdf)
    s.step("the PDF shows each picture in its place", pdf_pictures)
    s.step("save the layout", save_layout)
    s.step("the layout stores each picture once", one_entry_each)
    s.step("reopened and saved again, the layout keeps every byte",
           lambda s: desktop.reopen_saves_same_bytes(s, LAYOUT, "bilder"))


Scenario().run(body)
