#!/usr/bin/env python3
"""Instructions per loop step and per call, counted by callgrind.

Each small program runs twice under callgrind, with N and with 11*N steps;
the difference divided by 10*N is the cost of one step, free of start-up.
The call rows subtract the bare loop's step. Counts repeat from run to run,
so they show a change of the engines even on a busy machine where wall
times do not.
    python3 bench/instr_counts.py [build-dir] [N]   (BRUMO=path picks another binary)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
N = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
BRUMO = os.environ.get("BRUMO") or os.path.join(HERE, "..", BUILD, "cmd", "brumo", "brumo")
PYTHON = shutil.which("python3", path="/usr/bin") or sys.executable
LUA = shutil.which("lua5.4")

# name: (brumo, python, lua); {n} is the step count. "loop" is subtracted
# from the others.
CASES = {
    "loop": (
        "nimm s = 0\nfür i = 1 bis {n} {{\n  s += i\n}}\nsag s\n",
        "s = 0\nfor i in range(1, {n} + 1):\n    s += i\nprint(s)\n",
        "local s = 0\nfor i = 1, {n} do\n  s = s + i\nend\nprint(s)\n",
    ),
    "call": (
        "funktion f(x) {{\n  gib x\n}}\nnimm s = 0\nfür i = 1 bis {n} {{\n  s += f(i)\n}}\nsag s\n",
        "def f(x):\n    return x\ns = 0\nfor i in range(1, {n} + 1):\n    s += f(i)\nprint(s)\n",
        "local function f(x) return x end\nlocal s = 0\nfor i = 1, {n} do\n  s = s + f(i)\nend\nprint(s)\n",
    ),
    "method call": (
        "klasse K {{\n  funktion neu() {{\n    dies.a = 1\n  }}\n  funktion m(x) {{\n    gib x\n  }}\n}}\n"
        "nimm k = neu K()\nnimm s = 0\nfür i = 1 bis {n} {{\n  s += k.m(i)\n}}\nsag s\n",
        "class K:\n    def __init__(self):\n        self.a = 1\n    def m(self, x):\n        return x\n"
        "k = K()\ns = 0\nfor i in range(1, {n} + 1):\n    s += k.m(i)\nprint(s)\n",
        "local K = {{}}\nK.__index = K\nfunction K.new() return setmetatable({{a = 1}}, K) end\n"
        "function K:m(x) return x end\nlocal k = K.new()\nlocal s = 0\n"
        "for i = 1, {n} do\n  s = s + k:m(i)\nend\nprint(s)\n",
    ),
    "field read+write": (
        "klasse K {{\n  funktion neu() {{\n    dies.a = 1\n  }}\n}}\nnimm k = neu K()\nnimm s = 0\n"
        "für i = 1 bis {n} {{\n  k.a = k.a + 1\n  s += i\n}}\nsag s, k.a\n",
        "class K:\n    def __init__(self):\n        self.a = 1\nk = K()\ns = 0\n"
        "for i in range(1, {n} + 1):\n    k.a = k.a + 1\n    s += i\nprint(s, k.a)\n",
        "local k = {{a = 1}}\nlocal s = 0\nfor i = 1, {n} do\n  k.a = k.a + 1\n  s = s + i\nend\n"
        "print(s, k.a)\n",
    ),
    "new object": (
        "klasse P {{\n  funktion neu(x) {{\n    dies.x = x\n  }}\n}}\nnimm s = 0\n"
        "für i = 1 bis {n} {{\n  nimm p = neu P(i)\n  s += i\n}}\nsag s\n",
        "class P:\n    def __init__(self, x):\n        self.x = x\ns = 0\n"
        "for i in range(1, {n} + 1):\n    p = P(i)\n    s += i\nprint(s)\n",
        "local P = {{}}\nP.__index = P\nfunction P.new(x) return setmetatable({{x = x}}, P) end\n"
        "local s = 0\nfor i = 1, {n} do\n  local p = P.new(i)\n  s = s + i\nend\nprint(s)\n",
    ),
    "list index read+write": (
        "nimm l = [0, 0, 0, 0, 0, 0, 0, 0]\nnimm s = 0\nfür i = 1 bis {n} {{\n"
        "  l[i % 8] = l[i % 8] + 1\n  s += i\n}}\nsag s\n",
        "l = [0] * 8\ns = 0\nfor i in range(1, {n} + 1):\n    l[i % 8] = l[i % 8] + 1\n    s += i\nprint(s)\n",
        "local l = {{0, 0, 0, 0, 0, 0, 0, 0}}\nlocal s = 0\nfor i = 1, {n} do\n"
        "  l[i % 8 + 1] = l[i % 8 + 1] + 1\n  s = s + i\nend\nprint(s)\n",
    ),
    "closure call": (
        "funktion addierer(k) {{\n  gib funktion(x) {{\n    gib x + k\n  }}\n}}\nnimm f = addierer(1)\n"
        "nimm s = 0\nfür i = 1 bis {n} {{\n  s += f(i)\n}}\nsag s\n",
        "def addierer(k):\n    return lambda x: x + k\nf = addierer(1)\ns = 0\n"
        "for i in range(1, {n} + 1):\n    s += f(i)\nprint(s)\n",
        "local function addierer(k) return function(x) return x + k end end\nlocal f = addierer(1)\n"
        "local s = 0\nfor i = 1, {n} do\n  s = s + f(i)\nend\nprint(s)\n",
    ),
    "closure via parameter": (
        "funktion mache(start) {{\n  nimm n = start\n  gib funktion(d) {{\n    n = n + d\n"
        "    gib n % 1000\n  }}\n}}\nfunktion summiere(f, runden) {{\n  nimm s = 0\n"
        "  für x = 1 bis runden {{\n    s = s + f(x)\n  }}\n  gib s\n}}\nsag summiere(mache(1), {n})\n",
        "def mache(start):\n    n = start\n    def f(d):\n        nonlocal n\n        n = n + d\n"
        "        return n % 1000\n    return f\ndef summiere(f, runden):\n    s = 0\n"
        "    for x in range(1, runden + 1):\n        s = s + f(x)\n    return s\n"
        "print(summiere(mache(1), {n}))\n",
        "local function mache(start)\n  local n = start\n  return function(d)\n    n = n + d\n"
        "    return n % 1000\n  end\nend\nlocal function summiere(f, runden)\n  local s = 0\n"
        "  for x = 1, runden do\n    s = s + f(x)\n  end\n  return s\nend\n"
        "print(summiere(mache(1), {n}))\n",
    ),
    "top-level arithmetic": (
        "nimm s = 0\nfür i = 1 bis {n} {{\n  s = s + (i * i) % 7 + (i + i) div 3\n}}\nsag s\n",
        "s = 0\nfor i in range(1, {n} + 1):\n    s = s + (i * i) % 7 + (i + i) // 3\nprint(s)\n",
        "local s = 0\nfor i = 1, {n} do\n  s = s + (i * i) % 7 + (i + i) // 3\nend\nprint(s)\n",
    ),
}

ENGINES = [
    ("brumo", 0, ".brm", lambda p: [BRUMO, "run", p]),
    ("brumo --vm", 0, ".brm", lambda p: [BRUMO, "run", "--vm", p]),
    ("python", 1, ".py", lambda p: [PYTHON, p]),
    ("lua", 2, ".lua", lambda p: [LUA, p]),
]


def count(cmd):
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                         capture_output=True, text=True, check=True).stderr
    return int(re.search(r"refs:\s+([\d,]+)", out).group(1).replace(",", ""))


def per_step(work, engine, case):
    name, col, ext, cmd = engine
    counts = []
    for n in (N, 11 * N):
        path = os.path.join(work, "p" + ext)
        with open(path, "w", encoding="utf-8") as f:
            f.write(CASES[case][col].format(n=n))
        counts.append(count(cmd(path)))
    return (counts[1] - counts[0]) / (10 * N)


def main():
    work = tempfile.mkdtemp()
    try:
        engines = [e for e in ENGINES if e[0] != "lua" or LUA]
        print("%-22s" % "instructions per step" + "".join("%14s" % e[0] for e in engines))
        loop = {}
        for case in CASES:
            row = []
            for e in engines:
                v = per_step(work, e, case)
                if case == "loop":
                    loop[e[0]] = v
                else:
                    v -= loop[e[0]]
                row.append(v)
            label = case if case == "loop" else case + " (-loop)"
            print("%-22s" % label + "".join("%14.0f" % v for v in row), flush=True)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
