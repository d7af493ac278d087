#!/usr/bin/env python3
"""Checks the layering of the C++ folders against one table.

Every file under internal/ and cmd/ may include headers only of its own
folder and of the folders its row allows (and what those may use in turn);
no file includes another folder's private `*_internal.h`; the library of a
folder links only allowed folders; only internal/platform searches PATH,
starts programs through it, lists folders or makes temporary files and
folders; every CMakeLists.txt lists its
sources by name instead of collecting them with file(GLOB ...); and German
message text stands only in a folder's messages*.h, in C++ and C sources
alike (tests and benchmarks aside: they spell out the texts they expect; a
C source that must print a message calls a C++ function that holds it).
What reads as German is german_text's rule; it and the reading of literals
check themselves against a table of cases on every run.

A folder that has no row fails the check: give it one here when it arrives.

    python3 tests/layering.py [repository-root]
"""

import fnmatch
import os
import re
import sys

# Which folders each folder may use directly. "base" and "platform" are open
# to everyone but each other (platform uses base). A pattern row (stdlib/*)
# holds for every folder it matches.
EVERYONE = ["base", "platform"]
USES = {
    "base": [],
    "platform": ["base"],
    "lexer": [],
    "parser": ["lexer"],
    "zahltyp": ["parser"],
    "modpath": [],
    # Stubs that open a shared library on its first call (brumo_lazy_*).
    "lazylib": [],
    "numbers": [],
    "runtime": ["numbers", "parser", "zahltyp", "modpath"],
    "runtime/treewalk": ["runtime"],
    "stdlib": ["stdlib/*", "runtime"],
    # Modules open their lazily loaded libraries before the first call.
    "stdlib/*": ["runtime:module_api", "numbers", "lazylib"],
    # hash encodes with the hex and Base64 codecs of the bytes core.
    # netz writes JSON request bodies with the json module's writer.
    "stdlib/netz": ["runtime:module_api", "numbers", "stdlib/json", "lazylib"],
    "stdlib/hash": ["runtime:module_api", "numbers", "stdlib/bytes:core", "lazylib"],
    "bytecode": ["parser", "runtime"],
    "vm": ["bytecode", "runtime"],
    # The inference knows the standard modules from the one list of names.
    "llvm/infer": ["parser", "zahltyp", "modpath:modules.def"],
    # The code generator reads list and bytes objects at the offsets that the
    # runtime's plain C header fixes, and declares the runtime's functions
    # from its table; nothing else of the runtime.
    "llvm": ["llvm/infer", "parser", "zahltyp", "modpath", "toolchain", "llvm/bridge:bridge.h",
             "llvm/bridge:runtime.def"],
    "llvm/bridge": ["numbers", "stdlib/*:core", "lazylib"],
    "llvm/bridge/*": ["llvm/bridge", "numbers", "stdlib/*:core"],
    # The on-screen toolkit draws the gui records and batches canvas shapes.
    "llvm/bridge/gui/anzeige": ["llvm/bridge", "llvm/bridge/gui", "llvm/bridge/canvasbatch", "numbers", "stdlib/*:core"],
    # The manager unpacks with the ZIP reader of pack and checks with the
    # digests of hash.
    "toolchain": ["stdlib/pack:core", "stdlib/hash:core"],
    "cmd/brumo": ["*"],
    # The IDE starts brumo as a child and never links the language.
    "ide": [],
    "ide/*": ["ide"],
    "ide/lint": ["ide", "ide/runner"],
    "ide/toolchain": ["ide", "ide/runner"],
    "ide/symbols": ["ide", "ide/workspace", "ide/files"],
    "ide/app": ["ide", "ide/*"],
    "ide/testhost": ["ide", "ide/assets", "ide/app"],
    "ide/desktop": ["ide", "ide/assets"],
    "cmd/brumo-ide": ["ide", "ide/*"],
}

# What a library module sees of the runtime: module_api.h, the forward
# declarations, and the headers module_api.h itself brings in.
MODULE_API = "internal/runtime/module_api.h"
MODULE_API_EXTRA = ["internal/runtime/fwd.h"]

