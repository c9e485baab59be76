"""The first label of the README made with the keyboard wherever a dialog is open: Ctrl+N, the sheet dialog and
the assistant by keys to the end, the text field drawn with the mouse, its text typed and its dialog closed by
keys, Ctrl+P to the printer "PDF-Datei" by keys; the text is found in the PDF. Once the work area shows the
label and the program has stood idle, the pointer over the main window is no busy cursor."""
import os
import re
import time

from desktop import (BUTTON, Scenario, StepFailed, WORK, extents, find, find_all, key, label_area, main_window,
                     name, pdf_words, start_program, type_text, wait_until, window, windows)
import desktop
import xscreen

PDF = desktop.made(os.path.join(WORK, "tastatur.pdf"))
TEXT = "Tastaturetikett"
SHEET_DIALOG = "Infos zum kompletten Etikettenblatt"
ASSISTANT = "Assistent zur Auswahl des Etikettenblattes:"
PRINT_DIALOG = "Drucken ..."
# The names a cursor theme gives the busy cursors.
BUSY = {"watch", "wait", "left_ptr_watch", "progress", "half-busy", "08e8e1c95fe2fc01f976f1e063a24ccd",
        "3ecb610c1bf2410f44200f48c40d3599", "00000000000000020006000e7e9ffc3f"}


def focused(acc):
    return acc.getState().contains(desktop.pyatspi.STATE_FOCUSED)


def has_focus(within, roles, pattern, what):
    """Waits until the control of roles and pattern in within has the focus, the keys' way there."""
    return wait_until(lambda: next((a for a in find_all(within, roles, pattern) if focused(a)), None),
                      "the focus on " + what)


def tab_to(within, roles, pattern, what, most=25):
    """Presses Tab until the control of roles and pattern has the focus."""
    for _ in range(most):
        found = next((a for a in find_all(within, roles, pattern) if focused(a)), None)
        if found is not None:
            return found
        key("Tab")
    raise StepFailed("Tab does not reach " + what)


def choose_in_list(within, pattern, what, most=40):
    """In the list that has the focus: Home, then Down until the entry matching pattern is marked."""
    key("Home")
    for _ in range(most):
        marked = [i for i in find_all(within, "list item", None)
                  if i.getState().contains(desktop.pyatspi.STATE_SELECTED) or focused(i)]
        if any(pattern.search(name(i)) for i in marked):
            return
        key("Down")
    raise StepFailed("the keys do not reach " + what)


def new_layout_by_keys(s):
    main_window(s)
    key("ctrl+n")
    d = window(s.program, SHEET_DIALOG)
    # A new layout opens where its sheet is chosen.
    has_focus(d, BUTTON, re.compile("^Etikettenblatt auswählen"), "\"Etikettenblatt auswählen ...\"")
    key("space")
    a = window(s.program, ASSISTANT)
    has_focus(a, "radio button", "DIN A4", "\"DIN A4\"")
    key("Return")
    for what, pattern, then in (("the label shape", re.compile("^rechteckig"), "Return"),
                                ("3 columns", re.compile("^3$"), "Tab"),
                                ("8 rows", re.compile("^8$"), "Return"),
                                ("70 x 37 mm", re.compile(r"70([,.]0+)? \D+ 37([,.]0+)?"), "Return")):
        # Each step puts the focus on its list, never on "Abbrechen".
        if any(focused(b) for b in find_all(a, BUTTON, "Abbrechen")):
            raise StepFailed("the focus is on \"Abbrechen\" before " + what)
        wait_until(lambda: any(focused(l) for l in find_all(a, ("list", "list box"), None)),
                   "the focus on the list of " + what)
        choose_in_list(a, pattern, what)
        if then == "Return":
            wait_until(lambda: any(b.getState().contains(desktop.pyatspi.STATE_ENABLED)
                                   for b in find_all(a, BUTTON, re.compile("^(Weiter|Verwenden)$"))),
                       "\"Weiter\" on after " + what)
        key(then)
    desktop.gone(s.program, ASSISTANT)
    d = window(s.program, SHEET_DIALOG, timeout=5)
    find(d, "label", "3 Spalten + 8 Reihen", timeout=5)
    # The sheet chosen, Return takes it; the favourites question is answered with its letter.
    has_focus(d, BUTTON, re.compile("^Übernehmen"), "\"Übernehmen\"")
    key("Return")
    question = wait_until(lambda: [w for w in windows(s.program.app()) if desktop.role(w) != "frame"
                                   and find_all(w, BUTTON, "Nein")], "the question about the favourites")[0]
    key("alt+n")
    desktop.gone(s.program, name(question))
    desktop.gone(s.program, SHEET_DIALOG)


