"""The program under an English desktop: whatever the session's language, a person meets German throughout.
A date prompt is defined and printed into a PDF file; Qt's own printer set-up speaks German, the print dialog's
number shows a decimal comma, and the prompt's calendar names the month in German and starts its weeks on
Monday."""
import datetime
import os
import re

import desktop
from desktop import BUTTON, WORK, StepFailed, click, find, find_all, gone, key, menu, name, role, text_of, \
    type_text, wait_until, window, windows

LANG = "en_US.UTF-8"
MANAGER = "Verwaltung der Variablen"
PROMPTS = re.compile(r"^Abfrage / Benutzereingaben für das 1\. Etikett:")
PDF = desktop.made(os.path.join(WORK, "datum.pdf"))
MONATE = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
ENGLISH_DAYS = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}


def the_session_is_english(s):
    if os.environ.get("LANG") != LANG:
        raise StepFailed("the session's language is %r" % os.environ.get("LANG"))


def define_date_prompt(s):
    menu(s.program, "Verwaltung", re.compile("^Variablen"))
    d = window(s.program, MANAGER)
    desktop.new_variable(s, d, "Abfrage: Datum", "Datum")
    click(find(d, "text", "Abfragetext:"))
    type_text("Abgefüllt am")
    click(find(d, BUTTON, "Übernehmen"))
    find(d, "list item", re.compile(r"^Datum \{Abfrage: Datum\}"), timeout=5)
    click(find(d, BUTTON, "Schließen"))
    gone(s.program, MANAGER)
    desktop.draw_text_field(s, 5, 5, 65, 20, text="{$Datum}")


def qt_printer_setup_is_german(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, "Drucken ...")
    # The program's own number inputs show the decimal comma.
    numbers = [text_of(t) for t in find_all(d, "text")]
    if not any(re.match(r"^\d+,\d+$", n) for n in numbers) or any(re.match(r"^\d+\.\d+$", n) for n in numbers):
        raise StepFailed("the print dialog's numbers are not German: %r" % numbers)
    click(find(d, BUTTON, "Drucker auswählen"))
    pd = wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "dialog"
                             and name(w) != "Drucken ..."], "Qt's printer set-up")[0]
    captions = [name(b) for b in find_all(pd, BUTTON)]
    desktop.screenshot("printer-setup")
    if not {"Drucken", "Abbrechen"} <= {c.replace("&", "") for c in captions}:
        raise StepFailed("Qt's printer set-up is not German: %r" % captions)
    click(find(pd, BUTTON, re.compile("^&?Abbrechen$")))
    window(s.program, "Drucken ...")
    desktop.choose_pdf_file(s, PDF)


def calendar_is_german(s):
    d = window(s.program, "Drucken ...")
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    a = window(s.program, PROMPTS, timeout=15)
    click(find(a, BUTTON, "Kalender", timeout=5))
    months = re.compile("^(%s)$" % "|".join(MONATE + MONTHS))
    cal = wait_until(lambda: [w for w in windows(s.program.app()) if find_all(w, BUTTON, months)],
                     "the calendar")[0]
    desktop.screenshot("calendar")
    shown = [name(b) for b in find_all(cal, BUTTON, months)]
    month = MONATE[datetime.date.today().month - 1]
    if shown != [month]:
        raise StepFailed("the calendar shows the month %r, not %r" % (shown, month))
    days = [n for n in (name(c) or text_of(c) for c in find_all(cal, ["table cell", "table column header"]))
            if n and not n.isdigit()]
    if not days or any(d.rstrip(".") in ENGLISH_DAYS for d in days) or not days[0].startswith("Mo"):
        raise StepFailed("the calendar's days are not German from Monday: %r" % days[:8])
    key("Escape")
    wait_until(lambda: not [w for w in windows(s.program.app()) if find_all(w, BUTTON, months)],
               "the calendar to close", 5)
    click(find(a, BUTTON, "Weiter"))
    gone(s.program, PROMPTS)
    wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 30)


def body(s):
    s.step("the desktop speaks English", the_session_is_english)
    s.step("start", desktop.start_program)
    s.step("a new layout of 3 x 8 labels", desktop.new_layout)
    s.step("a date prompt shown in a text field", define_date_prompt)
    s.step("the print dialog's numbers and Qt's printer set-up are German", qt_printer_setup_is_german)
    s.step("the prompt's calendar is German and starts on Monday", calendar_is_german)
    desktop.main_window(s)


desktop.Scenario().run(body)
