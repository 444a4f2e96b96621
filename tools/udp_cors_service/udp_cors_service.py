#!/usr/bin/env python3
"""Loopback UDP correction service for the tests, written from the frame
layout with struct: it decodes every request, logs it as one line and answers
as told.

Frame: b"$$$" 0x00, type byte, int32 payload length (little-endian),
payload, XOR of type..payload. Request texts: int32 count, one byte per unit.

Log lines (flushed): "ready PORT", then per request
  "req TYPE user=U password=P len=N peer=PORT" and for type 5 also
  "conv layout=N mode=M id=I a=%.17g b=%.17g h=%.17g" and, once answered,
  "sent KIND" (see --control); "control LINE" for each control line carried
  out.

Options: --login-code N (reply code for logins, default 1; "none" stays
silent), --list NAME=ID (repeatable), --grid X,Y,H (answers conversions with
that grid; without it conversions stay unanswered), --echo-grid (answers a
conversion with X = a * 1e6, Y = b * 1e6, H = h + 1000), --answers N (answers
only the first N conversions, then stays silent), --silent (answers nothing),
--control FILE (a file the caller appends lines to, read every 0.1 s):
  "mode KIND"  how later conversions are answered: "answer" as above, or
               badly: "silent", "badsum" (the check byte wrong), "short" (cut
               after its item count, the check byte right for what is sent),
               "wrongtype" (the reply under type 7), "nostart" (its bytes
               without the frame start);
  "stray"      one datagram without a frame start to the last peer;
  "named"      one type-6 reply (one item) to the last peer.
"""
import argparse
import socket
import struct
import sys


def frame(ftype, payload):
    body = struct.pack("<BI", ftype, len(payload)) + payload
    x = 0
    for b in body:
        x ^= b
    return b"$$$\x00" + body + bytes([x])


def conversion_reply(ident, grid, kind):
    gx, gy, gh = grid
    item = struct.pack("<iBiddd", ident, 4, 0, gx, gy, gh)
    payload = b"\x00" * 8 + struct.pack("<i", 1) + item
    if kind == "wrongtype":
        return frame(7, payload)
    reply = frame(5, payload)
    if kind == "badsum":
        return reply[:-1] + bytes([reply[-1] ^ 0x5A])
    if kind == "short":
        cut = reply[:4 + 5 + 12]
        x = 0
        for b in cut[4:]:
            x ^= b
        return cut + bytes([x])
    if kind == "nostart":
        return reply[4:]
    return reply


def named_reply():
    item = struct.pack("<iBiddd", 1, 2, 0, 1.0, 2.0, 3.0) + struct.pack("<ii", 7, 4) + b"mark"
    return frame(6, struct.pack("<i", 1) + item)


class Control:
    """The caller's control file: its new lines, carried out once each."""

    def __init__(self, path):
        self.path = path
        self.done = 0
        self.mode = "answer"

    def lines(self):
        if not self.path:
            return []
        try:
            with open(self.path) as f:
                complete = f.read().split("\n")[:-1]
        except OSError:
            return []
        new = complete[self.done:]
        self.done = len(complete)
        return new


def read_text(payload, at):
    (n,) = struct.unpack_from("<i", payload, at)
    return payload[at + 4:at + 4 + n].decode("latin-1"), at + 4 + n


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--log", required=True)
    ap.add_argument("--login-code", default="1")
    ap.add_argument("--list", action="append", default=[])
    ap.add_argument("--grid")
    ap.add_argument("--echo-grid", action="store_true")
    ap.add_argument("--answers", type=int, default=-1)
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--control")
    args = ap.parse_args()
    control = Control(args.control)
    last_peer = None
    log = open(args.log, "w", buffering=1)
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    log.write("ready %d\n" % s.getsockname()[1])
    s.settimeout(0.1)
    while True:
        for line in control.lines():
            words = line.split()
            if words[:1] == ["mode"] and len(words) == 2:
                control.mode = words[1]
            elif words == ["stray"] and last_peer:
                s.sendto(b"no frame here, only a stray datagram", last_peer)
            elif words == ["named"] and last_peer:
                s.sendto(named_reply(), last_peer)
            log.write("control %s\n" % line)
        try:
            data, peer = s.recvfrom(65536)
        except socket.timeout:
            continue
        last_peer = peer
        if len(data) < 10 or data[:4] != b"$$$\x00":
            log.write("bad start %d\n" % len(data))
            continue
        ftype, length = struct.unpack_from("<BI", data, 4)
        x = 0
        for b in data[4:]:
            x ^= b
        if len(data) != 10 + length or x != 0:
            log.write("bad frame %d\n" % len(data))
            continue
        payload = data[9:9 + length]
        user, at = read_text(payload, 0)
        password, at = read_text(payload, at)
        log.write("req %d user=%s password=%s len=%d peer=%d\n" % (ftype, user, password, len(data), peer[1]))
        if ftype == 1 and args.login_code != "none" and not args.silent:
            reply = struct.pack("<BBddiBB", int(args.login_code), 0, 12.7, 100.0, 2027, 3, 9)
            s.sendto(frame(1, reply), peer)
        elif ftype == 2 and not args.silent:
            items = b""
            for item in args.list:
                name, ident = item.rsplit("=", 1)
                raw = name.encode("utf-8")
                items += struct.pack("<i", len(raw)) + raw + struct.pack("<i", int(ident))
            s.sendto(frame(2, struct.pack("<i", len(args.list)) + items), peer)
        elif ftype == 5:
            four, layout, one, one2 = struct.unpack_from("<iiii", payload, at)
            mode = payload[at + 16]
            ident, a, b, h = struct.unpack_from("<iddd", payload, at + 17)
            log.write("conv four=%d layout=%d ones=%d,%d mode=%d id=%d a=%.17g b=%.17g h=%.17g\n"
                      % (four, layout, one, one2, mode, ident, a, b, h))
            if args.answers == 0 or args.silent or control.mode == "silent":
                continue
            if args.answers > 0:
                args.answers -= 1
            grid = None
            if args.echo_grid:
                grid = (a * 1e6, b * 1e6, h + 1000)
            elif args.grid:
                grid = tuple(float(v) for v in args.grid.split(","))
            if grid:
                s.sendto(conversion_reply(ident, grid, control.mode), peer)
                log.write("sent %s\n" % control.mode)


if __name__ == "__main__":
    sys.exit(main())
