#!/usr/bin/env python3
"""Times a whole command over several runs and prints min, median and max
wall seconds. Output of the command is discarded unless --stdout names a file.
  python3 bench/time_cmd.py [-n RUNS] [--stdout FILE] -- CMD [ARG ...]"""
import argparse
import statistics
import subprocess
import sys
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("-n", type=int, default=11)
    ap.add_argument("--stdout")
    ap.add_argument("cmd", nargs=argparse.REMAINDER)
    opts = ap.parse_args()
    cmd = opts.cmd[1:] if opts.cmd[:1] == ["--"] else opts.cmd
    out = open(opts.stdout, "wb") if opts.stdout else subprocess.DEVNULL
    subprocess.run(cmd, stdout=out)  # warm-up
    times = []
    for _ in range(opts.n):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=out)
        times.append(time.perf_counter() - t)
    print("wall s: min %.4f  median %.4f  max %.4f  (%d runs)" %
          (min(times), statistics.median(times), max(times), opts.n))


if __name__ == "__main__":
    sys.exit(main())
