#!/usr/bin/env python3
"""Keeps the user documentation in docs/ true to the code.

The checks, all on by default:
  examples    every ```brumo block of docs/ runs under the tree-walker and
              `run --vm`, and its standard output and error together must
              equal the ```ausgabe block that follows it. An output that is
              a refusal of `build` stands only on docs/nativ.md or below a
              text that calls it one ("lehnt … ab", "abgelehnt").
  references  every "docs/NAME.md" a message or module text of internal/ or
              cmd/ names exists, with the "§N" section it names as a heading;
              every relative link between the pages reaches a file, and
              the heading its #anchor names; the gui page lists the
              toolkit's built-in icons, and names no other icon.
              ARCHITECTURE.md names every folder of internal/ and cmd/
              that holds sources (the folders of tests/layering.py).
  readme      what README.md claims where a command can check it: the
              examples marked in its table build and print their .stdout,
              the unmarked ones are refused by `build`, the scripts of its
              two commands exist, and `brumo --help` names every command of
              its command list; every option that README.md or a page
              writes after `brumo <command>` is named by brumo's help for
              that command.
  refusals    every message with which `brumo build` refuses an end-to-end
              case (a native "refused" entry of tests/programs/skips.txt or
              a build case whose expected output is a refusal) has a rule on
              docs/nativ.md: a refused example whose message has the same
              form (equal once names, types and numbers are taken out).
  members     docs/mitglieder.json, the member documentation that pages and
              the IDE share, equals what the pages say, and so does the
              overview of call forms at the top of each module's page
              (regenerate both with --write-members after changing a page);
              every module function or constant that README.md or a page
              names outside its examples (`mathe.hoch`) is a member the
              member documentation lists.

Example blocks. The info string after ```brumo may hold words:
  baum, vm, nativ
              the engines the example runs under: the tree-walker, `run --vm`,
              and a program made by `brumo build` (built, then run; a refused
              build shows the build's own output). Without any of them an
              example runs under the tree-walker and `run --vm`.
  bildschirmfoto=NAME.png
              (nativ only) the built program is also started with a window on
              the display of DISPLAY, and a picture of its window is written
              as NAME.png into the folder of --shots
  --flag      passed to `run` before the file (--emit-vars, --ide)
  datei=NAME  no example: the block is written as the file NAME beside every
              later example of the same page (a module to load, an input)
A ```eingabe block between the code and its output is the standard input.
Examples run in a fresh folder of their own. Built programs run with SDL's
silent sound driver, those that use gui with BRUMO_GUI_HEADLESS=1 (no
windows, every handler called once); grafik examples need a display (DISPLAY, for instance
from tests/mit_bildschirm.py). In the output, the byte 0x1E of
the IDE markers is shown as "␞". The netz examples talk to a small server on
127.0.0.1: the address "127.0.0.1:8080" in an example is replaced by the
server's own before the run, and "127.0.0.1:8443" by that of the same server
speaking HTTPS with a self-signed certificate made for the run (openssl).

--fill writes the output each example gives now into its ```ausgabe block
(for writing new pages; read the result before committing it).
"""
import argparse
import concurrent.futures
import http.server
import json
import os
import re
import ssl
import subprocess
import sys
import tempfile
import threading
import unicodedata
from pathlib import Path

ENGINES = {"baum": [], "vm": ["--vm"], "nativ": None}
DEFAULT_ENGINES = ["baum", "vm"]
BUILT_PROGRAM = "beispiel"
EXAMPLE_TIMEOUT = 60  # seconds; the examples are short, this only stops a hang
# A build runs clang and lld; on a machine busy with other builds one can
# take minutes, which is no hang.
BUILD_TIMEOUT = 900
RECORD_SEPARATOR = "\x1e"
SHOWN_SEPARATOR = "␞"
DOC_SERVER_PLACEHOLDER = "127.0.0.1:8080"
DOC_TLS_SERVER_PLACEHOLDER = "127.0.0.1:8443"
EXAMPLE_FOLDER = "/home/ada/projekt"

# The modules' pages, from the one list of module names: the interpreters'
# modules, then those of built programs only (bild's page carries "-modul"
# in its name, as its doc text says).
MODULES_DEF = Path(__file__).resolve().parent.parent / "internal/modpath/modules.def"
MODULES = re.findall(r"^BRUMO_MODULE\((\w+), (?:Everywhere|BuiltOnly)\)$",
                     MODULES_DEF.read_text(encoding="utf-8"), re.M)


def module_page(name):
    return "bild-modul.md" if name == "bild" else name + ".md"


FENCE = re.compile(r"^```(\S*)[ \t]*(.*)$")


class Block:
    def __init__(self, lang, words, text, line):
        self.lang, self.words, self.text, self.line = lang, words, text, line


def read_blocks(text):
    """Returns the fenced blocks of a Markdown text in order."""
    blocks, lines, i = [], text.split("\n"), 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        start, body = i + 1, []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        content = "\n".join(body) + ("\n" if body else "")
        blocks.append(Block(m.group(1), m.group(2).split(), content, start))
        i += 1
    return blocks


class Example:
    def __init__(self, page, code, flags, engines, stdin, out_block, fixtures):
        self.page, self.code, self.flags, self.engines = page, code, flags, engines
        self.stdin, self.out_block, self.fixtures = stdin, out_block, fixtures