# Calls that only the OS layer makes: the search path and the programs
# started through it, temporary files and folders, and folder listings.
# Tests may set them up themselves.
OS_ONLY = re.compile(r'\b(?:mkdtemp|mkstemps?|getdents64|SYS_getdents64|opendir|readdir|'
                     r'posix_spawnp|execvp|execlp)\b|"(?:PATH|TMPDIR)"')
OS_LAYER = "platform"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LINK = re.compile(r"target_link_libraries\(\s*(brumo_\w+)([^)]*)\)", re.S)
LIBRARY = re.compile(r"add_library\(\s*(brumo_\w+)\s+(?:STATIC|OBJECT)([^)]*)\)", re.S)


def folder_of(path):
    """'internal/runtime/treewalk/call.cpp' -> 'runtime/treewalk'."""
    d = os.path.dirname(path)
    if d.startswith("internal/"):
        return d[len("internal/"):]
    return d


def row_of(folder):
    if folder in USES:
        return USES[folder]
    for key, row in USES.items():
        if "*" in key and fnmatch.fnmatchcase(folder, key) and "/" not in folder[len(key) - 1:]:
            return row
    return None


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


# Words that mark a literal as German message text: the little words every
# sentence needs, and the words messages are made of that English lacks.
# Compared in lower case; none of them is also an English word that this
# code's own English texts use ("also", "an", "in", "so", "war" are left
# out), nor a module's name ("liste", "wert", "datei").
GERMAN_WORDS = set("""
    der die das des dem den ein eine einer eines einem einen kein keine keiner keines keinem keinen
    nicht nichts ist sind wird werden wurde wurden hat haben kann muss darf soll sollte
    mit ohne für durch von vom zu zum zur bei beim nach aus auf über unter zwischen gegen bis
    und oder aber sondern als wie wenn dann sonst noch nur schon mehr auch
    erwartet bekam gefunden fehlt fehlen fehlgeschlagen ungültig ungültige ungültiger
    unbekannt unbekannte unbekannter leer leere leerer falsch falsche
    fehler vergleich aufruf zahl zuweisung funktion klasse zeile spalte
    ausdruck bedingung schleife anweisung eingabe ausgabe schlüssel
    voll speicher genug erlaubt geschlossen""".split())
# English words that make a text English however its nouns are written.
ENGLISH_WORDS = set("""the a an of to in is are was be been for with not no on by from at as
    or and it its this that too can't cannot does do has have""".split())
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# A raw literal, R"delim(...)delim" with an optional encoding prefix: up to
# its opening parenthesis; it ends at the first )delim".
RAW_LITERAL_START = re.compile(r'(?<![\w])(?:u8|[uUL])?R"([^()\\\s]{0,16})\(')
CHAR_LITERAL = re.compile(r"'(?:[^'\\\n]|\\.)*'")
MESSAGE_TABLE = re.compile(r"(^|/)messages[^/]*\.h$")
NOT_PRODUCT = re.compile(r"_test(?:_main)?\.cpp$|_bench\.cpp$|test_util\.h$")
# A word of running text: not part of a name (a_b, a.b, f(), %s).
WORD = re.compile(r"(?<![\w.%\\])[A-Za-zÄÖÜäöüß]+(?![\w(]|\.\w)")
# printf placeholders and escapes, which are no words.
PLACEHOLDER = re.compile(r"%[-+ #0-9.]*[a-zA-Z]|\\.")


# Calls whose text arguments become part of a message: the placeholders of
# a message table's entry, and the form that "… wird im Native-Build noch
# nicht erzeugt" names.
MESSAGE_CALL = re.compile(r"\b(?:Format|notGenerated)\s*$")
MESSAGE_TABLE_ENTRY = re.compile(r"\s*(?:\w+::)*msg::\w+\s*,")
NOUN = re.compile(r"(?:[a-zäöüß]+-)?[A-ZÄÖÜ][a-zäöüß]+(?:-[A-ZÄÖÜ][a-zäöüß]+)*")


