"""Under Wayland (weston, headless, one output of 1280 x 580, Qt's Wayland plugin) on a first start with a
layout named on the command line: the main window opens maximised and the program keeps running (a
maximised window that asked for more than the output ended it with a protocol error); the compositor's
screenshot shows the window on the whole output and nothing below it; the window and its status line end
within the output; "Datei → Drucken" prints the layout's labels to the default queue of a print scheduler of
the scenario's own. Weston's headless output has no input devices: the program is worked through the
actions of the accessibility tree (buttons pressed, menu entries triggered), not through clicks."""
import os
import re
import shutil
import subprocess
import time

import desktop
from desktop import WORK, Scenario, find, name, wait_until, window, windows
from printservice import PrintService

WIDTH, HEIGHT = 1280, 580
SOCKET = "tagora-weston"
BACKGROUND = (0x33, 0x66, 0x99)
QUEUE = "Etiketten"
LAYOUT = desktop.made(os.path.join(WORK, "Wayland.tgl"))
CUPS = PrintService()
WESTON = []


def press(acc):
    """Runs the accessible's press action (a button's press, a menu entry's trigger)."""
    actions = acc.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for i, n in enumerate(names):
        if n.lower() in ("press", "click", "toggle"):
            try:
                actions.doAction(i)
            except Exception as e:
                # An action that opens a modal window answers once that window closes: what it opened is
                # waited for by the step.
                if "Did not receive a reply" not in str(e):
                    raise
            return
    raise desktop.StepFailed("%s %r has no press action (%r)" % (desktop.role(acc), name(acc), names))


def entry(within, *path):
    """The menu entry at path below the menu bar of within: menus are accessible while closed, so the walk
    takes hidden children too."""
    todo = [within]
    for step in path:
        found = None
        while todo and found is None:
            a = todo.pop(0)
            for i in range(a.childCount):
                c = a.getChildAtIndex(i)
                if c is None:
                    continue
                if desktop.role(c) in ("menu item", "menu") and re.match(re.escape(step), name(c)):
                    found = c
                    break
                todo.append(c)
        if found is None:
            raise desktop.StepFailed("no menu entry %r" % (path,))
        todo = [found]
    return found


def compositor(s):
    runtime = os.environ["XDG_RUNTIME_DIR"]
    ini = os.path.join(runtime, "weston.ini")
    with open(ini, "w") as f:
        f.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff%02x%02x%02x\n"
                % BACKGROUND)
    log = open(desktop.made(os.path.join(WORK, "weston.log")), "wb")
    # --debug lets the screenshooter take the output.
    WESTON.append(subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--width=%d" % WIDTH, "--height=%d" % HEIGHT, "--use-pixman",
         "--socket=" + SOCKET, "--config=" + ini, "--debug"], stdout=log, stderr=log, stdin=subprocess.DEVNULL))
    wait_until(lambda: os.path.exists(os.path.join(runtime, SOCKET)), "weston's socket", 30)
    CUPS.start()
    CUPS.add_queue(QUEUE, default=True)
    fixture = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures",
                           "Mengentext16.tgl")
    shutil.copy(fixture, LAYOUT)


def start(s):
    s.program.start("-file=" + LAYOUT, env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET, "DISPLAY": None})

    def ready():
        for w in windows(s.program.app()):
            if desktop.role(w) == "frame" and re.search("Tagora", name(w)):
                return w
            if desktop.role(w) in ("dialog", "alert"):
                ok = next(desktop.matching(w, desktop.BUTTON, re.compile("^(OK|Ok)$")), None)
                if ok is not None:
                    press(ok)
        return None
    wait_until(ready, "the main window", desktop.START_TIMEOUT, scale=False)
    # Maximised after the first-start question: the compositor configures it, the program answers.
    desktop.until_holds(lambda: s.program.running() and desktop.main_window(s), "the program to keep running", 4)


def screenshot():
    """The compositor's picture of its output, through weston's screenshooter."""
    before = set(os.listdir(WORK))
    subprocess.run(["weston-screenshooter"], env=dict(os.environ, WAYLAND_DISPLAY=SOCKET), cwd=WORK,
                   capture_output=True, timeout=30)
    new = [f for f in os.listdir(WORK) if f not in before and f.endswith(".png")]
    if not new:
        raise desktop.StepFailed("weston's screenshooter wrote no picture")
    path = desktop.made(os.path.join(WORK, "wayland-580.png"))
    os.replace(os.path.join(WORK, new[0]), path)
    return desktop.Picture(path)


def window_fills_output(s):
    def shot():
        picture = screenshot()
        # The output without a pixel of the desktop's ground: the maximised window covers it, its last row too.
        ground = sum(1 for y in (0, HEIGHT // 2, HEIGHT - 1) for x in range(0, WIDTH, 8)
                     if all(abs(a - b) <= 2 for a, b in zip(picture.at(x, y)[:3], BACKGROUND)))
        return (picture.w, picture.h, ground) if ground == 0 else None
    found = wait_until(shot, "the main window to cover the whole output of %d x %d" % (WIDTH, HEIGHT), 20)
    desktop.log("screenshot %d x %d, no desktop ground showing" % found[:2])
    main = desktop.main_window(s)
    # Boxes in the window's own coordinates: Wayland gives a client no place on the output.
    import pyatspi
    _, _, w, h = main.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    status = find(main, "status bar", None)
    sx, sy, sw, sh = status.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    desktop.log("main window %d x %d, status line at %d,%d %d x %d" % (w, h, sx, sy, sw, sh))
    if h > HEIGHT or w > WIDTH or sy + sh > HEIGHT or sh <= 0:
        raise desktop.StepFailed("the main window (%d x %d) or its status line (ending at %d) reaches beyond the "
                                 "output of %d x %d" % (w, h, sy + sh, WIDTH, HEIGHT))


def print_layout(s):
    main = desktop.main_window(s)
    press(entry(main, "Datei", "Drucken"))
    d = window(s.program, "Drucken ...")
    press(find(d, desktop.BUTTON, "Druck starten"))

    def picker():
        for w in windows(s.program.app()):
            if name(w) == "Drucken ..." and desktop.find_all(w, None, "Etikettenblatt"):
                return w
        return None
    press(find(wait_until(picker, "the start-label picker", 15), desktop.BUTTON, "Weiter"))
    job = CUPS.wait_for_job(1)
    desktop.log("printed: %r" % (job,))


def body(s):
    try:
        s.step("weston headless at 1280 x 580, a print scheduler", compositor)
        s.step("first start under Wayland, maximised", start)
        s.step("the window fills the output and ends within it", window_fills_output)
        s.step("the layout printed", print_layout)
    finally:
        CUPS.stop()
        for p in WESTON:
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()


Scenario().run(body)
