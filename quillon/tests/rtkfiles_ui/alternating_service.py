#!/usr/bin/env python3
"""A UDP correction service that answers every second conversion request
(the first, the third, ...) with X = a * 1e6, Y = b * 1e6, H = h + 1000 and
leaves the others unanswered; built on the frames of the loopback service
of tools/udp_cors_service. Log lines: "ready PORT", then "conv N answered"
or "conv N dropped" per conversion request.
usage: alternating_service.py LOG TOOLS_DIR
"""
import socket
import struct
import sys

sys.path.insert(0, sys.argv[2])
from udp_cors_service import frame, read_text  # noqa: E402

log = open(sys.argv[1], "w", buffering=1)
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
log.write("ready %d\n" % s.getsockname()[1])
count = 0
while True:
    data, peer = s.recvfrom(65536)
    if len(data) < 10 or data[:4] != b"$$$\x00":
        continue
    ftype, length = struct.unpack_from("<BI", data, 4)
    if ftype != 5:
        continue
    payload = data[9:9 + length]
    _, at = read_text(payload, 0)
    _, at = read_text(payload, at)
    ident, a, b, h = struct.unpack_from("<iddd", payload, at + 17)
    count += 1
    if count % 2 == 0:
        log.write("conv %d dropped\n" % count)
        continue
    item = struct.pack("<iBiddd", ident, 4, 0, a * 1e6, b * 1e6, h + 1000)
    s.sendto(frame(5, b"\x00" * 8 + struct.pack("<i", 1) + item), peer)
    log.write("conv %d answered\n" % count)
