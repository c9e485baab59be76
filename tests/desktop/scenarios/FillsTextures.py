"""Tile, cloth, scattered and picture patterns in a layout: the second stored layout of the fills tests
(tests/fixtures/fills/Muster2.tgl: red stars in the label region and seven surface fields with tiles, a Vichy check, a
tartan, confetti, squares, repeated shapes and a bitmap, each over a background colour of its own) opens from the
command line, every field shows its colour with its pattern over it on the screen, "PDF-Datei" prints the fields the
same (the confetti where the screen shows them), and the layout as the program saves it saves to the same bytes."""
from desktop import Scenario
from patternlayout import PatternLayout

# The background colour of each field, as the fills test stored them.
FIELDS = {"tiles": (0xF0, 0xE0, 0x00), "Vichy check": (0x00, 0xB0, 0x00), "tartan": (0xFF, 0x80, 0x00),
          "confetti": (0x80, 0x00, 0xFF), "squares": (0x00, 0xE0, 0xE0), "shapes": (0xFF, 0x60, 0xC0),
          "bitmap": (0x80, 0x60, 0x00)}

Scenario().run(PatternLayout("Muster2.tgl", FIELDS).body)