def german_text(text, fills_message=False):
    """Whether a literal reads as German message text. A single bare word is
    as often a name (a module function, a type, a keyword, a format key) as
    a message, so the literal must hold a blank or quote a word in '...',
    or fill a message's placeholder and be written as a German noun
    ("Bedingung", "text-Vergleich"). Then it is German with an umlaut or ß,
    with a word of GERMAN_WORDS, or when a later word is written as a noun
    and no English function word says the text is English."""
    text = PLACEHOLDER.sub("", text)
    if " " not in text.strip() and not re.search(r"'[^']*\w[^']*'", text):
        return fills_message and NOUN.fullmatch(text.strip()) is not None
    if re.search("[äöüÄÖÜß]", text):
        return True
    words = WORD.findall(text)
    if any(w.lower() in GERMAN_WORDS for w in words):
        return True
    if any(w.lower() in ENGLISH_WORDS for w in words):
        return False
    return any(re.fullmatch("[A-ZÄÖÜ][a-zäöüß]+", w) for w in words[1:])


def string_literals(source):
    """(line, text, spelling, fills_message) of each string literal of a C++
    source outside comments and character literals; literals that follow
    each other with only blanks between them are joined, as the compiler
    joins them. fills_message: the literal is an argument of a call of
    MESSAGE_CALL."""
    out = []
    code = []  # the source with comments and literals blanked, up to i
    i, line, n = 0, 1, len(source)
    joins = False  # only blanks and comments since the last literal

    def add(text, spelling):
        nonlocal joins
        if joins:
            at, before, spelled, fills = out.pop()
            out.append((at, before + text, spelled + " " + spelling, fills))
        else:
            fills = open_call_fills_message("".join(code[-1000:]))
            out.append((line, text, spelling, fills))
        code.append('""')
        joins = True

    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            code.append(c)
            i += 1
        elif source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
        elif c in "RuUL" and RAW_LITERAL_START.match(source, i):
            m = RAW_LITERAL_START.match(source, i)
            close = ")" + m.group(1) + '"'
            end = source.find(close, m.end())
            end = n if end < 0 else end
            after = min(n, end + len(close))
            add(source[m.end():end], source[i:after])
            line += source.count("\n", i, after)
            i = after
        elif c == "'":
            m = CHAR_LITERAL.match(source, i)
            i = m.end() if m else i + 1
            code.append("' '")
            joins = False
        elif c == '"':
            m = STRING_LITERAL.match(source, i)
            if not m:
                i += 1
                continue
            add(m.group(1), m.group(0))
            i = m.end()
        else:
            joins = joins and c.isspace()
            code.append(c)
            i += 1
    return out


def open_call_fills_message(before):
    """Whether the innermost call still open at the end of `before` (code
    without comments and literals) is one of MESSAGE_CALL; Format only with
    a message table's entry as its first argument."""
    depth = 0
    for k in range(len(before) - 1, -1, -1):
        c = before[k]
        if c == ")":
            depth += 1
        elif c == "(" and depth > 0:
            depth -= 1
        elif c == "(":
            head = MESSAGE_CALL.search(before[:k])
            if head is None:
                return False
            if head.group(0).startswith("notGenerated"):
                return True
            return MESSAGE_TABLE_ENTRY.match(before, k + 1) is not None
        elif c in ";{}":
            return False
    return False


# The check of the check: literals it must take for German and literals it
# must leave alone, and literals that fill a message.
GERMAN_CASES = ["Division durch Null", "Liste leer", "Zuweisung '", "'nicht'",
                "entferne_letztes: Liste ist leer", "Wert außerhalb", "%s wird nicht erzeugt",
                "Falscher Typ", "Speicher voll"]
