"""Drives a built GUI program's window for the end-to-end cases: the steps
of a NAME.drive file, one a line, run while the program runs on an X server
of the test's own (tests/mit_bildschirm.py). Positions are in the window's
own pixels, from its top-left corner.

  fenster [TITEL]          wait until the program shows its window (the
                           first one, or the one of this title; every later
                           step addresses it) and has drawn it (not all
                           black)
  ausgabe TEXT             wait until standard output holds the line TEXT
  meldung TEXT             wait until standard error holds TEXT
  klick X Y [rechts]       move the pointer there and click
  doppelklick X Y          two clicks 80 ms apart
  druecke X Y / lasse X Y  press or release the primary button there
  ziehe X1 Y1 X2 Y2 [rechts]  press, move in four steps, release
  bewege X Y               move the pointer
  rad hoch|runter X Y      one notch of the wheel there
  taste KEYS               keys as xdotool names them (ctrl+s, Right, Return)
  tippe TEXT               types the text
  farbe X Y #rrggbb        the screen pixel has this colour (±12 a channel)
  klick_farbe #rrggbb B H  click the middle of the one patch of this colour
                           (±12 a channel) in the window, once it shows whole
                           (B × H pixels, ±2) and has not moved since the read
                           before (a new layout settles over a few frames)
  symbol B H X Y #rrggbb   the window's icon is B × H pixels, and its pixel
                           X Y is opaque and of this colour
  nicht_farbe X Y #rrggbb  the pixel has another colour
  zeiger B H HX HY [X Y FARBE]...  the pointer's cursor is B × H pixels with
                           its hot spot at HX HY, and each pixel X Y has the
                           colour (#rrggbb, opaque) or is "leer" (transparent)
  groesse B H              resizes the window to B × H
  ist_groesse B H          the window is B × H (its position is read anew:
                           later steps follow it, into full screen too)
  grenzen MINB MINH MAXB MAXH  the window's size hints for the window
                           manager: its least and greatest size ("-" for
                           a bound it does not set)
  schliesse                asks the window manager's way to close it
Every wait gives up after half a minute with a problem. There is no step
that sleeps: a case waits for what shows that the program got on (a line
of output, a colour, a size), which holds on a slow machine too.
"""
import ctypes
import ctypes.util
import re
import subprocess
import threading
import time

# A wait ends as soon as what it waits for shows, so a long limit costs a
# passing case nothing; a short one failed cases on a busy machine, where a
# window can take many seconds to come.
WAIT_SECONDS = 30
# One window case at a time: they share the pointer and the keyboard.
_one_at_a_time = threading.Lock()


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class _XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixels.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _XSizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long), ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("min_width", ctypes.c_int), ("min_height", ctypes.c_int),
                ("max_width", ctypes.c_int), ("max_height", ctypes.c_int), ("width_inc", ctypes.c_int),
                ("height_inc", ctypes.c_int), ("min_aspect", ctypes.c_int * 2), ("max_aspect", ctypes.c_int * 2),
                ("base_width", ctypes.c_int), ("base_height", ctypes.c_int), ("win_gravity", ctypes.c_int)]


