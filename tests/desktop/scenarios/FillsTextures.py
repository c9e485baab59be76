"""Tile, thread, cloth, scattered and picture patterns as the background of a label region: each stored layout
of tests/fixtures/fills/Muster-*.tgl (one label whose region carries one kind over a background colour of its
own) opens from the command line, the region shows its colour with its pattern over part of it on the screen,
"PDF-Datei" prints it the same (the confetti where the screen shows them), and the layout as the program saves
it opens again and saves to the same bytes."""
from desktop import Scenario
from patternlayout import PatternLayout

# The stored layout of each kind and the background colour of its region, as the fills test stored them.
REGIONS = [("tiles", "Muster-Fliesen.tgl", (0xF0, 0xE0, 0x00)),
           ("threads", "Muster-Faeden.tgl", (0xF0, 0xE0, 0x00)),
           ("Vichy check", "Muster-Vichy.tgl", (0x00, 0xB0, 0x00)),
           ("tartan", "Muster-Tartan.tgl", (0xFF, 0x80, 0x00)),
           ("confetti", "Muster-Konfetti.tgl", (0x80, 0x00, 0xFF)),
           ("squares", "Muster-Quadrate.tgl", (0x00, 0xE0, 0xE0)),
           ("shapes", "Muster-Formen.tgl", (0xFF, 0x60, 0xC0)),
           ("bitmap", "Muster-Bild.tgl", (0x80, 0x60, 0x00))]


def body(s):
    for i, (name, file, colour) in enumerate(REGIONS):
        if i > 0:
            s.step("%s: end the program" % name, layout.close)
        layout = PatternLayout(file, {name: colour}, stars=False)
        layout.region_body(s, name, confetti=name == "confetti")


Scenario().run(body)
