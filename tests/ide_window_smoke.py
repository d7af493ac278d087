#!/usr/bin/env python3
"""Opens the real brumo-ide window under Xvfb with a start-up file, waits
until the page has called the back end (start-up file, reading the
file, the lint), takes a screenshot and checks that the page is drawn in it.
Then it opens tabs until they overflow and clicks the lower part of the
first tab's name, which must reach the tab. Then it changes the text and
closes the window as a window manager would:
the window must stay and ask in the page's own dialog, and close once the
question is answered.

    python3 tests/ide_window_smoke.py --ide build/cmd/brumo/brumo-ide --out shot.png
"""

import argparse
import ctypes
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageGrab

# The page's own colours: its dark surfaces and the accent of its status bar,
# also under the half-dark overlay of a dialog (the toolchain offer opens at
# start while no toolchain is installed).
SURFACES = [(0x18, 0x18, 0x1C), (0x1F, 0x1F, 0x24), (0x2A, 0x2A, 0x31),
            (0x0C, 0x0C, 0x0E), (0x10, 0x10, 0x12), (0x15, 0x15, 0x18)]
ACCENT = [(0xE6, 0xA9, 0x55), (0x73, 0x54, 0x2A)]
DANGER = (0xF8, 0x71, 0x71)  # the dark theme's --danger: the question's red button
WAIT_SECONDS = 60


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1400x900x24",
                             "-nolisten", "tcp"], pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(display, window):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(XEvent)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    d = x.XOpenDisplay(display.encode())
    if not d:
        raise SystemExit("cannot open " + display)
    event = XEvent()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    x.XSendEvent(d, window, 0, 0, ctypes.byref(event))
    x.XFlush(d)
    x.XCloseDisplay(d)


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True,
                          capture_output=True, text=True).stdout.strip()


def danger_pixels(display):
    """Pixels of the page's danger colour: the dialog's red button."""
    rgb = ImageGrab.grab(xdisplay=display).convert("RGB").crop((0, 0, 1280, 800))
    return sum(n for n, c in (rgb.getcolors(maxcolors=1 << 20) or []) if near(c, DANGER, 10))


def accent_pixels(display, box):
    """Pixels of the page's accent colour in the box (left, top, right, bottom)."""
    rgb = ImageGrab.grab(xdisplay=display).convert("RGB").crop(box)
    return sum(n for n, c in (rgb.getcolors(maxcolors=1 << 20) or []) if near(c, ACCENT[0]))


def wait_until(check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.2)
    return False


