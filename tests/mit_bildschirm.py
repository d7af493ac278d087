#!/usr/bin/env python3
"""Runs a command with an X display: the one of DISPLAY when it is set,
else a fresh Xvfb (Mesa's software renderer draws its OpenGL) that ends
with the command and is marked by BRUMO_EIGENES_XVFB=1. With --auch-ohne-glx
and a fresh Xvfb, a second one without OpenGL (no GLX extension) runs too,
named by BRUMO_XVFB_OHNE_GLX, for the cases of a display without OpenGL.
Usage: mit_bildschirm.py [--auch-ohne-glx] COMMAND [ARG...]"""
import os
import subprocess
import sys


def run(cmd, env):
    try:
        return subprocess.call(cmd, env=env)
    except OSError as e:
        print("mit_bildschirm: %s: %s" % (cmd[0], e.strerror), file=sys.stderr)
        return 127


def start_xvfb(*extra):
    """A fresh Xvfb and its display name, or exits when it does not start."""
    # Xvfb picks a free display and writes its number to the pipe. Without
    # -noreset it starts afresh whenever its last client leaves, and a
    # program that connects just then cannot open the display: glfwInit
    # failed so in about one of 200 starts while others came and went.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"] + list(extra),
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        sys.exit("mit_bildschirm: Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def main():
    cmd = sys.argv[1:]
    without_glx = cmd[:1] == ["--auch-ohne-glx"]
    if without_glx:
        cmd = cmd[1:]
    if not cmd:
        sys.exit("usage: mit_bildschirm.py [--auch-ohne-glx] COMMAND [ARG...]")
    env = dict(os.environ)
    if env.get("DISPLAY"):
        sys.exit(run(cmd, env))
    servers = []
    try:
        xvfb, env["DISPLAY"] = start_xvfb()
        servers.append(xvfb)
        # Tests may send keys and clicks to this display: it is nobody's desktop.
        env["BRUMO_EIGENES_XVFB"] = "1"
        if without_glx:
            xvfb, env["BRUMO_XVFB_OHNE_GLX"] = start_xvfb("-extension", "GLX")
            servers.append(xvfb)
        code = run(cmd, env)
    finally:
        for xvfb in servers:
            xvfb.terminate()
            xvfb.wait()
    sys.exit(code)


if __name__ == "__main__":
    main()