class _X:
    def __init__(self):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XGetImage.restype = ctypes.c_void_p
        self.lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.lib.XGetPixel.restype = ctypes.c_ulong
        self.lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.lib.XDisplayWidth.argtypes = self.lib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
            ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("no X display")
        self.root = self.lib.XDefaultRootWindow(self.dpy)

    def pixel(self, x, y):
        img = self.lib.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not img:
            return None
        p = self.lib.XGetPixel(img, 0, 0)
        self.lib.XDestroyImage(img)
        return ((p >> 16) & 255, (p >> 8) & 255, p & 255)

    def blank(self, x, y, width, height):
        """Whether the screen's part of the rectangle is all black, as the
        screen is where no window has drawn (also when it cannot be read)."""
        # Xlib ends the process when the rectangle reaches beyond the screen.
        screen = (self.lib.XDisplayWidth(self.dpy, 0), self.lib.XDisplayHeight(self.dpy, 0))
        width, height = min(width, screen[0] - x), min(height, screen[1] - y)
        if x < 0 or y < 0 or width <= 0 or height <= 0:
            return True
        img = self.lib.XGetImage(self.dpy, self.root, x, y, width, height, 0xFFFFFF, 2)  # ZPixmap
        if not img:
            return True
        c = ctypes.cast(img, ctypes.POINTER(_XImage)).contents
        data = ctypes.string_at(c.data, c.bytes_per_line * c.height)
        self.lib.XDestroyImage(img)
        return not any(data)

    def patch(self, x, y, width, height, want):
        """The box (x0, y0, x1, y1) around the pixels of the screen's part
        of the rectangle that have the colour (±12 a channel), relative to
        the rectangle; None unless they fill at least half of their box."""
        screen = (self.lib.XDisplayWidth(self.dpy, 0), self.lib.XDisplayHeight(self.dpy, 0))
        width, height = min(width, screen[0] - x), min(height, screen[1] - y)
        if x < 0 or y < 0 or width <= 0 or height <= 0:
            return None
        img = self.lib.XGetImage(self.dpy, self.root, x, y, width, height, 0xFFFFFF, 2)  # ZPixmap
        if not img:
            return None
        c = ctypes.cast(img, ctypes.POINTER(_XImage)).contents
        data, line, step = ctypes.string_at(c.data, c.bytes_per_line * c.height), c.bytes_per_line, c.bits_per_pixel
        self.lib.XDestroyImage(img)
        if step != 32:
            raise RuntimeError("the screen has %d bits a pixel, not 32" % step)
        xs, ys, count = [], [], 0
        for row in range(height):
            base = row * line
            for col in range(width):
                b, g, r = data[base + 4 * col:base + 4 * col + 3]
                if abs(r - want[0]) <= 12 and abs(g - want[1]) <= 12 and abs(b - want[2]) <= 12:
                    xs.append(col)
                    ys.append(row)
                    count += 1
        if not count:
            return None
        box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        return box if 2 * count >= (box[2] - box[0]) * (box[3] - box[1]) else None

    def cursor(self):
        """The pointer's cursor as (width, height, hot x, hot y, ARGB words), or None."""
        if not hasattr(self, "fixes"):
            self.fixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
            self.fixes.XFixesGetCursorImage.restype = ctypes.POINTER(_XFixesCursorImage)
            self.fixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        got = self.fixes.XFixesGetCursorImage(self.dpy)
        if not got:
            return None
        c = got.contents
        # Premultiplied ARGB, one C long a pixel.
        words = [w & 0xFFFFFFFF for w in c.pixels[:c.width * c.height]]
        result = (c.width, c.height, c.xhot, c.yhot, words)
        self.lib.XFree(got)
        return result

    def icon(self, window):
        """The window's first icon as (width, height, ARGB words), or None."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        n, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        atom = self.lib.XInternAtom(self.dpy, b"_NET_WM_ICON", 0)
        if self.lib.XGetWindowProperty(self.dpy, window, atom, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                                       ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                       ctypes.byref(data)) != 0 or not data:
            return None
        # Format-32 items come as C longs, whatever their width.
        words = [w & 0xFFFFFFFF for w in ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:n.value]]
        self.lib.XFree(data)
        if fmt.value != 32 or len(words) < 2 or len(words) < 2 + words[0] * words[1]:
            return None
        return words[0], words[1], words[2:2 + words[0] * words[1]]

    def size_limits(self, window):
        """The window's (min width, min height, max width, max height) hints, None for each unset."""
        hints, supplied = _XSizeHints(), ctypes.c_long()
        self.lib.XGetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_void_p]
        if not self.lib.XGetWMNormalHints(self.dpy, window, ctypes.byref(hints), ctypes.byref(supplied)):
            return (None, None, None, None)
        p_min, p_max = 1 << 4, 1 << 5
        least = (hints.min_width, hints.min_height) if hints.flags & p_min else (None, None)
        most = (hints.max_width, hints.max_height) if hints.flags & p_max else (None, None)
        return least + most

    def close(self, window):
        ev = _XClientMessage()
        ev.type = 33  # ClientMessage
        ev.window = window
        ev.message_type = self.lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        ev.format = 32
        ev.data[0] = self.lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        ev.data[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(ev))
        self.lib.XFlush(self.dpy)


def _xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                          timeout=WAIT_SECONDS).stdout


def _colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


