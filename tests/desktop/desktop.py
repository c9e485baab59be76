"""A small driver for desktop scenarios: finds the program's widgets through the accessibility tree and
acts on them only with real X input (XTest events: the pointer's from the driver's own X connection, the keys'
from xdotool), as a person at the screen would.

A scenario is a list of steps; a failing step leaves a screenshot and the program's error output in the
session's work folder, which the session copies beside the test log.
"""
import os
import re
import struct
import subprocess
import sys
import time
import traceback

import pyatspi

import xscreen

BINARY = os.environ.get("TAGORA_BINARY", "tagora")
WORK = os.environ.get("TAGORA_WORK", os.getcwd())
WAIT = 10.0  # seconds a widget may take to appear on a quiet machine
# How long the program takes to come onto the accessibility bus on a quiet machine of two cores, in seconds.
# Every time-out is stretched by how much slower the program's starts were here (a loaded or slow machine),
# by TAGORA_DESKTOP_SLOWNESS when that is set higher.
QUIET_START = 2.0
MAX_SLOWNESS = 12.0
START_TIMEOUT = 40 * MAX_SLOWNESS  # the first start of the program, before anything was measured
# Files of the work folder that the driver wrote or chose for the program to read or write; the session
# counts anything else there as written by the program on its own.
MADE = set()
MADE_LIST = os.path.join(WORK, "made-files.txt")


def made(path):
    """Notes a file of the work folder as the driver's own or as one the scenario chose; returns the path."""
    MADE.add(os.path.abspath(path))
    return path


class StepFailed(Exception):
    pass


def log(text):
    print("[%6.1f] %s" % (time.time() - START, text), flush=True)


START = time.time()


class Pace:
    """How much slower than a quiet machine this one runs now, from the program's starts."""
    factor = max(1.0, float(os.environ.get("TAGORA_DESKTOP_SLOWNESS", "1") or 1))

    @classmethod
    def measured_start(cls, seconds):
        cls.factor = max(cls.factor, min(MAX_SLOWNESS, seconds / QUIET_START))
        log("the program took %.1f s to start: time-outs stretched %.1f times" % (seconds, cls.factor))


def slowness():
    return Pace.factor


def scaled(seconds):
    """A time-out of seconds on a quiet machine, stretched for this one: by its starts, and by the load
    on the machine now (more work waiting to run than the processors this session may use), which can
    come after a quick start."""
    try:
        busy = os.getloadavg()[0] / max(1, len(os.sched_getaffinity(0)))
    except OSError:
        busy = 1.0
    return seconds * max(Pace.factor, min(MAX_SLOWNESS, busy))


# ------------------------------------------------------------------ the program

