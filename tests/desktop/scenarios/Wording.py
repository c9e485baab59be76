"""The program's own words as a person reads them, without slips: the question about program updates at the
first start, the question whether a new sheet becomes a favourite, the text dialog's font tools, every
entry of the menu bar's menus (no entry ends in a blank) and the message for a file that is no layout, after
which the program goes on with an empty layout."""
import os
import re

from desktop import (Scenario, StepFailed, click, find, find_all, key, main_window, name,
                     page_point, role, wait_until, windows)
import desktop
from desktop import BUTTON, gone, new_layout, window

# Slips once found in the program's texts, and what they should read.
SLIPS = {"Prorgamm": "Programm", "zurücksetzten": "zurücksetzen", "mit angegeben Namen": "mit angegebenem Namen",
         "rechtbündig": "rechtsbündig", "angegeben Datei": "angegebene Datei"}
FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")
NOT_A_LAYOUT = desktop.made(os.path.join(desktop.WORK, "Einkaufsliste.tgl"))
TEXT_DIALOG = "Eigenschaften des Textes:"
READ = {}
texts_of = desktop.texts_of


def no_slips(where, texts):
    READ[where] = len(texts)
    slips = sorted({"%r in %r (%s)" % (slip, t, where) for t in texts for slip in SLIPS if slip in t})
    if slips:
        raise StepFailed("slips: " + "; ".join(slips))


def update_question(s):
    s.program.start()
    q = wait_until(lambda: [w for w in windows(s.program.app()) if name(w).startswith("Automatisches Programm-Update")],
                   "the question about program updates", 40)[0]
    texts = texts_of(q)
    # The session is offline: no search.
    click(find(q, "radio button", "Keine Suche nach Programm-Updates"))
    click(find(q, BUTTON, re.compile("^(OK|Ok)$")))
    main_window(s)
    no_slips("the update question", texts)


def favourite_question(s):
    seen = []
    new_layout(s, on_question=lambda q: seen.extend(texts_of(q)))
    if not any("Favoriten" in t for t in seen):
        raise StepFailed("the question about the favourites was not read: %r" % seen)
    no_slips("the favourites question", seen)


def font_tools(s):
    seen = {}

    def read(d):
        seen["tools"] = [name(b) for b in find_all(d, BUTTON, re.compile("Bereichsschrift"))]
        seen["texts"] = texts_of(d)
    desktop.draw_text_field(s, 10, 8, 55, 22, text="Hallo", inspect=read)
    if not seen["tools"]:
        raise StepFailed("the text dialog has no button to go back to the region's font")
    no_slips("the text dialog", seen["texts"])


def menu_entries(s):
    bar = find(main_window(s), "menu bar")
    titles = [name(i) for i in find_all(bar, "menu item")]
    blank = []
    for title in titles:
        desktop.menu(s.program, title)
        popup = wait_until(lambda: [p for w in windows(s.program.app()) for p in find_all(w, "popup menu")
                                    if find_all(p, ["menu item", "menu"])], "the menu %r" % title)[0]
        entries = [name(i) for i in find_all(popup, ["menu item", "menu"])]
        key("Escape")
        blank += ["%r in %r" % (e, title) for e in entries if e and e != e.strip()]
        no_slips("the menu %s" % title, entries)
    # And the text field's pop-up menu.
    x, y = page_point(s, 30, 15)
    desktop.click_at(x, y)
    desktop.click_at(x, y, button=3)
    popup = wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "popup menu"],
                       "the field's pop-up menu")[0]
    entries = [name(i) for i in find_all(popup, ["menu item", "menu"])]
    key("Escape")
    no_slips("the field's pop-up menu", entries)
    if blank:
        raise StepFailed("menu entries with blanks at their ends: " + ", ".join(blank))


def not_a_layout(s):
    # A layout of another program: a layout file's frame with another mark at its head.
    with open(os.path.join(FIXTURES, "AlleStrichcodes.tgl"), "rb") as f:
        bytes_ = bytearray(f.read())
    bytes_[4] = ord("Y")
    with open(NOT_A_LAYOUT, "wb") as f:
        f.write(bytes_)
    desktop.menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    s.program.start("-file=" + NOT_A_LAYOUT)
    m = window(s.program, "Falsche Layout-Version", timeout=60)
    texts = texts_of(m) + [m.description or ""]
    if not any("Die angegebene Datei ist keine Layoutdatei des Tagoras!" in t for t in texts):
        raise StepFailed("the message for a file that is no layout reads %r" % texts)
    no_slips("the message for a file that is no layout", texts)
    click(find(m, BUTTON, re.compile("^(OK|Ok)$")))
    gone(s.program, "Falsche Layout-Version")
    title = name(main_window(s))
    if "Einkaufsliste" in title:
        raise StepFailed("the main window names the refused file: %r" % title)


def body(s):
    s.step("the first start's question about program updates", update_question)
    s.step("the question whether the new sheet becomes a favourite", favourite_question)
    s.step("the text dialog's font tools", font_tools)
    s.step("the entries of every menu", menu_entries)
    s.step("a file that is no layout, opened from the command line", not_a_layout)


Scenario().run(body)
