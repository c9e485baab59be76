"""Steps the label scenarios share: the program started to its main window, a new layout of a 3 x 8 sheet
of 70 x 37 mm labels on A4 chosen through the assistant, and the screen point of a place on the label."""
import re

from desktop import click, find, find_all, gone, key, wait_until, window, windows
import desktop
from desktop import BUTTON, answer_questions, label_area, main_window

SHEET_DIALOG = "Infos zum kompletten Etikettenblatt"
ASSISTANT = "Assistent zur Auswahl des Etikettenblattes:"


def start(s):
    s.program.start()

    def ready():
        for w in windows(s.program.app()):
            if desktop.role(w) == "frame" and re.search("Tagora", desktop.name(w)):
                return w
            if desktop.role(w) in ("dialog", "alert"):
                ok = find_all(w, BUTTON, re.compile("^(OK|Ok)$"))
                if ok:
                    click(ok[0])
        return None

    wait_until(ready, "the main window", 40)
    answer_questions(s, ["OK", "Ok"], wait=2.0)


def new_layout(s):
    main_window(s)
    key("ctrl+n")
    d = window(s.program, SHEET_DIALOG)
    click(find(d, "page tab", re.compile("^Etikettenblatt")))
    click(find(d, BUTTON, re.compile("^Etikettenblatt auswählen")))
    a = window(s.program, ASSISTANT)
    click(find(a, "radio button", "DIN A4"))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile("^rechteckig")))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", "3", index=0))
    click(find_all(a, "list item", "8")[-1])
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile(r"70([,.]0+)? \D+ 37([,.]0+)?")))
    click(find(a, BUTTON, re.compile("^(Verwenden|Weiter)$")))
    gone(s.program, ASSISTANT)
    d = window(s.program, SHEET_DIALOG, timeout=5)
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    answer_questions(s, ["Nein", "Im Moment nicht"])
    gone(s.program, SHEET_DIALOG)


def page_point(s, mm_x, mm_y):
    """The screen point of a label position in millimetres (a page of 210 x 140 mm fitted into the work
    area with a margin of 4 pixels, centred)."""
    x, y, wd, ht = label_area(s)
    scale = min((wd - 8) / 210.0, (ht - 8) / 140.0)
    left = x + (wd - 210 * scale) / 2
    top = y + (ht - 140 * scale) / 2
    return int(round(left + mm_x * scale)), int(round(top + mm_y * scale))
