"""The variables of a layout as a person meets them: "Variablen ..." opens the manager, a text prompt is
defined and listed, a duplicate name is refused, "Abfragereihenfolge ..." lists the prompt, a text field shows
the prompt and printing into a PDF file asks it, the answer is on the printed labels, and "Drucker-Info" shows
the paper of the program's printer."""
import os
import re

import desktop
from desktop import BUTTON, WORK, StepFailed, click, find, find_all, gone, key, main_window, menu, \
    new_layout, new_variable, pdf_words, start_program, text_of, type_text, wait_until, window

MANAGER = "Verwaltung der Variablen"
ORDER = "Abfragereihenfolge bearbeiten:"
PRINTER = "Informationen des aktuellen Druckers"
TEXT_DIALOG = "Eigenschaften des Textes:"
PROMPTS = re.compile(r"^Abfrage / Benutzereingaben für das 1\. Etikett:")
PDF = desktop.made(os.path.join(WORK, "abfrage.pdf"))
ANSWER = "Erika Mustermann"


def define_text_prompt(s):
    menu(s.program, "Verwaltung", re.compile("^Variablen"))
    d = window(s.program, MANAGER)
    new_variable(s, d, "Abfrage: Text", "Kunde")
    click(find(d, "text", "Abfragetext:"))
    type_text("Name des Kunden")
    # A mandatory prompt: printing cannot go on with the default left as it is.
    click(find(d, "check box", "Wert muss geändert werden"))
    click(find(d, BUTTON, "Übernehmen"))
    find(d, "list item", re.compile(r"^Kunde \{Abfrage: Text\}"), timeout=5)


def duplicate_name_refused(s):
    d = window(s.program, MANAGER)
    new_variable(s, d, "Konstanter Text", "Kunde")
    click(find(d, "text", "Text:"))
    type_text("x")
    click(find(d, BUTTON, "Übernehmen"))
    box = window(s.program, "Doppelter Bezeichner!", timeout=5)
    click(find(box, BUTTON, re.compile("^(OK|Ok)$")))
    gone(s.program, "Doppelter Bezeichner!")
    click(find(d, BUTTON, "Verwerfen"))
    click(find(d, BUTTON, "Schließen"))
    gone(s.program, MANAGER)


def prompt_order_lists_it(s):
    menu(s.program, "Verwaltung", re.compile("^Abfragereihenfolge"))
    d = window(s.program, ORDER)
    find(d, ["table cell", "list item", "tree item"], "Kunde", timeout=5)
    click(find(d, BUTTON, "Verwerfen"))
    gone(s.program, ORDER)


def text_field_shows_the_prompt(s):
    desktop.draw_text_field(s, 5, 5, 65, 20, text="{$Kunde}")


def print_asks_the_prompt(s):
    menu(s.program, "Datei", "Drucken")
    d = desktop.choose_pdf_file(s, PDF)
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    # The prompt dialog asks the question of the prompt; the answer is typed as a person types it.
    a = window(s.program, PROMPTS, timeout=15)
    edit = find(a, "text", "Name des Kunden", timeout=5)
    click(find(a, BUTTON, "Weiter"))
    balloon = window(s.program, "Fehlerhafte Eingabe!", timeout=5)
    desktop.screenshot("mandatory-prompt")
    click(find(balloon, BUTTON, re.compile("^(OK|Ok)$")))
    gone(s.program, "Fehlerhafte Eingabe!")
    window(s.program, PROMPTS, timeout=5)
    click(edit)
    key("ctrl+a")
    type_text(ANSWER)
    desktop.screenshot("print-time-prompt")
    click(find(a, BUTTON, "Weiter"))
    gone(s.program, PROMPTS)
    wait_until(lambda: os.path.exists(PDF) and os.path.getsize(PDF) > 0, "the PDF file", 30)


def answer_is_printed(s):
    words = [w[1] for w in wait_until(lambda: pdf_words(PDF), "the words of the PDF", 10)]
    for part in ANSWER.split():
        if part not in words:
            raise StepFailed("the PDF lacks %r: %s" % (part, " ".join(words[:20])))
    if "{$Kunde}" in " ".join(words):
        raise StepFailed("the PDF shows the placeholder instead of the answer")


def printer_information(s):
    menu(s.program, "?", "Drucker-Info")
    d = window(s.program, PRINTER)
    # Both orientations show the sheet in whole millimetres and the resolution in dots per inch.
    sizes = wait_until(lambda: [l for l in find_all(d, "label") if re.match(r"^\d+ mm$", text_of(l))],
                       "the sheet sizes", 10)
    if len(sizes) < 8:
        raise StepFailed("only %d sizes in millimetres are shown" % len(sizes))
    wait_until(lambda: [l for l in find_all(d, "label") if re.match(r"^\d+ DPI / ", text_of(l))],
               "the resolution", 5)
    desktop.screenshot("printer-information")
    click(find(d, BUTTON, "OK"))
    gone(s.program, PRINTER)


def body(s):
    s.step("start", start_program)
    s.step("a new layout of 3 x 8 labels", new_layout)
    s.step("the manager defines a text prompt", define_text_prompt)
    s.step("a second variable of the same name is refused", duplicate_name_refused)
    s.step("the prompt order lists the prompt", prompt_order_lists_it)
    s.step("a text field shows the prompt", text_field_shows_the_prompt)
    s.step("printing into a PDF file asks the prompt", print_asks_the_prompt)
    s.step("the answer is on the printed labels", answer_is_printed)
    s.step("the printer information shows the paper", printer_information)
    main_window(s)


# A numeric expression typed into the manager shows its value after the pause and is applied.
def define_expression(s):
    menu(s.program, "Verwaltung", re.compile("^Variablen"))
    d = window(s.program, MANAGER)
    new_variable(s, d, "Ausdruck (Wert)", "Doppelt")
    click(find(d, "text", "Ausdruck:"))
    type_text("2 * 21")
    wait_until(lambda: [l for l in find_all(d, "label") if text_of(l) == "42"], "the value 42", 10)
    click(find(d, BUTTON, "Übernehmen"))
    find(d, "list item", re.compile(r"^Doppelt \{Ausdruck \(Wert\)\}"), timeout=5)
    click(find(d, BUTTON, "Schließen"))
    gone(s.program, MANAGER)


_body_before_expression = body


def body(s):
    _body_before_expression(s)
    s.step("the manager defines a numeric expression", define_expression)


desktop.Scenario().run(body)
