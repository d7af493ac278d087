#!/usr/bin/env python3
"""How built programs and `build` end on the signals of a terminal and of a
stop request.

A built program that plays sound (console, grafik and gui programs, on SDL's
dummy audio driver, with a real WAV file) ends on SIGINT and on SIGTERM as
one without sound does: killed by that signal, with nothing on standard
error. A `build` interrupted while it copies the executable to another file
system (the output on /dev/shm, the link folder below TMPDIR) leaves neither
the copy's temporary file beside the output nor the link folder, and a
program interrupted while it replaces a file (tree-walker, --vm, built)
leaves no temporary file beside it.

Run on an X display (tests/mit_bildschirm.py) for the window programs:
  mit_bildschirm.py signal_check.py --brumo build/cmd/brumo/brumo
"""
import argparse
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave
from pathlib import Path

TIMEOUT_SECONDS = 120
# How long a program gets to say it is ready (building happens before).
READY_SECONDS = 30
# How often an interrupted build is tried when the signal came after the
# copy had already finished. On a loaded machine the signal can come late
# every time; then the case says so and is not counted, since nothing was
# seen either way.
COPY_ATTEMPTS = 30

READY = 'datei.schreibe("bereit", "")\n'
SOUND = 'nimm ton = klang.lade("ton.wav")\nklang.spiele_schleife(ton)\n'
# name -> program; {ton} is the sound part, left out for the program without.
PROGRAMS = {
    "console": "nutze datei\nnutze zeit\n{klang}{ton}" + READY +
               "solange wahr {{\n  zeit.schlafe_ms(20)\n}}\n",
    "grafik": "nutze datei\nnutze grafik\n{klang}grafik.öffne_fenster(64, 48, \"Ton\")\n{ton}" + READY +
              "solange grafik.läuft() {{\n  grafik.beginne_bild()\n  solange grafik.nächster_schritt() {{\n  }}\n"
              "  grafik.leere(grafik.farbe(0, 0, 0))\n  grafik.zeige()\n}}\n",
    "gui": "nutze datei\nnutze gui\n{klang}{ton}nimm f = gui.fenster_öffne(\"Ton\", 200, 100)\n"
           "gui.zeige(f, gui.knopf_neu(\"still\"))\n" + READY + "gui.starte()\n",
}


class Failures:
    def __init__(self):
        self.items = []

    def check(self, case, ok, what):
        if not ok:
            self.items.append("%s: %s" % (case, what))