def read_examples(page, text):
    """Pairs every brumo block with its input and output blocks."""
    blocks, examples, fixtures, errors = read_blocks(text), [], {}, []
    i = 0
    while i < len(blocks):
        b = blocks[i]
        i += 1
        if b.lang != "brumo":
            continue
        names = [w[len("datei="):] for w in b.words if w.startswith("datei=")]
        if names:
            fixtures[names[0]] = b.text
            continue
        engines = [w for w in b.words if w in ENGINES] or list(DEFAULT_ENGINES)
        flags = [w for w in b.words if w.startswith("--")]
        stdin = None
        if i < len(blocks) and blocks[i].lang == "eingabe":
            stdin = blocks[i].text
            i += 1
        if i >= len(blocks) or blocks[i].lang != "ausgabe":
            errors.append(f"{page}:{b.line}: example without a following ```ausgabe block")
            continue
        examples.append(Example(page, b, flags, engines, stdin, blocks[i], dict(fixtures)))
        i += 1
    return examples, errors


def run_command(args, folder, stdin, env, timeout=EXAMPLE_TIMEOUT):
    """Standard output and error together, as the user sees them."""
    try:
        proc = subprocess.run(args, cwd=folder, input=(stdin or "").encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              env=env, timeout=timeout)
        return proc.returncode, proc.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        return None, f"(nach {timeout} s abgebrochen)\n"


def run_example(brumo, ex, engine, servers, shots):
    """The example's output as the page shows it, and what kept its picture
    from being made (None when there is none to make or it was made)."""
    with tempfile.TemporaryDirectory(prefix="brumo-doku-") as tmp:
        folder = Path(tmp)
        for name, content in ex.fixtures.items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_text(content, encoding="utf-8")
        code = ex.code.text
        for placeholder, address in servers:
            code = code.replace(placeholder, address)
        (folder / "beispiel.brm").write_text(code, encoding="utf-8")
        env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC")
        env.pop("BRUMO_IDE", None)
        # No session bus: SDL would have libdbus fork dbus-launch from the
        # sound output's thread (see run_programs.py).
        env.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/kein-bus")
        problem = None
        if ENGINES[engine] is not None:
            args = [brumo, "run"] + ENGINES[engine] + ex.flags + ["beispiel.brm"]
            _, out = run_command(args, folder, ex.stdin, env)
        else:
            out, problem = run_built(brumo, ex, folder, env, shots)
        for placeholder, address in servers:
            out = out.replace(address, placeholder)
        out = out.replace(str(folder), EXAMPLE_FOLDER)
        return out.replace(RECORD_SEPARATOR, SHOWN_SEPARATOR), problem


def run_built(brumo, ex, folder, env, shots):
    """Builds the example; a refused build gives the build's output, a built
    program its own output, run without windows or a sound device."""
    code, out = run_command([brumo, "build", "-o", BUILT_PROGRAM, "beispiel.brm"], folder, None, env, BUILD_TIMEOUT)
    if code != 0:
        return out, None
    program = str(folder / BUILT_PROGRAM)
    shot = [w[len("bildschirmfoto="):] for w in ex.code.words if w.startswith("bildschirmfoto=")]
    problem = None
    if shot and shots:
        problem = take_picture(program, folder, env, Path(shots) / shot[0])
    # Sound goes to SDL's silent driver, so klang plays for real; a GUI
    # program runs headless (no windows, every handler called once).
    quiet = dict(env, SDL_AUDIODRIVER="dummy")
    if re.search(r"^\s*nutze gui\b", ex.code.text, re.M):
        quiet["BRUMO_GUI_HEADLESS"] = "1"
    _, out = run_command([program] + ex.flags, folder, ex.stdin, quiet)
    # A window system that did not come up gets a second start, as for the
    # pictures, and the log says why the first failed (the message carries
    # GLFW's reason). The tests' Xvfb no longer starts afresh when its last
    # client leaves, which is what refused the display now and then.
    if WINDOW_SYSTEM_DOWN in out and WINDOW_SYSTEM_DOWN not in ex.out_block.text:
        log_second_start(f"{ex.page}:{ex.code.line}", out)
        _, out = run_command([program] + ex.flags, folder, ex.stdin, quiet)
    return out, problem


# The built program's message when its window system cannot be started.
WINDOW_SYSTEM_DOWN = "die Grafik-Umgebung konnte nicht gestartet werden"


def log_second_start(what, said):
    """Notes on standard error that a built program is started a second
    time, with what the first start said about its window system."""
    reason = next((line.strip() for line in said.splitlines() if WINDOW_SYSTEM_DOWN in line), said.strip()[-500:])
    print(f"{what}: started a second time; the first start said: {reason}", file=sys.stderr)


PICTURE_WAIT = 30  # seconds a window may take to appear under a software renderer


GRAB = """import sys, time
from PIL import ImageGrab
box = tuple(int(v) for v in sys.argv[3:7])
# The first frames may still be on their way: wait for a picture that is not
# one flat colour, for a few seconds at most, and keep the last one.
for _ in range(100):
    picture = ImageGrab.grab(bbox=box, xdisplay=sys.argv[1])
    colours = picture.getcolors(2)
    if colours is None or len(colours) > 1:
        break
    time.sleep(0.1)
picture.save(sys.argv[2])
"""
# Pillow's screen grab: this interpreter's, else Debian's (a pyenv Python
# often lacks Pillow while python3-pil is installed).
GRAB_PYTHONS = [sys.executable, "/usr/bin/python3"]


def take_picture(program, folder, env, target):
    """Starts the program with its window on the display and saves a picture
    of the window once it is drawn. Elsewhere a missing display or Pillow
    only leaves the picture out, with a note; on the tests' own X server
    (tests/mit_bildschirm.py) the window must come and the picture be made,
    and what kept it from being made is returned."""
    def missing(why):
        note = f"picture {target.name}: {why}"
        if env.get("BRUMO_EIGENES_XVFB") == "1":
            return note
        print(note, file=sys.stderr)
        return None

    if not env.get("DISPLAY"):
        return missing("no display")
    # A game example shows its window for a few seconds only; on a busy
    # machine a start may miss it, so a second start gets its chance. So
    # does a start whose window system did not come up; the log says why.
    problem = picture_once(program, folder, env, target, missing)
    if problem is not None and ("(window missed)" in problem or WINDOW_SYSTEM_DOWN in problem):
        log_second_start(f"picture {target.name}", problem)
        problem = picture_once(program, folder, env, target, missing)
    return problem


