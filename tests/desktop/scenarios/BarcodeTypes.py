"""Every barcode type on paper: the layout of one field of each type (made by tools/MakeBarcodeSheet.cpp) is
opened with -file=, printed through "Drucken ..." into a PDF file, and each field's place in the PDF, rendered at
400 dpi, reads back as its data with zbarimg, zxing-cpp or dmtxread. The types no reader here knows must print,
module by module, the symbol the zint command line makes of the same data (sampled at the middle of each
module of the printed symbol's box). A layout whose EAN-13 holds letters is not printed without a word: the question
before the print names the labels and the reason, and "Nein" prints nothing."""
import os
import re
import shutil
import subprocess

import numpy
import zxingcpp

from desktop import Scenario, StepFailed, click, find, gone, window
import desktop
from desktop import BUTTON, start_program

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")
LAYOUT = desktop.made(os.path.join(desktop.WORK, "AlleStrichcodes.tgl"))
FAULTY = desktop.made(os.path.join(desktop.WORK, "FalscherStrichcode.tgl"))
PDF = desktop.made(os.path.join(desktop.WORK, "alle-strichcodes.pdf"))
NOT_PRINTED = desktop.made(os.path.join(desktop.WORK, "falsch.pdf"))
DPI = 400


def dp_check(digits):
    s = sum(int(c) * (4 if i % 2 == 0 else 9) for i, c in enumerate(digits))
    return digits + str((10 - s % 10) % 10)


def code32(digits):
    s = 0
    for i in range(4):
        s += int(digits[2 * i])
        d = 2 * int(digits[2 * i + 1])
        s += d - 9 if d >= 10 else d
    n = int(digits + str(s % 10))
    out = ""
    for _ in range(6):
        out = "0123456789BCDFGHJKLMNPQRSTUVWXYZ"[n % 32] + out
        n //= 32
    return out