class Program:
    """The program under test, started and stopped by its process id."""

    def __init__(self):
        self.proc = None
        self.runs = 0
        self.found = None  # the accessible application of the running program
        self.work_area = None  # its work area, once label_area found it
        self.scale = 1.0  # QT_SCALE_FACTOR it runs at: its accessible boxes are in its own units, scaled by it

    def start(self, *args, binary=None, env=None):
        """Starts the program (binary in place of the one under test, with env's variables added to the
        session's: None as a value removes one)."""
        self.runs += 1
        err = open(made(os.path.join(WORK, "tagora-stderr-%d.log" % self.runs)), "wb")
        full = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                    QT_ACCESSIBILITY="1")
        for k, v in (env or {}).items():
            if v is None:
                full.pop(k, None)
            else:
                full[k] = v
        self.proc = subprocess.Popen([binary or BINARY] + list(args), env=full, stdout=err, stderr=err,
                                     stdin=subprocess.DEVNULL, cwd=WORK)
        self.found = None
        self.work_area = None
        self.scale = float(full.get("QT_SCALE_FACTOR") or 1.0)
        self.began = time.time()
        global CURRENT
        CURRENT = self
        log("started the program (pid %d)" % self.proc.pid)
        return self.proc

    def app(self, timeout=20):
        """The program's accessible application object. Until it has been found once, how long the program takes
        to start is not known: the first search waits as long as the slowest machine may take."""
        def find():
            if not self.running():
                raise StepFailed("the program ended (exit code %s)" % self.proc.returncode)
            if self.found is not None:
                return self.found
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                try:
                    if a is not None and a.get_process_id() == self.proc.pid:
                        self.found = a
                        Pace.measured_start(time.time() - self.began)
                        return a
                except Exception:
                    pass
            return None
        if self.found is None:
            return wait_until(find, "the program on the accessibility bus", START_TIMEOUT, scale=False)
        return wait_until(find, "the program on the accessibility bus", timeout)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout=scaled(timeout))
        except subprocess.TimeoutExpired:
            raise StepFailed("the program did not end within %d s" % scaled(timeout))

    def stop(self):
        if self.running():
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def stderr(self):
        path = os.path.join(WORK, "tagora-stderr-%d.log" % self.runs)
        try:
            with open(path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""


# ------------------------------------------------------------------ finding

# A condition is looked at again after POLL_FIRST seconds, then less and less often, at least every POLL_LAST
# seconds: each look walks part of the accessibility tree or takes a picture, and a wait that lasts long is one
# on a busy machine, where looking costs the most. A look that took longer than that pause is followed by a
# pause as long as the look: on a loaded machine the driver, the buses and the program's answers then take at
# most half of the processor time the program needs to get on with what is waited for.
POLL_FIRST, POLL_GROWTH, POLL_LAST = 0.1, 1.3, 0.5


def poll_pause(interval, looked, deadline=None):
    """Sleeps before the next look: interval, or as long as the last look took (looked seconds) when that was
    longer, never past deadline (by more than a moment)."""
    pause = max(interval, looked)
    if deadline is not None:
        pause = min(pause, max(0.0, deadline - time.time()) + 0.01)
    time.sleep(pause)


def wait_until(check, what, timeout=WAIT, scale=True):
    """Polls check until it gives a true value, which it returns; timeout is the time-out on a quiet machine,
    stretched for this one unless scale is false."""
    timeout = scaled(timeout) if scale else timeout
    deadline = time.time() + timeout
    last = None
    interval = POLL_FIRST
    while True:
        began = time.time()
        try:
            r = check()
            if r:
                return r
        except StepFailed:
            raise
        except Exception as e:  # objects vanish while windows close
            last = e
        if time.time() > deadline:
            raise StepFailed("timed out after %.0f s waiting for %s%s" % (timeout, what,
                             " (%s)" % last if last else ""))
        poll_pause(interval, time.time() - began, deadline)
        interval = min(POLL_LAST, interval * POLL_GROWTH)


def until_holds(check, what, timeout=WAIT):
    """Calls check, which raises StepFailed while what it checks does not hold yet (a picture still being
    painted), until it passes; after the time-out its last failure stands."""
    deadline = time.time() + scaled(timeout)
    interval = 0.3
    while True:
        began = time.time()
        try:
            return check()
        except StepFailed:
            if time.time() > deadline:
                raise
        poll_pause(interval, time.time() - began)
        interval = min(1.0, interval * POLL_GROWTH)


def file_written(path, timeout=30):
    """Waits until the file is there and no longer grows; with ".pdf" also until it ends as a PDF ends."""
    seen = [None]

    def done():
        try:
            st = os.stat(path)
        except OSError:
            return False
        now = (st.st_size, st.st_mtime_ns)
        steady, seen[0] = now == seen[0], now
        if not steady or st.st_size == 0:
            return False
        if path.lower().endswith(".pdf"):
            with open(path, "rb") as f:
                f.seek(max(0, st.st_size - 64))
                return b"%%EOF" in f.read()
        return True
    wait_until(done, "the file %s written" % os.path.basename(path), timeout)


def is_replaced(path, before):
    """Whether the file differs from the os.stat result before (written anew)."""
    try:
        st = os.stat(path)
    except OSError:
        return False
    return (st.st_ino, st.st_size, st.st_mtime_ns) != (before.st_ino, before.st_size, before.st_mtime_ns)


def file_replaced(path, before, timeout=15):
    """Waits until the file differs from the os.stat result before (written anew) and is written whole."""
    wait_until(lambda: is_replaced(path, before), "the file %s written anew" % os.path.basename(path), timeout)
    file_written(path, timeout)


def role(acc):
    return acc.getRoleName()


def name(acc):
    return acc.name or ""


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


# A grid's cells are children of the grid, one bus call each, showing or not: a data grid of a few
# thousand cells would take the better part of a minute to walk. The first cells are the ones in view.
MAX_CHILDREN = 200


def walk(acc, depth=0, limit=40):
    """Every showing descendant of acc, breadth first (of a node with many children, the first)."""
    todo = [acc]
    while todo:
        nxt = []
        for a in todo:
            yield a
            try:
                n = a.childCount
            except Exception:
                continue
            for i in range(min(n, MAX_CHILDREN)):
                try:
                    c = a.getChildAtIndex(i)
                except Exception:
                    continue
                if c is not None and showing(c):
                    nxt.append(c)
        todo = nxt


def matches(acc, roles, pattern):
    try:
        return matches_now(acc, roles, pattern)
    except Exception:  # the object went away meanwhile
        return False


def matches_now(acc, roles, pattern):
    if roles and role(acc) not in roles:
        return False
    if pattern is None:
        return True
    n = name(acc)
    if isinstance(pattern, str):
        return n == pattern
    return pattern.search(n) is not None


def windows(app):
    """The program's showing top-level windows, the active one first."""
    ws = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None:
            continue
        try:
            state = w.getState()
        except Exception:  # closed meanwhile
            continue
        if state.contains(pyatspi.STATE_SHOWING):
            ws.append((0 if state.contains(pyatspi.STATE_ACTIVE) else 1, len(ws), w))
    return [w for _, _, w in sorted(ws, key=lambda e: e[:2])]


def matching(within, roles=None, pattern=None):
    """The widgets find_all lists, one at a time: the walk goes only as far as the caller reads."""
    roles = [roles] if isinstance(roles, str) else roles
    return (a for a in walk(within) if matches(a, roles, pattern))


def find_all(within, roles=None, pattern=None):
    return list(matching(within, roles, pattern))


def find(within, roles=None, pattern=None, timeout=WAIT, index=0):
    """The index-th showing widget of one of roles whose name is pattern (a text or a compiled
    expression), below within (an accessible or a Program: then in every window, the active first)."""
    what = "%s %r" % ("/".join([roles] if isinstance(roles, str) else roles or ["widget"]),
                      pattern.pattern if hasattr(pattern, "pattern") else pattern)

    def look():
        tops = windows(within.app()) if isinstance(within, Program) else [within]
        seen = 0
        for t in tops:
            for a in matching(t, roles, pattern):
                if seen == index:
                    return a
                seen += 1
        return None
    return wait_until(look, what, timeout)


def labelled(within, roles, caption, timeout=WAIT):
    """The field a caption label stands for: the label's "label for" relation (a buddy)."""
    def look():
        for l in matching(within, "label", caption):
            for r in l.getRelationSet():
                if r.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                    for i in range(r.getNTargets()):
                        t = r.getTarget(i)
                        if not roles or role(t) in ([roles] if isinstance(roles, str) else roles):
                            return t
            # No buddy: the nearest field of that kind to the right on the caption's row.
            x, y, w, h = extents(l)
            row = [f for f in find_all(within, roles) if abs(extents(f)[1] + extents(f)[3] // 2 - (y + h // 2)) < h
                   and extents(f)[0] >= x + w - 2]
            if row:
                log("the caption %r has no buddy" % caption)
                return min(row, key=lambda f: extents(f)[0])
        return None
    return wait_until(look, "the field captioned %r" % caption, timeout)


def window(program, pattern, timeout=WAIT, roles=("dialog", "frame", "window", "file chooser", "alert")):
    """A showing top-level window of the program with that title."""
    def look():
        for w in windows(program.app()):
            if matches(w, list(roles), pattern):
                return w
        return None
    return wait_until(look, "the window %r" % (pattern.pattern if hasattr(pattern, "pattern") else pattern),
                      timeout)


def gone(program, pattern, timeout=WAIT):
    def look():
        return not any(matches(w, None, pattern) for w in windows(program.app()))
    wait_until(look, "the window %r to close" % pattern, timeout)


def extents(acc):
    """The object's box on the screen in screen pixels; (0, 0, 0, 0) for an object with no place of its own (the
    entries of a drawn list, for one, are items of their list, not widgets). A program run at a scale factor
    gives its boxes in its own units: they are scaled here, so that clicks and grabs land where it drew."""
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return 0, 0, 0, 0
    f = CURRENT.scale if CURRENT is not None else 1.0
    if f == 1.0:
        return e.x, e.y, e.width, e.height
    return tuple(int(round(v * f)) for v in (e.x, e.y, e.width, e.height))


def px(length):
    """A length in the running program's own units (what its layouts set) in screen pixels."""
    return length * (CURRENT.scale if CURRENT is not None else 1.0)


def work_area():
    """The screen's work area (x, y, width, height) as the window manager announces it: the screen less its
    desktop panels."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True, text=True).stdout
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    if not m:
        raise StepFailed("the window manager names no work area: %r" % out.strip())
    return tuple(int(v) for v in m.groups())


def framed_window(title):
    """The box (x, y, width, height) of the top-level window titled title with the frame and title bar the
    window manager drew around it, read from the X server (xdotool, xwininfo, _NET_FRAME_EXTENTS)."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                         capture_output=True, text=True).stdout.split()
    if not ids:
        raise StepFailed("no window titled %r on the screen" % title)
    wid = ids[-1]
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    field = {k: int(re.search(r"%s:\s*(-?\d+)" % k, info).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    ext = subprocess.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", ext)
    left, right, top, bottom = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
    return (field["Absolute upper-left X"] - left, field["Absolute upper-left Y"] - top,
            field["Width"] + left + right, field["Height"] + top + bottom)


def inside_work_area(title, timeout=3):
    """Waits up to timeout seconds (the window manager places a window after it shows) for the window titled
    title to lie with its frame and title bar wholly inside the work area; raises naming both boxes."""
    def inside():
        x, y, w, h = framed_window(title)
        ax, ay, aw, ah = work_area()
        return w > 0 and x >= ax and y >= ay and x + w <= ax + aw and y + h <= ay + ah
    deadline = time.time() + timeout
    while not inside() and time.time() < deadline:
        time.sleep(0.1)
    if not inside():
        raise StepFailed("the window %r lies at %r with its frame, not within the work area %r"
                         % (title, framed_window(title), work_area()))
    return framed_window(title)


def centre(acc):
    x, y, w, h = extents(acc)
    if w <= 0 or h <= 0:
        raise StepFailed("%s %r has no area on the screen" % (role(acc), name(acc)))
    return x + w // 2, y + h // 2


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return name(acc)


def texts_of(acc):
    """The names and texts of everything showing below acc."""
    found = []
    for a in walk(acc):
        try:
            found.append(name(a))
            if role(a) in ("label", "text", "paragraph", "static"):
                found.append(text_of(a))
        except Exception:  # gone meanwhile
            pass
    return [t for t in found if t]


def value_of(acc):
    return acc.queryValue().currentValue


def dump(acc, depth=0, limit=6, out=None):
    """The tree below acc as indented lines of role, name and extents (for the log of a failed step)."""
    out = [] if out is None else out
    try:
        x, y, w, h = extents(acc)
        out.append("%s%s %r [%d,%d %dx%d]" % ("  " * depth, role(acc), name(acc), x, y, w, h))
        if depth < limit:
            for i in range(acc.childCount):
                c = acc.getChildAtIndex(i)
                if c is not None and showing(c):
                    dump(c, depth + 1, limit, out)
    except Exception as e:
        out.append("%s(%s)" % ("  " * depth, e))
    return out


# ------------------------------------------------------------------ acting

CURRENT = None  # the program last started: input waits until it has taken the input in


def settle():
    """Waits until the program's main thread has handled what came before: a question through the
    accessibility bus is answered there, after the input events queued before it. On a loaded machine the
    next look at the widgets then sees what the input did."""
    p = CURRENT
    if p is None or p.found is None or not p.running():
        return
    for _ in range(2):
        try:
            for i in range(p.found.childCount):
                w = p.found.getChildAtIndex(i)
                if w is not None:
                    w.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    break
        except Exception:  # a window closed meanwhile
            pass


def xdo(*args):
    """xdotool with args; its commands of the pointer alone are sent through the driver's own connection as the
    same XTest events, which spares a process (and the keyboard map it reads first) for each."""
    args = [str(a) for a in args]
    if not fake_pointer(args):
        subprocess.run(["xdotool"] + args, check=True)


def fake_pointer(args):
    """Sends "mousemove [--sync] x y", "click [--repeat n] [--delay ms] button", "mousedown b" or "mouseup b"
    as XTest events; false for any other command, or where the events cannot be sent so."""
    if not args or args[0] not in ("mousemove", "click", "mousedown", "mouseup"):
        return False
    command, options, rest = args[0], {}, args[1:]
    while rest and rest[0].startswith("--"):
        if rest[0] == "--sync":
            options["sync"] = True
            rest = rest[1:]
        elif rest[0] in ("--repeat", "--delay") and len(rest) > 1 and rest[1].isdigit():
            options[rest[0][2:]] = int(rest[1])
            rest = rest[2:]
        else:
            return False
    if not all(re.match(r"^-?\d+$", a) for a in rest) or len(rest) != (2 if command == "mousemove" else 1):
        return False
    if not xscreen.Screen.can_fake():
        return False
    if command == "mousemove":
        xscreen.Screen.move(int(rest[0]), int(rest[1]))  # waits for the pointer, as --sync does
    elif command == "click":
        xscreen.Screen.click(int(rest[0]), options.get("repeat", 1), options.get("delay", 100) / 1000.0)
    else:
        xscreen.Screen.button(int(rest[0]), command == "mousedown")
    return True


def pointer():
    at = xscreen.Screen.pointer()
    if at is not None:
        return at
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True).stdout
    at = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(at.get("X", -1)), int(at.get("Y", -1))


def move(x, y):
    # xdotool's --sync waits for the pointer to arrive; sent where it already is, it waits until its own
    # time-out, some fifteen seconds.
    if pointer() != (int(x), int(y)):
        xdo("mousemove", "--sync", x, y)


# Where and when the last click ended. A second click near the same place within the double-click time is a
# double click to the program (a combo box's list that opens under the pointer ignores it), so a single click
# there waits until that time has passed, as a person's next click would.
LAST_CLICK = {"at": None, "time": 0.0}
DOUBLE_CLICK_TIME = 0.45
DOUBLE_CLICK_DISTANCE = 12


def click_at(x, y, button=1, double=False):
    last = LAST_CLICK["at"]
    if last and abs(last[0] - x) + abs(last[1] - y) <= DOUBLE_CLICK_DISTANCE:
        rest = LAST_CLICK["time"] + DOUBLE_CLICK_TIME - time.monotonic()
        if rest > 0:
            time.sleep(rest)
    move(x, y)
    time.sleep(0.05)
    xdo("click", "--repeat", 2 if double else 1, "--delay", 60, button)
    LAST_CLICK.update(at=(x, y), time=time.monotonic())
    time.sleep(0.15)
    settle()


def click(acc, dx=None, dy=None, double=False):
    """A click at the widget's centre, or at dx, dy from its top left corner. A window the window manager is
    still placing moves away under the pointer: the click waits (a few seconds at most) until the widget stands
    where the look before found it."""
    def at():
        if dx is None:
            return centre(acc)
        ex, ey, _, _ = extents(acc)
        return ex + dx, ey + dy
    seen = [at()]

    def stands():
        now = at()
        steady, seen[0] = now == seen[0], now
        return steady
    try:
        wait_until(stands, "the %s %r to stand still" % (role(acc), name(acc)), 3)
    except StepFailed:
        pass
    x, y = seen[0]
    log("click %s %r at %d,%d" % (role(acc), name(acc), x, y))
    click_at(x, y, double=double)


def drag(x1, y1, x2, y2, steps=12):
    log("drag %d,%d -> %d,%d" % (x1, y1, x2, y2))
    move(x1, y1)
    xdo("mousedown", 1)
    for i in range(1, steps + 1):
        move(x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)
        time.sleep(0.02)
    xdo("mouseup", 1)
    time.sleep(0.2)
    settle()


# Characters outside the keyboard map, each on a spare key of its own for the rest of the session. xdotool
# would map such a character onto a key only while it presses it, and a program that reads the map after
# that (on a loaded machine) gets another character or none.
KEYS_OF = {}


def key_of(c):
    """The key name of character c, mapped onto a spare key once."""
    if c not in KEYS_OF:
        table = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout
        spare = [int(line.split()[1]) for line in table.split("\n")
                 if line.startswith("keycode") and line.split("=")[1].strip() == ""]
        if not spare:
            raise StepFailed("no spare key for %r" % c)
        name = "U%04X" % ord(c)
        subprocess.run(["xmodmap", "-e", "keycode %d = %s %s" % (spare[-1], name, name)], check=True)
        KEYS_OF[c] = name
        # The program reads the changed map before the key comes.
        settle()
        time.sleep(0.3)
        settle()
    return KEYS_OF[c]


def type_text(text):
    log("type %r" % text)
    run = ""
    for c in text + "\0":
        if c != "\0" and ord(c) < 128:
            run += c
            continue
        if run:
            xdo("type", "--delay", 30, run)
            run = ""
        if c != "\0":
            xdo("key", "--delay", 40, key_of(c))
    time.sleep(0.1)
    settle()


def key(*combos):
    log("key " + " ".join(combos))
    xdo("key", "--delay", 40, *combos)
    time.sleep(0.15)
    settle()


def menu(program, *path):
    """Clicks a menu bar entry and the items of the menus it opens, by their names."""
    bar = wait_until(lambda: next((i for w in windows(program.app()) for m in matching(w, "menu bar")
                                   for i in matching(m, "menu item", path[0])), None), "the menu %r" % path[0])
    click(bar)
    opened = bar
    for item in path[1:]:
        def entry():
            # The menu an entry opens is that entry's child: looked for there first, then in every window.
            for top in [opened] + windows(program.app()):
                for p in matching(top, "popup menu"):
                    for i in matching(p, ["menu item", "menu"], item):
                        if i.getState().contains(pyatspi.STATE_ENABLED):
                            return i
            return None
        opened = wait_until(entry, "the menu entry %r" % (item.pattern if hasattr(item, "pattern") else item))
        click(opened)


def pause(seconds):
    """Lets the program work on for a while where nothing can be waited for (that nothing happens, such as no
    window opening by mistake): it has handled what came before, then seconds pass, stretched for this machine."""
    settle()
    time.sleep(scaled(seconds))


def popup_menu(program, *path):
    """Clicks the entries of the pop-up menu showing now (a field's context menu, a button's menu) and of the
    menus they open, by their names, through the accessibility tree."""
    for item in path:
        def entry():
            for w in windows(program.app()):
                if role(w) != "popup menu":
                    continue
                for i in matching(w, ["menu item", "menu"], item):
                    if i.getState().contains(pyatspi.STATE_ENABLED):
                        return i
            return None
        click(wait_until(entry, "the pop-up menu entry %r" % (item.pattern if hasattr(item, "pattern") else item)))


def context_menu(program, x, y, *path):
    """A right click at x, y and the entries path of the pop-up menu it opens."""
    click_at(x, y, button=3)
    popup_menu(program, *path)


def wizard_next(program, wizard, title):
    """Clicks the wizard's "Weiter" (or "Fertig") once it can be clicked, then waits until the next page shows
    (other captions and choices) or the window titled title closes: "next" or "closed"."""
    def page():
        return tuple(sorted(name(a) for a in find_all(wizard, ["radio button", "check box", "label"])))
    here = wait_until(page, "the wizard's page")
    weiter = find(wizard, BUTTON, re.compile("^(Weiter|Fertig|Fertigstellen)$"))
    wait_until(lambda: weiter.getState().contains(pyatspi.STATE_ENABLED), "the wizard's \"Weiter\" enabled")
    click(weiter)

    def moved():
        if not any(matches(w, None, title) for w in windows(program.app())):
            return "closed"
        return "next" if page() != here else None
    return wait_until(moved, "the wizard's next page")


def grab(path, rect=None):
    """A picture of rect (x, y, width, height; the whole screen without it) into path, taken by the driver's own
    X connection; false where it cannot be taken so."""
    got = xscreen.Screen.grab(rect)
    if got is None:
        return False
    xscreen.write_png(path, *got)
    return True


def screenshot(label):
    path = made(os.path.join(WORK, re.sub(r"[^\w.-]+", "_", label) + ".png"))
    if not grab(path):
        subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=20)
    return path


# ------------------------------------------------------------------ the program's main window

BUTTON = ["push button", "toggle button"]


def main_window(s):
    return window(s.program, re.compile("Tagora"), timeout=30, roles=("frame",))


def start_program(s, *args, binary=None, env=None):
    """Starts the program and waits for its main window; the first start may ask how often to look for
    updates before the main window shows, and that question is answered with OK."""
    s.program.start(*args, binary=binary, env=env)

    def ready():
        for w in windows(s.program.app()):
            if role(w) == "frame" and re.search("Tagora", name(w)):
                return w
            if role(w) in ("dialog", "alert"):
                ok = next(matching(w, BUTTON, re.compile("^(OK|Ok)$")), None)
                if ok is not None:
                    click(ok)
        return None

    # How slow this start is will be known only once it is over.
    wait_until(ready, "the main window", START_TIMEOUT, scale=False)
    answer_questions(s, ["OK", "Ok"], wait=2.0)


def answer_questions(s, answers, wait=3.0, done=None):
    """Clicks the first of answers on each question window that opens within wait seconds. Ends early once the
    program has ended (it asks nothing more), or once done(), when given, holds while no question shows: the
    step the questions stood before is over."""
    deadline = time.time() + scaled(wait)
    while time.time() < deadline:
        if not s.program.running():
            return
        began = time.time()
        try:
            shown = [w for w in windows(s.program.app()) if role(w) != "frame"]
            if done is not None and not shown and done():
                return
            for w in shown:
                for a in answers:
                    b = next(matching(w, BUTTON, a), None)
                    if b is not None:
                        click(b)
                        deadline = time.time() + scaled(wait)
                        break
        except Exception:  # a window closed while it was looked at
            pass
        poll_pause(0.2, time.time() - began)


def answer_save_question(s, answer):
    """The question whether the changed layout is saved, answered with answer."""
    q = wait_until(lambda: next((w for w in windows(s.program.app()) if role(w) != "frame"
                                 and any(matching(w, BUTTON, answer))), None), "the question whether to save")
    click(next(matching(q, BUTTON, answer)))


def label_area(s):
    """The rectangle of the work area: the widget named "Arbeitsbereich", or else the largest plain widget of
    the main window that holds no others."""
    best = None
    known = s.program.work_area
    try:
        # The widget found before, while it still stands for the work area: its box now.
        if known is not None and name(known) == "Arbeitsbereich" and known.childCount == 0 and showing(known):
            return extents(known)
    except Exception:  # gone with its window
        pass
    s.program.work_area = None
    for a in walk(main_window(s)):
        if name(a) == "Arbeitsbereich" and a.childCount == 0 and showing(a):
            s.program.work_area = a
            return extents(a)
    for a in walk(main_window(s)):
        if role(a) in ("filler", "canvas", "panel", "drawing area", "unknown") and a.childCount == 0:
            e = extents(a)
            if best is None or e[2] * e[3] > best[2] * best[3]:
                best = e
    if best is None or best[2] < 100:
        raise StepFailed("no work area in the main window")
    return best


def crop(label, rect):
    """A screenshot of rect (x, y, width, height) in the work folder."""
    x, y, w, h = rect
    path = made(os.path.join(WORK, label + ".png"))
    if not grab(path, rect):
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), path],
                       check=True, capture_output=True)
    return path


