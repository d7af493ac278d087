#!/usr/bin/env python3
"""Checks that every C and C++ source of the repository is in the layout
`.clang-format` describes, as clang-format-14 writes it.

The version is pinned: another clang-format lays some constructs out
differently, and the tree is formatted with this one. To mend a report, run
`clang-format-14 -i` on the files it names.

    python3 tests/format_check.py [repository-root]
"""

import concurrent.futures
import os
import shutil
import subprocess
import sys

TOOL = "clang-format-14"
BATCH = 40


def sources(root):
    out = subprocess.run(["git", "ls-files", "-z", "*.c", "*.cpp", "*.h"], cwd=root,
                         check=True, capture_output=True).stdout
    return [name for name in out.decode().split("\0") if name]


def drifted(root, names):
    """The names among NAMES whose layout differs from the formatter's."""
    # One call for the whole batch is fast, but its exit code does not say
    # which file drifted; only a failing batch is looked at file by file.
    batch = subprocess.run([TOOL, "--dry-run", "--Werror", *names], cwd=root,
                           capture_output=True)
    if batch.returncode == 0:
        return []
    return [name for name in names
            if subprocess.run([TOOL, "--dry-run", "--Werror", name], cwd=root,
                              capture_output=True).returncode != 0]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    if shutil.which(TOOL) is None:
        print(f"{TOOL} is missing: scripts/setup.sh installs it")
        return 1
    names = sources(root)
    batches = [names[i:i + BATCH] for i in range(0, len(names), BATCH)]
    bad = []
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for found in pool.map(lambda b: drifted(root, b), batches):
            bad.extend(found)
    for name in bad:
        print(f"{name}: not in clang-format's layout (clang-format-14 -i {name})")
    print(f"{len(names)} sources checked, {len(bad)} not formatted")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
