#!/usr/bin/env python3
"""End-to-end cases of `brumo toolchain` against the loopback test server.

The server (brumo-netz-testserver --files) serves small test archives made
here, whole or faulty (no length, cut off, longer than announced); the
test-only variables BRUMO_TOOLCHAIN_TEST_SOURCES and _SHA256 point brumo at
them. Every case runs in a fresh install base (BRUMO_TOOLCHAIN_DIR) and
checks the status lines, the error line, the exit code and what is left on
disk. The test bundle's clang is a script that logs its calls and hands them
to the system's clang-22, so `build` shows which clang it took.

  toolchain_check.py --brumo build/cmd/brumo/brumo
"""
import argparse
import hashlib
import io
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile
from pathlib import Path

TIMEOUT_SECONDS = 120
SERVER_LIFETIME_MS = 600000
# Large enough for a run of progress lines, small enough to stay quick.
PADDING_BYTES = 400 * 1024
MARKER = ".brumo-toolchain-ok"
# Without a bundle, build links inside brumo against the system's C
# runtime; status, path and verify name it as the system's toolchain.
SYSTEM_TOOLCHAIN = "installiert: System-Toolchain (LLVM und lld in brumo, C-Laufzeit des Systems)\n  "
SYSTEM_VERIFIED = "System-Toolchain OK (LLVM und lld in brumo, C-Laufzeit des Systems): "


class Failures:
    def __init__(self):
        self.items = []

    def check(self, case, ok, what):
        if not ok:
            self.items.append("%s: %s" % (case, what))


def make_zip(entries):
    """entries: (name, bytes or None for a folder)."""
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_STORED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name)
            info.external_attr = ((0o40755 if data is None else 0o100755) << 16)
            z.writestr(info, b"" if data is None else data)
    return buf.getvalue()


def digest(data):
    return hashlib.sha256(data).hexdigest()


class World:
    def __init__(self, brumo, work):
        self.brumo = brumo
        self.work = work
        self.files = work / "dateien"
        self.files.mkdir()
        self.clang_log = work / "clang.log"
        self.folder = self.bundle_folder()
        self.server = None
        self.port = None

    def bundle_folder(self):
        """The bundle folder's name, as the host's target names it (before
        an install, `toolchain path` names the system's toolchain)."""
        target = (Path(__file__).resolve().parent.parent / "internal/llvm/target.h").read_text()
        return re.search(r'\.Folder = "([^"]+)"', target).group(1)

    def command(self, args, base, sources=None, sha=None, env=None):
        """brumo's argument vector and environment for one run."""
        e = {k: v for k, v in os.environ.items()
             if not k.startswith("BRUMO_TOOLCHAIN") and k != "BRUMO_NO_BUNDLE_TOOLCHAIN"}
        if base is not None:
            e["BRUMO_TOOLCHAIN_DIR"] = str(base)
        e["BRUMO_TEST_CLANG_LOG"] = str(self.clang_log)
        if sources is not None:
            e["BRUMO_TOOLCHAIN_TEST_SOURCES"] = " ".join(self.url(s) for s in sources)
            e["BRUMO_TOOLCHAIN_TEST_SHA256"] = sha
        e.update(env or {})
        argv = args if args[:1] == ["build"] else ["toolchain"] + args
        return [str(self.brumo)] + argv, {k: v for k, v in e.items() if v is not None}

    def run(self, args, base=None, sources=None, sha=None, env=None, work_base=None):
        argv, e = self.command(args, base or work_base, sources, sha, env)
        p = subprocess.run(argv, capture_output=True, env=e, timeout=TIMEOUT_SECONDS, cwd=self.work)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    def run_without_base(self, args, env):
        argv, e = self.command(args, None, env=env)
        p = subprocess.run(argv, capture_output=True, env=e, timeout=TIMEOUT_SECONDS, cwd=self.work)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    def start(self, args, base, sources, sha):
        argv, e = self.command(args, base, sources, sha)
        return subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=e,
                                cwd=self.work)

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def publish(self, name, data):
        (self.files / name).write_bytes(data)
        return data

    def start_server(self):
        server = Path(self.brumo).parent / "brumo-netz-testserver"
        port_file = self.work / "port"
        self.server = subprocess.Popen(
            [str(server), "--port-file", str(port_file), "--files", str(self.files),
             "--lifetime-ms", str(SERVER_LIFETIME_MS)])
        for _ in range(200):
            if port_file.exists():
                self.port = int(port_file.read_text())
                return
            time.sleep(0.05)
        raise SystemExit("the test server did not start")

    def stop_server(self):
        if self.server is None:
            return
        try:
            urllib.request.urlopen(self.url("/stop"), timeout=5).read()
        except OSError:
            pass
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()