def picture_once(program, folder, env, target, missing):
    errors = tempfile.TemporaryFile()
    proc = subprocess.Popen([program], cwd=folder, env=dict(env, SDL_AUDIODRIVER="dummy"),
                            stdout=subprocess.DEVNULL, stderr=errors)
    try:
        window = None
        for _ in range(PICTURE_WAIT * 10):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
            ids = [w for w in found.stdout.split() if w.isdigit()]
            if ids:
                window = ids[-1].decode()
                break
            if proc.poll() is not None:
                break
            threading.Event().wait(0.1)
        if window is None:
            if proc.poll() is None:
                return missing(f"no window appeared in {PICTURE_WAIT} s")
            errors.seek(0)
            said = errors.read().decode("utf-8", "replace").strip()
            if proc.returncode == 0 and not said:
                return missing("no window appeared before the program ended (window missed)")
            return missing(f"no window appeared; the program ended with {proc.returncode}: {said[-500:]}")
        geo = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                             stdout=subprocess.PIPE, env=env, text=True).stdout
        g = dict(line.split("=", 1) for line in geo.split())
        box = [g["X"], g["Y"], str(int(g["X"]) + int(g["WIDTH"])), str(int(g["Y"]) + int(g["HEIGHT"]))]
        target.parent.mkdir(parents=True, exist_ok=True)
        for python in GRAB_PYTHONS:
            grab = subprocess.run([python, "-c", GRAB, env["DISPLAY"], str(target)] + box,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if grab.returncode == 0:
                print(f"picture {target}")
                return None
        return missing(f"no screen grab ({grab.stderr.strip().splitlines()[-1:]})")
    finally:
        proc.kill()
        proc.wait()
        errors.close()


class DocServer(http.server.BaseHTTPRequestHandler):
    """What the netz examples talk to: /gruss answers a fixed text, /weiter
    redirects to /gruss, /echo sends back the method, the content type and
    the body it received."""

    def reply(self, status, body, ctype="text/plain; charset=utf-8"):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/weiter"):
            self.send_response(302)
            self.send_header("Location", "/gruss")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path.startswith("/gruss"):
            self.reply(200, "Hallo aus dem Netz")
        elif self.path.startswith("/daten"):
            self.reply(200, '{"name": "Ada", "punkte": [3, 4]}', "application/json")
        else:
            self.reply(404, "nicht gefunden")

    def do_HEAD(self):
        self.reply(200, "")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.reply(200, f"{self.command} {self.headers.get('Content-Type')}: {body}")

    def log_message(self, *args):
        pass


def start_servers():
    """The doc server over HTTP and over HTTPS, and each one's placeholder
    with its address. The HTTPS certificate is self-signed: the system's
    roots do not know it, which is what the netz page shows."""
    plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), DocServer)
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), DocServer)
    with tempfile.TemporaryDirectory(prefix="brumo-doku-tls-") as tmp:
        cert, key = Path(tmp) / "cert.pem", Path(tmp) / "key.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", str(key), "-out", str(cert), "-days", "1", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(str(cert), str(key))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    return [plain, secure], [(DOC_SERVER_PLACEHOLDER, f"127.0.0.1:{plain.server_address[1]}"),
                             (DOC_TLS_SERVER_PLACEHOLDER, f"127.0.0.1:{secure.server_address[1]}")]


# How a page calls an example's output a refusal of `build`: "lehnt `build`
# … ab", "abgelehnt", "Ablehnung".
CALLS_REFUSAL = re.compile(r"\b(lehnt|abgelehnt|ablehnen|Ablehnung)\b")


def unannounced_refusals(page, text, examples):
    """Examples whose shown output is a refusal of `build` where the text
    above them does not say that build refuses them: an example shows what
    its text promises. The page of refusals says so once for all of its
    examples."""
    if page == NATIVE_PAGE:
        return []
    lines, failures = text.split("\n"), []
    for ex in examples:
        if REFUSAL_MARK not in ex.out_block.text:
            continue
        # The prose between the example's fence and the heading or block
        # before it.
        at, prose = ex.code.line - 2, []
        while at >= 0 and not lines[at].startswith(("```", "#")):
            prose.append(lines[at])
            at -= 1
        if not CALLS_REFUSAL.search(" ".join(prose)):
            failures.append(f"{page}:{ex.code.line}: the example shows a refusal of `build` as its "
                            f"output, but the text above it does not call it one")
    return failures


def check_examples(brumo, docs, fill, shots, only_pages):
    failures, pages, count = [], {}, 0
    for path in sorted(docs.glob("*.md")):
        if only_pages and path.name not in only_pages:
            continue
        text = path.read_text(encoding="utf-8")
        examples, errors = read_examples(path.name, text)
        failures += errors
        failures += unannounced_refusals(path.name, text, examples)
        pages[path] = (text, examples)
    servers, addresses = start_servers()
    try:
        jobs = {}
        # As many at a time as this process has cores (taskset limits them).
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
            for path, (_, examples) in pages.items():
                for ex in examples:
                    for engine in ex.engines:
                        jobs[(path, id(ex), engine)] = pool.submit(run_example, brumo, ex, engine, addresses, shots)
                        count += 1
        results = {}
        for k, f in jobs.items():
            results[k], problem = f.result()
            if problem:
                failures.append(f"{k[0].name}: {problem}")
    finally:
        for server in servers:
            server.shutdown()
    for path, (text, examples) in pages.items():
        edits = []
        for ex in examples:
            got = {e: results[(path, id(ex), e)] for e in ex.engines}
            want = ex.out_block.text
            if fill and got[ex.engines[0]] != want:
                edits.append((ex.out_block, got[ex.engines[0]]))
                want = got[ex.engines[0]]
            for engine, out in got.items():
                if out != want:
                    failures.append(f"{path.name}:{ex.code.line} ({engine}): output differs\n"
                                    f"--- want\n{want}--- got\n{out}")
        if edits:
            lines = text.split("\n")
            for block, out in sorted(edits, key=lambda e: -e[0].line):
                old_count = block.text.count("\n")
                lines[block.line:block.line + old_count] = out.removesuffix("\n").split("\n") if out else []
            path.write_text("\n".join(lines), encoding="utf-8")
    return failures, count


STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
DOC_REFERENCE = re.compile(r"docs/([A-Za-z0-9_.-]+\.md)(?:\s*(§\s*[0-9]+(?:\.[0-9]+)*))?")


def joined_literals(source):
    """The string literals of a C++ source, adjacent ones joined as the
    compiler joins them."""
    out, last_end, current = [], None, None
    for m in STRING_LITERAL.finditer(source):
        if current is not None and source[last_end:m.start()].strip() == "":
            current += m.group(1)
        else:
            if current is not None:
                out.append(current)
            current = m.group(1)
        last_end = m.end()
    if current is not None:
        out.append(current)
    return out


def section_headings(text):
    return [line for line in text.split("\n") if line.startswith("#")]


def has_section(text, section):
    number = section.replace("§", "").strip()
    pattern = re.compile(r"^#+ .*§" + re.escape(number) + r"(?![0-9.])")
    return any(pattern.match(h) for h in section_headings(text))


def check_references(root, docs):
    failures, names = [], set()
    for folder in ("internal", "cmd"):
        for src in sorted((root / folder).rglob("*")):
            if src.suffix not in (".h", ".cpp", ".def") or src.name.endswith("_test.cpp"):
                continue
            for literal in joined_literals(src.read_text(encoding="utf-8")):
                for m in DOC_REFERENCE.finditer(literal):
                    page, section = m.group(1), m.group(2)
                    names.add((page, section))
                    target = docs / page
                    where = src.relative_to(root)
                    if not target.is_file():
                        failures.append(f"{where}: names docs/{page}, which does not exist")
                    elif section and not has_section(target.read_text(encoding="utf-8"), section):
                        failures.append(f"{where}: names docs/{page} {section}, a section the page lacks")
    link = re.compile(r"\]\(([^)#:]*)(?:#([^)]*))?\)")
    for page in sorted(docs.glob("*.md")):
        for m in link.finditer(page.read_text(encoding="utf-8")):
            file, anchor = m.group(1), m.group(2)
            target = (page.parent / file).resolve() if file else page
            if not target.exists():
                failures.append(f"docs/{page.name}: link to {file}, which does not exist")
            elif anchor and target.suffix == ".md" and anchor not in anchors(target.read_text(encoding="utf-8")):
                failures.append(f"docs/{page.name}: link to {file}#{anchor}, a heading the page lacks")
    return failures, len(names)


# The names of the gui module's built-in icons: the toolkit's table, and
# where docs/gui.md lists them and uses them.
ICON_TABLE = Path("internal/llvm/bridge/gui/anzeige/thema.cpp")
ICON_TABLE_START = re.compile(r"SymbolNamen\[\] = \{(.*?)\};", re.S)
ICON_SECTION = "## Eingebaute Symbole"
ICON_USES = [
    re.compile(r"knopf_icon\([^,()]*,\s*\"([^\"]*)\""),
    re.compile(r"werkzeug_knopf\(\s*\"([^\"]*)\""),
    re.compile(r"\bsymbol\(\s*\"([^\"]*)\""),
    re.compile(r"reiter_hinzufügen_icon\([^,()]*,[^,()]*,\s*\"([^\"./]*)\""),
]
# A member text naming icons: "(etwa "a", "b")" or ", etwa "a", "b"."
ICON_EXAMPLES = re.compile(r"etwa ((?:\"[^\"]*\"(?:, )?)+)")


def check_icons(root, docs):
    """The list of built-in icons on the gui page is the toolkit's table,
    and every icon name the page writes is one of them (an unknown name
    shows the fallback)."""
    table_src = (root / ICON_TABLE).read_text(encoding="utf-8")
    m = ICON_TABLE_START.search(table_src)
    if not m:
        return [f"{ICON_TABLE}: no icon table SymbolNamen"], 0
    table = re.findall(r'"([^"]*)"', m.group(1))
    page = docs / "gui.md"
    text = page.read_text(encoding="utf-8")
    failures = []
    if ICON_SECTION not in text:
        return [f"docs/gui.md: no section {ICON_SECTION!r}"], 0
    section = text[text.index(ICON_SECTION):]
    section = section[:section.index("\n## ", len(ICON_SECTION))] if "\n## " in section[len(ICON_SECTION):] else section
    listed = re.findall(r'"([^"]*)"', section.split(". ")[0])
    if listed != table:
        failures.append(f"docs/gui.md {ICON_SECTION}: lists {listed}, the toolkit's table is {table}")
    used = []
    for line_no, line in enumerate(text.split("\n"), 1):
        for pattern in ICON_USES:
            used += [(line_no, name) for name in pattern.findall(line)]
        if line.startswith(("**`gui.knopf_icon", "**`gui.symbol(", "**`gui.werkzeug_knopf")):
            for names in ICON_EXAMPLES.findall(line):
                used += [(line_no, name) for name in re.findall(r'"([^"]*)"', names)]
    for line_no, name in used:
        if name not in table:
            failures.append(f"docs/gui.md:{line_no}: the icon {name!r} is not a built-in icon")
    return failures, len(used)