def differ(a, b):
    """How many pixels of two pictures of one size differ."""
    pa, pb = xscreen.read_png(a), xscreen.read_png(b)
    if pa is not None and pb is not None and pa[:2] == pb[:2]:
        return xscreen.differing_pixels(pa[2], pb[2], pa[0])
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return int(float((r.stderr.split() or ["0"])[0]))


def screen_changes(label, rect, before, what, least=20, timeout=WAIT):
    """Waits until rect on the screen differs from the picture before by least pixels; the new picture's path."""
    shot = [None]

    def changed():
        shot[0] = crop(label, rect)
        return differ(before, shot[0]) >= least
    wait_until(changed, what, timeout)
    return shot[0]


def screen_settles(label, rect, what="the screen to settle", timeout=WAIT):
    """Waits until two pictures of rect in a row are the same (the program has painted); the last one's path."""
    previous = [crop(label + "-settling", rect)]

    def same():
        time.sleep(0.2)
        now = crop(label, rect)
        if differ(previous[0], now) == 0:
            return now
        os.replace(now, previous[0])
        return None
    path = wait_until(same, what, timeout)
    os.remove(previous[0])
    return path


def pdf_page(pdf, stem, dpi=254, *args):
    """The PDF's first page rendered at dpi (args: more options of pdftoppm, such as a cut-out) into the picture
    file stem.ppm of the work folder, read. A plain pixel map: written and read back without encoding a PNG and
    decoding it again through a tool, which a page of some million pixels would cost seconds of processor time."""
    path = made(stem + ".ppm")
    r = subprocess.run(["pdftoppm", "-r", str(dpi), "-f", "1", "-l", "1", "-singlefile"] + list(args) + [pdf, stem],
                       capture_output=True)
    if r.returncode != 0 or not os.path.exists(path):
        raise StepFailed("pdftoppm could not render the first page of %s: %s"
                         % (pdf, r.stderr.decode(errors="replace").strip()))
    return Picture(path)


