#!/usr/bin/env python3
"""Loopback NTRIP caster for the tests of the controller's server upload.

Test-only. It takes NTRIP servers ("SOURCE <password> [/]<mount>" and the
header lines after it, RTKLIB's form as well as the controller's, whose
agent line follows an empty line) and clients ("GET /<mount> ..."), answers
each with "ICY 200 OK" and relays a server's bytes after its request to the
clients of its mount. It writes to --log:

  ready PORT
  source <n> pass=<password> mount=<mount> request=<hex of the request bytes>
  client <mount> at=<size of --got when its relay began>
  closed <n> bytes=<count>           a server connection ended
and appends every byte a server sent after its request to --got (one file,
all server connections in order).

  --split-icy        send "ICY 200 OK" to servers in two writes
  --drop-after N     close the first server connection after N relayed bytes
  --stall-after-drop after that drop, answer no new connection at all: the
                     port stays open with a full queue, so that a connect
                     attempt neither succeeds nor fails
"""
import argparse
import select
import socket
import time

AGENT_GAP = b"\r\n\r\n "
SOURCES = [0]  # server connections taken so far


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True)
    ap.add_argument("--got", required=True)
    ap.add_argument("--split-icy", action="store_true")
    ap.add_argument("--drop-after", type=int, default=0)
    ap.add_argument("--duration", type=float, default=120.0)
    ap.add_argument("--stall-after-drop", action="store_true")
    args = ap.parse_args()
    log = open(args.log, "a", buffering=1)
    got = open(args.got, "ab", buffering=0)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    log.write("ready %d\n" % listener.getsockname()[1])
    conns = {}  # socket -> state
    stalled = []  # the full-queue listener and the connection that fills it
    dropped = False
    start = time.monotonic()
    while time.monotonic() - start < args.duration:
        watched = ([listener] if listener else []) + list(conns)
        ready, _, _ = select.select(watched, [], [], 0.2)
        for s in ready:
            if s is listener:
                c, _ = listener.accept()
                conns[c] = {"buf": b"", "role": None, "mount": None, "n": 0, "bytes": 0}
                continue
            st = conns[s]
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if not data:
                if st["role"] == "source":
                    log.write("closed %d bytes=%d\n" % (st["n"], st["bytes"]))
                del conns[s]
                s.close()
                continue
            if st["role"] == "source":
                relay(conns, st, data, got)
            else:
                st["buf"] += data
                head(conns, s, st, log, got, args)
            if st["role"] == "source" and st["n"] == 1 and args.drop_after and not dropped \
                    and st["bytes"] >= args.drop_after:
                dropped = True
                log.write("closed %d bytes=%d\n" % (st["n"], st["bytes"]))
                del conns[s]
                s.close()
                if args.stall_after_drop:
                    port = listener.getsockname()[1]
                    listener.close()
                    listener = None
                    stalled = stall(port)
                    log.write("stalled\n")
    return 0


def stall(port):
    """A listener that never accepts, its one-place queue filled at once."""
    quiet = socket.socket()
    quiet.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    quiet.bind(("127.0.0.1", port))
    quiet.listen(0)
    filler = socket.create_connection(("127.0.0.1", port))
    return [quiet, filler]


def head(conns, s, st, log, got, args):
    buf = st["buf"]
    if buf.startswith(b"SOURCE"):
        end = buf.find(b"\r\n\r\n")
        if end < 0:
            return
        end += 4
        # The controller's agent line comes after an empty line.
        if buf[end - 4:].startswith(AGENT_GAP):
            agent_end = buf.find(b"\r\n\r\n", end)
            if agent_end < 0:
                return
            end = agent_end + 4
        request = buf[:end]
        words = request.split(b"\r\n")[0].split()
        password = words[1].decode("latin-1") if len(words) > 1 else ""
        mount = words[2].decode("latin-1").lstrip("/") if len(words) > 2 else ""
        SOURCES[0] += 1
        st["n"] = SOURCES[0]
        st["role"] = "source"
        st["mount"] = mount
        log.write("source %d pass=%s mount=%s request=%s\n" % (st["n"], password, mount, request.hex()))
        if args.split_icy:
            s.sendall(b"IC")
            time.sleep(0.3)
            s.sendall(b"Y 200 OK\r\n")
        else:
            s.sendall(b"ICY 200 OK\r\n")
        rest = buf[end:]
        st["buf"] = b""
        if rest:
            relay(conns, st, rest, got)
    elif buf.startswith(b"GET"):
        if buf.find(b"\r\n\r\n") < 0:
            return
        mount = buf.split(b"\r\n")[0].split()[1].decode("latin-1").lstrip("/")
        st["role"] = "client"
        st["mount"] = mount
        st["buf"] = b""
        log.write("client %s at=%d\n" % (mount, got.tell()))
        s.sendall(b"ICY 200 OK\r\n")


def relay(conns, st, data, got):
    st["bytes"] += len(data)
    got.write(data)
    for c, o in list(conns.items()):
        if o["role"] == "client" and o["mount"] == st["mount"]:
            try:
                c.sendall(data)
            except OSError:
                pass


if __name__ == "__main__":
    main()