def anchors(text):
    """The anchors of a page's headings as the repository's Markdown view
    makes them: lower case, without punctuation, spaces as "-", a repeated
    one numbered."""
    seen, out, fenced = {}, set(), False
    for line in text.split("\n"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        m = None if fenced else re.match(r"^#+ (.*)$", line)
        if not m:
            continue
        slug = "".join(c for c in m.group(1).strip().lower()
                       if c.isalnum() or c in "-_ " or unicodedata.category(c).startswith("M")).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f"{slug}-{n}")
    return out


# Member documentation: a paragraph that begins with the call form in bold
# code, " — " and the description; overloads join two forms with "oder".
FORM = re.compile(r"\*\*`([^`]+)`\*\*")
MEMBER_HEADING = re.compile(r"^### `([^`]+)`$")


def paragraphs_after(lines, start):
    """The first paragraph from line start on, joined into one line."""
    i = start
    while i < len(lines) and lines[i].strip() == "":
        i += 1
    para = []
    while i < len(lines) and lines[i].strip() != "" and not lines[i].startswith(("#", "```")):
        para.append(lines[i].strip())
        i += 1
    return " ".join(para)


def read_members(page, text, qualified):
    """The member entries of a page: each "### `name`" heading, the
    paragraph below it and the first example of its section."""
    lines, members, errors = text.split("\n"), [], []
    examples, _ = read_examples(page, text)
    heads = [(i, m.group(1)) for i, line in enumerate(lines) if (m := MEMBER_HEADING.match(line))]
    for n, (i, name) in enumerate(heads):
        end = heads[n + 1][0] if n + 1 < len(heads) else len(lines)
        doc = paragraphs_after(lines, i + 1)
        forms = FORM.findall(doc.split(" — ")[0]) if " — " in doc else []
        if not forms:
            errors.append(f"{page}:{i + 1}: the entry of {name} does not begin with **`form`** — text")
            continue
        want_prefix = qualified + "." + name if qualified else name
        for form in forms:
            if not (form == want_prefix or form.startswith(want_prefix + "(")):
                errors.append(f"{page}:{i + 1}: form {form} does not name {want_prefix}")
        entry = {"name": name}
        if qualified:
            # A constant's form is its bare name, without a call.
            entry["kind"] = "function" if any("(" in f for f in forms) else "constant"
        entry["forms"] = forms
        entry["text"] = doc
        own = [ex for ex in examples if i < ex.code.line <= end]
        if own:
            entry["example"] = own[0].code.text
            entry["output"] = own[0].out_block.text
        members.append(entry)
    return members, errors


def builtin_infos(text):
    """The short completion texts of the built-in functions: the rows of the
    overview table, "| `form` | text |"."""
    infos = {}
    for m in re.finditer(r"^\| `([^`(]+)(\([^`]*\))?` \| (.+?) \|$", text, re.M):
        infos[m.group(1)] = f"{m.group(1)}{m.group(2) or ''} — {m.group(3)}"
    return infos


def build_members(docs):
    errors, modules = [], []
    for name in MODULES:
        page = docs / module_page(name)
        if not page.is_file():
            errors.append(f"docs/{page.name} is missing")
            modules.append({"name": name, "page": "docs/" + page.name, "doc": "", "members": []})
            continue
        text = page.read_text(encoding="utf-8")
        members, errs = read_members(page.name, text, name)
        errors += errs
        doc = re.search(r"^> (.+)$", text, re.M)
        modules.append({"name": name, "page": "docs/" + page.name,
                        "doc": doc.group(1) if doc else "", "members": members})
    page = docs / "eingebaut.md"
    builtins = []
    if page.is_file():
        text = page.read_text(encoding="utf-8")
        builtins, errs = read_members(page.name, text, "")
        errors += errs
        infos = builtin_infos(text)
        for b in builtins:
            if b["name"] not in infos:
                errors.append(f"eingebaut.md: no overview row for {b['name']}")
            b["info"] = infos.get(b["name"], "")
    else:
        errors.append("docs/eingebaut.md is missing")
    data = {"format": 1, "builtins": builtins, "modules": modules}
    return json.dumps(data, ensure_ascii=False, indent=1) + "\n", errors


OVERVIEW_BEGIN = "<!-- übersicht: erzeugt von tests/docs_check.py --write-members -->"
OVERVIEW_END = "<!-- /übersicht -->"


def with_overview(text, members):
    """The page with its overview of all call forms, one line a member,
    each linking to the member's heading, placed before "## Mitglieder"."""
    lines = [OVERVIEW_BEGIN, ""]
    for m in members:
        anchor = m["name"].lower()
        lines.append("- " + " · ".join(f"[`{f}`](#{anchor})" for f in m["forms"]))
    block = "\n".join(lines + ["", OVERVIEW_END]) + "\n\n"
    if OVERVIEW_BEGIN in text:
        start = text.index(OVERVIEW_BEGIN)
        end = text.index(OVERVIEW_END) + len(OVERVIEW_END) + 1
        while end < len(text) and text[end] == "\n":
            end += 1
        return text[:start] + block + text[end:]
    at = text.find("## Mitglieder")
    return text[:at] + block + text[at:] if at >= 0 else text


def check_overviews(docs, write):
    errors = []
    # The built-in functions' page has its overview table already.
    pages = [(docs / module_page(m), m) for m in MODULES]
    for page, qualified in pages:
        if not page.is_file():
            continue
        text = page.read_text(encoding="utf-8")
        members, _ = read_members(page.name, text, qualified)
        want = with_overview(text, members)
        if want == text:
            continue
        if write:
            page.write_text(want, encoding="utf-8")
        else:
            errors.append(f"docs/{page.name}: the overview differs from the members: run tests/docs_check.py --write-members")
    return errors


