#!/usr/bin/python3
"""Model of the chunked line reader: prints the lines it hands out as hex.

The file is read in 18080-byte chunks, each usable up to its first NUL; only
LF ends a line; a line is handed out in pieces of min(capacity, 1024) bytes,
each trimmed on its own (trailing LF/CR/blank/tab, leading blank/tab).
"""
import sys

CHUNK = 18080
LIMIT = 1024


def lines(data, capacity):
    stream = b"".join(data[i:i + CHUNK].split(b"\0", 1)[0] for i in range(0, len(data), CHUNK))
    piece_size = min(capacity, LIMIT)
    pos = 0
    while pos < len(stream):
        piece = stream[pos:pos + piece_size]
        lf = piece.find(b"\n")
        if lf >= 0:
            piece = piece[:lf + 1]
        pos += len(piece)
        yield piece.rstrip(b"\n\r \t").lstrip(b" \t")


# Arguments: file and capacity pairs; each file's lines end with a line "--".
args = sys.argv[1:]
for name, capacity in zip(args[0::2], args[1::2]):
    with open(name, "rb") as f:
        content = f.read()
    for line in lines(content, int(capacity)):
        print(line.hex())
    print("--")