def read_ppm(data):
    """Where the pixels of a binary 8-bit pixel map (P6) start, with its width and height; None for any other
    picture."""
    m = re.match(rb"P6\s+(?:#[^\n]*\s+)*(\d+)\s+(?:#[^\n]*\s+)*(\d+)\s+(?:#[^\n]*\s+)*255\s", data[:200])
    if not m:
        return None
    w, h = int(m.group(1)), int(m.group(2))
    if len(data) - m.end() < 3 * w * h:
        return None
    return w, h, m.end()


class Picture:
    """The pixels of a picture file (a screenshot), read once."""

    def __init__(self, path):
        self.path = path
        own = xscreen.read_png(path)
        if own is not None:
            self.w, self.h, self.data = own
            self.start = 0
            return
        with open(path, "rb") as f:
            data = f.read()
        pixmap = read_ppm(data)
        if pixmap is not None:
            self.w, self.h, self.start = pixmap
            self.data = data
            return
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        fields, pos = [], 0
        while len(fields) < 4:  # P6, width, height, 255, each after white space
            while data[pos:pos + 1].isspace():
                pos += 1
            begin = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[begin:pos])
        self.w, self.h = int(fields[1]), int(fields[2])
        self.data, self.start = data, pos + 1

    def at(self, x, y):
        i = self.start + 3 * (y * self.w + x)
        return tuple(self.data[i:i + 3])

    def row(self, y, x0=0, x1=None):
        """The pixels of row y from column x0 up to x1 (excluded; the row's end without it), as (r, g, b)."""
        i = self.start + 3 * (y * self.w + x0)
        j = self.start + 3 * (y * self.w + (self.w if x1 is None else x1))
        d = self.data
        return zip(d[i:j:3], d[i + 1:j:3], d[i + 2:j:3])

    def ink(self, rect, inset=3, threshold=16):
        """The pixels of rect (x, y, width, height) less an inset border (a button's frame) that stand out
        from the rest, the commonest colour there: a list of (x, y, (r, g, b)) from rect's corner."""
        x0, y0, w, h = rect
        inner = [(x, y, self.at(x0 + x, y0 + y)) for y in range(inset, h - inset) for x in range(inset, w - inset)
                 if 0 <= x0 + x < self.w and 0 <= y0 + y < self.h]
        counts = {}
        for _, _, c in inner:
            counts[c] = counts.get(c, 0) + 1
        if not counts:
            return []
        bg = max(counts, key=counts.get)
        return [(x, y, c) for x, y, c in inner if max(abs(c[i] - bg[i]) for i in range(3)) > threshold]


