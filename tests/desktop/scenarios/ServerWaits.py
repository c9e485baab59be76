"""Waits for the maker's server that a person can end: the program's server is a server of this scenario on
127.0.0.1 that answers the request waited on with one byte every ten seconds; the first byte comes as soon as
inputs were seen to take effect while none came (or after ten seconds). In each of four starts one wait is
met: the notes of the update offer at start, the update search from the menu, the list of fill-pattern packages
and a package's information. While the server drips, real key presses and clicks take effect within two seconds,
also across a byte's coming; "Abbrechen" closes the window within a second, and the program ends within two
seconds of Datei → Beenden, with the request still open."""
import gzip
import http.server
import os
import re
import threading
import time

import desktop
from desktop import BUTTON, StepFailed, find, menu, start_program, wait_until, windows

DRIP_SECONDS = 10.0
DRIP_BODY = b"<p>Neu in dieser Version</p>\r\n"
# Far above the version of any build: the start-up check always finds it newer.
NEWER_VERSION = "99.0"
# What the person may wait: for a key or a click to take effect, for "Abbrechen" to close the window, for the
# program to end. Stretched for a loaded machine, but never as far as the next byte of the drip: input held
# back until the request ends would come after that.
INPUT_SECONDS, CLOSE_SECONDS, EXIT_SECONDS = 2.0, 1.0, 2.0
LIMIT_CAP = 0.8 * DRIP_SECONDS
# The program's own deadline for a version, a list or an information page: the wait must be seen before it.
REQUEST_DEADLINE = 30.0
# A server's list of fill-pattern packages as found, scrambled as the server sends it: one plain package
# "Holz" among names the program refuses.
PACKAGE_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures", "hostile", "server",
                            "ini-package-list-names-with-line-breaks.answer.gz")


def limit(seconds):
    return min(desktop.scaled(seconds), max(seconds, LIMIT_CAP))


def kind_of(target):
    """What a request asks for, by its path: the maker's server has one command address with a query, the
    version file, the notes of a version, and a package's information beside its zip."""
    path = target.split("?", 1)[0]
    if "?" in target:
        return "list"
    if path.endswith("KalTagoraPro.txt"):
        return "version"
    if "-Updates_" in path:
        return "notes"
    if path.endswith(".txt"):
        return "info"
    return "other"


class DripServer:
    """The maker's server as the scenario plays it: what the current phase serves (serve) for each kind of request
    (kind_of), "drip", the bytes of an answer, or nothing (404). Notes when each request came (its number is its
    place in that list) and when each dripped byte went out. A dripped answer sends a byte every DRIP_SECONDS;
    its first byte goes out early once the scenario releases the request (release), having seen what it needed
    before any byte came."""

    def __init__(self):
        self.plan = {}
        self.lock = threading.Lock()
        self.changed = threading.Condition(self.lock)  # a phase, a release or the end
        self.requests = []  # (monotonic time, kind)
        self.dripped = []  # (monotonic time, request number)
        self.released = set()  # request numbers whose first byte may go
        self.phase = 0  # counts the plans served
        self.closing = False
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.answer(self)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]

    def answer(self, handler):
        kind = kind_of(handler.path)
        with self.lock:
            number = len(self.requests)
            self.requests.append((time.monotonic(), kind))
            plan = self.plan.get(kind)
            phase = self.phase
        try:
            if plan is None:
                handler.send_error(404)
                return
            body = DRIP_BODY if plan == "drip" else plan
            handler.send_response(200)
            handler.send_header("Content-Length", str(len(body)))
            handler.end_headers()
            if plan != "drip":
                handler.wfile.write(body)
                return
            handler.wfile.flush()
            for i in range(len(body)):
                # A request of an earlier phase ends with it.
                if not self.byte_due(number, phase, i == 0):
                    return
                handler.wfile.write(body[i:i + 1])
                handler.wfile.flush()
                with self.lock:
                    self.dripped.append((time.monotonic(), number))
        except OSError:  # the program ended the request
            pass

    def byte_due(self, number, phase, first):
        """Waits until the next byte of request number is due: DRIP_SECONDS on, or for the first byte as soon as
        the request is released. False when the server ends or the phase is over."""
        due = time.monotonic() + DRIP_SECONDS
        with self.changed:
            while not self.closing and self.phase == phase:
                left = due - time.monotonic()
                if left <= 0 or (first and number in self.released):
                    return True
                self.changed.wait(left)
        return False

    def release(self, number):
        """The first byte of request number may go now."""
        with self.changed:
            self.released.add(number)
            self.changed.notify_all()

    def serve(self, **plan):
        with self.changed:
            self.plan = {k: (v.encode() if isinstance(v, str) and v != "drip" else v) for k, v in plan.items()}
            self.phase += 1
            self.changed.notify_all()

    def request(self, kind, since):
        """The number and time of the first request of kind that came after since, or None."""
        with self.lock:
            return next(((n, t) for n, (t, k) in enumerate(self.requests) if k == kind and t >= since), None)

    def drips(self, number):
        with self.lock:
            return [t for t, n in self.dripped if n == number]

    def stop(self):
        with self.changed:
            self.closing = True
            self.changed.notify_all()
        self.httpd.shutdown()


