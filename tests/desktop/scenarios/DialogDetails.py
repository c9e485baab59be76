"""Details a person reads in the dialogs: "Datei → Neu" opens the sheet dialog on "Etikettenblatt:" with every tab
whole and in sight, its options say what the last row's threshold and the bleed mean and in which unit; a field
dialog's confirm and discard buttons carry their pictures; the special-character picker offers the euro sign at
0x80 and inserts it; the date prompt writes its date the German way; the print dialog's cut-mark toggles show
pictures."""
import re

import desktop
from desktop import BUTTON, Picture, StepFailed, click, click_at, drag, extents, find, find_all, gone, \
    key, main_window, menu, new_layout, page_point, screenshot, start_program, tabs_whole, text_of, type_text, until_holds, wait_until, window

SHEET_DIALOG = desktop.SHEET_DIALOG
SHEET_TABS = ["Etikettenblatt:", "Druckausgabe:", "Optionen", "Druckdatum", "Generelle Schrift", "Zähler A",
              "Zähler B", "Zähler C", "Zähler D"]
TEXT_DIALOG = "Eigenschaften des Textes:"
PICKER = "Sonderzeichen einfügen:"
MANAGER = "Verwaltung der Variablen"


TOGGLE = BUTTON + ["check box"]


def sheet_dialog_of_a_new_layout(s):
    menu(s.program, "Datei", re.compile("^Neu"))
    d = window(s.program, SHEET_DIALOG)
    tabs = [desktop.name(t) for t in find_all(d, "page tab") if desktop.name(t) in SHEET_TABS]
    if tabs != SHEET_TABS:
        raise StepFailed("the sheet dialog's tabs run %s" % tabs)
    # A tab list is named by the tab in front.
    front = find(d, "page tab list", re.compile("^(" + "|".join(SHEET_TABS) + ")$"))
    if desktop.name(front) != "Etikettenblatt:":
        raise StepFailed("a new layout's sheet dialog opens on %r" % desktop.name(front))
    tabs_whole(d, SHEET_TABS, "sheet-dialog-tabs")


def sheet_options_say_their_units(s):
    if not [w for w in desktop.windows(s.program.app()) if desktop.name(w) == SHEET_DIALOG]:
        menu(s.program, "Datei", re.compile("^Neu"))
    d = window(s.program, SHEET_DIALOG)
    click(find(d, "page tab", "Optionen"))
    bleed = find(d, "label", re.compile("^Füllung über den Etikettenrand hinaus"))
    row = extents(bleed)
    units = [l for l in find_all(d, "label", "mm") if abs(extents(l)[1] - row[1]) < row[3]]
    if not units:
        raise StepFailed("the bleed of the label fill has no unit")
    threshold = find(d, None, re.compile("^Die letzte Etikettenreihe nicht verwenden"))
    rest = find_all(d, "label", re.compile(r"^% der Etikettenhöhe"))
    if not rest or extents(rest[0])[1] < extents(threshold)[1]:
        raise StepFailed("the sentence \"Die letzte Etikettenreihe nicht verwenden,\" does not go on after its "
                         "percentage")
    screenshot("sheet-options")
    click(find(d, BUTTON, re.compile("^(Abbrechen|Verwerfen)")))
    gone(s.program, SHEET_DIALOG)


def open_text_dialog(s):
    """Draws a new text field on the page: its dialog opens."""
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, 5, 5), *page_point(s, 65, 20))
    return window(s.program, TEXT_DIALOG)


def confirm_and_discard_show_pictures(s):
    d = open_text_dialog(s)

    def pictures_show():
        # The window is in the tree before its first paint has reached the screen: looked at again until
        # it has.
        shot = Picture(screenshot("text-dialog-buttons"))
        for caption in (re.compile("^(OK|Übernehmen)"), re.compile("^(Abbrechen|Verwerfen)")):
            buttons = find_all(d, BUTTON, caption)
            if not buttons:
                raise StepFailed("the text dialog has no button %r" % caption.pattern)
            # The pictures are coloured (a green tick, a red cross); a two-line caption is as tall as a
            # picture but only in the text colour. The inset keeps the default button's frame out.
            coloured = [c for _, _, c in shot.ink(extents(buttons[0]), inset=5) if max(c) - min(c) > 40]
            if len(coloured) < 20:
                raise StepFailed("the button %r shows no picture" % desktop.name(buttons[0]))
    try:
        until_holds(pictures_show, "the pictures of the text dialog's confirm and discard buttons")
    finally:
        click(find(d, BUTTON, re.compile("^Verwerfen")))
        gone(s.program, TEXT_DIALOG)


