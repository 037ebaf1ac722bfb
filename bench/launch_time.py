#!/usr/bin/env python3
"""Launch to the first frame shown of a windowed `koma play`, in a 1920 x 1080 window on a
virtual X display of its own: the median and the fastest of several runs, each from the spawn
of the process to the return of its first SDL_RenderPresent (a preloaded shim, built here from
first_present_shim.c, notes the time and ends the run). Not run by CI: the figure depends on
the machine and its load.

    bench/launch_time.py KOMA [--runs N] [koma play options...]
    bench/launch_time.py build/koma --runs 15 --scene gamestart --cut 17

Prints "launch to first frame: median N.NNN s, fastest N.NNN s". Needs Xvfb and a C compiler.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def free_display():
    for n in range(90, 141):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return f":{n}"
    sys.exit("launch_time.py: no free X display number")


def main():
    args = sys.argv[1:]
    if not args or not os.access(args[0], os.X_OK):
        sys.exit("usage: launch_time.py KOMA [--runs N] [koma play options...]")
    koma, rest = os.path.abspath(args[0]), args[1:]
    runs = 11
    if rest[:1] == ["--runs"]:
        runs, rest = int(rest[1]), rest[2:]
    here = Path(__file__).resolve().parent
    with tempfile.TemporaryDirectory() as work:
        shim = Path(work) / "first_present.so"
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, here / "first_present_shim.c", "-ldl"], check=True)
        display = free_display()
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1)
            stamp = Path(work) / "present"
            env = dict(os.environ, DISPLAY=display, LD_PRELOAD=str(shim), KOMA_FIRST_PRESENT_FILE=str(stamp),
                       SDL_AUDIODRIVER="dummy")
            figures = []
            # The first run copies the packaged databases into the new data folder; a player
            # meets that once, so it is left out.
            for run in range(runs + 1):
                stamp.unlink(missing_ok=True)
                command = [koma, "play", "--data-dir", str(Path(work) / "data"), "--window", "1920x1080"]
                start = time.monotonic()
                subprocess.run(command + rest, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=60)
                if run > 0 and stamp.exists():
                    figures.append(float(stamp.read_text()) - start)
            if not figures:
                sys.exit("launch_time.py: no run showed a frame")
            print(f"launch to first frame: median {statistics.median(figures):.3f} s, fastest {min(figures):.3f} s")
        finally:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
