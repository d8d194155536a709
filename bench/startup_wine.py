#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of the Windows window under wine against a bare Qt window built
the same way (startup_bench.exe --real and --bare): RUNS fresh processes of
each, alternately, each reporting the CPU time it has used from its start to
its first paint; prints the medians and the median of the paired ratios.

    bench/startup_wine.py build/windows/bench/startup_bench.exe [RUNS] [PLATFORM]

PLATFORM is Qt's: "windows" (the default; give the run an X display, under
xvfb-run) or "offscreen"."""
import os
import statistics
import subprocess
import sys


def cpu_ms(program, mode, platform):
    run = subprocess.run(["wine", program, mode, "-platform", platform], capture_output=True, text=True,
                         check=True, env=dict(os.environ, WINEDEBUG="-all"))
    return float(run.stdout.split()[-1])


def main():
    program = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    platform = sys.argv[3] if len(sys.argv) > 3 else "windows"
    cpu_ms(program, "--bare", platform)  # warms the prefix and the file cache
    bare, real = [], []
    for _ in range(runs):
        bare.append(cpu_ms(program, "--bare", platform))
        real.append(cpu_ms(program, "--real", platform))
    print(f"{runs} runs each under wine, platform {platform}, medians")
    print(f"bare window   CPU {statistics.median(bare):7.1f} ms")
    print(f"Lignomat      CPU {statistics.median(real):7.1f} ms")
    print(f"ratio         CPU {statistics.median(real) / statistics.median(bare):7.3f}")
    print(f"paired ratio  CPU {statistics.median(r / b for r, b in zip(real, bare)):7.3f}  (goal: at most 1.10)")


if __name__ == "__main__":
    main()
