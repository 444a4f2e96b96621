#!/usr/bin/env python3
"""Loopback caster for the tests: answers each request with a recorded source
table (from its "SOURCETABLE 200 OK" line on), its line ends turned in turn
into CR LF, LF and CR, sent in odd-sized pieces, then closes. Writes "ready
PORT" to the log after the mount points of the table's STR lines ("mount M")
and the 18 fields of its first STR line ("field F"), one a line.

    ntrip_table_caster.py --table FILE --log FILE
"""
import argparse
import socket
import time


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--log", required=True)
    args = ap.parse_args()
    raw = open(args.table, "rb").read()
    raw = raw[raw.index(b"SOURCETABLE 200 OK"):]
    lines = raw.decode("latin-1").splitlines()
    ends = ["\r\n", "\n", "\r"]
    body = "".join(line + ends[i % 3] for i, line in enumerate(lines)).encode("latin-1")
    mounts = [line.split(";")[1] for line in lines if line.startswith("STR;")]
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(4)
    first = next(line for line in lines if line.startswith("STR;"))
    with open(args.log, "w") as log:
        for m in mounts:
            log.write("mount %s\n" % m)
        for field in first.split(";")[1:19]:
            log.write("field %s\n" % field)
        log.write("ready %d\n" % s.getsockname()[1])
    while True:
        c, _ = s.accept()
        c.settimeout(5)
        try:
            c.recv(4096)
            sizes = [7, 13, 1, 29, 64, 3]
            at = 0
            i = 0
            while at < len(body):
                n = sizes[i % len(sizes)]
                c.sendall(body[at:at + n])
                at += n
                i += 1
                if i % 16 == 0:
                    time.sleep(0.005)
        except OSError:
            pass
        c.close()


if __name__ == "__main__":
    main()