class Driver:
    def __init__(self, proc):
        self.proc = proc
        self.out = b""
        self.err = b""
        self.lock = threading.Lock()
        self.window = None
        self.origin = (0, 0)
        self.x = None
        self.reader = threading.Thread(target=self._read, args=(proc.stdout, "out"), daemon=True)
        self.reader.start()
        self.err_reader = threading.Thread(target=self._read, args=(proc.stderr, "err"), daemon=True)
        self.err_reader.start()

    def _read(self, stream, name):
        for chunk in iter(lambda: stream.read1(4096), b""):
            with self.lock:
                setattr(self, name, getattr(self, name) + chunk)

    def output(self):
        with self.lock:
            return self.out

    def errors(self):
        with self.lock:
            return self.err

    def _until(self, what, test):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if test():
                return
            if self.proc.poll() is not None:
                # Its last lines may still be in the pipe: the readers end
                # at its end of file.
                self.reader.join(WAIT_SECONDS)
                self.err_reader.join(WAIT_SECONDS)
                if test():
                    return
                raise RuntimeError("the program ended while waiting for %s" % what)
            time.sleep(0.02)
        raise RuntimeError("waited in vain for %s" % what)

    def _find_window(self, title=None):
        if title is None:
            found = _xdotool("search", "--onlyvisible", "--pid", self.proc.pid).split()
        else:
            found = _xdotool("search", "--all", "--onlyvisible", "--pid", self.proc.pid, "--name",
                             "^%s$" % re.escape(title)).split()
        if not found:
            return False
        self.window = int(found[0])
        return self._geometry() is not None

    def _geometry(self):
        """Reads the window's position into origin; returns its size, or None."""
        geo = dict(line.split("=", 1) for line in _xdotool("getwindowgeometry", "--shell", self.window).split()
                   if "=" in line)
        if not all(k in geo for k in ("X", "Y", "WIDTH", "HEIGHT")):
            return None  # gone again, or not placed yet
        self.origin = (int(geo["X"]), int(geo["Y"]))
        return int(geo["WIDTH"]), int(geo["HEIGHT"])

    def _drawn(self):
        size = self._geometry()
        return size is not None and not self.x.blank(*self.origin, *size)

    def _move(self, x, y, *then):
        # One xdotool run for the move and what follows: each run costs a start.
        _xdotool("mousemove", self.origin[0] + int(x), self.origin[1] + int(y), *then)

    def step(self, line):
        words = line.split()
        cmd, args = words[0], words[1:]
        if cmd == "fenster":
            title = line.split(None, 1)[1] if args else None
            self._until("the window %s" % (title or ""), lambda: self._find_window(title))
            self.x = _X()
            # A click before the first frame finds no widget under it; until
            # then the window shows the screen's black.
            self._until("the first frame", self._drawn)
        elif cmd == "ausgabe":
            want = (line.split(None, 1)[1] + "\n").encode()
            self._until("the output line %r" % want, lambda: want in self.output())
        elif cmd == "meldung":
            want = line.split(None, 1)[1].encode()
            self._until("the error text %r" % want, lambda: want in self.errors())
        elif cmd in ("klick", "doppelklick"):
            button = 3 if args[2:] == ["rechts"] else 1
            if cmd == "klick":
                self._move(args[0], args[1], "click", button)
            else:
                self._move(args[0], args[1], "click", "--repeat", 2, "--delay", 80, button)
        elif cmd in ("druecke", "lasse"):
            self._move(args[0], args[1], "mousedown" if cmd == "druecke" else "mouseup", 1)
        elif cmd == "ziehe":
            x1, y1, x2, y2 = (int(a) for a in args[:4])
            button = 3 if args[4:] == ["rechts"] else 1
            self._move(x1, y1)
            _xdotool("mousedown", button)
            for i in range(1, 5):
                time.sleep(0.03)
                self._move(x1 + (x2 - x1) * i // 4, y1 + (y2 - y1) * i // 4)
            time.sleep(0.03)
            _xdotool("mouseup", button)
        elif cmd == "bewege":
            self._move(args[0], args[1])
        elif cmd == "rad":
            self._move(args[1], args[2], "click", 4 if args[0] == "hoch" else 5)
        elif cmd == "taste":
            _xdotool("windowfocus", "--sync", self.window)
            _xdotool("key", *args)
        elif cmd == "tippe":
            _xdotool("windowfocus", "--sync", self.window)
            _xdotool("type", "--delay", 20, line.split(None, 1)[1])
        elif cmd in ("farbe", "nicht_farbe"):
            want = _colour(args[2])
            at = (self.origin[0] + int(args[0]), self.origin[1] + int(args[1]))
            same = lambda: (lambda got: got is not None and all(abs(g - w) <= 12 for g, w in zip(got, want)))(
                self.x.pixel(*at))
            if cmd == "farbe":
                self._until("colour %s at %s %s (last %s)" % (args[2], args[0], args[1], self.x.pixel(*at)), same)
            else:
                self._until("a colour other than %s at %s %s" % (args[2], args[0], args[1]), lambda: not same())
        elif cmd == "klick_farbe":
            want, width, height = _colour(args[0]), int(args[1]), int(args[2])
            seen = []

            def settled():
                size = self._geometry()
                if size is None:
                    return False
                box = self.x.patch(*self.origin, *size, want)
                if box is not None and (abs(box[2] - box[0] - width) > 2 or abs(box[3] - box[1] - height) > 2):
                    box = None  # cut by an edge, or not what is looked for
                seen.append(box)
                return len(seen) > 1 and seen[-1] is not None and seen[-1] == seen[-2]
            self._until("a still patch of %s, %d × %d, whole" % (args[0], width, height), settled)
            box = seen[-1]
            self._move((box[0] + box[2]) // 2, (box[1] + box[3]) // 2, "click", 1)
        elif cmd == "symbol":
            width, height, x, y = (int(a) for a in args[:4])
            want = (255,) + _colour(args[4])

            def shows():
                got = self.x.icon(self.window)
                if got is None or got[:2] != (width, height):
                    return False
                p = got[2][y * width + x]
                return all(abs(((p >> s) & 255) - w) <= 12 for s, w in zip((24, 16, 8, 0), want))
            self._until("an icon of %d × %d with %s at %d %d" % (width, height, args[4], x, y), shows)
        elif cmd == "zeiger":
            width, height, hx, hy = (int(a) for a in args[:4])
            pixels = [(int(args[i]), int(args[i + 1]), args[i + 2]) for i in range(4, len(args) - 2, 3)]

            def looks():
                got = self.x.cursor()
                if got is None or got[:4] != (width, height, hx, hy):
                    return False
                for x, y, colour in pixels:
                    p = got[4][y * width + x]
                    want = (0, 0, 0, 0) if colour == "leer" else (255,) + _colour(colour)
                    if any(abs(((p >> s) & 255) - w) > 12 for s, w in zip((24, 16, 8, 0), want)):
                        return False
                return True
            self._until("the cursor %s" % " ".join(args), looks)
        elif cmd == "groesse":
            _xdotool("windowsize", "--sync", self.window, args[0], args[1])
        elif cmd == "ist_groesse":
            want = (int(args[0]), int(args[1]))
            self._until("the window size %d × %d" % want, lambda: self._geometry() == want)
        elif cmd == "grenzen":
            want = tuple(None if a == "-" else int(a) for a in args[:4])
            self._until("the size hints %s" % " ".join(args), lambda: self.x.size_limits(self.window) == want)
        elif cmd == "schliesse":
            self.x.close(self.window)
        else:
            raise RuntimeError("unknown step %r" % line)


def drive(command, cwd, env, stdin, steps, timeout):
    """Runs the program and the steps; (stdout, stderr, exit code, problems)."""
    with _one_at_a_time:
        return _drive(command, cwd, env, stdin, steps, timeout)


def _drive(command, cwd, env, stdin, steps, timeout):
    # The pointer starts in the screen's corner, outside the centred window,
    # and not wherever the case before left it: what it hovers at the first
    # frame (a canvas's cursor, a tooltip) must not depend on the order of
    # the cases.
    _xdotool("mousemove", 0, 0)
    proc = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    proc.stdin.write(stdin)
    proc.stdin.close()
    d = Driver(proc)
    problems = []
    for n, line in enumerate(steps, 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        try:
            d.step(line)
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            problems.append("step %d (%s): %s" % (n, line, e))
            break
    try:
        proc.wait(timeout=timeout if not problems else 2)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        problems.append("the program did not end after the steps")
    d.reader.join(2)
    d.err_reader.join(2)
    return d.output(), d.errors(), proc.returncode, problems