NOT_GERMAN_CASES = ["länge", "füge_hinzu", "März", "$prüfe_%d_%d", "für-Start", "Zahl", "nicht",
                    "GanzFromDouble of NaN or an infinity", "TIFF words read as RGBA bytes",
                    "failed to parse Location header \"", "Rel: can't make ", "FreeType: init",
                    "brumo list kind", "exit status %d", "application/json; charset=utf-8",
                    "%04d-%02d-%02d %02d:%02d:%02d", "wert.als_komma(bv)", "<funktion ",
                    "  %s  %-20s %s\n", "a text's header is two words"]
FILLING_CASES = [
    ('return notGenerated(n, "Zahl");', True),
    ('base::Format(msg::CompareOperator, parser::OperatorText(op), "text-Vergleich"));', True),
    ('Raise(base::Format(msg::GeldOptionInvalid, "nachkommastellen"), line, col);', False),
    ('notGenerated(c, base::Format(msg::FormBuiltinOn, "länge", name(a)));', False),
    ('Raise(Format(msg::NetzBodyRead, func, "body too large for memory"), line, col);', False),
    ('f(Format(msg::X, a), "Bedingung");', False),
    ('return Typ("Zahl");', False),
    ('Format(msg::A, x) + g("Bedingung");', False),
]


