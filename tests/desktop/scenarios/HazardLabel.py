"""A hazard label as a person makes it: "Neues GHS-CLP-Feld" draws the field on a label of the 3 x 8 sheet and
opens "Eigenschaften des GHS-CLP-Feldes:" with six pages; layout B adds "Texte" and "H- + P-Sätze". The flame
and the exclamation mark are clicked in the pictogram view, "Gefahr" chosen, product name, quantity and
company typed, and the statements inserted through the phrase picker: H225, P413 with 500 kg and 35 °C typed
into its edits, P220 with its parameter left empty. Taken over, the panel shows the label's eight groups; the
layout printed through "PDF-Datei" shows the expanded statements inside the label, and one undo removes the
field again. Made too small for its statements, the label warns before it is printed. A second label in the simple layout shows "Texte" and "H- und P-Sätze" disabled in the panel."""
import os
import re
import shutil

from desktop import (Scenario, StepFailed, click, click_at, drag, extents, find, find_all, gone, key, type_text,
                     wait_until, window)
import desktop
from desktop import BUTTON, main_window, new_layout, page_point, start_program

DIALOG = "Eigenschaften des GHS-CLP-Feldes:"
PDF = desktop.made(os.path.join(desktop.WORK, "gefahrstoff.pdf"))
LAYOUT = desktop.made(os.path.join(desktop.WORK, "gefahrstoff.tgl"))
FIRST_SAVE = desktop.made(os.path.join(desktop.WORK, "gefahrstoff-first.tgl"))
SIX = ["Grundeinstellungen", "Piktogramme", "Piktogrammgröße", "Objektschatten", "Lage + Größe des Feldes",
       "Einrastpunkt"]
EIGHT = SIX[:3] + ["Texte", "H- + P-Sätze"] + SIX[3:]
GROUPS = ["Grundeinstellungen", "Piktogramme", "Piktogrammgröße", "Texte", "H- und P-Sätze", "Objektschatten",
          "Lage + Größe", "Einrastpunkt"]


def enabled(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_ENABLED)


def sized(acc):
    try:
        return extents(acc)[2] > 0
    except NotImplementedError:  # a hidden tab has no component
        return False


def tabs(d):
    # A hidden tab stays in the tree with no size.
    return [desktop.name(t).strip() for t in find_all(d, "page tab") if desktop.showing(t) and sized(t)]


def expect_tabs(d, wanted):
    def check():
        shown = tabs(d)
        if shown != wanted:
            raise StepFailed("the dialog shows the pages %r instead of %r" % (shown, wanted))
    desktop.until_holds(check, "the pages %r" % wanted)