def dark_pixels(picture, origin, boxes, level=100):
    """How many pixels of the boxes (x0, y0, x1, y1 in screen pixels, the ends excluded) are darker than
    level in every channel; origin is the screen point of the picture's corner."""
    ox, oy = origin
    dark = 0
    for x0, y0, x1, y1 in boxes:
        for y in range(y0, y1):
            for x in range(x0, x1):
                if sum(picture.at(x - ox, y - oy)) < 3 * level:
                    dark += 1
    return dark


def nothing_dark(label, area, boxes, what):
    """Waits until a screenshot of area (named label) shows no dark pixel in the boxes (screen pixels, see
    dark_pixels); fails naming what lies there and how many pixels it covers."""
    seen = [0]

    def clean():
        seen[0] = dark_pixels(Picture(crop(label, area)), area[:2], boxes)
        return seen[0] == 0

    try:
        wait_until(clean, "nothing of %s in its place" % what, 8)
    except StepFailed:
        raise StepFailed("%d dark pixels of %s lie outside its field (see %s.png)" % (seen[0], what, label))


def shows_picture(picture, rect):
    """Whether a button shows a picture rather than a caption alone: coloured pixels, or ink about as high as
    it is wide and taller than a line of text. A letter or a word in the text colour is neither."""
    found = picture.ink(rect)
    if not found:
        return False
    if sum(1 for _, _, c in found if max(c) - min(c) > 40) >= 6:
        return True
    xs = [x for x, _, _ in found]
    ys = [y for _, y, _ in found]
    w, h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
    return h >= 15 or (h >= 12 and w >= 12 and w <= 2.2 * h)


