"""The first labels of a new user, end to end: a 3 x 8 sheet chosen through the assistant, a text field
drawn with the mouse, a mail-merge file of 100 addresses, a merge print into a PDF file, the layout
saved, the program ended and started again, the layout opened again; then the assistant twice more."""
import os
import re

from desktop import (Scenario, StepFailed, WORK, click, drag, extents, find, find_all, gone, key, labelled,
                     menu, pdf_words, screenshot, type_text, wait_until, window, windows)
import desktop
from desktop import BUTTON, answer_questions, crop, label_area, main_window

# The files this scenario chooses: the program may write only these besides its own folders.
CSV = desktop.made(os.path.join(WORK, "adressen.csv"))
PDF = desktop.made(os.path.join(WORK, "etiketten.pdf"))
LAYOUT = desktop.made(os.path.join(WORK, "erstes.tgl"))
RECORDS = 100

SHEET_DIALOG = "Infos zum kompletten Etikettenblatt"
ASSISTANT = "Assistent zur Auswahl des Etikettenblattes:"


def write_csv():
    with open(CSV, "w", encoding="utf-8") as f:
        f.write('"Name","Ort"\n')
        for i in range(1, RECORDS + 1):
            f.write('"Name%d","Ort%d"\n' % (i, i))


def start(s):
    s.program.start()
    # The first start asks how often to look for updates: never, the session is offline.
    def question_or_main():
        for w in windows(s.program.app()):
            if desktop.name(w).startswith("Automatisches Programm-Update"):
                click(find(w, "radio button", "Keine Suche nach Programm-Updates"))
                click(find(w, BUTTON, "OK"))
                return True
            if desktop.role(w) == "frame" and "Tagora" in desktop.name(w):
                return True
        return False
    wait_until(question_or_main, "the main window or the update question", 30)
    main_window(s)
    # The first start must not end in an error message.
    for w in windows(s.program.app()):
        if desktop.role(w) in ("dialog", "alert") and find_all(w, "label", re.compile("Fehler|kann nicht")):
            text = " / ".join(desktop.name(l) for l in find_all(w, "label"))
            raise StepFailed("the start shows an error: " + text)


def dismiss_errors(s):
    for w in windows(s.program.app()):
        if desktop.role(w) in ("dialog", "alert"):
            ok = find_all(w, BUTTON, re.compile("^(OK|Ok)$"))
            if ok:
                click(ok[0])
    main_window(s)


def choose_sheet_in_assistant(s):
    a = window(s.program, ASSISTANT)
    click(find(a, "radio button", "DIN A4"))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile("^rechteckig")))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", "3", index=0))
    click(find(a, "list item", "8", index=0))  # the columns list has no 8
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile(r"70([,.]0+)? \D+ 37([,.]0+)?")))
    click(find(a, BUTTON, "Verwenden"))
    gone(s.program, ASSISTANT)


def new_layout_through_assistant(s):
    menu(s.program, "Datei", re.compile("^Neu"))
    d = window(s.program, SHEET_DIALOG)
    click(find(d, "page tab", "Etikettenblatt:"))
    click(find(d, BUTTON, re.compile("^Etikettenblatt auswählen")))
    choose_sheet_in_assistant(s)
    # The sheet dialog is still open and shows the sheet chosen.
    d = window(s.program, SHEET_DIALOG, timeout=5)
    find(d, "label", "3 Spalten + 8 Reihen", timeout=5)
    find(d, "label", re.compile(r"70,0 × 37,0 mm"), timeout=5)


def merge_print_contents(s):
    d = window(s.program, SHEET_DIALOG)
    click(find(d, "page tab", re.compile("^Druckausgabe")))
    combo = labelled(d, "combo box", "Etiketteninhalte:")
    click(combo)
    click(find(s.program, ["list item", "menu item"], "Seriendruck"))
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    # Not among the favourites; the data source comes from the mail-merge bar.
    answer_questions(s, ["Nein", "Im Moment nicht"], wait=2.0)
    gone(s.program, SHEET_DIALOG)


