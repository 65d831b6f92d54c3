#!/usr/bin/env python3
"""Runs one command in a QEMU guest with Debian's own kernel and real serial drivers.

The guest is a PC (TCG, no KVM) with a busybox initramfs that mounts this machine's root
read-only over 9p and chroots into it, so the command runs the build's own binaries with this
machine's libraries. Its devices:

  ttyS0        0x3F8, IRQ 4: the guest's console (the tests leave it alone)
  ttyS1        16550A at 0x2F8, IRQ 3, on a cable whose far end the guest sets: it writes
               CTS DSR DCD RI as four '0'/'1' characters to cable-ttyS1 in the results share
               and finds each change of DTR and RTS in cable-ttyS1.out (cable.c)
  ttyS2        16550A at 0x3E8, IRQ 4
  ttyS4        a PCI serial card in slot 2 (QMP id "pciserial"), hot-pluggable
  parport0     0x378, through parport_pc and ppdev
  ttyUSB0      an FTDI adapter (ftdi_sio) on an xHCI controller (QMP id "ftdi")

The command's standard output and standard error come back through a second, writable 9p
share, mounted at /run/out in the guest (LINEGLOW_GUEST_OUT). A program in the guest asks for
a QMP command by writing NAME.qmp there (one JSON object); the answer is written to NAME.done.

  guest.py [--timeout S] [--cpus N] -- COMMAND [ARGUMENT]...

Exit status: the command's; 77 when QEMU cannot run on this machine (the caller skips).
"""

import argparse
import fcntl
import glob
import json
import os
import pathlib
import shlex
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
SKIP = 77

# The drivers the guest loads, by module name; their dependencies come first by themselves.
MODULES = ["9p", "9pnet_virtio", "virtio_pci", "parport_pc", "ppdev", "xhci-pci", "ftdi_sio"]
KERNEL_PACKAGE = "linux-image-amd64"


def say(text):
    print(f"kernel rig: {text}", file=sys.stderr, flush=True)


def cache_folder():
    if "LINEGLOW_KERNEL_CACHE" in os.environ:
        return pathlib.Path(os.environ["LINEGLOW_KERNEL_CACHE"])
    base = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    return pathlib.Path(base) / "lineglow" / "kernel"


def modinfo_depends(ko):
    data = subprocess.run(["objcopy", "-O", "binary", "-j", ".modinfo", str(ko), "/dev/stdout"],
                          check=True, capture_output=True).stdout
    for field in data.split(b"\0"):
        if field.startswith(b"depends="):
            return [d for d in field[8:].decode().split(",") if d]
    return []


def load_order(modules_root, wanted):
    """The wanted modules and their dependencies, each after what it needs."""
    files = {}
    for ko in modules_root.rglob("*.ko"):
        files[ko.stem] = ko
    order, seen = [], set()

    def visit(name):
        if name in seen:
            return
        seen.add(name)
        if name not in files:
            raise SystemExit(f"kernel rig: the kernel has no module {name}")
        for dep in modinfo_depends(files[name]):
            visit(dep)
        order.append(name)

    for name in wanted:
        visit(name)
    return [(name, files[name]) for name in order]


def fetch_kernel():
    """The cached kernel folder (vmlinuz, modules/, order), fetched with apt when missing."""
    cache = cache_folder()
    ready = sorted(p.parent for p in cache.glob("*/complete"))
    if ready:
        return ready[-1]
    say(f"fetching Debian's kernel ({KERNEL_PACKAGE}) into {cache}")
    def kernel_image():
        depends = subprocess.run(["apt-cache", "depends", KERNEL_PACKAGE], capture_output=True,
                                 text=True).stdout
        return next((line.split(":", 1)[1].strip() for line in depends.splitlines()
                     if line.strip().startswith("Depends:") and "linux-image-" in line), None)

    image = kernel_image()
    if not image and os.geteuid() == 0:
        say("apt knows no kernel package yet; updating its package lists")
        subprocess.run(["apt-get", "update", "-q"], stdout=subprocess.DEVNULL)
        image = kernel_image()
    if not image:
        raise SystemExit(f"kernel rig: apt knows no {KERNEL_PACKAGE} (run apt-get update)")
    cache.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=cache) as work:
        work = pathlib.Path(work)
        # apt's download user may not write here: it then downloads as root, which is fine.
        subprocess.run(["apt-get", "download", image], cwd=work, check=True,
                       stderr=subprocess.DEVNULL)
        deb = next(work.glob("*.deb"))
        unpacked = work / "unpacked"
        subprocess.run(["dpkg-deb", "-x", str(deb), str(unpacked)], check=True)
        vmlinuz = next(unpacked.glob("boot/vmlinuz-*"))
        release = vmlinuz.name[len("vmlinuz-"):]
        target = cache / release
        shutil.rmtree(target, ignore_errors=True)
        (target / "modules").mkdir(parents=True)
        shutil.copy(vmlinuz, target / "vmlinuz")
        order = load_order(unpacked / "lib" / "modules" / release, MODULES)
        for name, ko in order:
            shutil.copy(ko, target / "modules" / f"{name}.ko")
        (target / "order").write_text("".join(f"{name}\n" for name, _ in order))
        (target / "complete").write_text(deb.name + "\n")
    say(f"kernel {release} cached in {target}")
    return target