def write_wav(path, rate=22050, seconds=1):
    """A mono 16-bit square wave: a file the decoder reads and that the
    mixer resamples to the output rate."""
    frames = bytearray()
    for i in range(rate * seconds):
        frames += struct.pack("<h", 6000 if (i // 50) % 2 else -6000)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def environment(extra=None):
    env = {k: v for k, v in os.environ.items() if k != "BRUMO_GUI_HEADLESS"}
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(extra or {})
    return env


def build(brumo, work, name, source):
    src = work / (name + ".brm")
    src.write_text(source, encoding="utf-8")
    exe = work / name
    p = subprocess.run([brumo, "build", str(src), "-o", str(exe)], capture_output=True,
                       timeout=600, cwd=work)
    if p.returncode != 0:
        return None, p.stderr.decode("utf-8", "replace")
    return exe, ""


def ended_by(exe, work, sig):
    """Starts the program, waits until it is ready (its sound playing),
    sends `sig` and returns how it ended: (exit status, standard error)."""
    ready = work / "bereit"
    ready.unlink(missing_ok=True)
    p = subprocess.Popen([str(exe)], cwd=work, env=environment(), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
    deadline = time.monotonic() + READY_SECONDS
    while not ready.exists() and p.poll() is None and time.monotonic() < deadline:
        time.sleep(0.02)
    if not ready.exists():
        p.kill()
        _, err = p.communicate()
        return "not ready", err.decode("utf-8", "replace")
    p.send_signal(sig)
    try:
        _, err = p.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
        return "still running after the signal", err.decode("utf-8", "replace")
    return p.returncode, err.decode("utf-8", "replace")


def check_sound_programs(brumo, work, f):
    write_wav(work / "ton.wav")
    for name, text in PROGRAMS.items():
        if name != "console" and not os.environ.get("DISPLAY"):
            print("note: no display; the %s program is not checked" % name)
            continue
        for sound in (False, True):
            what = "%s program %s sound" % (name, "with" if sound else "without")
            source = text.format(klang="nutze klang\n" if sound else "", ton=SOUND if sound else "")
            exe, err = build(brumo, work, name + ("_ton" if sound else ""), source)
            f.check(what + ": builds", exe is not None, err)
            if exe is None:
                continue
            for sig in (signal.SIGINT, signal.SIGTERM):
                got = ended_by(exe, work, sig)
                f.check("%s ends on %s" % (what, sig.name), got == (-sig, ""), got)


# inotify, for the moment the copy's temporary file appears.
IN_CREATE = 0x100


def watch_folder(folder):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, str(folder).encode(), IN_CREATE) < 0:
        return None
    return fd


def created_names(fd, timeout):
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return []
    data = os.read(fd, 65536)
    names, at = [], 0
    while at + 16 <= len(data):
        _, _, _, length = struct.unpack_from("iIII", data, at)
        names.append(data[at + 16:at + 16 + length].rstrip(b"\0").decode())
        at += 16 + length
    return names


# A program that replaces a file with 64 MiB (built by doubling) and then
# waits: the signal comes once the replacement's temporary file appears.
REPLACING = """nutze datei
nutze zeit
nimm s = "x"
für i = 1 bis 26 {
  s = s + s
}
datei.schreibe("gross.txt", s)
solange wahr {
  zeit.schlafe_ms(20)
}
"""


def interrupted_when_created(argv, folder, prefix, env, cwd):
    """Runs argv and sends SIGINT as soon as a file named prefix… appears
    in folder; returns (exit status, standard error), or None when the
    process ended or the file never appeared."""
    fd = watch_folder(folder)
    if fd is None:
        return None
    p = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    sent = False
    deadline = time.monotonic() + 600
    while p.poll() is None and time.monotonic() < deadline:
        if any(n.startswith(prefix) for n in created_names(fd, 0.5)):
            p.send_signal(signal.SIGINT)
            sent = True
            break
    os.close(fd)
    if not sent:
        p.kill()
    try:
        _, err = p.communicate(timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        p.kill()
        _, err = p.communicate()
    return (p.returncode, err.decode("utf-8", "replace")) if sent else None


def check_interrupted_replacement(brumo, work, f):
    """Ctrl+C while a program replaces a file (written beside it, then
    renamed over it): under every engine the temporary file goes."""
    folder = work / "ersetzen"
    folder.mkdir()
    src = folder / "ersetze.brm"
    src.write_text(REPLACING, encoding="utf-8")
    exe, err = build(brumo, folder, "ersetze", REPLACING)
    f.check("replacing program builds", exe is not None, err)
    engines = {"run": [brumo, "run", str(src)], "--vm": [brumo, "run", "--vm", str(src)]}
    if exe is not None:
        engines["native"] = [str(exe)]
    for engine, argv in engines.items():
        got, caught = None, False
        for _ in range(COPY_ATTEMPTS):
            for n in os.listdir(folder):
                if n.startswith(".gross.txt") or n == "gross.txt":
                    os.unlink(folder / n)
            got = interrupted_when_created(argv, folder, ".gross.txt.tmp", environment(), folder)
            # Before the rename, or too late: then once more.
            if got is not None and "gross.txt" not in os.listdir(folder):
                caught = True
                break
        left = sorted(n for n in os.listdir(folder) if n.startswith(".gross"))
        f.check("%s: Ctrl+C during a replacement ends the program" % engine,
                caught and got == (-signal.SIGINT, ""), got)
        f.check("%s: Ctrl+C during a replacement leaves no temporary file" % engine, left == [], left)


def check_interrupted_copy(brumo, work, f):
    shm = Path("/dev/shm")
    if not shm.is_dir() or os.stat(shm).st_dev == os.stat(work).st_dev:
        print("note: no second file system at /dev/shm; the interrupted copy is not checked")
        return
    # A gui program: its executable is large, so its copy takes a while.
    src = work / "gross.brm"
    src.write_text('nutze gui\nnimm f = gui.fenster_öffne("x", 10, 10)\n', encoding="utf-8")
    tmp = work / "temp"
    tmp.mkdir()
    out_dir = Path(tempfile.mkdtemp(prefix="brumo-signal-check-", dir=shm))
    try:
        caught = False
        for _ in range(COPY_ATTEMPTS):
            fd = watch_folder(out_dir)
            if fd is None:
                print("note: no inotify here; the interrupted copy is not checked")
                return
            p = subprocess.Popen([brumo, "build", str(src), "-o", str(out_dir / "prog")], cwd=work,
                                 env=environment({"TMPDIR": str(tmp)}), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
            deadline = time.monotonic() + 600
            while p.poll() is None and time.monotonic() < deadline:
                if any(n.startswith(".prog.tmp") for n in created_names(fd, 0.5)):
                    p.send_signal(signal.SIGINT)
                    break
            os.close(fd)
            _, err = p.communicate(timeout=TIMEOUT_SECONDS)
            left = sorted(os.listdir(out_dir)) + sorted(os.listdir(tmp))
            if p.returncode == -signal.SIGINT and "prog" not in left:
                caught = True
                f.check("build interrupted during the copy leaves nothing", left == [],
                        (left, err.decode("utf-8", "replace")))
                break
            # The copy had finished: clear up and try again.
            for n in os.listdir(out_dir):
                os.unlink(out_dir / n)
        if not caught:
            print("note: the signal never came during the copy in %d builds; not checked"
                  % COPY_ATTEMPTS)
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    args = ap.parse_args()
    brumo = str(Path(args.brumo).resolve())
    f = Failures()
    with tempfile.TemporaryDirectory(prefix="brumo-signal-check-") as tmp:
        work = Path(tmp)
        check_sound_programs(brumo, work, f)
        check_interrupted_copy(brumo, work, f)
        check_interrupted_replacement(brumo, work, f)
    for item in f.items:
        print("FAIL", item)
    if f.items:
        print("%d signal case(s) failed" % len(f.items))
        return 1
    print("signals: all cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
