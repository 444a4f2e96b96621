"""gpsd itself on a pseudo-terminal, for the tests that compare with gpsd.

  reports(path) -> the JSON objects gpsd sends a watching client while it
                   reads the log at path, in order

The log goes out only once gpsd has the device open and the client's watch
is on, and the reports are complete once gpsd has read every byte and then
answered a later request. gpsfake, used before, waits a fixed 1.4 s for the
watch, and leaves its control socket (/tmp/gpsfake-<pid>.sock) behind: once
process numbers wrapped, a session met a stale socket of its own number and
saw no report at all.
"""
import fcntl
import json
import os
import pty
import socket
import struct
import subprocess
import termios
import time
import tty

GPSD = "/usr/sbin/gpsd"


class _Client:
    def __init__(self, port, deadline):
        self.deadline = deadline
        self.pending = b""
        self.sock = None
        while self.sock is None:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=1)
            except OSError:
                if time.monotonic() > deadline:
                    raise SystemExit("gpsd did not take the connection")
                time.sleep(0.05)
        self.sock.settimeout(0.2)

    def send(self, text):
        self.sock.sendall(text.encode())

    def next(self):
        """The next object gpsd sends, None after the deadline."""
        while b"\n" not in self.pending:
            if time.monotonic() > self.deadline:
                return None
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                continue
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)


def _unread(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


def _activated(o, device):
    devices = o.get("devices", []) if o.get("class") == "DEVICES" else [o] if o.get("class") == "DEVICE" else []
    return any(d.get("path") == device and d.get("activated") for d in devices)


def reports(path, timeout=60):
    data = open(path, "rb").read()
    master, slave = pty.openpty()
    tty.setraw(slave)
    device = os.ttyname(slave)
    os.chmod(device, 0o666)  # gpsd started as root reads it as another user
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    # Read-only (no probes written to the log's side), in the foreground, the
    # device opened at once; no control socket. A shared-memory key of its own.
    env = dict(os.environ, GPSD_SHM_KEY="0x4770%04X" % port)
    daemon = subprocess.Popen([GPSD, "-b", "-N", "-n", "-S", str(port), device], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    try:
        client = _Client(port, deadline)
        client.send('?WATCH={"enable":true,"json":true};\n')
        while True:
            o = client.next()
            if o is None:
                raise SystemExit("gpsd never opened " + device)
            if _activated(o, device):
                break
        view = memoryview(data)
        while view:
            view = view[os.write(master, view):]
        while _unread(slave) > 0:
            if time.monotonic() > deadline:
                raise SystemExit("gpsd did not read the whole log")
            time.sleep(0.01)
        # gpsd handles what it read before it answers a request sent after.
        client.send("?VERSION;\n")
        got = []
        while True:
            o = client.next()
            if o is None:
                raise SystemExit("gpsd did not answer")
            if o.get("class") == "VERSION":
                return got
            got.append(o)
    finally:
        daemon.terminate()
        daemon.wait()
        os.close(master)
        os.close(slave)
