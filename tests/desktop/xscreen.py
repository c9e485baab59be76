"""The driver's own X connection, one for the whole run: pictures of the session's screen by XGetImage of the root
window (what a screenshot tool reads too), written as plain PNG files, and the pointer moved and its buttons pressed
by XTest (the events a tool such as xdotool sends), without a process for each. A PNG of this kind (8-bit RGB,
every row unfiltered) is read back without a tool; any other picture file returns None here, and the caller
reads it with a tool. Without a display or the XTest library the callers fall back on the tools."""
import ctypes
import ctypes.util
import struct
import time
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
ALL_PLANES = ctypes.c_ulong(-1).value
Z_PIXMAP = 2
LSB_FIRST = 0


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Screen:
    """The X display of DISPLAY, opened on first use; None where there is none (the caller falls back)."""
    x11 = None
    display = None
    root = None
    size = None
    errors = [0]

    @classmethod
    def open(cls):
        if cls.display is not None:
            return True
        try:
            x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        except OSError:
            return False
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 2 + \
            [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]
        x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
        display = x11.XOpenDisplay(None)
        if not display:
            return False
        # An X error (a window gone meanwhile) is counted, not the end of the driver.
        cls.handler = ERROR_HANDLER(lambda d, e: cls.errors.__setitem__(0, cls.errors[0] + 1) or 0)
        x11.XSetErrorHandler(cls.handler)
        cls.x11, cls.display = x11, display
        cls.root = x11.XDefaultRootWindow(display)
        cls.size = (x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0))
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        try:
            xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
            xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_ulong]
            xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
            cls.xtst = xtst
        except OSError:
            cls.xtst = None
        return True

    @classmethod
    def can_fake(cls):
        return cls.open() and cls.xtst is not None

    @classmethod
    def sync(cls):
        """Waits until the server has handled every request sent so far, the fake input with them."""
        cls.x11.XSync(cls.display, 0)

    @classmethod
    def move(cls, x, y, timeout=15.0):
        """Moves the pointer to x, y and waits until it is there (cut to the screen, as the server does)."""
        cls.xtst.XTestFakeMotionEvent(cls.display, -1, int(x), int(y), 0)
        cls.sync()
        want = (min(max(int(x), 0), cls.size[0] - 1), min(max(int(y), 0), cls.size[1] - 1))
        deadline = time.time() + timeout
        while cls.pointer() != want and time.time() < deadline:
            time.sleep(0.005)

    @classmethod
    def button(cls, button, press):
        cls.xtst.XTestFakeButtonEvent(cls.display, int(button), 1 if press else 0, 0)
        cls.sync()

    @classmethod
    def click(cls, button, repeat=1, delay=0.1):
        """Presses and releases the button repeat times, delay seconds apart."""
        for i in range(repeat):
            if i:
                time.sleep(delay)
            cls.button(button, True)
            time.sleep(0.012)
            cls.button(button, False)

    @classmethod
    def pointer(cls):
        """Where the pointer is on the screen, or None without a display."""
        if not cls.open():
            return None
        i = [ctypes.c_int() for _ in range(4)]
        child, root, mask = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        cls.x11.XQueryPointer(cls.display, cls.root, ctypes.byref(root), ctypes.byref(child), *[ctypes.byref(v) for v in i],
                              ctypes.byref(mask))
        return i[0].value, i[1].value

    @classmethod
    def grab(cls, rect=None):
        """The pixels of rect (x, y, width, height; the whole screen without it), cut to the screen, as
        (width, height, RGB bytes); None where the screen cannot be read so."""
        if not cls.open():
            return None
        sw, sh = cls.size
        x, y, w, h = rect if rect is not None else (0, 0, sw, sh)
        x0, y0, x1, y1 = max(0, x), max(0, y), min(sw, x + w), min(sh, y + h)
        if x1 <= x0 or y1 <= y0:
            return None
        before = cls.errors[0]
        img = cls.x11.XGetImage(cls.display, cls.root, x0, y0, x1 - x0, y1 - y0, ALL_PLANES, Z_PIXMAP)
        if not img or cls.errors[0] != before:
            return None
        try:
            im = img.contents
            if (im.bits_per_pixel != 32 or im.byte_order != LSB_FIRST or im.red_mask != 0xFF0000
                    or im.green_mask != 0xFF00 or im.blue_mask != 0xFF):
                return None
            w, h, stride = im.width, im.height, im.bytes_per_line
            raw = ctypes.string_at(im.data, stride * h)
        finally:
            cls.x11.XDestroyImage(img)
        if stride != 4 * w:
            raw = b"".join(raw[r * stride:r * stride + 4 * w] for r in range(h))
        rgb = bytearray(3 * w * h)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return w, h, bytes(rgb)


    @classmethod
    def cursor(cls):
        """The cursor the server shows at the pointer, through XFixes: (name, serial, pixels); the name is empty
        for a cursor made without one. None where the display or XFixes cannot be reached."""
        if not cls.open():
            return None
        if getattr(cls, "xfixes", None) is None:
            try:
                xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
            except OSError:
                return None
            xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
            xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
            cls.x11.XFree.argtypes = [ctypes.c_void_p]
            cls.xfixes = xfixes
        image = cls.xfixes.XFixesGetCursorImage(cls.display)
        if not image:
            return None
        try:
            im = image.contents
            pixels = tuple(im.pixels[i] & 0xFFFFFFFF for i in range(im.width * im.height))
            return (im.name or b"").decode("latin-1"), im.cursor_serial, (im.width, im.height, pixels)
        finally:
            cls.x11.XFree(image)


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort), ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)), ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

def write_png(path, w, h, rgb):
    """An 8-bit RGB PNG of the pixels, its rows unfiltered (so that read_png reads it back at once)."""
    row = 3 * w
    raw = b"".join(b"\0" + rgb[r * row:(r + 1) * row] for r in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def read_png(path):
    """(width, height, RGB bytes) of a PNG as write_png writes them; None for any other file."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if not data.startswith(PNG_SIGNATURE):
        return None
    pos, head, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if head is None or head[2:] != (8, 2, 0, 0, 0):
        return None
    w, h = head[0], head[1]
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error:
        return None
    row = 3 * w + 1
    if len(raw) != row * h or any(raw[r * row] != 0 for r in range(h)):
        return None
    return w, h, b"".join(raw[r * row + 1:(r + 1) * row] for r in range(h))


def differing_pixels(a, b, w):
    """How many pixels of two RGB pictures of one size and width w differ."""
    if a == b:
        return 0
    row, n = 3 * w, 0
    for start in range(0, len(a), row):
        ra, rb = a[start:start + row], b[start:start + row]
        if ra != rb:
            n += sum(1 for i in range(0, row, 3) if ra[i:i + 3] != rb[i:i + 3])
    return n
