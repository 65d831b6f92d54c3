"""What the idle and multi-port benchmarks measure of a running program, and the X server
they can run it on."""

import glob
import os
import shutil
import signal
import subprocess
import sys
import time


def cpu_seconds(pid):
    """CPU time of all threads: schedstat's run time in nanoseconds where the kernel keeps it
    (stat's user and system times come in 10 ms steps, too coarse for an idle program)."""
    total = 0
    try:
        for schedstat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
            try:
                with open(schedstat) as f:
                    total += int(f.read().split()[0])
            except FileNotFoundError:
                pass  # a thread that ended meanwhile
        if total:
            return total / 1e9
    except (OSError, ValueError, IndexError):
        pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def wakeups(pid):
    """Voluntary context switches of all threads: each is a sleep that ended in a wake-up."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total


def stop(child):
    child.send_signal(signal.SIGTERM)
    try:
        child.wait(timeout=10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


class X11Desktop:
    """Xvfb with openbox: the desktop whose properties the caption strip reads."""

    def __init__(self):
        for tool in ("Xvfb", "openbox"):
            if not shutil.which(tool):
                sys.exit(f"bench/idle: --x11 needs {tool}")
        self.display = f":{90 + os.getpid() % 100}"
        self.server = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        time.sleep(1)
        env = dict(os.environ, DISPLAY=self.display)
        self.manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        time.sleep(1)

    def close(self):
        for process in (self.manager, self.server):
            stop(process)
