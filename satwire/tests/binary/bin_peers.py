#!/usr/bin/python3
"""Independent encoders of the binary receiver formats for the parser tests.

  bin_peers.py novatel OUT CASE   NovAtel OEM frames (CRC through zlib)
  bin_peers.py hemis OUT CASE     Hemisphere "$BIN" blocks
"""
import struct
import sys
import zlib


def oem_crc(data):
    # NovAtel's CRC-32: reflected 0xEDB88320, register 0, no final inversion.
    return zlib.crc32(data, 0xFFFFFFFF) ^ 0xFFFFFFFF


def oem_frame(msg_id, body, week=2000, ms=100000000):
    # sync, header length, id, type, port, length, sequence, idle, time status (fine), week, ms,
    # receiver status, reserved, software version
    header = struct.pack("<3sBHBBHHBBHiIHH", b"\xAA\x44\x12", 28, msg_id, 0, 0x20, len(body), 0, 0, 180, week,
                         ms, 0, 0, 0)
    header = header[:28].ljust(28, b"\0")
    data = header + body
    return data + struct.pack("<I", oem_crc(data))


def bestpos(lat, lon, hgt, und=-16.27, ptype=50):
    body = struct.pack("<IIdddfIfff4sffBBBBBBBB", 0, ptype, lat, lon, hgt, und, 61, 0.012, 0.011, 0.025, b"0133", 1.5,
                       0.0, 18, 16, 16, 16, 0, 0, 0, 0)
    return oem_frame(42, body)


def rangecmp(records):
    body = struct.pack("<I", len(records))
    for prn, lock, cn0n, sig, sysid, state in records:
        status = state | (sysid << 16) | (sig << 21) | (1 << 10) | (1 << 12)
        rec = bytearray(24)
        struct.pack_into("<I", rec, 0, status)
        # Doppler, pseudorange, ADR, deviations: plausible non-zero values
        dop = int(-1234.5 * 256) & 0xFFFFFFF
        struct.pack_into("<I", rec, 4, dop)
        pr = int(21345678.123 * 128)
        struct.pack_into("<Q", rec, 7, (pr << 4) | (rec[7] & 0xF))
        high = (prn << 8) | (lock << 16) | (cn0n << 37)
        old = struct.unpack_from("<Q", rec, 16)[0] & 0xFF
        struct.pack_into("<Q", rec, 16, high | old)
        body += bytes(rec)
    return oem_frame(140, body)


def novatel(case):
    good = bestpos(51.11635910984, -114.03833105168, 1064.952)
    cmp_ = rangecmp([(5, 320, 25, 0, 0, 4), (12, 6400, 18, 0, 0, 4)])
    if case == "good":
        return good + cmp_
    if case == "corrupt-first":
        bad = bytearray(good)
        bad[40] ^= 0x55
        return bytes(bad)
    if case == "corrupt-then-good":
        bad = bytearray(good)
        bad[40] ^= 0x55
        return b"\x00\x13garbage" + bytes(bad) + good
    raise SystemExit("unknown case " + case)


def bin_block(msg_id, data):
    return b"$BIN" + struct.pack("<HH", msg_id, len(data)) + data + struct.pack("<H", sum(data) & 0xFFFF) + b"\r\n"


def bin1(week, secs, lat, lon, hgt, mode, acc=0.7, age=3):
    data = bytearray(52)
    struct.pack_into("<BBHdddf", data, 0, age, 9, week, secs, lat, lon, hgt)
    struct.pack_into("<fH", data, 44, acc, mode)
    return bin_block(1, bytes(data))


def hemis(case):
    b1 = bin1(2000, 100000.0, 31.2345678901, 121.4567890123, 12.5, 6)
    if case == "good":
        return b1 + bin1(2000, 100001.0, 31.2345679, 121.4567891, 12.75, 5)
    if case == "corrupt-first":
        bad = bytearray(b1)
        bad[20] ^= 0x40
        return bytes(bad)
    raise SystemExit("unknown case " + case)


def main():
    kind, out, case = sys.argv[1:4]
    data = {"novatel": novatel, "hemis": hemis}[kind](case)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
