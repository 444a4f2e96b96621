#!/usr/bin/env python3
"""Range finder sentences for the laser tests, checksums computed here.

Each argument is one sentence, optionally behind flags separated by "/":
  pltit-id:TYPE:VERSION
  pltit-hv:HD:UNIT:AZ:INC:SD:UNIT
  pltit-ht:H:UNIT
  la1ka:SD:UNIT:AZ:VA
  raw:TEXT            (\\r and \\n understood)
Flags: badsum (checksum off by one bit pattern), nostar (no "*hh"),
cr (CR-only line end), noend (no line end).

Prints three lines: the wire bytes in hex; "hd az inc sd" of the last
horizontal-vector sentence with a good checksum (metres, degrees) or "-";
the height of the last good height sentence or "-".
"""
import math
import sys

FEET, YARDS = 0.3048, 0.9144


def metres(value, unit, upper):
    u = unit[:1].upper() if upper else unit[:1]
    return value * (FEET if u == "F" else YARDS if u == "Y" else 1.0)


def main(args):
    wire, hv, ht = "", "-", "-"
    for arg in args:
        *flags, sentence = arg.split("/")
        kind, *f = sentence.split(":")
        good = "badsum" not in flags and "nostar" not in flags
        if kind == "raw":
            wire += sentence[4:].replace("\\r", "\r").replace("\\n", "\n")
            continue
        if kind == "pltit-id":
            body = "PLTIT,ID,%s,%s" % (f[0], f[1])
        elif kind == "pltit-hv":
            body = "PLTIT,HV,%s,%s,%s,D,%s,D,%s,%s" % tuple(f)
            if good:
                hv = "%r %r %r %r" % (metres(float(f[0]), f[1], False), float(f[2]), float(f[3]),
                                      metres(float(f[4]), f[5], False))
        elif kind == "pltit-ht":
            body = "PLTIT,HT,%s,%s" % (f[0], f[1])
            if good:
                ht = repr(metres(float(f[0]), f[1], False))
        elif kind == "la1ka":
            body = "LA1KA,%s,%s,%s,,,%s,0" % (f[0], f[1], f[2], f[3])
            if good and f[0] and f[2] and f[3]:
                sd = metres(float(f[0]), f[1], True)
                va = float(f[3])
                hd = sd * abs(math.cos((va - 90.0) * 0.017453292519943295))
                hv = "%r %r %r %r" % (hd, float(f[2]), va, sd)
        else:
            raise SystemExit("unknown sentence " + kind)
        sum_ = 0
        for c in body:
            sum_ ^= ord(c)
        if "badsum" in flags:
            sum_ ^= 0x5A
        text = "$" + body + ("" if "nostar" in flags else "*%02X" % sum_)
        text += "" if "noend" in flags else ("\r" if "cr" in flags else "\r\n")
        wire += text
    print(wire.encode("latin-1").hex())
    print(hv)
    print(ht)


if __name__ == "__main__":
    main(sys.argv[1:])
