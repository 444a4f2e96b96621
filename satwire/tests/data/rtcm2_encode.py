#!/usr/bin/env python3
"""Writes an RTCM SC-104 2.3 byte stream from a JSON description on stdin.

Word parity after IS-GPS-200 (table 20-XIV), six-of-eight bytes with the
first bit of each six in the least significant place. Description:
  {"lead_bits": n, "frames": [frame...], "flip": [[frame, word, bit], ...]}
  frame: {"type": t, "station": s, "zcount": z, "seq": q, "health": h,
          "xyz": [x_cm, y_cm, z_cm]}  (type 3)  or  "words": [24-bit...],
          "n": announced length (defaults to the words given)
"""
import json
import sys

EQ = [
    (29, [1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23]),
    (30, [2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24]),
    (29, [1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22]),
    (30, [2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23]),
    (30, [1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24]),
    (29, [3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24]),
]


def bit(v, i):  # d_i of a 24-bit value, d1 the highest
    return (v >> (24 - i)) & 1


def encode_word(data, d29, d30):
    """30 transmitted bits (D1..D30) of 24 source data bits."""
    parity = []
    for star, bits in EQ:
        p = d29 if star == 29 else d30
        for i in bits:
            p ^= bit(data, i)
        parity.append(p)
    sent = data ^ (0xFFFFFF if d30 else 0)
    word = sent << 6
    for k, p in enumerate(parity):
        word |= p << (5 - k)
    return word


def frame_words(f):
    first = (0x66 << 16) | ((f["type"] & 0x3F) << 10) | (f.get("station", 0) & 0x3FF)
    if "xyz" in f:
        raw = 0
        for v in f["xyz"]:
            raw = (raw << 32) | (v & 0xFFFFFFFF)
        data = [(raw >> (72 - 24 * k)) & 0xFFFFFF for k in range(4)]
    else:
        data = list(f.get("words", []))
    n = f.get("n", len(data))
    second = ((f.get("zcount", 0) & 0x1FFF) << 11) | ((f.get("seq", 0) & 7) << 8) | ((n & 0x1F) << 3) | (
        f.get("health", 0) & 7)
    return [first, second] + data


def main():
    desc = json.load(sys.stdin)
    bits = [(i * 7 + 1) % 2 for i in range(desc.get("lead_bits", 0))]
    flips = {(a, b): c for a, b, c in desc.get("flip", [])}
    d29 = d30 = 0
    for fi, f in enumerate(desc["frames"]):
        for wi, data in enumerate(frame_words(f)):
            word = encode_word(data, d29, d30)
            d29, d30 = (word >> 1) & 1, word & 1
            if (fi, wi) in flips:
                word ^= 1 << (29 - flips[(fi, wi)])
            bits.extend((word >> (29 - k)) & 1 for k in range(30))
    while len(bits) % 6:
        bits.append(0)
    out = bytearray()
    for k in range(0, len(bits), 6):
        six = 0
        for j in range(6):  # first bit into the least significant place
            six |= bits[k + j] << j
        out.append(0x40 | six)
    sys.stdout.buffer.write(bytes(out))


if __name__ == "__main__":
    main()
