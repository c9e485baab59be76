"""Printing through a print service of the scenario's own (tests/desktop/printservice.py): a sheet of 3 x 8
labels of 70 x 37 mm with a text on each goes to a queue that keeps its jobs, and its labels lie where the
"PDF-Datei" printer puts them (within 0.2 mm); the printer set-up opened with "PDF-Datei" current and confirmed
unchanged keeps "PDF-Datei"; a queue that refuses jobs and one deleted while the job is set up are said in
German by name and get nothing; a stopped queue holds the job and the program says so; a tray chosen in the
set-up's printer properties reaches the job's options."""
import os
import re
import time

from desktop import (Scenario, StepFailed, WORK, click, find, find_all, key, labelled, menu, name, role,
                     type_text, wait_until, window, windows)
import desktop
from desktop import BUTTON, choose_pdf_file, draw_text_field, new_layout, pdf_words, start
from printservice import PrintService, identical_labels_print

CUPS = PrintService()
PDF = desktop.made(os.path.join(WORK, "Blatt.pdf"))
QUEUE = "Etiketten"
PRINT_BUTTON = re.compile("^(&?Drucken|&?Print|OK)$")


def scheduler(s):
    CUPS.start()
    CUPS.add_queue(QUEUE, default=True)
    for queue in ("Abgewiesen", "Angehalten", "Verschwindet"):
        CUPS.add_queue(queue)
    CUPS.add_queue("Schacht", ppd="capture-trays.ppd")
    CUPS.run("cupsreject", "Abgewiesen", check=True)
    CUPS.run("cupsdisable", "Angehalten", check=True)


def texts_of(acc):
    return " ".join(desktop.texts_of(acc))


def print_sheet(s, pdf_file=None, at_start_label=None):
    """"Drucken ..." for 24 labels (with pdf_file through the set-up's PDF printer), the start-label picker
    confirmed; at_start_label runs while the picker shows."""
    d = None
    if pdf_file:
        menu(s.program, "Datei", "Drucken")
        d = choose_pdf_file(s, pdf_file)
    p = identical_labels_print(s, 24, d)
    if at_start_label:
        at_start_label()
    click(find(p, BUTTON, "Weiter"))


def message(s, title, expected):
    """The program's message titled title says expected; it is closed."""
    m = window(s.program, title, timeout=30)
    # The message's lines are its accessible description.
    said = wait_until(lambda: expected in (m.description or "") + texts_of(m) and (m.description or ""),
                      "the message %r" % expected)
    desktop.log("message: " + said)
    click(find(m, BUTTON, re.compile("^(&?OK|Ok)$")))
    desktop.gone(s.program, title)


def setup_dialog(s):
    menu(s.program, "Datei", re.compile("^Drucker einrichten"))
    return wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "dialog"
                               and find_all(w, "combo box", None)], "the printer set-up", 15)[0]


def pick_printer(s, pd, printer):
    """Opens the set-up's list of printers (again, should a click come before the dialog took it) and picks one."""
    opened = [0.0]

    def item():
        found = [i for w in windows(s.program.app()) for i in find_all(w, ["list item", "menu item"], printer)]
        if not found and time.time() - opened[0] > desktop.scaled(3):
            click(find(pd, "combo box", None))
            opened[0] = time.time()
        return found and found[0]
    click(wait_until(item, "the printer %r in the set-up's list" % printer, 20))


def choose_printer(s, printer):
    """The printer set-up with printer chosen in its list, confirmed."""
    pd = setup_dialog(s)
    pick_printer(s, pd, printer)
    click(find(pd, BUTTON, PRINT_BUTTON))
    desktop.gone(s.program, name(pd))


def labels(words):
    return sorted((round(x0, 1), round(y0, 1), round(x1, 1), round(y1, 1)) for _, text, x0, y0, x1, y1 in words
                  if text == "MMMMMM")


def sheet_to_queue_and_pdf(s):
    print_sheet(s)
    job = CUPS.wait_for_job(1)
    print_sheet(s, pdf_file=PDF)
    desktop.file_written(PDF)
    queued, filed = labels(pdf_words(job)), labels(pdf_words(PDF))
    if len(queued) != 24 or len(filed) != 24:
        raise StepFailed("24 labels each expected: %d at the queue, %d in the file" % (len(queued), len(filed)))
    worst = max(abs(a - b) for q, f in zip(queued, filed) for a, b in zip(q, f))
    desktop.log("largest difference of a label's text box: %.3f mm" % worst)
    if worst > 0.2:
        raise StepFailed("the queue's labels lie up to %.2f mm from the PDF file's" % worst)