SERVER = DripServer()


def options_file():
    """The program's options file, which names its server: written before the first start, so that no start of
    this scenario asks anything of the maker's own server. The update search runs at every start."""
    folder = os.path.join(os.environ["XDG_DATA_HOME"], "KaltoSoft")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "TGA.opt")
    with open(path, "wb") as f:
        f.write(("[Update]\r\nIntervall=1\r\n[Internet]\r\nServer=%s\r\n" % SERVER.url).encode("ascii"))
    desktop.log("options file %s names the server %s" % (path, SERVER.url))


# ------------------------------------------------------------------ looking and probing

def state(acc, which):
    try:
        return acc.getState().contains(which)
    except Exception:  # the object went away
        return None


def window_holding(s, roles, pattern, timeout=desktop.WAIT):
    """The program's showing top-level window (not the main window) that holds a widget of roles named
    pattern."""
    def look():
        for w in windows(s.program.app()):
            if desktop.role(w) != "frame" and next(desktop.matching(w, roles, pattern), None) is not None:
                return w
        return None
    return wait_until(look, "a window with %s %r" % (roles, getattr(pattern, "pattern", pattern)), timeout)


def still_open(s, window):
    try:
        return any(w == window for w in windows(s.program.app()))
    except Exception:
        return False


def probe_while_dripping(s, request, probes, what):
    """Sends the probes one after another, round after round, each a function that sends real X input and gives
    a check of its effect, and measures how long the effect takes to show. Once a round of probes (two at least)
    took effect before any byte of the request (its number and time, as waits_for gave them) came, the server
    lets its first byte go; a program that held input back until a byte came would have kept the first probe
    waiting for the server's ten seconds. Goes on until a byte went out while probing and two more probes
    followed it, and the probes let go of what they hold; every effect must show within the limit. All before
    the program's own deadline of the request ends the wait."""
    allowed = limit(INPUT_SECONDS)
    number, asked = request
    began = time.monotonic()
    taken = []
    after_drip = 0
    deadline = asked + 0.8 * REQUEST_DEADLINE
    i = 0
    while True:
        sent = time.monotonic()
        effect = probes[i % len(probes)]()
        wait_until(effect, "%s to take effect (while the server drips)" % what, max(15.0, 2 * allowed), scale=False)
        took = time.monotonic() - sent
        taken.append(took)
        if took > allowed:
            raise StepFailed("%s took effect after %.1f s (allowed %.1f s) while the server dripped" %
                             (what, took, allowed))
        i += 1
        if any(t >= began for t in SERVER.drips(number)):
            after_drip += 1
        elif i >= max(2, len(probes)):
            SERVER.release(number)
        if after_drip >= 2 and i >= 4 and not HELD:
            break
        if time.monotonic() > deadline:
            raise StepFailed("%d inputs over %.0f s of the request, none after a byte of it came" %
                             (i, time.monotonic() - asked))
        time.sleep(0.3)
    desktop.log("%s: %d inputs over %.1f s, each took effect within %.2f s (longest), allowed %.1f s; the request "
                "came %.1f s before the first, its bytes at %s s" % (what, len(taken), time.monotonic() - began,
                                                                     max(taken), allowed, began - asked,
                                                                     ", ".join("%.1f" % (t - asked) for t in
                                                                               SERVER.drips(number))))