def caption_cut(picture, rect, inset=3, room=2):
    """Whether a button's caption runs into its frame: a caption that fits leaves blank columns between the
    frame and its first and last letters."""
    xs = [x for x, _, _ in picture.ink(rect, inset, threshold=48)]
    return bool(xs) and (min(xs) < inset + room or max(xs) > rect[2] - 1 - inset - room)


def buttons_whole(dialog, label):
    """Every button of the dialog lies wholly inside it, and no worded caption is cut: a list of faults."""
    dx, dy, dw, dh = extents(dialog)
    faults = []
    shot = Picture(screenshot(label))
    for b in find_all(dialog, BUTTON):
        x, y, w, h = extents(b)
        if x < dx or y < dy or x + w > dx + dw or y + h > dy + dh:
            faults.append("%r at %d,%d %dx%d lies outside the dialog at %d,%d %dx%d" % (name(b), x, y, w, h, dx, dy,
                                                                                        dw, dh))
        elif re.match(r"^\w+(\s+\w+)*$", name(b)) and w >= 40 and caption_cut(shot, (x, y, w, h)):
            faults.append("the caption of %r is cut (%dx%d)" % (name(b), w, h))
    return faults


def tabs_whole(dialog, names, label):
    """Each named tab lies wholly inside its row (or column) of tabs and its caption keeps off the tab's border."""
    shot = Picture(screenshot(label))
    faults = []
    for n in names:
        tab = find(dialog, "page tab", n)
        x, y, w, h = extents(tab)
        bx, by, bw, bh = extents(tab.parent)
        if w <= 0 or h <= 0 or x < bx or x + w > bx + bw or y < by or y + h > by + bh:
            faults.append("the tab %r at %d,%d %dx%d lies outside its row at %d,%d %dx%d" % (n, x, y, w, h, bx, by, bw,
                                                                                          bh))
        elif caption_cut(shot, (x, y, w, h)):
            faults.append("the caption of the tab %r touches its border (%d px wide)" % (n, w))
    if faults:
        raise StepFailed("; ".join(faults))