# Field places in millimetres as the layout tool puts them: (x, y, width, height).
def place_1d(t):
    width = {10: 40, 1: 45}.get(t, 64)
    return (3 + 70 * (t % 3), 3 + 17 * (t // 3), width, 15)


def place_2d(t):
    return (3 + 30 * (t % 7), 224 + 24 * (t // 7), 23, 23)


GS = "\x1d"
# Linear types by ordinal: (reader, what it reads); None: no reader here knows the type.
READ_1D = {
    0: ("zbar", "EAN-13:4006381333931"), 1: ("zbar", "EAN-8:96385074"), 2: None,
    3: ("zbar", "I2/5:012345"), 4: ("zbar", "CODE-39:TAGORA-39"),
    # Full ASCII: zbar gives the plain Code 39 characters, zxing-cpp the text.
    5: ("zbar", "CODE-39:T+A+G+O+R+A"), 6: ("zbar", "CODE-128:Tagora 128"), 7: ("zbar", "CODE-128:123456"),
    8: ("zbar", "CODE-128:Tagora-A"), 9: ("zbar", "UPC-A:036000291452"), 10: ("zbar", "UPC-E:04252614"),
    11: ("zbar", "CODE-128:010401234567890110ABC"), 12: ("zbar", "I2/5:15400141288763"),
    13: ("zbar", "I2/5:15400141288763"), 14: ("zbar", "I2/5:15400141288763"), 15: None, 16: None, 17: None,
    18: None, 19: ("zbar", "CODE-39:" + code32("12345678")), 20: ("zbar", "CODE-93:TAGORA93"),
    21: ("zbar", "Codabar:A123456B"), 22: ("zbar", "DataBar:0104012345678901"), 23: None,
    24: ("zbar", "DataBar-Exp:010401234567890110ABC123"), 25: ("zbar", "CODE-128:0104012345678901"),
    26: ("zbar", "CODE-128:00340123450000000017"), 27: ("zbar", "EAN-13:9783161484100"),
    28: ("zbar", "CODE-39:-01234562"), 29: None, 30: None, 31: ("zbar", "I2/5:" + dp_check("2104500100000")),
    32: ("zbar", "I2/5:" + dp_check("56310243031")), 33: None, 34: None, 35: None, 36: None, 37: None, 38: None,
}
READ_2D = {
    0: ("zbar", "QR-Code:Grüße aus Tagora"), 1: (zxingcpp.MircoQRCode, "12345"),
    2: ("zbar", "DataBar:0104012345678901"), 3: ("zbar", "DataBar:0104012345678901"),
    4: (zxingcpp.DataBarExpanded, "(01)04012345678901(10)ABC123"), 5: ("dmtx", "Tagora Data Matrix"),
    6: (zxingcpp.PDF417, "Tagora PDF417"), 7: None, 8: None, 9: (zxingcpp.Aztec, "Tagora Aztec"), 10: None,
    11: None, 12: None, 13: (zxingcpp.MaxiCode, "Tagora MaxiCode 2026"), 14: None,
    15: ("dmtx", "010401234567890110ABC"), 16: (zxingcpp.QRCode, "0104012345678901"),
}
# The types no reader here knows, by ordinal: libzint's symbology and the data the field holds.
ZINT_1D = {2: (7, "12345678"), 15: (2, "12345"), 16: (4, "12345"), 17: (6, "12345"), 18: (1, "123-45"),
           23: (30, "0401234567890"), 29: (51, "1234"), 30: (53, "1234"), 33: (87, "1234"), 34: (32, "Tagora"),
           35: (86, "12AB"), 36: (47, "12345"), 37: (28, "1234"), 38: (140, "1234")}
ZINT_2D = {7: (56, "Tagora"), 8: (84, "Tagora"), 10: (23, "Tagora 16k"), 11: (24, "Tagora 49"),
           12: (141, "Tagora One"), 14: (142, "Tagora Grid")}
ERRORS = re.compile(r"Feld zu|Falsch|Unerlaubt|Kein Code|zu lang|nicht erlaubt|Fehlerhaft|nur Ziffern")


def copy_fixtures(s):
    shutil.copy(os.path.join(FIXTURES, "AlleStrichcodes.tgl"), LAYOUT)
    shutil.copy(os.path.join(FIXTURES, "FalscherStrichcode.tgl"), FAULTY)


def open_layout(s):
    start_program(s, "-file=" + LAYOUT)


def print_pdf(s, path):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, path)
    # One label to a sheet: no start label to choose.
    click(find(d, BUTTON, "Druck starten"))


def printed(s):
    print_pdf(s, PDF)
    desktop.wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 90)


def gray(path):
    """The picture as a numpy array of grey values."""
    pic = desktop.Picture(path)
    rgb = numpy.frombuffer(pic.data[pic.start:pic.start + 3 * pic.w * pic.h], dtype=numpy.uint8)
    return rgb.reshape(pic.h, pic.w, 3).mean(axis=2).astype(numpy.uint8)


def write_pgm(path, pixels):
    h, w = pixels.shape
    with open(desktop.made(path), "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        f.write(pixels.tobytes())
    return path


def read(reader, pixels, path):
    """What a reader reads in the pixels: zbarimg or dmtxread (through the file path), or zxing-cpp for one
    format."""
    if not isinstance(reader, str):
        r = zxingcpp.read_barcode(pixels, formats=reader)
        return [r.text.replace(GS, "")] if r and r.valid else []
    write_pgm(path, pixels)
    if reader == "zbar":
        r = subprocess.run(["zbarimg", "--nodbus", "-q", "-Supca.enable", "-Supce.enable", "-Si25.min=4", path],
                           capture_output=True, text=True, timeout=120)
        return r.stdout.strip().split("\n")
    r = subprocess.run(["dmtxread", "-N1", "-m", "20000", path], capture_output=True, timeout=120)
    return ["".join(c for c in r.stdout.decode("latin-1") if c.isprintable())]


def zint_modules(symbology, data):
    """The symbol's modules as the zint command line makes them: rows of booleans, dark True."""
    out = subprocess.run(["zint", "-b", str(symbology), "-d", data, "--dump"], capture_output=True, text=True,
                         check=True, timeout=60).stdout
    rows = []
    for line in out.split("\n"):
        line = line.replace(" ", "").strip()
        if line:
            rows.append([b == "1" for c in line for b in format(int(c, 16), "04b")])
    return numpy.array(rows, dtype=bool)


def printed_modules(crop, shape, linear):
    """The printed symbol sampled at the middle of each of its modules: shape is (rows, columns) of the modules from
    the first dark to the last dark one. A linear code's box ends at the foot of its longest bar (the line of text
    below is left out); a stacked code's bars across its top and bottom edges are left out."""
    dark = crop < 128
    ys, xs = numpy.nonzero(dark)
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    if linear:
        runs = [numpy.argmin(numpy.append(dark[y0:, x], False)) for x in range(x0, x1)]
        y1 = y0 + max(runs)
    else:
        while y1 - y0 > 2 and dark[y0, x0:x1].mean() > 0.95:
            y0 += 1
        while y1 - y0 > 2 and dark[y1 - 1, x0:x1].mean() > 0.95:
            y1 -= 1
    rows, cols = shape
    mw, mh = (x1 - x0) / cols, (y1 - y0) / rows
    return numpy.array([[dark[int(y0 + (r + 0.5) * mh), int(x0 + (c + 0.5) * mw)] for c in range(cols)]
                        for r in range(rows)])


def same_as_zint(crop, symbology, data, linear):
    """None when the printed symbol has zint's modules, else what differs."""
    want = zint_modules(symbology, data)
    cols = numpy.nonzero(want.any(axis=0))[0]
    lines = numpy.nonzero(want.any(axis=1))[0]
    want = want[lines[0]:lines[-1] + 1, cols[0]:cols[-1] + 1]
    got = printed_modules(crop, want.shape, linear)
    wrong = numpy.argwhere(got != want)
    if len(wrong) == 0:
        return None
    return "%d of %d modules differ from zint's %d x %d symbol, first at row %d, column %d" % (
        len(wrong), want.size, want.shape[0], want.shape[1], wrong[0][0], wrong[0][1])


def every_type_reads_back(s):
    stem = os.path.join(desktop.WORK, "alle")
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-png", "-singlefile", PDF, stem], check=True, timeout=180)
    page = gray(desktop.made(stem + ".png"))
    words = desktop.pdf_words(PDF)
    faults, unread = [], []
    fields = [("1D", t, place_1d(t), READ_1D[t]) for t in range(39)] + \
             [("2D", t, place_2d(t), READ_2D[t]) for t in range(17)]
    px = DPI / 25.4
    for kind, t, (x, y, w, h), how in fields:
        m = 1.5
        crop = page[int((y - m) * px):int((y + h + m) * px), int((x - m) * px):int((x + w + m) * px)]
        crop = numpy.pad(crop, 40, constant_values=255)
        inside = " ".join(wd[1] for wd in words if x - 1 <= wd[2] and wd[4] <= x + w + 1 and y - 1 <= wd[3]
                          and wd[5] <= y + h + 1)
        if ERRORS.search(inside):
            faults.append("%s type %d prints an error: %r" % (kind, t, inside))
            continue
        if how is None:
            if (crop < 128).mean() < 0.005:
                faults.append("%s type %d prints no symbol" % (kind, t))
                continue
            symbology, data = (ZINT_1D if kind == "1D" else ZINT_2D)[t]
            differs = same_as_zint(crop, symbology, data, kind == "1D")
            if differs:
                write_pgm(os.path.join(desktop.WORK, "feld-%s-%02d.pgm" % (kind, t)), crop)
                faults.append("%s type %d: %s" % (kind, t, differs))
            unread.append("%s %d" % (kind, t))
            continue
        reader, wanted = how
        got = read(reader, crop, os.path.join(desktop.WORK, "feld-%s-%02d.pgm" % (kind, t)))
        if wanted not in got:
            faults.append("%s type %d reads %r with %s, not %r" % (kind, t, got, reader, wanted))
    desktop.log("compared module by module with zint: " + ", ".join(unread))
    if faults:
        raise StepFailed("; ".join(faults))


def faulty_layout_asks(s):
    s.program.stop()
    start_program(s, "-file=" + FAULTY)
    print_pdf(s, NOT_PRINTED)
    q = window(s.program, "Strichcodes fehlerhaft", roles=("dialog", "alert", "window"))
    said = q.description or ""
    if "Alle Etiketten" not in said or "nur Ziffern" not in said:
        raise StepFailed("the question before the print says %r" % said)
    click(find(q, BUTTON, "Nein"))
    gone(s.program, "Strichcodes fehlerhaft")
    # The run ends with the question: the main window is in front again, no print dialog is left.
    gone(s.program, "Drucken ...")
    desktop.main_window(s)
    if os.path.exists(NOT_PRINTED) and os.path.getsize(NOT_PRINTED) > 0:
        raise StepFailed("\"Nein\" printed all the same")


def body(s):
    s.step("the layouts in the work folder", copy_fixtures)
    s.step("the layout of every type opened with -file=", open_layout)
    s.step("printed into a PDF file", printed)
    s.step("each field of the PDF reads back as its data", every_type_reads_back)
    s.step("a layout with letters in an EAN-13 asks before it prints", faulty_layout_asks)


Scenario().run(body)
