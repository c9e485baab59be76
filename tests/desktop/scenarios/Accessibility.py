"""What a screen reader finds, as the accessibility tree gives it: a field's pop-up menu and its submenu are
in the tree and work by their names; the four corner buttons of the text dialog each say which corner they
move the window to; a hint wrapped onto two lines ("Erhöht den Wert auf bzw. um / die Anzahl der Etiketten
pro Blatt") is read whole; the property panel's inputs are read in a moment; and quitting says nothing about
timers of the wrong thread."""
import re
import time

from desktop import (Scenario, StepFailed, click, extents, find, find_all, gone, key, main_window, menu, name,
                     page_point, popup_menu, role, start_program, wait_until, window)
import desktop
from desktop import BUTTON, new_layout

TEXT_DIALOG = "Eigenschaften des Textes:"
PRINT_DIALOG = "Drucken ..."
FIELD = (10, 8, 55, 22)  # on the first 70 x 37 mm label, in millimetres
INSIDE = ((FIELD[0] + FIELD[2]) / 2.0, (FIELD[1] + FIELD[3]) / 2.0)
# Roles of the inputs a person reads and changes.
INPUTS = ["text", "spin button", "entry", "combo box", "check box", "radio button", "slider"]


def corner_buttons_named(s):
    def corners_say_their_corner(d):
        corners = [name(b) for b in find_all(d, BUTTON, re.compile("^Verschiebt das Fenster"))]
        desktop.log("corner buttons: %r" % corners)
        if len(corners) != 4 or len(set(corners)) != 4:
            raise StepFailed("the text dialog's corner buttons are read as %r: four buttons, four names" % corners)
        if not all(re.search("(oben|unten) (links|rechts)", c) for c in corners):
            raise StepFailed("a corner button does not say its corner: %r" % corners)
    desktop.draw_text_field(s, *FIELD, text="Hallo", inspect=corners_say_their_corner)


def field_menu_in_tree(s):
    x, y = page_point(s, *INSIDE)
    desktop.click_at(x, y)  # the field selected first
    desktop.click_at(x, y, button=3)
    popup = wait_until(lambda: [w for w in desktop.windows(s.program.app()) if role(w) == "popup menu"],
                       "the field's pop-up menu among the program's windows")[0]
    entries = [name(i) for i in find_all(popup, ["menu item", "menu"])]
    desktop.log("the field's pop-up menu: %r" % entries)
    if "Eigenschaften" not in entries:
        raise StepFailed("the field's pop-up menu offers no \"Eigenschaften\": %r" % entries)
    popup_menu(s.program, "Eigenschaften", re.compile("^Zuletzt ausgewählte Eigenschaft"))
    d = window(s.program, TEXT_DIALOG)
    click(find(d, BUTTON, re.compile("^Verwerfen")))
    gone(s.program, TEXT_DIALOG)


def wrapped_hint_whole(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, PRINT_DIALOG)
    plus = find(d, BUTTON, re.compile("^Erhöht den Wert"))
    if name(plus) != "Erhöht den Wert auf bzw. um die Anzahl der Etiketten pro Blatt":
        raise StepFailed("the button is read as %r" % name(plus))
    key("Escape")
    gone(s.program, PRINT_DIALOG)


def buddy_of(within, caption):
    """The input a caption label names through its "label for" relation (its buddy), or None."""
    for l in find_all(within, "label", caption):
        for r in l.getRelationSet():
            if r.getRelationType() == desktop.pyatspi.RELATION_LABEL_FOR and r.getNTargets():
                return r.getTarget(0)
    return None


def panel_read_quickly(s):
    """Every input of the property panel for the text field is read through the tree with its caption: each
    caption of "Lage + Größe" names its input, so a reader need not measure where every input lies."""
    w = main_window(s)
    desktop.click_at(*page_point(s, *INSIDE))
    opener = find_all(w, None, "Ausklappen")
    if opener:
        click(opener[0])
    find(w, "label", re.compile(r"^Text \("))
    group = find_all(w, None, "Lage + Größe öffnen")
    if group:
        click(group[0])
    find(w, "label", re.compile(r"^Horiz\. Position"))
    unpaired = []
    for caption in ("Übergeordneter Bereich", "Horiz. Position", "Vert. Position", "Drehung", "Breite", "Höhe",
                    "Abstand des Textes zum Rand"):
        target = buddy_of(w, re.compile("^" + re.escape(caption)))
        # The number inputs are read by their caption; a choice reads as what it shows.
        if target is None or role(target) not in INPUTS or (role(target) != "combo box" and
                                                            not name(target).startswith(caption)):
            unpaired.append(caption)
        else:
            desktop.log("%r names the %s %r" % (caption, role(target), name(target)))
    if unpaired:
        raise StepFailed("captions of the property panel name no input: %s" % ", ".join(unpaired))
    began = time.time()
    read = []
    for a in find_all(w, INPUTS):
        try:
            value = desktop.text_of(a)
        except Exception:
            value = ""
        read.append((role(a), name(a), value))
        if not name(a):
            desktop.log("unnamed %s at %r" % (role(a), extents(a)))
    desktop.log("read %d inputs of the main window in %.1f s" % (len(read), time.time() - began))


def quit_quietly(s):
    # A dialog the program keeps for the whole run, opened and closed once.
    menu(s.program, "Verwaltung", re.compile("^Variablen"))
    d = wait_until(lambda: [w for w in desktop.windows(s.program.app()) if role(w) == "dialog"], "the variables dialog")[0]
    key("Escape")
    gone(s.program, name(d))
    menu(s.program, "Datei", "Beenden")
    desktop.answer_questions(s, ["Nein"], wait=2.0)
    s.program.wait_exit()
    said = [l for l in s.program.stderr().split("\n") if "QBasicTimer" in l or "QObject::killTimer" in l
            or "QObject::startTimer" in l]
    if said:
        raise StepFailed("quitting says %d times: %s" % (len(said), said[0]))


def body(s):
    s.step("start", start_program)
    s.step("new layout of 3 x 8 labels", new_layout)
    s.step("the text dialog's corner buttons each name their corner", corner_buttons_named)
    s.step("the field's pop-up menu is in the tree and works by its names", field_menu_in_tree)
    s.step("a hint wrapped onto two lines is read whole", wrapped_hint_whole)
    s.step("the property panel's inputs are read in a moment", panel_read_quickly)
    s.step("quitting says nothing about timers", quit_quietly)


Scenario().run(body)