def german_check_problems():
    problems = []
    for text in GERMAN_CASES:
        if not german_text(text):
            problems.append("tests/layering.py: the German-text check misses %r" % text)
    for text in NOT_GERMAN_CASES:
        if german_text(text):
            problems.append("tests/layering.py: the German-text check takes %r for German" % text)
    for code, want in FILLING_CASES:
        (_, text, _, fills), = string_literals(code) or [(0, "", "", False)]
        if german_text(text, fills) != want:
            problems.append("tests/layering.py: the German-text check judges %r wrongly" % code)
    # (source, the (line, text) of each literal it holds)
    reading_cases = [
        ('f("Liste " /* a */\n  "leer", \'"\'); // "kein Text"\n', [(1, "Liste leer")]),
        # Raw literals: over several lines, with quotes inside, joined with
        # a plain one; the lines after them are counted on.
        ('f(R"(Liste\nist leer)");\ng("x");\n', [(1, "Liste\nist leer"), (3, "x")]),
        ('f(u8R"m(sag "Hallo" ")" zur Welt)m" "!");', [(1, 'sag "Hallo" ")" zur Welt!')]),
        # A name ending in R before a literal starts no raw literal.
        ('f(BR"(", "x")', [(1, "("), (1, "x")]),
    ]
    for source, want in reading_cases:
        read = [(l, t) for l, t, _, _ in string_literals(source)]
        if read != want:
            problems.append("tests/layering.py: the literals of %r are read as %r" % (source, read))
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    sources = []
    for top in ("internal", "cmd"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".h", ".c", ".cpp", ".def")):
                    sources.append(os.path.relpath(os.path.join(dirpath, name), root))
    sources.sort()
    folders = sorted({folder_of(p) for p in sources})
    problems = []

    for f in folders:
        if row_of(f) is None:
            problems.append("%s: folder has no row in tests/layering.py" % f)

    surface = set(MODULE_API_EXTRA) | {MODULE_API}
    if os.path.exists(os.path.join(root, MODULE_API)):
        surface |= {h for h in includes_of(root, MODULE_API) if h.startswith("internal/runtime/")}

    def core_header(header):
        """A header of a library module that brings in nothing of the runtime."""
        seen, todo = set(), [header]
        while todo:
            h = todo.pop()
            if h in seen or not os.path.exists(os.path.join(root, h)):
                continue
            seen.add(h)
            for inc in includes_of(root, h):
                if inc.startswith("internal/runtime/"):
                    return False
                if inc.startswith("internal/"):
                    todo.append(inc)
        return True

    def reachable(folder):
        """Folders `folder` may use, with the restricted edges kept apart."""
        # base is the bottom layer: it may not use platform, which uses it.
        free = {folder, *(e for e in EVERYONE if folder != "base")}
        restricted, todo = set(), [folder]
        while todo:
            row = row_of(todo.pop()) or []
            for use in row:
                name, _, only = use.partition(":")
                if only:
                    restricted.add((name, only))
                    continue
                if name == "*":
                    return {"*"}, set()
                targets = [name] if "*" not in name else [x for x in folders if fnmatch.fnmatchcase(x, name)]
                for t in targets:
                    if t not in free:
                        free.add(t)
                        todo.append(t)
        return free, restricted

    cache = {}
    for path in sources:
        folder = folder_of(path)
        if row_of(folder) is None:
            continue
        if folder not in cache:
            cache[folder] = reachable(folder)
        free, restricted = cache[folder]
        for inc in includes_of(root, path):
            if not inc.startswith(("internal/", "cmd/")):
                continue
            target = folder_of(inc)
            if target == folder:
                continue
            if os.path.basename(inc).endswith("_internal.h"):
                problems.append("%s: includes %s, another folder's private header" % (path, inc))
                continue
            if "*" in free or target in free:
                continue
            ok = False
            for name, only in restricted:
                if not fnmatch.fnmatchcase(target, name):
                    continue
                if only == "module_api" and inc in surface:
                    ok = True
                if only == "core" and core_header(inc):
                    ok = True
                if only.endswith((".h", ".def")) and os.path.basename(inc) == only:
                    ok = True
            if not ok:
                problems.append("%s: includes %s, but %s may not use %s" % (path, inc, folder, target))

    for path in sources:
        if folder_of(path) == OS_LAYER or re.search(r"_test(?:_main)?\.cpp$|test_util\.h$", path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                m = OS_ONLY.search(line)
                if m and not line.lstrip().startswith("//"):
                    problems.append("%s:%d: %s belongs in internal/platform" % (path, n, m.group(0)))

    problems += german_check_problems()
    for path in sources:
        if MESSAGE_TABLE.search(path) or NOT_PRODUCT.search(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for n, text, spelling, fills in string_literals(f.read()):
                if german_text(text, fills):
                    problems.append("%s:%d: German text %s belongs in the folder's messages.h"
                                    % (path, n, spelling))

    # Libraries link only what their folder may use; sources are listed.
    lib_folder = {"brumo_" + f.replace("/", "_"): f for f in folders}
    for dirpath, _, files in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel.startswith(("build", ".git")) or "CMakeLists.txt" not in files:
            continue
        lists = os.path.join(rel, "CMakeLists.txt") if rel != "." else "CMakeLists.txt"
        with open(os.path.join(root, lists), encoding="utf-8") as f:
            text = f.read()
        if re.search(r"file\s*\(\s*GLOB", text) and rel != ".":
            problems.append("%s: collects sources with file(GLOB); list them by name" % lists)
        # A value-free core (brumo_<folder>_core) is linked by the native
        # runtime too: nothing of it may reach the runtime.
        for lib, args in LIBRARY.findall(text):
            if lib.endswith("_core") and lib[: -len("_core")] in lib_folder:
                for src in args.split():
                    src_path = os.path.normpath(os.path.join(rel, src))
                    if src_path.endswith((".cpp", ".h")) and not core_header(src_path):
                        problems.append("%s: %s is in %s but reaches the runtime" % (lists, src, lib))
        for lib, args in LINK.findall(text):
            if lib.endswith("_core") and re.search(r"\bbrumo_runtime", args):
                problems.append("%s: %s is a value-free core but links the runtime" % (lists, lib))
            folder = lib_folder.get(lib)
            if folder is None:
                continue
            free, restricted = cache.get(folder) or reachable(folder)
            for used in re.findall(r"\bbrumo_\w+", args):
                target = lib_folder.get(used)
                if target is None or target == folder or "*" in free or target in free:
                    continue
                if any(fnmatch.fnmatchcase(target, name) for name, _ in restricted):
                    continue
                problems.append("%s: %s links %s, but %s may not use %s" % (lists, lib, used, folder, target))

    for p in problems:
        print(p)
    if problems:
        print("%d layering problem(s)" % len(problems))
        return 1
    print("layering: %d files in %d folders follow the table" % (len(sources), len(folders)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