def statuses(out):
    return [json.loads(line) for line in out.splitlines()]


def leftovers(base):
    """Staging folders and downloaded archives left in the base."""
    if not base.exists():
        return []
    found = [p.name for p in base.iterdir() if p.name.startswith(".staging")]
    dl = base / "_download"
    if dl.exists():
        found += ["_download/" + p.name for p in dl.iterdir()]
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--brumo", required=True)
    args = ap.parse_args()
    brumo = Path(args.brumo).resolve()
    failures = Failures()
    with tempfile.TemporaryDirectory(prefix="brumo-toolchain-check-") as tmp:
        world = World(brumo, Path(tmp))
        try:
            world.start_server()
            run_cases(world, failures)
        finally:
            world.stop_server()
    for f in failures.items:
        print("FAIL", f)
    if failures.items:
        print("%d toolchain case(s) failed" % len(failures.items))
        return 1
    print("toolchain: all cases passed")
    return 0


def run_cases(w, f):
    folder = w.folder
    real_clang = shutil.which("clang-22")
    clang_script = ("#!/bin/sh\necho \"$@\" >> \"$BRUMO_TEST_CLANG_LOG\"\nexec %s \"$@\"\n"
                    % os.path.realpath(real_clang or "/usr/lib/llvm-22/bin/clang")).encode()
    padding = random.Random(1).randbytes(PADDING_BYTES)
    bundle = [(folder + "/", None), (folder + "/bin/", None),
              (folder + "/bin/clang", clang_script), (folder + "/lib/padding.bin", padding)]
    good = w.publish("good.zip", make_zip(bundle))
    good_sha = digest(good)
    bases = iter(range(1000))

    def fresh():
        return w.work / ("base%d" % next(bases))

    # --- A fresh base: status, path and verify before any install.
    base = fresh()
    root = base / folder
    # Without a bundle, status, path and verify agree: the system's C
    # runtime serves build when it is there (this host builds the tests'
    # programs, so it is), without it none of them names a toolchain.
    code, out, err = w.run([], base)
    system_ready = out.startswith(SYSTEM_TOOLCHAIN)
    f.check("status without action: the system toolchain", code == 0 and system_ready and out.endswith("\n") and out.count("\n") == 2, (code, out, err))
    system_dir = out[len(SYSTEM_TOOLCHAIN):-1]
    f.check("the system toolchain's folder", os.path.isdir(system_dir), system_dir)
    code, out, err = w.run(["path", "egal"], base)
    f.check("path before install: the system toolchain", (code, out, err) == (0, system_dir + "\n", ""), (code, out, err))
    code, out, err = w.run(["verify"], base)
    f.check("verify through the system toolchain", (code, statuses(out), err) == (0, [{"phase": "done", "percent": 100, "message": SYSTEM_VERIFIED + system_dir}], ""), (code, out, err))
    # Without a cache folder ($HOME and $XDG_CACHE_HOME unset, no
    # BRUMO_TOOLCHAIN_DIR) no bundle can be named: all three still name
    # the system's toolchain.
    no_home = {"HOME": None, "XDG_CACHE_HOME": None}
    got = [w.run_without_base(a, no_home) for a in (["status"], ["path"], ["verify"])]
    f.check("status, path and verify without a cache folder", got == [
        (0, SYSTEM_TOOLCHAIN + system_dir + "\n", ""), (0, system_dir + "\n", ""),
        (0, json.dumps({"phase": "done", "percent": 100, "message": SYSTEM_VERIFIED + system_dir},
                       ensure_ascii=False, separators=(",", ":")) + "\n", "")], got)
    code, out, err = w.run(["weg"], base)
    f.check("unknown action", (code, out, err) == (1, "", "unbekanntes toolchain-Unterkommando \"weg\" (install|verify|path|update|status)\n"), (code, out, err))

    # --- The first source fails, the second serves; progress lines.
    code, out, err = w.run(["install"], base, ["/status/404", "/datei/good.zip"], good_sha.upper())
    lines = statuses(out) if code == 0 else []
    f.check("install via fallback", code == 0 and err == "", (code, out, err))
    short = "127.0.0.1:%d/…/" % w.port
    head = [{"phase": "download", "percent": -1, "message": "Quelle nicht verfügbar (%s404), versuche Fallback …" % short},
            {"phase": "download", "percent": 0, "message": "Lade Toolchain (%sgood.zip, ~179 MiB) …" % short}]
    tail = [{"phase": "verify", "percent": 0, "message": "Prüfsumme wird geprüft …"},
            {"phase": "verify", "percent": 100, "message": "Prüfsumme OK (SHA-256)"},
            {"phase": "extract", "percent": 0, "message": "Toolchain wird entpackt …"},
            {"phase": "done", "percent": 100, "message": "Toolchain bereit: %s" % root}]
    f.check("install lines", lines[:2] == head and lines[-4:] == tail, lines)
    progress = lines[2:-4]
    percents = [s["percent"] for s in progress]
    f.check("progress every 2 %", len(progress) >= 10 and all(
        s == {"phase": "download", "percent": p, "message": "Lade Toolchain … %d%%" % p}
        for s, p in zip(progress, percents)) and all(b >= a + 2 for a, b in zip([0] + percents, percents))
        and percents[-1] < 100, progress)
    marker = root / MARKER
    f.check("marker", marker.exists() and marker.read_text() == good_sha + "\n", marker)
    f.check("install leaves no archive or staging folder", leftovers(base) == [] and (base / "_download").is_dir(), leftovers(base))
    f.check("bundle unpacked", (root / "lib/padding.bin").read_bytes() == padding and os.access(root / "bin/clang", os.X_OK), root)

    # --- Installed: status, path, verify; install and update skip.
    code, out, err = w.run(["status"], base)
    f.check("status installed", (code, out) == (0, "installiert: llvm-linux 20260616 (LLVM 22.1.8)\n  %s\n" % root), (code, out, err))
    code, out, err = w.run(["path"], base)
    f.check("path installed", (code, out, err) == (0, "%s\n" % root, ""), (code, out, err))
    code, out, err = w.run(["verify"], base)
    f.check("verify installed", (code, statuses(out), err) == (0, [{"phase": "done", "percent": 100, "message": "Toolchain OK (llvm-linux 20260616, LLVM 22.1.8): %s" % root}], ""), (code, out, err))
    for action in ("install", "update"):
        code, out, err = w.run([action], base, ["/status/500"], good_sha)
        f.check(action + " when installed", (code, out, err) == (0, json.dumps({"phase": "skip", "percent": 100, "message": "bereits installiert: %s" % root}, ensure_ascii=False, separators=(",", ":")) + "\n", ""), (code, out, err))

    # --- build takes the bundle's clang unless BRUMO_NO_BUNDLE_TOOLCHAIN=1,
    # and the system's without a bundle.
    if real_clang:
        src = w.work / "hallo.brm"
        src.write_text('sag "hallo"\n')
        for what, b, env, via_bundle in (("with bundle", base, {}, True),
                                         ("bundle ignored", base, {"BRUMO_NO_BUNDLE_TOOLCHAIN": "1"}, False),
                                         ("bundle ignored unless exactly 1", base, {"BRUMO_NO_BUNDLE_TOOLCHAIN": "true"}, True),
                                         ("without bundle", fresh(), {}, False)):
            w.clang_log.write_text("")
            exe = w.work / "hallo"
            code, out, err = w.run(["build", str(src), "-o", str(exe)], b, env=env)
            ran = subprocess.run([str(exe)], capture_output=True, timeout=TIMEOUT_SECONDS) if code == 0 else None
            f.check("build " + what, code == 0 and ran.stdout == b"hallo\n", (code, out, err))
            f.check("build " + what + " uses the right clang", (w.clang_log.read_text() != "") == via_bundle, w.clang_log.read_text())
            exe.unlink(missing_ok=True)

    hidden_system_cases(w, f, root)

    # --- update over a broken install (no marker) installs again.
    marker.unlink()
    code, out, err = w.run(["verify"], base)
    f.check("verify without marker", (code, statuses(out), err) == (1, [{"phase": "error", "percent": -1, "message": "Install unvollständig (Marker fehlt) — `brumo toolchain update` ausführen"}], "install-marker fehlt\n"), (code, out, err))
    (root / "bin/alt").write_text("von vorher")
    code, out, err = w.run(["update"], base, ["/datei/good.zip"], good_sha)
    lines = statuses(out)
    f.check("update over a broken install", code == 0 and lines[-1]["phase"] == "done" and marker.exists() and not (root / "bin/alt").exists(), (code, out, err))

    # --- Failures: each a message, exit 1, no staging folder left.
    def fails(case, sources, sha, want_err, want_phases=None, base=None, exact=False):
        base = base or fresh()
        code, out, err = w.run(["install"], base, sources, sha)
        got = err.rstrip("\n")
        ok = code == 1 and (got == want_err if exact else got.startswith(want_err))
        f.check(case, ok, (code, out, err))
        phases = [s["phase"] for s in statuses(out)]
        f.check(case + ": status lines", "done" not in phases and (want_phases is None or phases[-len(want_phases):] == want_phases), phases)
        f.check(case + ": no staging folder", not any(p.startswith(".staging") for p in leftovers(base)), leftovers(base))
        return base

    fails("both sources fail", ["/status/404", "/status/503"], good_sha,
          "Download fehlgeschlagen (Mirror + Upstream): HTTP 503 von " + w.url("/status/503"), ["download"], exact=True)
    b = fails("wrong digest", ["/datei/good.zip"], "ab" * 32,
              "Prüfsumme stimmt nicht: erwartet %s, erhalten %s" % ("ab" * 32, good_sha), ["verify"], exact=True)
    f.check("wrong digest deletes the archive", leftovers(b) == [], leftovers(b))
    b = fails("interrupted downloads", ["/abbruch/good.zip", "/abbruch/good.zip"], good_sha,
              "Download fehlgeschlagen (Mirror + Upstream): ")
    f.check("interrupted: nothing installed", not (b / folder).exists(), b)
    fails("body larger than announced", ["/zu-lang/good.zip"], good_sha,
          "Prüfsumme stimmt nicht: erwartet %s, erhalten " % good_sha, ["verify"])
    truncated = w.publish("truncated.zip", good[: len(good) // 2])
    fails("truncated archive", ["/datei/truncated.zip"], digest(truncated), "Entpacken fehlgeschlagen: ", ["extract"])
    fails("read-only base", ["/datei/good.zip"], good_sha,
          "Download-Verzeichnis anlegen: mkdir /sys/brumo-toolchain-check: ", [], base=Path("/sys/brumo-toolchain-check"))
    for case, name in (("../ entry", "../entkommen.txt"), ("nested ../ entry", folder + "/../../entkommen.txt"),
                       ("absolute entry", str(w.work / "entkommen.txt"))):
        evil = w.publish("evil.zip", make_zip(bundle + [(name, b"boese")]))
        b = fails(case, ["/datei/evil.zip"], digest(evil), "Entpacken fehlgeschlagen: unsicherer Pfad im Archiv: " + name, exact=True)
        written = [p for p in (b / "entkommen.txt", b.parent / "entkommen.txt", w.work / "entkommen.txt") if p.exists()]
        f.check(case + ": nothing outside the base", written == [] and not (b / folder).exists(), written)
    other = w.publish("other.zip", make_zip([("anders/bin/clang", clang_script)]))
    fails("archive without the bundle folder", ["/datei/other.zip"], digest(other),
          "Entpacken fehlgeschlagen: erwarteter Ordner \"%s\" nicht im Archiv: stat " % folder)
    # The marker cannot be written where the archive put a folder: the
    # install fails instead of reporting the toolchain ready.
    blocked = w.publish("blocked.zip", make_zip(bundle + [(folder + "/" + MARKER + "/", None)]))
    b = fails("marker not writable", ["/datei/blocked.zip"], digest(blocked),
              "Install-Marker nicht schreibbar: ", ["extract"])
    code, out, err = w.run(["verify"], b)
    f.check("marker not writable: verify says incomplete", code == 1 and statuses(out)[0]["phase"] == "error", (code, out, err))

    concurrent_installs(w, f, bundle, fresh)

    # --- A server without a length: the assumed size counts, so this small
    # archive shows only the announcement.
    base = fresh()
    code, out, err = w.run(["install"], base, ["/ohne-laenge/good.zip"], good_sha)
    phases = [(s["phase"], s["percent"]) for s in statuses(out)]
    f.check("server without length", code == 0 and phases == [("download", 0), ("verify", 0), ("verify", 100), ("extract", 0), ("done", 100)], (code, out, err))


def concurrent_installs(w, f, bundle, fresh):
    """Two installs into one base at once, both downloading when the gate
    of the test server opens: one installs, the other waits for it and
    finds the bundle ready. Each round a bundle of many files, so that two
    unpackings would overlap; never a marker over a part of them."""
    folder = w.folder
    many = bundle + [(folder + "/lib/teil%04d.txt" % i, b"%04d" % i * 25) for i in range(3000)]
    data = w.publish("viele.zip", make_zip(many))
    gate = w.files / "viele.zip.offen"
    waiting = "eine andere Installation in %s läuft noch — warte, bis sie fertig ist …"
    for round_ in range(3):
        case = "two installs at once, round %d" % round_
        base = fresh()
        procs, first = [], []
        for _ in range(2):
            p = w.start(["install"], base, ["/tor/viele.zip"], digest(data))
            procs.append(p)
            # Each has begun its download or its wait before the gate opens.
            first.append(p.stdout.readline().decode())
        gate.write_text("")
        ends = []
        for p, line in zip(procs, first):
            out, err = p.communicate(timeout=TIMEOUT_SECONDS)
            ends.append((p.returncode, [json.loads(line)] + statuses(out.decode()), err.decode()))
        gate.unlink()
        phases = sorted(lines[-1]["phase"] for _, lines, _ in ends)
        f.check(case + ": one installs, the other finds it ready",
                [c for c, _, _ in ends] == [0, 0] and phases == ["done", "skip"], ends)
        waited = [lines for _, lines, _ in ends if lines[-1]["phase"] == "skip"]
        f.check(case + ": the second waits", waited and waited[0][0] == {
            "phase": "download", "percent": -1, "message": waiting % base}, waited)
        root = base / folder
        missing = [n for n, d in many if d is not None and not (base / n).is_file()]
        f.check(case + ": the whole bundle under the marker",
                (root / MARKER).is_file() and missing == [], missing[:5])
        f.check(case + ": nothing left", leftovers(base) == [], leftovers(base))


# Where clang-22 and lld-22 lie (/usr/bin names them through links into it),
# and the compiler runtime's folders of the host's C runtime.
LLVM_TOOLS = "/usr/lib/llvm-22/bin"
COMPILER_RUNTIME = "/usr/lib/gcc/x86_64-linux-gnu"


def hiding(work):
    """A command prefix that runs a command with folders hidden behind an
    empty one (in a mount namespace of its own), taking the folders and then
    the command; None where this host allows no such namespace."""
    empty = work / "leer"
    empty.mkdir(exist_ok=True)
    for unshare in (["unshare", "--mount"], ["unshare", "--user", "--map-root-user", "--mount"]):
        try:
            probe = subprocess.run(unshare + ["mount", "--bind", str(empty), str(empty)],
                                   capture_output=True, timeout=TIMEOUT_SECONDS)
        except OSError:
            return None
        if probe.returncode == 0:
            script = 'for d in $HIDE; do mount --bind "%s" "$d" || exit 99; done; exec "$@"' % empty
            return lambda dirs, argv: unshare + ["env", "HIDE=" + " ".join(dirs), "sh", "-c", script, "sh"] + argv
    return None


def hidden_system_cases(w, f, root):
    """build without a clang on the system (it compiles and links inside
    brumo), and without the C runtime (it says what Debian lacks); what the
    toolchain command then reports."""
    hide = hiding(w.work)
    if hide is None:
        print("note: no mount namespace here; the builds without clang are not checked")
        return
    src = w.work / "hallo.brm"
    src.write_text('sag "hallo"\n')
    base = w.work / "ohne-bundle"
    tmp = w.work / "temp"
    tmp.mkdir(exist_ok=True)
    env = {"TMPDIR": str(tmp)}

    def run(dirs, args, extra=None):
        e = {k: v for k, v in os.environ.items()
             if not k.startswith("BRUMO_TOOLCHAIN") and k != "BRUMO_NO_BUNDLE_TOOLCHAIN"}
        e.update(env, BRUMO_TOOLCHAIN_DIR=str(base), **(extra or {}))
        p = subprocess.run(hide(dirs, [str(w.brumo)] + args), capture_output=True, env=e,
                           timeout=TIMEOUT_SECONDS, cwd=w.work)
        return p.returncode, p.stdout.decode(), p.stderr.decode()

    exe = w.work / "hallo-ohne-clang"
    for what, extra in (("lld inside brumo", {}), ("gcc", {"BRUMO_USE_GCC_LINKER": "1"})):
        code, out, err = run([LLVM_TOOLS], ["build", str(src), "-o", str(exe)], extra)
        ran = subprocess.run([str(exe)], capture_output=True, timeout=TIMEOUT_SECONDS) if code == 0 else None
        f.check("build without clang, linked by " + what, code == 0 and ran.stdout == b"hallo\n", (code, out, err))
        exe.unlink(missing_ok=True)
    code, out, err = run([LLVM_TOOLS, COMPILER_RUNTIME], ["build", str(src), "-o", str(exe)])
    f.check("build without clang and C runtime", (code, out, err) == (1, "", "die C-Laufzeit zum Linken fehlt, und clang ist nicht im PATH zu finden — bitte die Debian-Pakete libc6-dev und libstdc++-12-dev installieren (apt install libc6-dev libstdc++-12-dev)\n"), (code, out, err))
    f.check("build without C runtime leaves no folder", list(tmp.iterdir()) == [] and not exe.exists(), list(tmp.iterdir()))
    # Without the C runtime no toolchain is there: status, path and verify
    # say so alike.
    bundle = base / root.name
    code, out, err = run([COMPILER_RUNTIME], ["toolchain", "status"])
    f.check("status without C runtime", (code, out) == (0, "nicht installiert — `brumo toolchain install`\n  Ziel: %s\n" % bundle), (code, out, err))
    code, out, err = run([COMPILER_RUNTIME], ["toolchain", "path"])
    f.check("path without C runtime", (code, out, err) == (1, "", "keine Toolchain installiert (erwartet unter %s) — `brumo toolchain install`\n" % bundle), (code, out, err))
    code, out, err = run([COMPILER_RUNTIME], ["toolchain", "verify"])
    f.check("verify without C runtime", (code, statuses(out), err) == (1, [{"phase": "error", "percent": -1, "message": "keine Toolchain installiert — `brumo toolchain install` ausführen"}], "toolchain nicht installiert\n"), (code, out, err))


if __name__ == "__main__":
    sys.exit(main())