def check_members(docs, write):
    errors = check_overviews(docs, write)
    generated, more = build_members(docs)
    errors += more
    target = docs / "mitglieder.json"
    if write:
        target.write_text(generated, encoding="utf-8")
    elif not target.is_file() or target.read_text(encoding="utf-8") != generated:
        errors.append("docs/mitglieder.json differs from the pages: run tests/docs_check.py --write-members")
    return errors


# A module function written in the pages' prose: "`mathe.hoch(…)`", also in
# a command block; a name ending in "_" before "*" or "…" stands for all
# members it begins. The examples themselves run, so their names need no
# look-up here.
MODULE_NAME_USE = r"(?<![\w./\"])({modules})\.(\w+)([*…]?)"
# A file name beside a module name ("liste.brm") is no member.
NOT_A_MEMBER = {"brm", "md"}
CODE_SPAN = re.compile(r"(statt )?`([^`]+)`")


def check_module_names(root, docs):
    """Every member of a module that README.md or a page of docs/ names in
    its text exists: the member documentation lists it. A name written as
    the wrong spelling of another ("statt `bytes.enthaelt`") is left alone,
    and so is the spelling with "ss" for "ß" that every module accepts."""
    data = json.loads((docs / "mitglieder.json").read_text(encoding="utf-8"))
    members = {m["name"]: {e["name"] for e in m["members"]} for m in data["modules"]}
    use = re.compile(MODULE_NAME_USE.format(modules="|".join(members)))
    failures, count = [], 0
    for page in [root / "README.md"] + sorted(docs.glob("*.md")):
        fence = None
        for line_no, line in enumerate(page.read_text(encoding="utf-8").split("\n"), 1):
            if line.startswith("```"):
                fence = None if fence is not None else line[3:].split(" ")[0]
                continue
            if fence in ("brumo", "ausgabe"):
                continue
            # In prose only code spans name members; "statt `x`" shows a
            # misspelling.
            spans = [line] if fence is not None else \
                [m.group(2) for m in CODE_SPAN.finditer(line) if not m.group(1)]
            for span in spans:
                for m in use.finditer(span):
                    module, name, wildcard = m.groups()
                    if name in NOT_A_MEMBER:
                        continue
                    count += 1
                    known = members[module]
                    if wildcard and name.endswith("_"):
                        ok = any(k.startswith(name) for k in known)
                    else:
                        ok = name in known or name.replace("ss", "ß") in known
                    if not ok:
                        failures.append(f"{page.relative_to(root)}:{line_no}: names {module}.{name}, "
                                        f"which the module {module} does not have")
    return failures, count


README_EXAMPLE = re.compile(r"^\| `([a-z_]+)\.brm` \| .* \| (yes|no) \|$", re.M)


def check_readme(brumo, root):
    """The claims of README.md that a command can check."""
    text = (root / "README.md").read_text(encoding="utf-8")
    failures, rows = [], README_EXAMPLE.findall(text)
    if not rows:
        failures.append("README.md: no example table with a build column")
    examples = root / "examples"
    for name, mark in rows:
        src = examples / (name + ".brm")
        if not src.is_file():
            failures.append(f"README.md: examples/{name}.brm does not exist")
            continue
        with tempfile.TemporaryDirectory(prefix="brumo-readme-") as tmp:
            out = Path(tmp) / name
            env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC")
            code, log = run_command([brumo, "build", "--base-dir", str(examples), "-o", str(out), str(src)],
                                    examples, None, env, BUILD_TIMEOUT)
            if mark == "no":
                if code == 0:
                    failures.append(f"README.md: examples/{name}.brm is marked as not built, but build translates it")
                continue
            if code != 0:
                failures.append(f"README.md: examples/{name}.brm is marked as built, but build refuses it:\n{log}")
                continue
            stdin = examples / (name + ".stdin")
            want = (examples / (name + ".stdout")).read_text(encoding="utf-8")
            proc = subprocess.run([str(out)], cwd=examples, env=env, stdout=subprocess.PIPE,
                                  input=stdin.read_bytes() if stdin.is_file() else b"", timeout=EXAMPLE_TIMEOUT)
            got = proc.stdout.decode("utf-8", "replace")
            if got != want:
                failures.append(f"README.md: built examples/{name}.brm prints\n{got}--- instead of\n{want}")
    for script in re.findall(r"bash (scripts/[a-z_-]+\.sh)", text):
        if not (root / script).is_file():
            failures.append(f"README.md: names {script}, which does not exist")
    usage = subprocess.run([brumo, "--help"], stdout=subprocess.PIPE, text=True).stdout
    commands = text[text.index("## Commands"):]
    for command in re.findall(r"^    brumo ([a-z]+)", commands, re.M):
        if not re.search(r"^  " + command + r"\b", usage, re.M):
            failures.append(f"README.md: lists the command {command}, which brumo --help does not name")
    return failures, len(rows)


COMMAND_LINE = re.compile(r"\bbrumo (lex|parse|check|run|compile|build|toolchain)\b([^`\n]*)")
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")
UNKNOWN_FLAG = "--kein-solches-flag"