def toggle_probe(acc, send):
    """A probe that sends input (send()) which flips acc's checked state."""
    def probe():
        before = state(acc, desktop.pyatspi.STATE_CHECKED)
        send()
        return lambda: state(acc, desktop.pyatspi.STATE_CHECKED) not in (before, None)
    return probe


HELD = []  # the mouse button a probe holds down


def press_probes(button, away):
    """Probes of a push button that must not be clicked: the mouse button pressed over it shows it pressed, the
    pointer moved off (to away, a point inside its window) lets it go, and the release there clicks nothing."""
    pressed = lambda: state(button, desktop.pyatspi.STATE_PRESSED)

    def press():
        desktop.move(*desktop.centre(button))
        desktop.xdo("mousedown", 1)
        HELD.append(1)
        return lambda: pressed() is True

    def off():
        desktop.move(*away)
        return lambda: pressed() is False

    def release():
        desktop.xdo("mouseup", 1)
        HELD.clear()
        return lambda: pressed() is False
    return [press, off, release]


def cancel_closes(s, window, button, what):
    """Clicks the window's button "Abbrechen": the window must close within a second."""
    x, y = desktop.centre(button)
    desktop.move(x, y)
    desktop.xdo("click", 1)
    clicked = time.monotonic()
    wait_until(lambda: not still_open(s, window), "%s to close after \"Abbrechen\"" % what, 15, scale=False)
    took = time.monotonic() - clicked
    desktop.log("%s closed %.2f s after \"Abbrechen\"" % (what, took))
    if took > limit(CLOSE_SECONDS):
        raise StepFailed("%s closed %.1f s after \"Abbrechen\" (allowed %.1f s)" % (what, took, limit(CLOSE_SECONDS)))


def quits_promptly(s):
    """Datei → Beenden with the server still dripping: the program ends within two seconds, asking nothing."""
    menu(s.program, "Datei")
    entry = wait_until(lambda: next((i for w in windows(s.program.app()) if desktop.role(w) == "popup menu"
                                     for i in desktop.matching(w, "menu item", "Beenden")), None),
                       "the menu entry \"Beenden\"")
    x, y = desktop.centre(entry)
    desktop.move(x, y)
    desktop.xdo("click", 1)
    clicked = time.monotonic()
    try:
        s.program.proc.wait(timeout=limit(EXIT_SECONDS))
    except Exception:
        raise StepFailed("the program did not end within %.1f s of Datei → Beenden" % limit(EXIT_SECONDS))
    desktop.log("the program ended %.2f s after Datei → Beenden" % (time.monotonic() - clicked))


def start_while_serving(s):
    start_program(s)
    desktop.main_window(s)


def waits_for(kind, since):
    """The request of kind that came after since: its number and time."""
    return wait_until(lambda: SERVER.request(kind, since), "the program to ask the server for the %s" % kind, 20)


# ------------------------------------------------------------------ the four waits

def notes_on_their_way(offer):
    """Whether the offer's notes pane (its tallest widget) still says that the notes are being fetched."""
    pane = max(desktop.find_all(offer), key=lambda a: desktop.extents(a)[3] if desktop.role(a) != "dialog" else 0)
    return "wird vom Server geladen" in desktop.text_of(pane)


def offer_at_start(s):
    """At start the version check finds a newer version; the offer shows while its notes drip."""
    began = time.monotonic()
    SERVER.serve(version=NEWER_VERSION + "\r\n", notes="drip", list="drip")
    start_while_serving(s)
    offer = window_holding(s, "label", re.compile(r"^Es ist eine neue Version \(%s\)" % re.escape(NEWER_VERSION)),
                           timeout=30)
    notes = waits_for("notes", began)
    box = find(offer, "check box", re.compile("^Nach dem Download"))
    desktop.click(box)  # the box takes the keyboard's focus
    desktop.screenshot("offer-while-dripping")
    probe_while_dripping(s, notes, [toggle_probe(box, lambda: desktop.xdo("key", "space")),
                                      toggle_probe(box, lambda: desktop.xdo("click", 1))],
                         "a key or click on the offer's check box")
    if not notes_on_their_way(offer):
        raise StepFailed("the notes pane no longer says that the notes are on their way: the test shows nothing")
    cancel_closes(s, offer, find(offer, BUTTON, "Abbrechen"), "the update offer")
    quits_promptly(s)