def page(d, caption):
    """Clicks the tab of a page of the layout-B dialog where a person sees it: the tabs stand in one column,
    one under the other. (The accessibility tree keeps the size a tab had while it was hidden.)"""
    first = [t for t in find_all(d, "page tab", EIGHT[0])][0]
    x, y, w, h = extents(first)
    click_at(x + w // 2, y + h // 2 + EIGHT.index(caption) * h)


def tool_enabled(s):
    tool = find(main_window(s), None, "Neues GHS-CLP-Feld")
    if not enabled(tool):
        raise StepFailed("\"Neues GHS-CLP-Feld\" is disabled")


def draw_field(s, x1=0.5, y1=0.5, x2=69.5, y2=36.5):
    click(find(main_window(s), None, "Neues GHS-CLP-Feld"))
    drag(*page_point(s, x1, y1), *page_point(s, x2, y2))
    return window(s.program, DIALOG)


def six_then_eight(s):
    d = draw_field(s)
    expect_tabs(d, SIX)
    click(desktop.labelled(d, "combo box", "Art und Aufteilung des Feldes:"))
    click(find(s.program, ["list item", "menu item"], "Aufteilung B"))
    # The two new tabs open their pages where they now stand.
    page(d, "Texte")
    find(d, "text", "Produkt- name:")
    wait_until(lambda: [m for m in find_all(d, "text", "Produkt- name:") if desktop.showing(m)], "the page \"Texte\"")
    page(d, "H- + P-Sätze")
    wait_until(lambda: [m for m in find_all(d, "text", "P-Sätze") if desktop.showing(m)], "the page \"H- + P-Sätze\"")
    page(d, "Einrastpunkt")
    wait_until(lambda: not [m for m in find_all(d, "text", "P-Sätze") if desktop.showing(m)], "the last page")


def tile_centre(view, index):
    # Tiles of 115 x 150 pixels, 8 pixels apart, row by row from the top left of the view.
    x, y, w, h = extents(view)
    cols = max(1, (w - 20) // 123)
    col, row = index % cols, index // cols
    return x + 8 + col * 123 + 57, y + 8 + row * 158 + 57


def pictograms(s):
    d = window(s.program, DIALOG)
    page(d, "Piktogramme")
    views = [v for v in find_all(d, None, "Piktogramme") if desktop.role(v) != "page tab" and extents(v)[2] > 300]
    if not views:
        raise StepFailed("no pictogram view")
    view = views[0]
    # GHS02 (the flame) and GHS07 (the exclamation mark): the second and seventh tile.
    for index in (1, 6):
        x, y = tile_centre(view, index)

        def selected():
            # The corner of the tile beside the diamond shows the tile's own colour.
            area = (x - 52, y - 52, 6, 6)
            px = desktop.Picture(desktop.crop("pictogram-%d" % index, area)).at(3, 3)
            if abs(px[0] - 0xB0) > 12 or abs(px[1] - 0xC4) > 12 or abs(px[2] - 0xDE) > 12:
                raise StepFailed("the tile %d is not marked selected (%r)" % (index, px))
        click_at(x, y)
        desktop.until_holds(selected, "the tile %d selected" % index)


def texts(s):
    d = window(s.program, DIALOG)
    # A narrow pictogram column leaves the statements their room on a label of 70 x 37 mm.
    page(d, "Piktogrammgröße")
    area = find(d, "text", "Größe des Piktogrammbereiches in %")
    click(area)
    key("ctrl+a")
    type_text("30")
    key("Tab")
    page(d, "Grundeinstellungen")
    click(find(d, "radio button", "Gefahr"))
    page(d, "Texte")
    for caption, text in (("Produkt- name:", "Brennspiritus"), ("Mengen- angabe:", "1 l"),
                          ("Firma / Adresse:", "Muster GmbH")):
        click(find(d, None, caption))
        type_text(text)


def pick(s, d, button, title, code, params=()):
    click(find(d, BUTTON, button))
    p = window(s.program, title)
    combo = desktop.labelled(p, "combo box", "Satz:")
    click(combo)
    key("Escape")
    type_text(code)
    wait_until(lambda: desktop.name(combo) == code or code in desktop.name(combo), "%s chosen" % code)
    for name, value in params:
        click(find(p, "text", name))
        type_text(value)
    click(find(p, BUTTON, "Übernehmen"))
    gone(s.program, title)


def font_size(s, d, name, size):
    click(find(d, None, "Schrift für " + name))
    title = 'Schrift für "%s" auswählen:' % name
    f = window(s.program, title)
    click(find(find(f, None, "Größe in pt"), "text"))
    key("ctrl+a")
    type_text(size)
    key("Tab")
    click(find(f, BUTTON, "Übernehmen"))
    gone(s.program, title)


def statements(s):
    d = window(s.program, DIALOG)
    page(d, "H- + P-Sätze")
    # Statements in 5 pt, as a label of this size needs them.
    font_size(s, d, "H-Sätze", "5")
    font_size(s, d, "P-Sätze", "5")
    pick(s, d, "H-/EUH-Satz einfügen", "H- bzw. EUH-Satz einfügen ...", "H225")
    pick(s, d, "P-Satz einfügen", "P-Satz einfügen ...", "P413",
         [("Maximales Lagergewicht", "500"), ("Maximale Lagertemperatur", "35")])
    memo = find(d, "text", "P-Sätze")
    click(memo)
    key("ctrl+End")
    type_text(" ")
    pick(s, d, "P-Satz einfügen", "P-Satz einfügen ...", "P220")
    wanted = "[P413|500|35] [P220|]"
    desktop.until_holds(lambda: None if desktop.text_of(memo) == wanted else (_ for _ in ()).throw(
        StepFailed("the P statements read %r" % desktop.text_of(memo))), "the P references")
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)


def panel_groups(s, disabled=()):
    pane = find(main_window(s), None, "Eigenschaften")

    def check():
        for g in GROUPS:
            buttons = [b for b in find_all(pane, BUTTON, re.compile("^%s (öffnen|schließen)$" % re.escape(g)))
                       if desktop.showing(b)]
            if not buttons:
                raise StepFailed("the panel lacks the group %r" % g)
            if enabled(buttons[0]) == (g in disabled):
                raise StepFailed("the group %r is %s" % (g, "enabled" if g in disabled else "disabled"))
    desktop.until_holds(check, "the hazard label's groups in the panel")


def eight_groups(s):
    panel_groups(s)


def printed(s):
    desktop.menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))

    def written():
        for w in desktop.windows(s.program.app()):
            go_on = find_all(w, BUTTON, "Weiter")
            if go_on:
                click(go_on[0])
        return os.path.exists(PDF) and os.path.getsize(PDF) > 0
    wait_until(written, "the PDF file", 30)
    desktop.file_written(PDF)
    words = [w for w in desktop.pdf_words(PDF) if w[0] == 1]
    # The first label of the sheet; words in reading order, a hyphenated line end joined.
    x0, y0 = min(w[2] for w in words), min(w[3] for w in words)
    text = ""
    for _, t, a, b, c, e in words:
        if a > x0 + 75 or b > y0 + 40:
            continue
        if text.endswith("-") and t[:1].islower() and text[-2:-1].islower():
            text = text[:-1] + t
        elif text.endswith("/"):  # a line broken after a slash
            text += t
        else:
            text += (" " if text else "") + t
    for wanted in ("Gefahr", "Brennspiritus", "Flüssigkeit und Dampf leicht entzündbar.",
                   "mehr als 500 kg bei Temperaturen nicht über 35 °C lagern.",
                   "Von Kleidung/brennbaren Materialien fernhalten/entfernt lagern."):
        if wanted not in text:
            raise StepFailed("the printed label lacks %r: %r" % (wanted, text))
    for never in ("[", "|", "¦", "%s", "???"):
        if never in text:
            raise StepFailed("the printed label shows %r: %r" % (never, text))