def command_flags(brumo, command):
    """The options brumo's help names for a command: the general help's,
    the command's own --help and the flag list it prints for a flag it does
    not know (written "-name" there, "--name" on the command line)."""
    texts = []
    # `run` lists its flags for an unknown one only when a file follows.
    for args in (["--help"], [command, "--help"], [command, UNKNOWN_FLAG, "beispiel.brm"]):
        proc = subprocess.run([brumo] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, timeout=EXAMPLE_TIMEOUT)
        texts.append((proc.stdout + b"\n" + proc.stderr).decode("utf-8", "replace"))
    general, named = texts[0], set()
    # The general help: the global options and those listed under the command.
    for heading in ("Globale Optionen", "Optionen für '" + command + "'"):
        section = re.search(re.escape(heading) + r":\n((?:  .*\n?)*)", general)
        if section:
            named |= set(re.findall(r"^  (--?[a-z][a-z-]*)", section.group(1), re.M))
    for text in texts[1:]:
        named |= set(re.findall(r"\[(--?[a-z][a-z-]*)", text))
        named |= {"-" + f for f in re.findall(r"^  -([a-z][a-z-]*)", text, re.M)}
    # A flag of the command's list is given with one dash or two.
    return named | {"-" + f for f in named if f.startswith("-") and not f.startswith("--")}


OPTION_SPAN = re.compile(r"`(--?[a-z][a-z-]*)[^`]*`")
TEST_SCRIPT = re.compile(r"tests/[a-z_]+\.py")


def check_options(brumo, root, docs):
    """Every option that README.md and the pages write after a brumo
    command is one that brumo's help names for that command; an option
    named alone (`--vm`) is one that brumo's help names for some command,
    or, after a test script's name, one that the script's help names."""
    failures, cache, count = [], {}, 0
    commands = ("lex", "parse", "check", "run", "compile", "build", "toolchain")
    for command in commands:
        cache[command] = command_flags(brumo, command)
    every = set().union(*cache.values())
    scripts = {}
    for page in [root / "README.md"] + sorted(docs.glob("*.md")):
        text = page.read_text(encoding="utf-8")
        for m in COMMAND_LINE.finditer(text):
            command = m.group(1)
            for flag in OPTION.findall(m.group(2)):
                count += 1
                if flag not in cache[command] and "-" + flag not in cache[command]:
                    failures.append(f"{page.relative_to(root)}: names the option {flag} of brumo {command}, "
                                    f"which brumo's help does not name")
        for m in OPTION_SPAN.finditer(text):
            flag = m.group(1)
            count += 1
            script = TEST_SCRIPT.findall(text[max(0, m.start() - 400):m.start()])
            if script:
                name = script[-1]
                if name not in scripts:
                    scripts[name] = subprocess.run([sys.executable, str(root / name), "--help"],
                                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                                   timeout=EXAMPLE_TIMEOUT).stdout.decode("utf-8", "replace")
                if flag not in scripts[name]:
                    failures.append(f"{page.relative_to(root)}: names the option {flag} of {name}, "
                                    f"which its help does not name")
            elif flag not in every and "-" + flag not in every:
                failures.append(f"{page.relative_to(root)}: names the option {flag}, "
                                f"which brumo's help names for no command")
    return failures, count


# Refusals: every message with which `build` refuses an end-to-end case has
# a rule on docs/nativ.md whose refused example gives a message of the same
# form. Two messages have the same form when they agree once the names,
# types and numbers they print are taken out.
REFUSAL_MARK = "LLVM-IR-Generierung fehlgeschlagen"
NATIVE_PAGE = "nativ.md"
PROGRAMS = Path(__file__).resolve().parent / "programs"
TYPE_WORD = re.compile(r"\??(?:liste|karte)<[^\s,)]*>|\?(?:Ganz|Bool|Komma|text|Klasse|X)\b|"
                       r"\b(?:Ganz|Komma|Bool|text|Dezimal|Geld|Zeit|bytes|Antwort|nichts|beliebig|ganz|komma|"
                       r"bool|dezimal|wahrheit|unbekannt|Zahl)\b")
# Names the messages print without quotes: after these words comes a name.
NAME_AFTER = re.compile(r"\b(Klasse|Variable|Variable:|Schleifenvariable|Receiver|Instanz von|Instanzen von|"
                        r"Eltern-Klasse von|Typ:|für Methode|aber|Objekte der Klasse|nur|Datei|gefunden in Klasse)"
                        r"\s+(?!Q\b)[\w<>#.]+")


def message_form(message):
    """The form of a refusal: its first line without the position, with
    quoted texts, names, types and numbers replaced by placeholders."""
    first = message.split("\n")[0]
    first = re.sub(r"^\S+:\d+:\d+:?\s+", "", first)
    s = re.sub(r"`[^`]*`|'[^']*'|\"[^\"]*\"", "Q", first)
    s = re.sub(r"(/[^\s/:]+)+/?", "P", s)
    s = re.sub(r"\b(Meintest du|Vorhandene|Aufrufstellen —) .*$", r"\1 …", s)
    s = NAME_AFTER.sub(lambda m: m.group(1) + " N", s)
    s = TYPE_WORD.sub("T", s)
    s = re.sub(r"\d+", "0", s)
    s = re.sub(r"\bArgument(?:e|\(e\))?", "Argument", s)
    s = re.sub(r"\?\.\w+", "?.F", s)
    # A list of what a conflict saw ("T (0:0, call-site), …") is one item.
    s = re.sub(r"T \(0:0, [a-z-]+\)(, T \(0:0, [a-z-]+\))*.*$", "T (…)", s)
    return " ".join(s.split())