def build_initramfs(kernel, folder):
    """A gzip'd cpio of busybox, the init script and the modules, made again when older."""
    image = folder / "initramfs.cpio.gz"
    sources = [HERE / "guest-init.sh", kernel / "order", pathlib.Path("/bin/busybox")]
    if image.exists() and all(s.stat().st_mtime < image.stat().st_mtime for s in sources):
        return image
    staging = folder / "initramfs"
    shutil.rmtree(staging, ignore_errors=True)
    for sub in ["bin", "proc", "sys", "dev", "host", "modules"]:
        (staging / sub).mkdir(parents=True)
    shutil.copy("/bin/busybox", staging / "bin" / "busybox")
    shutil.copy(HERE / "guest-init.sh", staging / "init")
    os.chmod(staging / "init", 0o755)
    for ko in (kernel / "modules").glob("*.ko"):
        shutil.copy(ko, staging / "modules")
    shutil.copy(kernel / "order", staging / "modules" / "order")
    names = subprocess.run(["find", "."], cwd=staging, check=True, capture_output=True).stdout
    cpio = subprocess.run(["cpio", "--quiet", "-o", "-H", "newc"], cwd=staging, input=names,
                          check=True, capture_output=True).stdout
    partial = folder / "initramfs.cpio.gz.new"
    subprocess.run(["gzip", "-1"], input=cpio, stdout=open(partial, "wb"), check=True)
    partial.rename(image)
    return image


def build_cable(folder):
    """The library preloaded into QEMU that plays the far end of ttyS1's cable."""
    library = folder / "cable.so"
    source = HERE / "cable.c"
    if library.exists() and source.stat().st_mtime < library.stat().st_mtime:
        return library
    partial = folder / "cable.so.new"
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", str(partial), str(source), "-ldl"],
                   check=True)
    partial.rename(library)
    return library


def qemu_can_run():
    qemu = shutil.which("qemu-system-x86_64")
    if not qemu:
        return None, "qemu-system-x86_64 is not installed (Debian package qemu-system-x86)"
    probe = subprocess.run([qemu, "-accel", "tcg", "-machine", "pc", "-nodefaults", "-display",
                            "none", "-S", "-qmp", "stdio"], input='{"execute":"qmp_capabilities"}'
                           '{"execute":"quit"}', capture_output=True, text=True, timeout=30)
    if probe.returncode != 0:
        return None, f"qemu-system-x86_64 cannot start here: {probe.stderr.strip()}"
    return qemu, None


class Qmp:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX)
        for _ in range(200):
            try:
                self.sock.connect(str(path))
                break
            except OSError:
                time.sleep(0.05)
        self.buffer = b""
        self.events = []
        self.read_message()  # the greeting
        self.command({"execute": "qmp_capabilities"})

    def read_message(self):
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def command(self, request):
        self.sock.sendall(json.dumps(request).encode() + b"\n")
        while True:
            message = self.read_message()
            if "event" in message:
                self.events.append(message)
            else:
                return message

    def wait_event(self, name, timeout):
        """The first event NAME, already seen or within timeout seconds."""
        deadline = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event["event"] == name:
                    self.events.remove(event)
                    return event
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            self.sock.settimeout(remaining)
            try:
                self.events.append(self.read_message())
            except (socket.timeout, EOFError):
                return None
            finally:
                self.sock.settimeout(None)