def near(a, b, tolerance=6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--ide", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    xvfb, display = start_xvfb()
    work = tempfile.mkdtemp(prefix="brumo-ide-smoke-")
    source = os.path.join(work, "gruss.brm")
    with open(source, "w", encoding="utf-8") as f:
        f.write('sag "Hallo aus dem Fenster"\n')
    env = dict(os.environ, DISPLAY=display, BRUMO_IDE_TRACE="1", NO_AT_BRIDGE="1",
               XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               # Root in a container has no user namespaces for WebKit's sandbox.
               WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS="1", LIBGL_ALWAYS_SOFTWARE="1")
    log_path = os.path.join(work, "ide.log")
    log = open(log_path, "w+")
    ide = subprocess.Popen([args.ide, source], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        wanted = ["call main.App.StartupFile", "call files.Files.ReadFile", "call linter.Linter.CheckCode"]
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            with open(log_path) as f:
                text = f.read()
            if all(w in text for w in wanted):
                break
            if ide.poll() is not None:
                print(text)
                print("brumo-ide ended early with", ide.returncode)
                return 1
            time.sleep(0.2)
        else:
            print(open(log_path).read())
            print("the page did not call the back end in time")
            return 1
        # The calls came; the view paints a little later, so look until the
        # page shows or the time is up.
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            shot = ImageGrab.grab(xdisplay=display)
            rgb = shot.convert("RGB")
            # The frameless 1280x800 window sits at the screen's top left.
            inside = rgb.crop((0, 0, 1280, 800))
            colours = inside.getcolors(maxcolors=1 << 20) or []
            count = {c: n for n, c in colours}
            background = sum(n for c, n in count.items() if any(near(c, s, 2) for s in SURFACES))
            accent = sum(n for c, n in count.items() if any(near(c, a) for a in ACCENT))
            if (background >= 600000 and accent >= 5000) or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        shot.save(args.out)
        outside = rgb.getpixel((1350, 850))
        print("screenshot:", args.out, "background px:", background, "accent px:", accent)
        if background < 600000 or accent < 5000:
            print("the page is not drawn in the window")
            return 1
        if any(near(outside, s, 2) for s in SURFACES) or any(near(outside, a) for a in ACCENT):
            print("the window is larger than 1280x800")
            return 1
        print("window drawn")

        # Overflowing tabs: the tab strip's scroll bar has room of its own
        # below the names, so a click on a name's lower part reaches its tab
        # (WebKit's overlay bar lay across the names and took the click).
        xdotool(display, "key", "Escape")
        xdotool(display, "mousemove", "640", "300", "click", "1")
        for _ in range(14):
            xdotool(display, "key", "ctrl+n")
        # The active tab is marked by the accent along its top edge; the
        # start-up file's tab is the first, at the strip's left end.
        first_active = lambda: accent_pixels(display, (292, 32, 368, 34)) > 50
        if not wait_until(lambda: not first_active(), WAIT_SECONDS):
            print("the new tabs did not open")
            return 1
        xdotool(display, "mousemove", "330", "54")
        time.sleep(0.3)
        xdotool(display, "mousemove", "332", "54", "click", "1")
        if not wait_until(first_active, 10):
            ImageGrab.grab(xdisplay=display).save(args.out.replace(".png", "-tabs.png"))
            print("a click on the lower part of a tab's name did not reach the tab")
            return 1
        print("overflowing tabs take their clicks")

        # Closing with unsaved text: the window asks in the page's dialog.
        window = int(xdotool(display, "search", "--name", "^Brumo IDE$").split()[0])
        # The edit has reached the page once it lints the changed text.
        checks = lambda: open(log_path).read().count("call linter.Linter.CheckCode")
        before = checks()
        xdotool(display, "mousemove", "640", "200", "click", "1")
        xdotool(display, "type", "--delay", "20", "x")
        if not wait_until(lambda: checks() > before, WAIT_SECONDS):
            print("the page did not lint the changed text")
            return 1
        ask_to_close(display, window)
        if not wait_until(lambda: danger_pixels(display) > 300, WAIT_SECONDS):
            ImageGrab.grab(xdisplay=display).save(args.out)
            print("no question in the page after closing with unsaved text")
            return 1
        if ide.poll() is not None:
            print("the window closed with unsaved text")
            return 1
        ImageGrab.grab(xdisplay=display).save(args.out.replace(".png", "-frage.png"))
        # Declining keeps the window; then the second button closes it.
        xdotool(display, "key", "Escape")
        if not wait_until(lambda: danger_pixels(display) < 50, WAIT_SECONDS) or ide.poll() is not None:
            print("declining the question did not keep the window")
            return 1
        ask_to_close(display, window)
        if not wait_until(lambda: danger_pixels(display) > 300, WAIT_SECONDS):
            print("no question on the second close")
            return 1
        xdotool(display, "key", "Tab", "Return")
        try:
            ide.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            print("the window did not close after the answer")
            return 1
        with open(log_path) as f:
            if "call shell.Window.Quit" not in f.read():
                print("the page did not quit the window")
                return 1
        print("closing asks first")
        print("3 passed, 0 failed")
        return 0
    finally:
        ide.terminate()
        try:
            ide.wait(10)
        except subprocess.TimeoutExpired:
            ide.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