def draw_text_field(s):
    w = main_window(s)
    click(find(w, None, "Neuer Text"))
    x, y, wd, ht = label_area(s)
    cx, cy = x + wd // 2, y + ht // 2
    drag(cx - wd // 6, cy - ht // 6, cx + wd // 6, cy + ht // 6)
    d = window(s.program, "Eigenschaften des Textes:")
    click(find(d, "page tab", re.compile("^Seriendruck")))
    fields = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    if not fields:
        raise StepFailed("no text box on the merge page")
    click(fields[0])
    type_text("»Name«")
    key("Return")
    type_text("»Ort«")
    click(find(d, BUTTON, re.compile(r"^Übernehmen und\s+Fenster schließen")))
    gone(s.program, "Eigenschaften des Textes:")


def attach_csv(s):
    w = main_window(s)
    click(find(w, BUTTON, "Vorhandene Datenquelle verwenden"))
    fd = window(s.program, re.compile("Datenquelle|Öffnen|Open"), roles=("dialog", "file chooser"))
    type_file_name(fd)
    wiz = window(s.program, re.compile("^Import von Textdateien"))
    checked = lambda r: r.getState().contains(desktop.pyatspi.STATE_CHECKED)
    unguessed = []
    for _ in range(5):
        # The wizard guessed the separator and the quote character from the file.
        for caption in ("Komma", 'Anführungszeichen (")'):
            for r in find_all(wiz, "radio button", caption):
                if not checked(r):
                    unguessed.append(caption)
                    click(r)
        if desktop.wizard_next(s.program, wiz, re.compile("^Import von Textdateien")) == "closed":
            break
    gone(s.program, re.compile("^Import von Textdateien"))
    main = main_window(s)
    find(main, "label", CSV, timeout=5)
    if unguessed:
        raise StepFailed("the import wizard did not guess: " + ", ".join(unguessed))


def type_file_name(dialog, path=CSV):
    """Types the whole path into the file dialog's name box and confirms it."""
    boxes = [t for t in find_all(dialog, "text") if t.getState().contains(desktop.pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the file dialog has no name box")
    # The name box is the lowest of the dialog's text boxes.
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(path)
    key("Return")


differ = desktop.differ


def step_records(s):
    w = main_window(s)
    area = label_area(s)
    # The preview switch shows the records' values instead of the field names.
    names = desktop.screen_settles("record-names", area)
    click(find(w, ("check box", "toggle button", "push button"), "Seriendruck-Vorschau"))
    before = desktop.screen_changes("record-1", area, names, "the first record's values instead of the field names")
    before = desktop.screen_settles("record-1", area)
    click(find(w, BUTTON, "Nächster Datensatz"))
    desktop.screen_changes("record-2", area, before, "the next record on the label")
    click(find(w, BUTTON, "Vorheriger Datensatz"))
    wait_until(lambda: differ(before, crop("record-1-again", area)) <= 50, "the first record on the label again")
    screenshot("main-window")  # the picture of the README
    # Back to the field names, the view a reopened layout starts in.
    click(find(w, ("check box", "toggle button", "push button"), "Seriendruck-Vorschau"))
    wait_until(lambda: differ(names, crop("record-names-again", area)) <= 50, "the field names on the label again")


def print_pdf(s):
    desktop.print_to_pdf(s, PDF)


def check_pdf(s):
    words = pdf_words(PDF)
    pos = {}
    for page, text, x0, y0, x1, y1 in words:
        pos.setdefault(text, (page, x0, y0))
    for i in range(1, RECORDS + 1):
        for t in ("Name%d" % i, "Ort%d" % i):
            if t not in pos:
                raise StepFailed("the PDF lacks %s" % t)
    # The two lines are centred in the field: their middles lie one above the other.
    mid = {}
    for page, text, x0, y0, x1, y1 in words:
        mid.setdefault(text, (x0 + x1) / 2)
    p1, nx, ny = pos["Name1"]
    _, ox, oy = pos["Ort1"]
    if not (abs(mid["Ort1"] - mid["Name1"]) <= 0.5 and 0 < oy - ny < 15 and nx < 70 and ny < 37 + 5):
        raise StepFailed("the first label's texts are out of place: Name at %.1f,%.1f, Ort at %.1f,%.1f" %
                         (nx, ny, ox, oy))
    for i in range(2, RECORDS + 1):
        slot = (i - 1) % 24
        page, _, y = pos["Name%d" % i]
        x = mid["Name%d" % i]
        want = (1 + (i - 1) // 24, mid["Name1"] + (slot % 3) * 70, ny + (slot // 3) * 37)
        if page != want[0] or abs(x - want[1]) > 0.5 or abs(y - want[2]) > 0.5:
            raise StepFailed("record %d printed on page %d at %.1f,%.1f instead of page %d at %.1f,%.1f" %
                             (i, page, x, y, *want))


def save_as(s):
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    # Qt's own dialogs speak German.
    if find_all(fd, BUTTON, "Cancel") or not find_all(fd, BUTTON, "Abbrechen"):
        raise StepFailed("the save dialog is not German: no button \"Abbrechen\"")
    type_file_name(fd, LAYOUT)
    wait_until(lambda: os.path.exists(LAYOUT), "the layout file")


def quit_program(s):
    global SAVED_LABEL
    # A click beside the label takes the selection off, so the picture holds the label alone.
    area = label_area(s)
    desktop.click_at(area[0] + area[2] - 30, area[1] + area[3] - 30)
    SAVED_LABEL = desktop.screen_settles("saved-label", area)
    menu(s.program, "Datei", "Beenden")
    s.program.wait_exit()


def tile_in_sight(dialog, name_label):
    """The tile of a file (the frame around its picture and its name) lies across wholly inside the column
    that holds it and the list's visible part."""
    screenshot("open-dialog")
    tile = name_label.parent
    tx, _, tw, _ = extents(tile)
    holder = tile.parent
    while holder is not None and desktop.role(holder) != "dialog":
        hx, _, hw, _ = extents(holder)
        if tx < hx or tx + tw > hx + hw:
            raise StepFailed("the tile at %d..%d sticks out of its %s at %d..%d" % (tx, tx + tw, desktop.role(holder),
                                                                                  hx, hx + hw))
        holder = holder.parent


def reopen(s):
    start(s)
    # With a recent layout the program opens on its open dialog; the saved layout is its first tile.
    fd = window(s.program, re.compile("^Layoutdatei öffnen"), timeout=15)
    tile = find(fd, None, re.compile("^erstes"), timeout=15)
    tile_in_sight(fd, tile)
    click(tile, double=True)
    gone(s.program, re.compile("^Layoutdatei öffnen"), timeout=15)
    wait_until(lambda: "erstes" in desktop.name(main_window(s)), "the layout's name in the title", 15)
    area = label_area(s)
    try:
        wait_until(lambda: differ(SAVED_LABEL, crop("reopened-label", area)) <= 200, "the opened layout to look "
                   "like the saved one")
    except StepFailed:
        raise StepFailed("the opened layout looks different from the saved one")
    # "Datei → Öffnen ..." is there and opens the same dialog; Escape leaves the layout open.
    menu(s.program, "Datei", re.compile("^Öffnen"))
    window(s.program, re.compile("^Layoutdatei öffnen"))
    key("Escape")
    gone(s.program, re.compile("^Layoutdatei öffnen"))


def assistant_twice_more(s):
    for run in range(2):
        menu(s.program, "Datei", re.compile("^Neu"))
        d = window(s.program, SHEET_DIALOG)
        click(find(d, "page tab", "Etikettenblatt:"))
        click(find(d, BUTTON, re.compile("^Etikettenblatt auswählen")))
        if run == 0:
            a = window(s.program, ASSISTANT)
            click(find(a, BUTTON, "Abbrechen"))
            gone(s.program, ASSISTANT)
            click(find(d, BUTTON, re.compile("^Etikettenblatt auswählen")))
        choose_sheet_in_assistant(s)
        d = window(s.program, SHEET_DIALOG, timeout=5)
        click(find(d, BUTTON, re.compile("^(Abbrechen|Verwerfen)")))
        gone(s.program, SHEET_DIALOG)
    # The main window still takes mouse clicks: its menu opens.
    menu(s.program, "Datei")
    find(s.program, "menu item", re.compile("^Neu"), timeout=5)
    key("Escape")


def offline_update_search(s):
    # The session has no network: the search says that the server cannot be reached.
    menu(s.program, "Extras", re.compile("^Nach Updates suchen"))
    def message():
        for w in windows(s.program.app()):
            if desktop.role(w) in ("dialog", "alert") and find_all(w, None, re.compile("Keine Verbindung")):
                return w
            if desktop.role(w) in ("dialog", "alert") and find_all(w, None, re.compile("keine.*Updates|aktuell")):
                raise StepFailed("offline, the update search says there are no updates")
        return None
    w = wait_until(message, "the message that the server cannot be reached", 60)
    key("Return")
    gone(s.program, desktop.name(w))


def info_window(s):
    main = desktop.name(main_window(s))
    menu(s.program, "?", re.compile("^Info"))
    d = wait_until(lambda: [w for w in windows(s.program.app()) if desktop.role(w) in ("dialog", "frame")
                            and desktop.name(w) != main and find_all(w, BUTTON, re.compile("^(OK|Ok|Schließen)$"))],
                   "the Info window")[0]
    x, y, w, h = extents(d)
    if w > 1024 or h > 768:
        raise StepFailed("the Info window is %d x %d" % (w, h))
    click(find(d, BUTTON, re.compile("^(OK|Ok|Schließen)$")))


def body(s):
    write_csv()
    if not s.step("start without error", start, optional=True):
        dismiss_errors(s)
    s.step("new layout through the assistant", new_layout_through_assistant)
    s.step("labels with merge contents", merge_print_contents)
    s.step("attach the CSV through the import wizard", attach_csv, optional=True)
    screenshot("the-label")
    s.step("draw a text field and type the references", draw_text_field)
    s.step("step records on the mail-merge bar", step_records, optional=True)
    if s.step("print all records into a PDF file", print_pdf, optional=True):
        s.step("the PDF's texts in place", check_pdf, optional=True)
    s.step("save as", save_as)
    s.step("quit", quit_program)
    s.step("start again and open the layout", reopen, optional=True)
    s.step("the assistant twice more", assistant_twice_more)
    s.step("offline, the update search says so", offline_update_search, optional=True)
    s.step("the Info window", info_window, optional=True)


Scenario().run(body)