def euro_from_the_picker(s):
    d = open_text_dialog(s)
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not boxes:
        raise StepFailed("no text box in the text dialog")
    try:
        click(boxes[0])
        type_text("Preis ")
        buttons = [b for b in find_all(d, BUTTON, re.compile("^Sonderzeichen auswählen"))
                   if b.getState().contains(desktop.pyatspi.STATE_ENABLED)]
        if not buttons:
            raise StepFailed("no enabled button \"Sonderzeichen auswählen ...\"")
        click(buttons[0])
        p = window(s.program, PICKER)
        grid = find(p, None, "Zeichentabelle")
        x, y, w, h = extents(grid)
        # 32 cells a row from code 32 on, 12 pixels in from the grid's edge: 0x80 opens the fourth row.
        cw, ch = (w - 24) / 32.0, (h - 24) / 7.0
        row = (x + 12, int(y + 12 + 3 * ch), int(32 * cw), int(ch))

        def row_shows():
            shot = Picture(screenshot("character-picker"))
            empty = [c for c in range(32) if not shot.ink((row[0] + int(c * cw), row[1], int(cw), row[3]), inset=3)]
            # 1252 leaves five codes of the row unused (0x81, 0x8D, 0x8F, 0x90, 0x9D); the others show characters.
            if len(empty) > 5:
                raise StepFailed("%d cells of the row 0x80 to 0x9F are empty" % len(empty))

        # A loaded machine may show the window before its grid is painted.
        until_holds(row_shows, "the characters of the row 0x80 to 0x9F")
        click_at(int(x + 12 + cw / 2), int(y + 12 + 3 * ch + ch / 2))
        click(find(p, BUTTON, "Einfügen"))
        gone(s.program, PICKER)
        wait_until(lambda: "Preis €" in text_of(boxes[0]), "\"Preis €\" in the text box")
    finally:
        for w in desktop.windows(s.program.app()):
            if desktop.name(w) == PICKER:
                click(find(w, BUTTON, "Abbrechen"))
        click(find(d, BUTTON, re.compile("^Verwerfen")))
        gone(s.program, TEXT_DIALOG)


def date_prompt_in_german(s):
    menu(s.program, "Verwaltung", re.compile("^Variablen"))
    d = window(s.program, MANAGER)
    click(find(d, BUTTON, "Neue Variable"))
    click(find(d, "combo box", "Typ:"))
    click(find(s.program, ["list item", "menu item"], "Abfrage: Datum"))
    click(find(d, "text", "Name:"))
    type_text("Termin")
    try:
        click(find(d, "radio button", "Ist:"))
        edit = wait_until(lambda: [e for e in find_all(d, None, "Ist:") if desktop.role(e) != "radio button"],
                          "the date of \"Ist:\"")[0]
        shown = text_of(edit)
        if not re.match(r"^\d{2}\.\d{2}\.\d{4}$", shown):
            raise StepFailed("the date of \"Ist:\" reads %r" % shown)
    finally:
        click(find(d, BUTTON, "Verwerfen"))
        click(find(d, BUTTON, "Schließen"))
        gone(s.program, MANAGER)


def cut_toggles_show_pictures(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, "Drucken ...")
    shot = Picture(screenshot("print-dialog"))
    for caption in ("Schnittmarken", "Schnittlinien"):
        b = find(d, TOGGLE, caption)
        if not desktop.shows_picture(shot, extents(b)):
            raise StepFailed("the toggle %r shows no picture" % caption)
    click(find(d, BUTTON, "Abbrechen"))
    gone(s.program, "Drucken ...")


def body(s):
    s.step("start", start_program)
    s.step("the sheet dialog of a new layout", sheet_dialog_of_a_new_layout, optional=True)
    s.step("the sheet options say what they mean", sheet_options_say_their_units, optional=True)
    s.step("a new layout of 3 x 8 labels", new_layout)
    s.step("the text dialog's confirm and discard buttons show pictures", confirm_and_discard_show_pictures,
           optional=True)
    s.step("the euro sign from the character picker", euro_from_the_picker, optional=True)
    s.step("the date prompt writes German dates", date_prompt_in_german, optional=True)
    s.step("the print dialog's cut toggles", cut_toggles_show_pictures, optional=True)
    main_window(s)


desktop.Scenario().run(body)