def serve_requests(qmp, out):
    """Carries out the guest's NAME.qmp requests; a request may wait for an event first."""
    for request_file in sorted(out.glob("*.qmp")):  # written whole, then renamed
        try:
            request = json.loads(request_file.read_text())
        except (OSError, ValueError):
            continue  # still being written
        wait = request.pop("wait_event", None)
        answer = qmp.command(request)
        if wait and "error" not in answer:
            answer["event"] = qmp.wait_event(wait, 20)
        request_file.unlink()
        done = out / (request_file.stem + ".done")
        (out / (request_file.stem + ".new")).write_text(json.dumps(answer))
        (out / (request_file.stem + ".new")).rename(done)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--timeout", type=float, default=150, help="seconds for the whole run")
    parser.add_argument("--cpus", type=int, default=1)
    parser.add_argument("--keep", help="keep the results folder here")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")

    qemu, why = qemu_can_run()
    if not qemu:
        say(f"skipped: {why}")
        return SKIP
    # Guests that start together (ctest -j) fetch and build once, one after the other.
    cache_folder().mkdir(parents=True, exist_ok=True)
    with open(cache_folder() / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        kernel = fetch_kernel()
        work = cache_folder() / "images"
        work.mkdir(parents=True, exist_ok=True)
        initramfs = build_initramfs(kernel, work)
        cable = build_cable(work)

    out = pathlib.Path(args.keep) if args.keep else pathlib.Path(tempfile.mkdtemp(
        prefix="lineglow-guest-"))
    out.mkdir(parents=True, exist_ok=True)
    # The sanitizers' options reach the command as they reach any test.
    passed = "".join(f"export {name}={shlex.quote(os.environ[name])}\n"
                     for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
                     if name in os.environ)
    (out / "job").write_text(passed + f"cd {shlex.quote(os.getcwd())} && " +
                             shlex.join(command) + "\n")
    (out / "cable-ttyS1").write_text("0000")
    cable_master, cable_slave = os.openpty()
    cable_pty = os.ttyname(cable_slave)
    os.set_blocking(cable_master, False)
    environment = dict(os.environ, LD_PRELOAD=str(cable),
                       LINEGLOW_CABLE=f"{cable_pty}={out}/cable-ttyS1")
    qmp_socket = pathlib.Path(tempfile.mkdtemp(prefix="lineglow-qmp-")) / "qmp"
    argv = [qemu, "-accel", "tcg", "-machine", "pc", "-cpu", "max", "-m", "1024",
            "-smp", str(args.cpus), "-nodefaults", "-display", "none", "-no-reboot",
            "-kernel", str(kernel / "vmlinuz"), "-initrd", str(initramfs),
            "-append", "console=ttyS0 quiet loglevel=4 panic=-1 8250.nr_uarts=8 tsc=reliable",
            "-serial", f"file:{out}/console.log", "-chardev", f"serial,id=cable,path={cable_pty}",
            "-device", "isa-serial,chardev=cable,iobase=0x2f8,irq=3,index=1",
            "-chardev", "null,id=com3", "-device", "isa-serial,chardev=com3,index=2",
            "-parallel", "null",
            "-chardev", "null,id=pci0", "-device", "pci-serial,id=pciserial,chardev=pci0,addr=0x2",
            "-device", "qemu-xhci,id=xhci",
            "-chardev", f"file,id=usb0,path={out}/ftdi.out",
            "-device", "usb-serial,id=ftdi,chardev=usb0,bus=xhci.0,serial=LG0001",
            "-device", "virtio-rng-pci",
            "-virtfs", "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,"
                       "multidevs=remap",
            "-virtfs", f"local,path={out},mount_tag=out,security_model=none",
            "-qmp", f"unix:{qmp_socket},server=on,wait=off"]
    started = time.monotonic()
    guest = subprocess.Popen(argv, stdin=subprocess.DEVNULL, env=environment)
    status = None
    try:
        qmp = Qmp(qmp_socket)
        deadline = started + args.timeout
        while guest.poll() is None and time.monotonic() < deadline:
            serve_requests(qmp, out)
            try:
                while os.read(cable_master, 65536):
                    pass  # what ttyS1 sends goes nowhere, as on an open cable
            except BlockingIOError:
                pass
            time.sleep(0.05)
        if guest.poll() is None:
            say(f"the guest did not finish within {args.timeout:.0f} s; stopped")
            guest.kill()
        guest.wait()
    finally:
        if guest.poll() is None:
            guest.kill()
            guest.wait()
        shutil.rmtree(qmp_socket.parent, ignore_errors=True)
        os.close(cable_master)
        os.close(cable_slave)
    elapsed = time.monotonic() - started
    for name, stream in (("stdout", sys.stdout), ("stderr", sys.stderr)):
        path = out / name
        if path.exists():
            stream.write(path.read_text(errors="replace"))
            stream.flush()
    boot = (out / "boot").read_text().strip() if (out / "boot").exists() else "never came up"
    say(f"{boot}; the run took {elapsed:.1f} s")
    try:
        status = int((out / "status").read_text())
    except (OSError, ValueError):
        say("the command did not finish; the guest's console:")
        console = out / "console.log"
        if console.exists():
            sys.stderr.write(console.read_text(errors="replace")[-4000:])
        status = 1
    if not args.keep:
        shutil.rmtree(out, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