# ------------------------------------------------------------------ a session's first steps

SHEET_DIALOG = "Infos zum kompletten Etikettenblatt"
ASSISTANT = "Assistent zur Auswahl des Etikettenblattes:"


start = start_program


def new_layout(s, on_question=None, across="3", down="8", size=(70, 37), contents=None, unsaved=False,
               on_window=None):
    """A new layout on the DIN A4 sheet of 3 x 8 labels of 70 x 37 mm (or across x down labels of size),
    chosen through the assistant; on_question, when given, is shown the question whether the sheet becomes
    a favourite before it is answered "Nein". contents, when given, is chosen as the labels' contents
    ("Etiketteninhalte:" on the page "Druckausgabe", such as "Seriendruck"). unsaved: the layout open was
    changed, and the question whether to save it is answered "Nein". on_window, when given, is handed the
    title of the sheet dialog and of the assistant as each opens."""
    main_window(s)
    key("ctrl+n")
    if unsaved:
        answer_save_question(s, "Nein")
    d = window(s.program, SHEET_DIALOG)
    if on_window:
        on_window(SHEET_DIALOG)
    click(find(d, "page tab", re.compile("^Etikettenblatt")))
    click(find(d, BUTTON, re.compile("^Etikettenblatt auswählen")))
    a = window(s.program, ASSISTANT)
    if on_window:
        on_window(ASSISTANT)
    click(find(a, "radio button", "DIN A4"))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile("^rechteckig")))
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", across, index=0))
    click(find_all(a, "list item", down)[-1])
    click(find(a, BUTTON, "Weiter"))
    click(find(a, "list item", re.compile(r"%d([,.]0+)? \D+ %d([,.]0+)?" % size)))
    # The last page's "Verwenden" is the button that read "Weiter" before; the tree may still name it so.
    click(find(a, BUTTON, re.compile("^(Verwenden|Weiter)$")))
    gone(s.program, ASSISTANT)
    d = window(s.program, SHEET_DIALOG, timeout=5)
    if contents:
        click(find(d, "page tab", re.compile("^Druckausgabe")))
        click(labelled(d, "combo box", "Etiketteninhalte:"))
        click(find(s.program, ["list item", "menu item"], contents))
    click(find(d, BUTTON, re.compile("^Übernehmen")))
    if on_question:
        on_question(wait_until(lambda: [w for w in windows(s.program.app()) if role(w) != "frame"
                                        and any(matching(w, BUTTON, "Nein"))], "the question about the favourites")[0])
    # Not among the favourites.
    answer_questions(s, ["Nein", "Im Moment nicht"])
    gone(s.program, SHEET_DIALOG)


TEXT_DIALOG = "Eigenschaften des Textes:"


def draw_text_field(s, x1, y1, x2, y2, text=None, inspect=None):
    """A text field drawn with "Neuer Text" from x1, y1 to x2, y2 on the sheet (millimetres); its dialog, shown to
    inspect when given, takes text into its text box and is closed with "Übernehmen"."""
    click(find(main_window(s), None, "Neuer Text"))
    drag(*page_point(s, x1, y1), *page_point(s, x2, y2))
    d = window(s.program, TEXT_DIALOG)
    if inspect:
        inspect(d)
    if text is not None:
        boxes = [t for t in find_all(d, ["text", "paragraph", "document text"]) if extents(t)[3] > 40]
        if not boxes:
            raise StepFailed("no text box in the text dialog")
        click(boxes[0])
        type_text(text)
    click(find(d, BUTTON, re.compile(r"bernehmen und")))
    gone(s.program, TEXT_DIALOG)


def page_point(s, mm_x, mm_y):
    """The screen point of a sheet position in millimetres: the label view shows a page of 210 x 140 mm fitted
    into the work area with a margin of 4 pixels, centred."""
    x, y, wd, ht = label_area(s)
    scale = min((wd - 8) / 210.0, (ht - 8) / 140.0)
    left = x + (wd - 210 * scale) / 2
    top = y + (ht - 140 * scale) / 2
    return int(round(left + mm_x * scale)), int(round(top + mm_y * scale))


def undo_text(s):
    """What the undo command names, the step it takes back: the menu "Bearbeiten" brings it up to date,
    the tool bar's button carries it as its hint."""
    menu(s.program, re.compile("^Bearbeiten"))
    popups = lambda: [w for w in windows(s.program.app()) if role(w) == "popup menu"]
    wait_until(popups, "the menu \"Bearbeiten\" open")
    key("Escape")
    wait_until(lambda: not popups(), "the menu \"Bearbeiten\" closed")
    texts = [b.description for b in find_all(main_window(s), BUTTON, "Rückgängig")]
    log("undo hints: %r" % texts)
    return next((t for t in texts if t), "")


