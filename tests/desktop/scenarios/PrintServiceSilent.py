"""A print server that stops answering: the program talks to the print service through a server of the
scenario's own on 127.0.0.1 that passes the conversation on to a scheduler of the scenario's own, takes
connections and says nothing, or sends the headers of its answer and stalls. Started while the server says
nothing, the program shows its window; a new layout prints to "PDF-Datei";
the queue "Etiketten" chosen while the server passes on, a job for it ends, once the server says nothing and
once it stalls after its headers, with the message that the print service does not answer, the wait window
showing and the program answering meanwhile; nothing reaches the queue."""
import os
import re
import shutil
import socket
import threading

from desktop import BUTTON, Scenario, StepFailed, WORK, click, find, find_all, key, menu, name, role, type_text, \
    wait_until, window, windows
import desktop
from desktop import draw_text_field, new_layout, pyatspi, start_program
from printservice import PrintService, identical_labels_print

CUPS = PrintService()
PDF = desktop.made(os.path.join(WORK, "Blatt.pdf"))
FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")
OPENED = desktop.made(os.path.join(WORK, "Gespeichert.tgl"))
QUEUE = "Etiketten"
SILENT = "Der Druckdienst antwortet nicht"
PRINT_BUTTON = re.compile("^(&?Drucken|&?Print|OK)$")


class Server:
    """Listens on 127.0.0.1; what each new connection gets follows mode: "pass" (to the scheduler's socket),
    "silent" (read, never answered) or "headers" (the headers of an answer, then nothing)."""

    def __init__(self):
        self.mode = "silent"
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            client, _ = self.listener.accept()
            threading.Thread(target=self.talk, args=(client, self.mode), daemon=True).start()

    def talk(self, client, mode):
        if mode == "pass":
            upstream = socket.socket(socket.AF_UNIX)
            upstream.connect(CUPS.socket)
            threading.Thread(target=self.pump, args=(upstream, client), daemon=True).start()
            self.pump(client, upstream)
            return
        answered = False
        while client.recv(65536):
            if mode == "headers" and not answered:
                client.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 4096\r\n\r\n")
                answered = True

    @staticmethod
    def pump(source, target):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                target.sendall(data)
        except OSError:
            pass
        for s in (source, target):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


SERVER = Server()


def scheduler(s):
    CUPS.start()
    CUPS.add_queue(QUEUE, default=True)


def start(s):
    # A saved layout opened at the start: opening sets the printer up for the layout.
    shutil.copy(os.path.join(FIXTURES, "Passepartout.tgl"), OPENED)
    start_program(s, "-file=" + OPENED, env={"CUPS_SERVER": "127.0.0.1:%d" % SERVER.port})


def setup_dialog(s):
    """The printer set-up, once the print service was asked (a wait window may come first)."""
    return wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "dialog"
                               and name(w) != "Drucken ..." and find_all(w, "combo box", None)],
                      "the printer set-up", 30)[0]


def print_to_pdf(s):
    menu(s.program, "Datei", "Drucken")
    d = window(s.program, "Drucken ...")
    click(find(d, BUTTON, "Drucker auswählen"))
    pd = setup_dialog(s)
    click(find(pd, "combo box", None))
    key("End", "Return")
    names = wait_until(lambda: [t for t in find_all(pd, "text") if t.getState().contains(pyatspi.STATE_ENABLED)
                                and t.getState().contains(pyatspi.STATE_EDITABLE)],
                       "the printer set-up's file name")
    click(names[0])
    key("ctrl+a")
    type_text(PDF)
    click(find(pd, BUTTON, PRINT_BUTTON))
    p = identical_labels_print(s, 24, window(s.program, "Drucken ..."))
    click(find(p, BUTTON, "Weiter"))
    desktop.file_written(PDF)


def choose_queue(s):
    SERVER.mode = "pass"
    menu(s.program, "Datei", re.compile("^Drucker einrichten"))
    pd = setup_dialog(s)
    click(find(pd, "combo box", None))
    click(find(s.program, ["list item", "menu item"], QUEUE, timeout=20))
    click(find(pd, BUTTON, PRINT_BUTTON))
    desktop.gone(s.program, name(pd))


def job_to_silent_queue(mode):
    def step(s):
        SERVER.mode = mode
        p = identical_labels_print(s, 24)
        click(find(p, BUTTON, "Weiter"))
        # The wait names the printer and can be ended: the program answers meanwhile.
        seen = []

        def message():
            for w in windows(s.program.app()):
                if name(w) == "Verbindung zum Server ..." and not seen:
                    seen.append(" ".join(desktop.texts_of(w)) + " " + " ".join(name(b) for b in find_all(w, BUTTON)))
                if name(w) == "Fehler bei Zugriff auf Drucker!":
                    return w
            return None
        m = wait_until(message, "the message that the print service does not answer", 60)
        if not seen or QUEUE not in seen[0] or "Abbrechen" not in seen[0]:
            raise StepFailed("no wait naming the printer that can be ended showed: %r" % seen)
        said = wait_until(lambda: SILENT in (m.description or "") and m.description, "the message " + SILENT)
        desktop.log("message: " + said)
        if "gibt es beim Druckdienst nicht mehr" in said:
            raise StepFailed("a silent service was taken for a deleted printer: %s" % said)
        click(find(m, BUTTON, re.compile("^(&?OK|Ok)$")))
        desktop.gone(s.program, "Fehler bei Zugriff auf Drucker!")
        if CUPS.jobs():
            raise StepFailed("a job reached the queue: %s" % CUPS.all_jobs())
    return step


def body(s):
    s.step("a scheduler with the queue Etiketten behind a server that says nothing", scheduler)
    try:
        s.step("start with a saved layout while the print server says nothing", start)
        s.step("new layout of 3 x 8 labels", new_layout)
        s.step("a text on the label", lambda s: draw_text_field(s, 8, 6, 62, 30, "MMMMMM"))
        s.step("printed to PDF-Datei", print_to_pdf)
        s.step("the queue chosen while the server passes on", choose_queue)
        s.step("a job while the server says nothing", job_to_silent_queue("silent"))
        s.step("a job while the server stalls after its headers", job_to_silent_queue("headers"))
    finally:
        CUPS.stop()


Scenario().run(body)