def save_dialog(s):
    desktop.menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the save dialog has no name box")
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(LAYOUT)
    key("Return")


def save_as(s):
    save_dialog(s)
    wait_until(lambda: os.path.exists(LAYOUT) and os.path.getsize(LAYOUT) > 0, "the layout file", 20)
    desktop.file_written(LAYOUT)
    shutil.copyfile(LAYOUT, FIRST_SAVE)


def reopened_identical(s):
    desktop.menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + LAYOUT)
    wait_until(lambda: "gefahrstoff" in desktop.name(main_window(s)), "the layout's name in the title", 20)
    before = os.path.getmtime(LAYOUT)
    save_dialog(s)
    desktop.answer_questions(s, ["Ja", "&Ja"], wait=1.5)
    wait_until(lambda: os.path.getmtime(LAYOUT) != before, "the layout saved again", 20)
    desktop.file_written(LAYOUT)
    with open(FIRST_SAVE, "rb") as a, open(LAYOUT, "rb") as b:
        first, second = a.read(), b.read()
    if first != second:
        at = next((i for i in range(min(len(first), len(second))) if first[i] != second[i]), None)
        raise StepFailed("the layout saved after reopening differs (%d against %d bytes, first at %r)" %
                         (len(first), len(second), at))


def cramped_warns(s):
    """The label made 12 mm high leaves out statement lines: printing warns first, and "Nein" prints nothing."""
    desktop.click_at(*page_point(s, 30, 15), double=True)
    d = window(s.program, DIALOG)
    page(d, "Lage + Größe des Feldes")
    height = desktop.labelled(d, ["text", "spin button", "entry"], re.compile(r"^Höhe"))
    click(height)
    key("ctrl+a")
    type_text("12")
    key("Tab")
    wait_until(lambda: desktop.text_of(height).startswith("12"), "the height 12 mm in the dialog", 5)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)
    before = os.path.getmtime(PDF)
    desktop.menu(s.program, "Datei", "Drucken")
    d = window(s.program, "Drucken ...")
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))  # the start label
    warning = window(s.program, "Gefahrenhinweise unvollständig")
    click(find(warning, BUTTON, re.compile("Nein")))
    gone(s.program, "Gefahrenhinweise unvollständig")
    desktop.pause(1)
    if os.path.getmtime(PDF) != before:
        raise StepFailed("the cramped label was printed although \"Nein\" was answered")


def undone(s):
    click(main_window(s))
    key("ctrl+z")
    pane = find(main_window(s), None, "Eigenschaften")
    wait_until(lambda: not [b for b in find_all(pane, BUTTON, re.compile("^Piktogrammgröße (öffnen|schließen)$"))
                            if desktop.showing(b)], "the hazard label gone from the panel")


def simple_layout(s):
    d = draw_field(s, 74, 2, 140, 35)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, DIALOG)
    panel_groups(s, disabled=("Texte", "H- und P-Sätze"))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("\"Neues GHS-CLP-Feld\" is enabled", tool_enabled)
    s.step("a drawn field opens its dialog with six pages, eight for layout B", six_then_eight)
    s.step("GHS02 and GHS07 clicked in the pictogram view", pictograms)
    s.step("signal word, product name, quantity and company", texts)
    s.step("H225, P413 with 500 and 35, P220 empty through the picker; taken over", statements)
    s.step("the panel shows the eight hazard label groups", eight_groups)
    s.step("the label printed through \"PDF-Datei\" reads its statements", printed)
    s.step("saved", save_as)
    s.step("reopened and saved again, the layout file is byte-identical", reopened_identical)
    s.step("made too small for its statements, the label warns before printing", cramped_warns)
    s.step("a simple layout disables \"Texte\" and \"H- und P-Sätze\" in the panel", simple_layout)
    s.step("one undo removes the field", undone)


Scenario().run(body)