def cursor_after_idle(s):
    """Over the main window, with the label painted and 2 s of nothing: the pointer shows no busy cursor."""
    x, y, w, h = label_area(s)
    desktop.move(x + w // 2, y + h - 10)
    desktop.pause(2.0)
    samples = []
    for _ in range(5):
        seen = xscreen.Screen.cursor()
        if seen is None:
            raise StepFailed("the cursor cannot be read through XFixes")
        samples.append(seen)
        time.sleep(0.2)
    names = sorted({n for n, _, _ in samples})
    desktop.log("cursor over the work area: %r, serials %r" % (names, sorted({c for _, c, _ in samples})))
    if BUSY & set(names):
        raise StepFailed("the pointer over the idle main window is the busy cursor %r" % names)
    if len({c for _, c, _ in samples}) > 1 or len({p for _, _, p in samples}) > 1:
        raise StepFailed("the pointer over the idle main window is an animated cursor %r" % names)


def text_field_by_keys(s):
    # The field is placed with the mouse: the work area is no stop of the Tab key.
    desktop.click(find(main_window(s), None, "Neuer Text"))
    x1, y1 = desktop.page_point(s, 10, 8)
    x2, y2 = desktop.page_point(s, 60, 28)
    desktop.drag(x1, y1, x2, y2)
    d = window(s.program, desktop.TEXT_DIALOG)
    # The text box has the focus: the text is typed at once, and the dialog is closed with its letter.
    boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
    wait_until(lambda: any(focused(t) for t in boxes), "the focus on the text box")
    type_text(TEXT)
    key("alt+" + desktop.key_of("ü"))
    desktop.gone(s.program, desktop.TEXT_DIALOG)


def print_by_keys(s):
    key("ctrl+p")
    d = window(s.program, PRINT_DIALOG)
    tab_to(d, BUTTON, "Drucker auswählen", "the button \"Drucker auswählen\"")
    key("space")
    pd = wait_until(lambda: [w for w in windows(s.program.app()) if desktop.role(w) == "dialog"
                             and name(w) != PRINT_DIALOG], "the printer set-up")[0]
    tab_to(pd, "combo box", None, "the printer list")
    key("End")
    wait_until(lambda: re.search("PDF", name(find(pd, "combo box", None))), "the PDF printer chosen")
    names = wait_until(lambda: [t for t in find_all(pd, "text") if t.getState().contains(desktop.pyatspi.STATE_ENABLED)
                                and t.getState().contains(desktop.pyatspi.STATE_EDITABLE)],
                       "the printer set-up's file name")
    for _ in range(25):
        if focused(names[0]):
            break
        key("Tab")
    else:
        raise StepFailed("Tab does not reach the file name")
    key("ctrl+a")
    type_text(PDF)
    key("Return")
    desktop.gone(s.program, name(pd))
    window(s.program, PRINT_DIALOG)
    key("Return")  # "Druck starten"
    # The start label may be asked next, under the same title; "Weiter" goes with Return.
    asked = []

    def printed():
        if os.path.exists(PDF):
            return True
        if not asked and any(find_all(w, BUTTON, "Weiter") for w in windows(s.program.app())
                             if name(w) == PRINT_DIALOG):
            asked.append(True)
            key("Return")
        return False
    wait_until(printed, "the PDF file", 60)
    desktop.file_written(PDF)


def text_in_pdf(s):
    words = [w[1] for w in pdf_words(PDF)]
    if TEXT not in words:
        raise StepFailed("the PDF lacks %r: %r" % (TEXT, words[:20]))


def body(s):
    s.step("start", start_program)
    s.step("a new layout through the sheet dialog and the assistant by keys", new_layout_by_keys)
    s.step("the idle pointer is no busy cursor", cursor_after_idle)
    s.step("a text field drawn, its text typed and its dialog closed by keys", text_field_by_keys)
    s.step("printed into a PDF file by keys", print_by_keys)
    s.step("the text in the PDF", text_in_pdf)


Scenario().run(body)
