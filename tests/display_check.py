#!/usr/bin/env python3
"""Checks the X server that tests/mit_bildschirm.py starts for the window
tests: it keeps its state when its last client leaves. An X server that
starts afresh then refuses a program that connects at that moment ("X11:
Failed to open display"), which failed a built graphics example now and
then while others came and went.

A property set on the root window by one connection, closed before the
next opens, must still be there for the next. Run under
tests/mit_bildschirm.py; on a display of someone else's it checks nothing.
  python3 tests/display_check.py"""
import ctypes
import ctypes.util
import os
import sys

XA_STRING = 31
PROP_MODE_REPLACE = 0
VALUE = b"bleibt"


def xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    lib.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
        ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    lib.XFree.argtypes = [ctypes.c_void_p]
    return lib


def connect(lib):
    dpy = lib.XOpenDisplay(None)
    if not dpy:
        sys.exit("display_check: the display %s cannot be opened" % os.environ.get("DISPLAY"))
    return dpy


def main():
    if os.environ.get("BRUMO_EIGENES_XVFB") != "1":
        print("display_check: not the tests' own X server, nothing to check")
        return 0
    lib = xlib()
    dpy = connect(lib)
    atom = lib.XInternAtom(dpy, b"BRUMO_PRUEFUNG", 0)
    lib.XChangeProperty(dpy, lib.XDefaultRootWindow(dpy), atom, XA_STRING, 8, PROP_MODE_REPLACE, VALUE,
                        len(VALUE))
    # Closing flushes the request and leaves the server without clients.
    lib.XCloseDisplay(dpy)
    dpy = connect(lib)
    kind, fmt = ctypes.c_ulong(), ctypes.c_int()
    n, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    atom = lib.XInternAtom(dpy, b"BRUMO_PRUEFUNG", 1)  # only if it still exists
    got = b""
    if atom and lib.XGetWindowProperty(dpy, lib.XDefaultRootWindow(dpy), atom, 0, 64, 0, XA_STRING,
                                       ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                                       ctypes.byref(after), ctypes.byref(data)) == 0 and data:
        got = ctypes.string_at(data, n.value)
        lib.XFree(data)
    lib.XCloseDisplay(dpy)
    if got != VALUE:
        print("display_check: the X server started afresh when its last client left (start Xvfb with -noreset)")
        return 1
    print("display_check: the X server keeps its state when its last client leaves")
    return 0


if __name__ == "__main__":
    sys.exit(main())
