#!/usr/bin/python3
"""Reader of the binary raw observation file, written from its record tables
and independent of the C++ writer. Checks the framing of every record and
prints the values back as text lines, one item a line:

  HEADER <length> <checksum-ok>
  RECORD <type> <length> <week> <ms> <byte18> <byte19> <sync>
  OBS <sync> <system> <prn> <signal> <code m> <phase cycles> <doppler Hz> <cn0> <lock> <glonass channel> <elev> <azim>
  DIFF <system> <prn> <signal> <difference mm> <phase cycles> <doppler Hz> <cn0> <lock>
  EPH / GEPH / EPH5 / ADHOC / TEXTS / TEXT / EVENT <fields>

A structural fault (checksum, length, truncated record, block count) prints
"ERROR ..." and the program exits with status 1.
"""
import struct
import sys

RECORD_LENGTHS = {1002: 144, 1003: 88, 1005: 148, 1990: 35, 1999: 120}
PAYLOAD_LENGTHS = {1002: 124, 1003: 68, 1005: 128}


def fail(text):
    print("ERROR " + text)
    sys.exit(1)


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def read_header(data):
    if len(data) < 639:
        fail("header shorter than 639 bytes")
    if data[0:32] != b"VEZ-GNSS COLLECTED DATA Ver 97.0":
        fail("header text")
    length = u16(data, 35)
    start = u16(data, 37)
    if length != 639 or start != 78:
        fail("header length %d start %d" % (length, start))
    ok = sum(data[78:639]) & 0xFFFF == u16(data, 33)
    print("HEADER %d %d" % (length, 1 if ok else 0))
    if not ok:
        fail("header checksum")
    return 639


def code_of(high, low):
    return (high * 2**32 + low) / 1000.0


def phase_of(high, low):
    return (high * 2**32 + low) / 1000.0


def signed24(v):
    return v - (1 << 24) if v & 0x800000 else v


def read_1001(rec, sync):
    at = 20
    groups = 0
    while at < len(rec):
        size = rec[at]
        if sync == "@SBEF":
            if size != 28 or at + 28 > len(rec):
                fail("1001 first block length %d" % size)
            sig, system, prn, high = rec[at + 1], rec[at + 2], rec[at + 3], rec[at + 4]
            low, doppler, plow, phigh = struct.unpack_from("<IiIi", rec, at + 5)
        else:
            if size != 32 or at + 32 > len(rec):
                fail("1001 first block length %d" % size)
            system, prn, sig = rec[at + 1], rec[at + 2], rec[at + 3]
            low = struct.unpack_from("<I", rec, at + 4)[0]
            high = rec[at + 8]
            doppler, phigh, plow = struct.unpack_from("<iiI", rec, at + 9)
            if rec[at + 28:at + 32] != b"\0\0\0\0":
                fail("1001 reserved bytes")
        cn0 = rec[at + 21]
        lock = u16(rec, at + 22)
        channel = struct.unpack_from("<b", rec, at + 24)[0]
        elev, azim, further = rec[at + 25], rec[at + 26], rec[at + 27]
        reference = code_of(high, low)
        print("OBS %s %d %d %d %.3f %.3f %.4f %.2f %d %d %d %d" % (
            sync, system, prn, sig, reference, phase_of(phigh, plow), doppler / 10000.0, cn0 / 4.0, lock,
            channel, elev, azim))
        at += size
        for _ in range(further):
            if at + 20 > len(rec) or rec[at] != 20:
                fail("1001 further block")
            sig = rec[at + 1]
            if sync == "@SBEF":
                diff = signed24((rec[at + 2] << 16) | u16(rec, at + 3))
                doppler, plow, phigh = struct.unpack_from("<iIi", rec, at + 5)
            else:
                diff = signed24(rec[at + 2] | (rec[at + 3] << 8) | (rec[at + 4] << 16))
                doppler, phigh, plow = struct.unpack_from("<iiI", rec, at + 5)
            print("DIFF %d %d %d %d %.3f %.4f %.2f %d" % (
                system, prn, sig, diff, phase_of(phigh, plow), doppler / 10000.0, rec[at + 17] / 4.0,
                u16(rec, at + 18)))
            at += 20
        groups += 1
    if groups != rec[19]:
        fail("1001 count %d, groups %d" % (rec[19], groups))