def setup_keeps_pdf(s):
    pd = setup_dialog(s)
    shown = [desktop.text_of(c) or name(c) for c in find_all(pd, "combo box", None)]
    desktop.log("the set-up shows: %r" % shown)
    if not any("PDF" in t for t in shown):
        raise StepFailed("the set-up opened on %r, not on the PDF file" % shown)
    click(find(pd, BUTTON, PRINT_BUTTON))
    # Qt's set-up asks before it lets the file be written over.
    click(find(s.program, BUTTON, re.compile("^&?(Ja|Yes)$"), timeout=15))
    desktop.gone(s.program, name(pd))
    before = os.stat(PDF).st_mtime_ns
    print_sheet(s)
    wait_until(lambda: os.stat(PDF).st_mtime_ns != before, "the PDF file written again", 30)
    desktop.file_written(PDF)
    if len(CUPS.jobs()) != 1 or len(CUPS.all_jobs().splitlines()) != 1:
        raise StepFailed("the job went to the queue: %s" % CUPS.all_jobs())


def refused(s):
    choose_printer(s, "Abgewiesen")
    print_sheet(s)
    message(s, "Fehler bei Zugriff auf Drucker!", 'Der Drucker "Abgewiesen" nimmt keine Aufträge an')
    if "Abgewiesen-" in CUPS.all_jobs():
        raise StepFailed("the refused queue has a job: %s" % CUPS.all_jobs())


def deleted(s):
    choose_printer(s, "Verschwindet")
    print_sheet(s, at_start_label=lambda: CUPS.run("lpadmin", "-x", "Verschwindet", check=True))
    message(s, "Fehler bei Zugriff auf Drucker!", 'Den Drucker "Verschwindet" gibt es beim Druckdienst nicht mehr')


def stopped(s):
    choose_printer(s, "Angehalten")
    print_sheet(s)
    message(s, "Druckauftrag wartet", 'Der Drucker "Angehalten" ist angehalten; der Auftrag wartet')
    if "Angehalten-" not in CUPS.all_jobs():
        raise StepFailed("the stopped queue holds no job: %s" % CUPS.all_jobs())


def tray(s):
    pd = setup_dialog(s)
    pick_printer(s, pd, "Schacht")
    click(find(pd, BUTTON, re.compile("^&?(Eigenschaften|Properties)$")))
    props = wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "dialog"
                                and find_all(w, "page tab", re.compile("^&?(Erweitert|Advanced)$"))],
                       "the printer properties", 15)[0]
    click(find(props, "page tab", re.compile("^&?(Erweitert|Advanced)$")))
    slot = find(props, "combo box", "Automatisch")
    click(slot)
    click(find(s.program, ["list item", "menu item"], "Unteres Fach"))
    click(find(props, BUTTON, re.compile("^&?(OK|Ok)$")))
    desktop.gone(s.program, name(props))
    click(find(pd, BUTTON, PRINT_BUTTON))
    desktop.gone(s.program, name(pd))
    jobs = len(CUPS.jobs())
    print_sheet(s)
    job = CUPS.wait_for_job(jobs + 1)
    if "InputSlot=Lower" not in CUPS.options(job):
        raise StepFailed("the job's options lack the tray: %s" % CUPS.options(job))


def body(s):
    s.step("a print service with queues that keep, refuse and hold jobs", scheduler)
    try:
        s.step("start", start)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("a text on the label", lambda s: draw_text_field(s, 8, 6, 62, 30, "MMMMMM"))
        s.step("the sheet at the queue lies where the PDF file has it", sheet_to_queue_and_pdf)
        s.step("the set-up confirmed unchanged keeps PDF-Datei", setup_keeps_pdf)
        s.step("a refused queue is said by name", refused, optional=True)
        s.step("a queue deleted while the job is set up is said by name", deleted, optional=True)
        s.step("a stopped queue holds the job and says so", stopped, optional=True)
        s.step("a tray of the set-up reaches the job", tray, optional=True)
    finally:
        CUPS.stop()


Scenario().run(body)
