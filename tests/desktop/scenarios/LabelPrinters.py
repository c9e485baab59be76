"""Label printers: a print service of the scenario's own (tests/desktop/printservice.py) with queues of a DYMO
LabelWriter 450 and a Brother QL-570 that use the drivers' own descriptions and filters, the raster each driver
reads kept. One-label layouts (tools/MakeLabelPrinterLayouts.cpp), each opened with -file= and printed once to its
label printer and once to "PDF-Datei": 89 x 28 mm (a size the DYMO lists upright) and 89 x 30 mm (one it does not
list, wider than its head) on the DYMO, 62 x 40 mm on the Brother's 62 mm tape; the raster the driver reads is no
wider than the printer's head and holds all the ink of the PDF at 1:1. An area over the whole 89 x 28 mm label:
before the job the program says that the DYMO cannot print to the label's edges, naming the printer and the edges,
and "Ja" prints it all the same."""
import ctypes
import os
import re
import shutil
import struct

from desktop import (BUTTON, Scenario, StepFailed, WORK, answer_questions, click, find, find_all, main_window, menu,
                     start_program, wait_until, window, windows)
import desktop
from printservice import PrintService, identical_labels_print

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
CUPS = PrintService()
MESSAGE = "Druckbereich des Druckers"
DPI = 300


def scheduler(s):
    CUPS.start(keep_raster=True)
    CUPS.add_driver_queue("DYMO", "dymo", "dymo:0/cups/model/lw450.ppd")
    CUPS.add_driver_queue("Brother", "ptouch", "ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd")


def open_layout(s, fixture):
    path = desktop.made(os.path.join(WORK, fixture))
    shutil.copy(os.path.join(FIXTURES, fixture), path)
    start_program(s, "-file=" + path)
    stem = fixture[:-4]
    wait_until(lambda: stem in desktop.name(main_window(s)), "the layout's name in the title", 20)


def end_program(s):
    menu(s.program, "Datei", "Beenden")
    answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()


def no_message(s):
    shown = [w for w in windows(s.program.app()) if desktop.name(w) == MESSAGE]
    if shown:
        raise StepFailed("the program warned: %s" % (shown[0].description or ""))


class Ink:
    """The dark dots of a page and the box they fill, in dots."""

    def __init__(self, width, height, dots):
        self.width, self.height = width, height
        xs = [x for x, _ in dots]
        ys = [y for _, y in dots]
        self.count = len(dots)
        self.box = (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if dots else (0, 0)

    def __str__(self):
        return "%d dots in %d x %d of a page of %d x %d" % (self.count, *self.box, self.width, self.height)


def raster_ink(path):
    """The ink of the first page of a CUPS raster file, read through the print system's own library."""
    cups = ctypes.CDLL("libcups.so.2")
    cups.cupsRasterOpen.restype = ctypes.c_void_p
    cups.cupsRasterOpen.argtypes = [ctypes.c_int, ctypes.c_int]
    cups.cupsRasterReadHeader2.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    cups.cupsRasterReadPixels.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_uint]
    cups.cupsRasterClose.argtypes = [ctypes.c_void_p]
    fd = os.open(path, os.O_RDONLY)
    raster = cups.cupsRasterOpen(fd, 0)
    header = ctypes.create_string_buffer(1796)
    try:
        if not cups.cupsRasterReadHeader2(raster, header):
            raise StepFailed("%s holds no raster page" % path)
        value = lambda offset: struct.unpack_from("<I", header.raw, offset)[0]
        resolution = (value(276), value(280))
        width, height, bits, line_bytes, space = value(372), value(376), value(388), value(392), value(400)
        if resolution != (DPI, DPI):
            raise StepFailed("the raster is of %d x %d dpi, not %d" % (*resolution, DPI))
        line = ctypes.create_string_buffer(line_bytes)
        # Black ink: a set bit in K (space 3), dark in white-based grey or RGB (0, 1, 18).
        dark_high = space == 3
        dots = []
        for y in range(height):
            cups.cupsRasterReadPixels(raster, line, line_bytes)
            row = line.raw
            if bits == 1:
                for i, byte in enumerate(row):
                    if byte != (0 if dark_high else 0xFF):
                        for b in range(8):
                            if ((byte >> (7 - b)) & 1) == (1 if dark_high else 0) and i * 8 + b < width:
                                dots.append((i * 8 + b, y))
            else:
                step = bits // 8
                for x in range(width):
                    v = row[x * step]
                    if (v > 127) if dark_high else (v < 128):
                        dots.append((x, y))
        return Ink(width, height, dots)
    finally:
        cups.cupsRasterClose(raster)
        os.close(fd)