def save_layout_as(s, path):
    """"Speichern unter": the layout saved as path (an existing file replaced), waited for."""
    before = os.path.getmtime(path) if os.path.exists(path) else None
    if before is not None:
        made(os.path.splitext(path)[0] + ".tgbak")  # the replaced file, kept as the backup
    menu(s.program, "Datei", re.compile("^Speichern unter"))
    fd = window(s.program, re.compile("(?i)speichern|save"), roles=("dialog", "file chooser"))
    boxes = [t for t in find_all(fd, "text") if t.getState().contains(pyatspi.STATE_EDITABLE)]
    if not boxes:
        raise StepFailed("the save dialog has no name box")
    click(max(boxes, key=lambda t: extents(t)[1]))
    key("ctrl+a")
    type_text(path)
    key("Return")
    if before is not None:
        answer_questions(s, ["Ja", "&Ja"], wait=1.5)
        wait_until(lambda: os.path.getmtime(path) != before, "the layout saved again", 20)
    else:
        wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, "the layout file", 20)
    file_written(path)


def reopen_saves_same_bytes(s, path, title):
    """The program ended without saving, started again with -file=path (its title naming title), the layout
    saved again unchanged: the file must keep every byte."""
    with open(path, "rb") as f:
        first = f.read()
    menu(s.program, "Datei", "Beenden")
    answer_questions(s, ["Nein"], wait=1.5)
    s.program.wait_exit()
    start_program(s, "-file=" + path)
    wait_until(lambda: title in name(main_window(s)), "the layout's name in the title", 20)
    save_layout_as(s, path)
    with open(path, "rb") as f:
        second = f.read()
    if first != second:
        at = next((i for i in range(min(len(first), len(second))) if first[i] != second[i]), None)
        raise StepFailed("the layout saved after reopening differs (%d against %d bytes, first at %r)" %
                         (len(first), len(second), at))


# ------------------------------------------------------------------ PDF

def new_variable(s, d, kind, name):
    """In the variables manager d: "Neue Variable" of the kind named in its type list, with its name typed."""
    click(find(d, BUTTON, "Neue Variable"))
    click(find(d, "combo box", "Typ:"))
    click(find(s.program, ["list item", "menu item"], kind))
    click(find(d, "text", "Name:"))
    type_text(name)


def choose_pdf_file(s, path):
    """In the print dialog "Drucken ...": "Drucker auswählen", the last printer of the set-up (the PDF file)
    with path as its file name, confirmed; the print dialog is in front again."""
    d = window(s.program, "Drucken ...")
    click(find(d, BUTTON, "Drucker auswählen"))
    pd = wait_until(lambda: [w for w in windows(s.program.app()) if role(w) == "dialog"
                             and name(w) != "Drucken ..."], "the printer set-up")[0]
    click(find(pd, "combo box", None))
    key("End", "Return")
    # The file name's box is enabled once the dialog has taken the choice, later on a loaded machine.
    names = wait_until(lambda: [t for t in find_all(pd, "text") if t.getState().contains(pyatspi.STATE_ENABLED)
                                and t.getState().contains(pyatspi.STATE_EDITABLE)],
                       "the printer set-up's file name")
    click(names[0])
    key("ctrl+a")
    type_text(path)
    click(find(pd, BUTTON, re.compile("^(&?Drucken|&?Print|OK)$")))
    return window(s.program, "Drucken ...")


def make_wmf():
    """A placeable WMF of one inch square with a red square in its middle."""
    records = b""
    for function, params in ((0x020B, (0, 0)), (0x020C, (100, 100)), (0x02FC, (0, 0x00FF, 0, 0)), (0x012D, (0,)),
                             (0x041B, (80, 80, 20, 20)), (0, ())):
        records += struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dH" % len(params), *params)
    head = struct.pack("<IH4hHI", 0x9AC6CDD7, 0, 0, 0, 100, 100, 100, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    head += struct.pack("<H", checksum)
    head += struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(records)) // 2, 1, 7, 0)
    return head + records


def pdf_words(path):
    """The words of the PDF's pages with their boxes in millimetres: [(page, text, x0, y0, x1, y1)]."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True).stdout
    words = []
    page = 0
    for line in html.split("\n"):
        if "<page " in line:
            page += 1
        m = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>',
                      line)
        if m:
            mm = [float(v) * 25.4 / 72 for v in m.groups()[:4]]
            words.append((page, unescape(m.group(5)), *mm))
    return words


def print_to_pdf(s, path):
    """Prints every record of the mail merge through "Drucken ..." into the PDF file path and waits for it."""
    menu(s.program, "Datei", "Drucken")
    d = choose_pdf_file(s, path)
    click(find(d, "radio button", re.compile("^Seriendruck")))
    click(find(d, "radio button", re.compile("^Alle")))
    click(find(d, BUTTON, "Druck starten"))
    click(find(window(s.program, "Drucken ..."), BUTTON, "Weiter"))
    file_written(path)


def unescape(s):
    return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&")


# ------------------------------------------------------------------ scenario

class Scenario:
    """Runs named steps in order; the first failing one ends the run with a screenshot."""

    def __init__(self):
        self.program = Program()
        self.failed = []

    def step(self, title, fn, *args, optional=False):
        log("step: " + title)
        try:
            fn(self, *args)
            return True
        except Exception as e:
            shot = screenshot("failed-" + title)
            try:
                if self.program.running():
                    tree = made(os.path.join(WORK, "failed-%s-tree.txt" % re.sub(r"[^\w.-]+", "_", title)))
                    with open(tree, "w") as f:
                        for w in windows(self.program.app(timeout=2)):
                            f.write("\n".join(dump(w, limit=12)) + "\n")
            except Exception:
                pass
            log("FAILED: %s: %s\n%s  screenshot: %s" % (title, e, traceback.format_exc(), shot))
            self.failed.append(title)
            try:  # menus and pop-ups the step left open
                key("Escape")
            except Exception:
                pass
            if not optional:
                raise
            return False

    def run(self, body):
        rc = 0
        try:
            body(self)
        except Exception:
            rc = 1
        finally:
            self.program.stop()
            err = self.program.stderr().strip()
            if err:
                log("program's error output (last run):\n" + err[-4000:])
        if self.failed:
            log("failed steps: " + "; ".join(self.failed))
            rc = 1
        with open(MADE_LIST, "w") as f:
            f.write("".join(p + "\n" for p in sorted(MADE)))
        sys.exit(rc)
