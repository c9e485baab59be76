"""Pattern fills in a layout: the stored layout of the fills tests (tests/fixtures/fills/Muster.tgl: red stars in
the label region and seven surface fields, each with one pattern kind over a background colour of its own) opens
from the command line, every field shows its colour with its pattern over it on the screen, "PDF-Datei" prints the
fields the same, and the layout as the program saves it opens again and saves to the same bytes."""
from desktop import Scenario
from patternlayout import PatternLayout

# The background colour of each field, as the fills test stored them.
FIELDS = {"flowers": (0xF0, 0xE0, 0x00), "stars": (0x00, 0xB0, 0x00), "circles": (0xFF, 0x80, 0x00),
          "rays": (0x80, 0x00, 0xFF), "stripes": (0x00, 0xE0, 0xE0), "rhombs": (0xFF, 0x60, 0xC0),
          "Christmas stars": (0x80, 0x60, 0x00)}

Scenario().run(PatternLayout("Muster.tgl", FIELDS).body)