def read_ephemeris_fields(rec, at):
    accuracy, health, iodc, iode, zero = struct.unpack_from("<BBHBB", rec, at)
    f = struct.unpack_from("<ffIfffff d f d f d I f d f d f d ff".replace(" ", ""), rec, at + 6)
    names = ["tgd", "tgd2", "toc", "af2", "af1", "af0", "crs", "deltaN", "m0", "cuc", "e", "cus", "sqrtA", "toe",
             "cic", "omega0", "cis", "i0", "crc", "omega", "omegaDot", "idot"]
    values = ["accuracy=%d" % accuracy, "health=%d" % health, "iodc=%d" % iodc, "iode=%d" % iode]
    values += ["%s=%.15g" % (n, v) for n, v in zip(names, f)]
    return values


def read_record(rec, sync):
    rtype = u16(rec, 9)
    if rtype == 1001:
        read_1001(rec, sync)
    elif rtype == 1002:
        if rec[20] != 124:
            fail("1002 payload length")
        print("EPH satellite=%d %s" % (u16(rec, 21), " ".join(read_ephemeris_fields(rec, 23))))
    elif rtype == 1005:
        if rec[20] != 128:
            fail("1005 payload length")
        print("EPH5 system=%d prn=%d %s galileoSignal=%d galileoClockFlag=%d extraCode=%d" % (
            rec[21], u16(rec, 22), " ".join(read_ephemeris_fields(rec, 24)), rec[142], rec[143], rec[144]))
    elif rtype == 1003:
        if rec[20] != 68:
            fail("1003 payload length")
        slot, channel = u16(rec, 21), struct.unpack_from("<b", rec, 23)[0]
        x, y, z = struct.unpack_from("<ddd", rec, 24)
        v = struct.unpack_from("<ffffffff", rec, 48)
        frame, age = struct.unpack_from("<IB", rec, 80)
        print("GEPH slot=%d channel=%d x=%.15g y=%.15g z=%.15g vx=%.9g vy=%.9g vz=%.9g ax=%.9g ay=%.9g az=%.9g "
              "gammaN=%.9g tauN=%.9g frameTime=%d age=%d" % ((slot, channel, x, y, z) + v + (frame, age)))
    elif rtype == 1990:
        values = struct.unpack_from("<hhhhhIb", rec, 20)
        print("ADHOC " + " ".join(str(v) for v in values))
    elif rtype in (1991, 1998):
        at, texts = 20, []
        while at < len(rec):
            n = rec[at]
            if at + 1 + n > len(rec):
                fail("%d text beyond the record" % rtype)
            texts.append(rec[at + 1:at + 1 + n].decode("latin-1"))
            at += 1 + n
        if rtype == 1991 and len(texts) != 5:
            fail("1991 holds %d texts" % len(texts))
        if rtype == 1998 and len(texts) != 1:
            fail("1998 holds %d texts" % len(texts))
        print(("TEXTS " if rtype == 1991 else "TEXT ") + "|".join(texts))
    elif rtype == 1999:
        flag, number, height, x, y, z = struct.unpack_from("<iidddd", rec, 20)
        name = rec[60:120].split(b"\0")[0].decode("latin-1")
        print("EVENT flag=%d number=%d height=%.4f x=%.4f y=%.4f z=%.4f name=%s" % (flag, number, height, x, y, z,
                                                                                    name))


def main():
    data = open(sys.argv[1], "rb").read()
    at = read_header(data) if data[:4] == b"VEZ-" else 0
    while at < len(data):
        if at + 20 > len(data):
            fail("record head cut at %d" % at)
        sync = data[at:at + 5].decode("latin-1")
        if sync not in ("@SBEF", "@STNJ"):
            fail("sync at %d" % at)
        length = u16(data, at + 7)
        rtype = u16(data, at + 9)
        if length < 20 or at + length > len(data):
            fail("record length %d at %d" % (length, at))
        rec = data[at:at + length]
        if sum(rec[7:]) & 0xFFFF != u16(rec, 5):
            fail("checksum of record %d at %d" % (rtype, at))
        if rtype in RECORD_LENGTHS and length != RECORD_LENGTHS[rtype]:
            fail("record %d is %d bytes" % (rtype, length))
        if rtype not in (1001, 1002, 1003, 1004, 1005, 1990, 1991, 1998, 1999) and length != 20:
            fail("unlisted record %d is %d bytes" % (rtype, length))
        if rec[17] != 0:
            fail("head byte 17")
        ms, week = struct.unpack_from("<IH", rec, 11)
        print("RECORD %d %d %d %d %d %d %s" % (rtype, length, week, ms, rec[18], rec[19], sync))
        read_record(rec, sync)
        at += length


if __name__ == "__main__":
    main()
