#!/usr/bin/python3
"""A drag source of its own X client: a small window at a given screen point that offers files as
text/uri-list through the XDND protocol (version 5) to whatever window the pointer drags them onto.

The pointer is driven from outside with real X input (xdotool): a button press on the window starts the
drag (the press grabs the pointer for this client), motion moves it over the target, the release drops.
The client answers the target's requests for the data and ends on XdndFinished, or after its time-out.

usage: dragsource.py <x> <y> <timeout seconds> <file> [<file> ...]
Prints "ready" once the window is mapped, "accepted" (or "refused") as the target answers, "dropped <accepted>"
and "finished" on its way."""
import ctypes
import ctypes.util
import os
import select
import sys
import time
from urllib.parse import quote

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
Time = ctypes.c_ulong


class XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window)]


class XButtonEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("root", Window), ("subwindow", Window), ("time", Time),
                                     ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                                     ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("button", ctypes.c_uint),
                                     ("same_screen", ctypes.c_int)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("message_type", Atom), ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", Time)]


class XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", Time)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xany", XAnyEvent), ("xbutton", XButtonEvent),
                ("xclient", XClientMessageEvent), ("xselectionrequest", XSelectionRequestEvent),
                ("xselection", XSelectionEvent), ("pad", ctypes.c_long * 24)]


class XSetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XCreateWindow.restype = Window
x11.XCreateWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                              ctypes.POINTER(XSetWindowAttributes)]
x11.XMapRaised.argtypes = [ctypes.c_void_p, Window]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, Time]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                ctypes.c_int]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
                                   ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]

BUTTON_PRESS, BUTTON_RELEASE, MOTION_NOTIFY = 4, 5, 6
SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 30, 31, 33
XDND_VERSION = 5


def main():
    x, y, timeout = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    files = [os.path.abspath(f) for f in sys.argv[4:]]
    uris = "".join("file://" + quote(f) + "\r\n" for f in files).encode()

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        print("no display", flush=True)
        return 2
    root = x11.XDefaultRootWindow(dpy)
    atom = lambda n: x11.XInternAtom(dpy, n.encode(), 0)
    A = {n: atom(n) for n in ("XdndAware", "XdndProxy", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave",
                              "XdndDrop", "XdndFinished", "XdndSelection", "XdndActionCopy", "text/uri-list",
                              "TARGETS", "ATOM")}

    attrs = XSetWindowAttributes()
    attrs.override_redirect = 1
    attrs.background_pixel = 0x3060c0
    attrs.event_mask = (1 << 2) | (1 << 3) | (1 << 6)  # button press and release, pointer motion
    CW_BACK_PIXEL, CW_OVERRIDE_REDIRECT, CW_EVENT_MASK = 1 << 1, 1 << 9, 1 << 11
    win = x11.XCreateWindow(dpy, root, x - 20, y - 20, 40, 40, 0, 0, 1, None,
                            CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT | CW_EVENT_MASK, ctypes.byref(attrs))
    x11.XMapRaised(dpy, win)
    x11.XFlush(dpy)
    print("ready", flush=True)

    def aware(w):
        """The window's XDND version, or None when it takes no drops."""
        kind, fmt = Atom(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x11.XGetWindowProperty(dpy, w, A["XdndAware"], 0, 1, 0, A["ATOM"], ctypes.byref(kind), ctypes.byref(fmt),
                                  ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0:
            return None
        version = None
        if data.value:
            if count.value:
                version = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0]
            x11.XFree(data)
        return version

    def target_at(rx, ry):
        """The deepest window under the root point that declares XdndAware, searching from the top."""
        w, found = root, None
        for _ in range(32):
            cx, cy, child = ctypes.c_int(), ctypes.c_int(), Window()
            x11.XTranslateCoordinates(dpy, root, w, rx, ry, ctypes.byref(cx), ctypes.byref(cy), ctypes.byref(child))
            if not child.value or child.value == win:
                break
            w = child.value
            if aware(w) is not None:
                found = w
                break
        return found

    def send(to, kind, l):
        ev = XEvent()
        ev.xclient.type = CLIENT_MESSAGE
        ev.xclient.window = to
        ev.xclient.message_type = A[kind]
        ev.xclient.format = 32
        for i, v in enumerate(l):
            ev.xclient.l[i] = v
        x11.XSendEvent(dpy, to, 0, 0, ctypes.byref(ev))
        x11.XFlush(dpy)

    target, accepted, dropped, dragging = None, False, False, False
    deadline = time.time() + timeout
    ev = XEvent()
    fd = x11.XConnectionNumber(dpy)
    while time.time() < deadline:
        if not x11.XPending(dpy):
            select.select([fd], [], [], 0.1)
            continue
        x11.XNextEvent(dpy, ctypes.byref(ev))
        t = ev.type
        if t == BUTTON_PRESS and not dropped:
            dragging = True
            x11.XSetSelectionOwner(dpy, A["XdndSelection"], win, ev.xbutton.time)
        elif t == MOTION_NOTIFY and dragging:
            b = ev.xbutton
            now = target_at(b.x_root, b.y_root)
            if now != target:
                if target:
                    send(target, "XdndLeave", [win, 0, 0, 0, 0])
                target, accepted = now, False
                if target:
                    send(target, "XdndEnter", [win, XDND_VERSION << 24, A["text/uri-list"], 0, 0])
            if target:
                send(target, "XdndPosition", [win, 0, (b.x_root << 16) | b.y_root, b.time, A["XdndActionCopy"]])
        elif t == BUTTON_RELEASE and dragging:
            dragging = False
            dropped = True
            print("dropped %s" % accepted, flush=True)
            if target and accepted:
                send(target, "XdndDrop", [win, 0, ev.xbutton.time, 0, 0])
            else:
                if target:
                    send(target, "XdndLeave", [win, 0, 0, 0, 0])
                return 1
        elif t == CLIENT_MESSAGE:
            m = ev.xclient
            if m.message_type == A["XdndStatus"]:
                if bool(m.l[1] & 1) != accepted:
                    print("accepted" if not accepted else "refused", flush=True)
                accepted = bool(m.l[1] & 1)
            elif m.message_type == A["XdndFinished"]:
                print("finished", flush=True)
                return 0
        elif t == SELECTION_REQUEST:
            r = ev.xselectionrequest
            reply = XEvent()
            reply.xselection.type = SELECTION_NOTIFY
            reply.xselection.requestor = r.requestor
            reply.xselection.selection = r.selection
            reply.xselection.target = r.target
            reply.xselection.time = r.time
            reply.xselection.property = r.property or r.target
            if r.target == A["text/uri-list"]:
                buf = ctypes.create_string_buffer(uris, len(uris))
                x11.XChangeProperty(dpy, r.requestor, reply.xselection.property, r.target, 8, 0, buf, len(uris))
            elif r.target == A["TARGETS"]:
                arr = (ctypes.c_long * 2)(A["TARGETS"], A["text/uri-list"])
                x11.XChangeProperty(dpy, r.requestor, reply.xselection.property, A["ATOM"], 32, 0, arr, 2)
            else:
                reply.xselection.property = 0
            x11.XSendEvent(dpy, r.requestor, 0, 0, ctypes.byref(reply))
            x11.XFlush(dpy)
    print("timed out", flush=True)
    return 3


if __name__ == "__main__":
    sys.exit(main())