def search_from_the_menu(s):
    SERVER.serve(version="drip")
    start_while_serving(s)
    # The start's own check asks for the version too, and waits on its worker.
    began = time.monotonic()
    menu(s.program, re.compile("^Extras"), re.compile("^Nach Updates suchen"))
    wait_window(s, waits_for("version", began), re.compile("^Suche nach einem Programm-Update"), "the wait for the update search")


def package_list(s):
    SERVER.serve(list="drip")
    start_while_serving(s)
    # The start's fetch of the list waits on its worker; the menu's asks anew.
    began = time.monotonic()
    menu(s.program, "Verwaltung", re.compile("^Download: Füllmuster"))
    wait_window(s, waits_for("list", began), re.compile("^Die Liste der Füllmuster-Pakete wird vom Server geladen"),
                "the wait for the package list")


def wait_window(s, request, text, what):
    """The wait window saying text shows; it takes clicks while the request drips, and its "Abbrechen" ends the
    wait; then the program ends promptly."""
    window = window_holding(s, "label", text, timeout=20)
    desktop.screenshot(re.sub(r"\W+", "-", what))
    cancel = find(window, BUTTON, "Abbrechen")
    label = find(window, "label", text)
    probe_while_dripping(s, request, press_probes(cancel, desktop.centre(label)), "a click on the wait's button")
    if not still_open(s, window):
        raise StepFailed("%s closed without \"Abbrechen\"" % what)
    cancel_closes(s, window, cancel, what)
    # Nothing follows an ended wait: no message, no dialog (a tool tip where the pointer rests is no window of its).
    desktop.pause(1.0)
    others = [desktop.name(w) for w in windows(s.program.app()) if desktop.role(w) not in ("frame", "tool tip")]
    if others:
        raise StepFailed("after \"Abbrechen\" the program showed %r" % others)
    quits_promptly(s)


PACKAGES = "Download und Installation von weiteren Füllmustern:"


def package_information(s):
    with gzip.open(PACKAGE_LIST, "rb") as f:
        answer = f.read()
    SERVER.serve(list=answer, info="drip")
    start_while_serving(s)
    # The start announces the package the server offers; "Nein", and the menu opens the list the start fetched.
    question = window_holding(s, BUTTON, "Nein", timeout=30)
    desktop.click(find(question, BUTTON, "Nein"))
    began = time.monotonic()
    menu(s.program, "Verwaltung", re.compile("^Download: Füllmuster"))
    dialog = desktop.window(s.program, PACKAGES)
    holz = find(dialog, "list item", re.compile("Holz$"))
    desktop.click(holz)
    info = waits_for("info", began)
    find(dialog, "label", "Die Informationen zum Paket werden vom Server geladen ...")
    desktop.screenshot("package-information-while-dripping")
    probe_while_dripping(s, info, [toggle_probe(holz, lambda: desktop.xdo("key", "space"))],
                         "a key on the package list")
    if not any(desktop.matching(dialog, "label", "Die Informationen zum Paket werden vom Server geladen ...")):
        raise StepFailed("the information came before \"Abbrechen\": the test shows nothing")
    cancel_closes(s, dialog, find(dialog, BUTTON, "Abbrechen"), "the package dialog")
    quits_promptly(s)


def body(s):
    try:
        s.step("the options name the scenario's server", lambda s: options_file())
        # Each wait in a start of its own: one that fails leaves the others to be seen.
        for title, phase in (("the update offer at start, its notes dripping", offer_at_start),
                             ("the update search from the menu against a dripping server", search_from_the_menu),
                             ("the package list from the menu against a dripping server", package_list),
                             ("a package's information from a dripping server", package_information)):
            s.step(title, phase, optional=True)
            if HELD:  # a failed probe left the mouse button down
                desktop.xdo("mouseup", 1)
                HELD.clear()
            s.program.stop()
    finally:
        SERVER.stop()


desktop.Scenario().run(body)
