"""GS1 Data Matrix and GS1 QR Code with their symbol options on the GS1 page: a GS1 Data Matrix of 24 x 24
elements and a GS1 QR Code with error correction H, each set in the 2D code dialog, printed through the PDF
printer; at 600 dpi the symbols read back with their application identifiers, the Data Matrix only as a
symbol of 24 x 24, the QR Code's format information says level H."""
import os
import re
import subprocess

from desktop import (Scenario, StepFailed, click, drag, find, find_all, gone, key, labelled, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start

DIALOG = "Eigenschaften des 2D-Codefeldes:"
PDF = desktop.made(os.path.join(desktop.WORK, "gs1.pdf"))
CONTENT = "(01)04012345678901(21)ABC123"
PLAIN = "010401234567890121ABC123"


DATA = {}


def choose(d, caption, item):
    """Picks item in the combo box of that caption: its list opened, the item typed and taken with Return
    (a long list need not scroll to it)."""
    box = labelled(d, "combo box", caption)
    click(box)

    def list_open():
        if box.getState().contains(desktop.pyatspi.STATE_EXPANDED) or find_all(box, "list item"):
            return True
        return any(find_all(w, "list item") for w in desktop.windows(d.getApplication())
                   if desktop.role(w) not in ("dialog", "frame", "alert"))
    wait_until(list_open, "the list of %r open" % caption)
    type_text(item)
    key("Return")

    def shows():
        shown = desktop.name(labelled(d, "combo box", caption))
        if shown != item:
            raise StepFailed("the box %r shows %r, not %r" % (caption, shown, item))
    desktop.until_holds(shows, "the box %r showing %r" % (caption, item))


def draw_code(s, x1, kind, option_tab, option_label, option_item):
    DATA["program"] = s.program
    click(find(main_window(s), None, "Neues 2D-Codefeld"))
    drag(*page_point(s, x1, 3), *page_point(s, x1 + 30, 33))
    d = window(s.program, DIALOG)
    # The dialog opens on the page shown last.
    click(find(d, "page tab", re.compile("^Eigenschaften des 2D")))
    choose(d, "2D-Codeart:", kind)
    click(find(d, ["text", "paragraph", "document text", "entry"], "Text:"))
    key("ctrl+a")
    type_text(CONTENT)
    click(find(d, "page tab", re.compile(option_tab)))
    choose(d, option_label, option_item)
    # No plain text beside the symbol: the picture holds the symbol alone.
    choose(d, "Klartext-Ausgabe (HRI):", "Keine Ausgabe")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)


def datamatrix(s):
    draw_code(s, 2, "GS1-DataMatrix", "Optionen", "Symbolgröße:", "24 × 24 Elemente")


def qr(s):
    draw_code(s, 36, "GS1-QR-Code", "Optionen", "Fehlerkorrektur:", "ECC-Level H (30%)")


def print_pdf(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))

    def printed():
        for w in desktop.windows(s.program.app()):
            go_on = find_all(w, BUTTON, "Weiter")
            if go_on:
                click(go_on[0])
        return os.path.exists(PDF) and os.path.getsize(PDF) > 0
    wait_until(printed, "the PDF file", 30)
    desktop.file_written(PDF)


def first_label(s):
    """The first label (70 x 37 mm at the sheet's top left) of the PDF at 600 dpi."""
    stem = os.path.join(desktop.WORK, "gs1-page")
    subprocess.run(["pdftoppm", "-r", "600", "-png", "-singlefile", "-f", "1", "-l", "1", "-x", "0", "-y", "0",
                    "-W", str(70 * 600 // 25), "-H", str(37 * 600 // 25), PDF, stem], check=True, timeout=120)
    return desktop.made(stem + ".png")


def half(png, left):
    out = desktop.made(png[:-4] + ("-left" if left else "-right") + ".png")
    subprocess.run(["convert", png, "-gravity", "West" if left else "East", "-crop", "50%x100%+0+0", "+repage",
                    out], check=True)
    return out


def qr_level(png):
    """The error correction level in the QR symbol's format information, read from its modules."""
    trimmed = desktop.made(png[:-4] + "-trim.png")
    subprocess.run(["convert", png, "-colorspace", "Gray", "-threshold", "50%", "-trim", "+repage", trimmed],
                   check=True)
    w = int(subprocess.run(["identify", "-format", "%w", trimmed], capture_output=True, text=True).stdout)
    row = subprocess.run(["convert", trimmed, "-crop", "%dx1+0+2" % w, "-depth", "8", "gray:-"],
                         capture_output=True).stdout
    run = next(i for i, v in enumerate(row) if v > 127)  # the finder pattern is 7 modules wide
    n = round(w / (run / 7.0))
    grid = subprocess.run(["convert", trimmed, "-filter", "point", "-resize", "%dx%d!" % (n, n), "-depth", "8",
                           "gray:-"], capture_output=True).stdout
    dark = lambda r, c: grid[r * n + c] < 128
    bits = [dark(8, c) for c in (0, 1, 2, 3, 4, 5, 7)] + [dark(8, 8), dark(7, 8)] + [dark(r, 8) for r in (5, 4, 3, 2, 1, 0)]
    value = int("".join("1" if b else "0" for b in bits), 2) ^ 0b101010000010010
    return {0b01: "L", 0b00: "M", 0b11: "Q", 0b10: "H"}[value >> 13], n


def read_back(s):
    label = first_label(s)
    left, right = half(label, True), half(label, False)
    r = subprocess.run(["dmtxread", "-n", "-N1", "-s", "24x24", left], capture_output=True, text=True, timeout=120)
    if PLAIN not in r.stdout.replace("\x1d", ""):
        raise StepFailed("the Data Matrix does not read as a 24 x 24 symbol with %s: %r" % (PLAIN, r.stdout))
    r = subprocess.run(["zbarimg", "--nodbus", "-q", right], capture_output=True, text=True, timeout=120)
    if PLAIN not in r.stdout.replace("\x1d", ""):
        raise StepFailed("the QR Code does not read with %s: %r" % (PLAIN, r.stdout))
    level, modules = qr_level(right)
    desktop.log("QR Code of %d modules, level %s" % (modules, level))
    if level != "H":
        raise StepFailed("the QR Code has error correction %s, not H" % level)


def body(s):
    s.step("start", start)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("a GS1 Data Matrix of 24 x 24 elements", datamatrix)
    s.step("a GS1 QR Code with error correction H", qr)
    s.step("printed through the PDF printer", print_pdf)
    s.step("the symbols read back with their AIs, size and level as set", read_back)


Scenario().run(body)