def pdf_ink(pdf, stem):
    picture = desktop.pdf_page(pdf, os.path.join(WORK, stem), DPI)
    dots = [(x, y) for y in range(picture.h) for x, (r, _, _) in enumerate(picture.row(y)) if r < 128]
    return Ink(picture.w, picture.h, dots)


def print_label(s, pdf=None):
    """"Drucken ..." for one label (with pdf, through the set-up's PDF printer into that file)."""
    d = None
    if pdf:
        menu(s.program, "Datei", "Drucken")
        d = desktop.choose_pdf_file(s, pdf)
    identical_labels_print(s, 1, d, picker=False)


def whole_at_queue(fixture, queue, head):
    """A step: fixture printed to queue, whose head prints head millimetres across the label's feed."""
    def step(s):
        open_layout(s, fixture)
        rasters = len(CUPS.raster_files(queue))
        jobs = len(CUPS.jobs())
        print_label(s)
        CUPS.wait_for_job(jobs + 1)
        no_message(s)
        raster = wait_until(lambda: len(CUPS.raster_files(queue)) > rasters and CUPS.raster_files(queue)[-1],
                            "the raster the driver of %s read" % queue, 30)
        pdf = desktop.made(os.path.join(WORK, fixture[:-4] + ".pdf"))
        print_label(s, pdf)
        desktop.file_written(pdf)
        at_queue, filed = raster_ink(raster), pdf_ink(pdf, fixture[:-4])
        desktop.log("%s: the driver read %s; the PDF has %s" % (fixture, at_queue, filed))
        # The driver prints no wider than its head: a page wider than that loses what lies beyond.
        if at_queue.width > head * DPI / 25.4 + 1:
            raise StepFailed("%s: the driver got a page %d dots wide; its head prints %d" % (fixture, at_queue.width,
                                                                                         head * DPI / 25.4))
        # Turned or not, the same ink at the same scale: nothing cut off, nothing shrunk.
        turned = (at_queue.width > at_queue.height) != (filed.width > filed.height)
        box = tuple(reversed(at_queue.box)) if turned else at_queue.box
        if filed.count == 0 or abs(at_queue.count - filed.count) > 0.03 * filed.count + 50:
            raise StepFailed("%s: %d dots of ink at the driver, %d in the PDF" % (fixture, at_queue.count,
                                                                                 filed.count))
        if max(abs(a - b) for a, b in zip(box, filed.box)) > 4:
            raise StepFailed("%s: the ink spans %d x %d dots at the driver, %d x %d in the PDF"
                             % (fixture, *box, *filed.box))
        end_program(s)
    return step


def edges_said_before_the_job(s):
    open_layout(s, "DymoFlaeche.tgl")
    jobs = len(CUPS.jobs())
    print_label(s)
    m = window(s.program, MESSAGE, timeout=30)
    said = wait_until(lambda: m.description, "the message's text")
    desktop.log("message: " + said)
    for expected in ('Der Drucker "DYMO"', "am linken Rand 5,8 mm", "Fläche", "Trotzdem drucken?"):
        if expected not in said:
            raise StepFailed("the message lacks %r: %s" % (expected, said))
    if len(CUPS.jobs()) != jobs:
        raise StepFailed("the job went before the message was answered")
    click(find(m, BUTTON, re.compile("^&?Ja$")))
    desktop.gone(s.program, MESSAGE)
    CUPS.wait_for_job(jobs + 1)
    end_program(s)


def body(s):
    s.step("a print service with a DYMO LabelWriter 450 and a Brother QL-570 and their drivers", scheduler)
    try:
        s.step("89 x 28 mm, a size the DYMO lists: the driver gets all of it at 1:1",
               whole_at_queue("Dymo89x28.tgl", "DYMO", 56.9))
        s.step("89 x 30 mm, wider than the DYMO's head and a size it does not list: all of it at 1:1",
               whole_at_queue("Dymo89x30.tgl", "DYMO", 56.9))
        s.step("62 x 40 mm on the Brother's 62 mm tape: all of it at 1:1", whole_at_queue("Brother62.tgl", "Brother", 62.1))
        s.step("an area over the whole label: the DYMO's edges said before the job, printed all the same",
               edges_said_before_the_job)
    finally:
        CUPS.stop()


Scenario().run(body)