def refused_cases():
    """The end-to-end cases that `build` refuses: the native "refused"
    entries of skips.txt and the build cases whose expected output is a
    refusal. Each with the arguments it is built with."""
    cases = set()
    prefixes = []
    for line in (PROGRAMS / "skips.txt").read_text(encoding="utf-8").splitlines():
        fields = line.split(None, 3)
        if len(fields) == 4 and not line.startswith("#") and fields[0] == "native" and fields[2] == "refused":
            prefixes.append(fields[1])
    repository = PROGRAMS.parent.parent
    programs = [p for p in PROGRAMS.rglob("*.brm")
                if not any(part.startswith("_") for part in p.relative_to(PROGRAMS).parts)]
    for prefix in prefixes:
        if prefix.startswith("examples/"):
            cases.add(repository / prefix)
        cases.update(p for p in programs if str(p.relative_to(PROGRAMS)).startswith(prefix))
    for p in programs:
        args = p.with_suffix(".args")
        if not args.is_file() or args.read_text(encoding="utf-8").split("\n")[0] != "build":
            continue
        if any(REFUSAL_MARK in p.with_suffix(s).read_text(encoding="utf-8")
               for s in (".stdout", ".stderr") if p.with_suffix(s).is_file()):
            cases.add(p)
    return sorted(cases)


def build_refusal(brumo, case):
    args = case.with_suffix(".args")
    flags = [a for a in args.read_text(encoding="utf-8").split("\n") if a.startswith("--base-dir")] \
        if args.is_file() else []
    with tempfile.TemporaryDirectory(prefix="brumo-ablehnung-") as tmp:
        env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC")
        code, out = run_command([brumo, "build", "-o", str(Path(tmp) / "p")] + flags + [case.name],
                                case.parent, None, env, BUILD_TIMEOUT)
    return code, out


def check_refusals(brumo, docs):
    """Every refusal of an end-to-end case has a rule on the page."""
    page = docs / NATIVE_PAGE
    examples, _ = read_examples(page.name, page.read_text(encoding="utf-8"))
    covered = {message_form(ex.out_block.text) for ex in examples
               if "nativ" in ex.engines and REFUSAL_MARK in ex.out_block.text}
    failures, forms = [], {}
    cases = refused_cases()
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        results = list(pool.map(lambda c: build_refusal(brumo, c), cases))
    for case, (code, out) in zip(cases, results):
        if code == 0 or REFUSAL_MARK not in out:
            continue  # built, or stopped before the native compiler (a syntax error)
        forms.setdefault(message_form(out), (case, out.split("\n")[0]))
    for form, (case, message) in sorted(forms.items()):
        if form not in covered:
            failures.append(f"docs/{NATIVE_PAGE}: no rule gives the refusal of "
                            f"{case.relative_to(PROGRAMS.parent.parent)}: {message}")
    return failures, len(forms)


# The developer's map names every folder of the layer table: the folders
# of internal/ and cmd/ that hold sources, as tests/layering.py finds them.
DEVELOPER_MAP = "ARCHITECTURE.md"


def source_folders(root):
    folders = set()
    for top in ("internal", "cmd"):
        for dirpath, _, files in os.walk(root / top):
            if any(name.endswith((".h", ".c", ".cpp", ".def")) for name in files):
                folders.add(Path(dirpath).relative_to(root).as_posix())
    return sorted(folders)


def check_developer_map(root):
    page = root / DEVELOPER_MAP
    if not page.is_file():
        return [f"{DEVELOPER_MAP} is missing"], 0
    text = page.read_text(encoding="utf-8")
    failures = []
    folders = source_folders(root)
    for folder in folders:
        # The folder itself, not only a deeper one: "internal/ide" or
        # "internal/ide/" followed by no further name.
        if not re.search(r"(?<![\w/-])" + re.escape(folder) + r"(?:/(?![\w-])|(?![\w/-]))", text):
            failures.append(f"{DEVELOPER_MAP}: names no folder {folder} (tests/layering.py knows it)")
    return failures, len(folders)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--brumo", help="the brumo to run the examples with")
    ap.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    ap.add_argument("--fill", action="store_true", help="write the current outputs into the pages")
    ap.add_argument("--write-members", action="store_true", help="regenerate docs/mitglieder.json")
    ap.add_argument("--only", choices=["examples", "references", "members", "readme", "refusals"])
    ap.add_argument("--shots", help="the folder for the pictures of bildschirmfoto= examples")
    ap.add_argument("--page", action="append", help="check the examples of this page only (repeatable)")
    opts = ap.parse_args()
    root = Path(opts.root)
    docs = root / "docs"
    failures = []
    if opts.only in (None, "references"):
        errs, n = check_references(root, docs)
        failures += errs
        print(f"references: {n} named by the code")
        errs, n = check_icons(root, docs)
        failures += errs
        print(f"icons: {n} named by the gui page")
        errs, n = check_developer_map(root)
        failures += errs
        print(f"developer map: {n} folders")
    if opts.only in (None, "members"):
        failures += check_members(docs, opts.write_members)
        errs, n = check_module_names(root, docs)
        failures += errs
        print(f"module names: {n} in the pages' text")
    if opts.only in (None, "readme") and not opts.page:
        if not opts.brumo:
            ap.error("--brumo is needed for the README's claims")
        errs, n = check_readme(os.path.abspath(opts.brumo), root)
        failures += errs
        print(f"readme: {n} examples")
        errs, n = check_options(os.path.abspath(opts.brumo), root, docs)
        failures += errs
        print(f"options: {n} named after a command")
    if opts.only in (None, "refusals") and not opts.page:
        if not opts.brumo:
            ap.error("--brumo is needed for the refusals")
        errs, n = check_refusals(os.path.abspath(opts.brumo), docs)
        failures += errs
        print(f"refusals: {n} forms of message, {len(errs)} without a rule")
    if opts.only in (None, "examples"):
        if not opts.brumo:
            ap.error("--brumo is needed for the examples")
        errs, n = check_examples(os.path.abspath(opts.brumo), docs, opts.fill, opts.shots, opts.page)
        failures += errs
        print(f"examples: {n} runs")
    for f in failures:
        print(f, file=sys.stderr)
    if failures:
        print(f"{len(failures)} failure(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
