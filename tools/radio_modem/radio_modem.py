#!/usr/bin/env python3
"""A scripted UHF radio modem on a serial device, for Linkdial's tests.

Not an independent oracle: it answers the configuration commands with the
lines the radio's protocol describes. Every byte it receives is appended to
the log file, so a test can check exactly what was sent.

  radio_modem.py DEVICE LOG [--silent] [--channel-reply N=TEXT ...]
                 [--split-at K --split-delay S]

Command lines end in CR LF. Each is echoed, then answered as
"\\r\\n<reply>\\r\\n". "control" answers "into config"; the read commands
answer the radio's values; a write ("cfg_xxx <value>") answers "OK".
--silent never answers. --channel-reply makes "cfg_ch_N" answer TEXT.
--split-at cuts every answer after K bytes and sends the rest S seconds later.
"""
import argparse
import os
import sys
import termios
import time
import tty

READ_REPLIES = {
    "cfg_ch_n": "current channel 3",
    "cfg_prtl": "protocol TRANSMDS",
    "cfg_firm": "FW 2.1.7",
    "cfg_hard": "HW 1.3",
    "cfg_sern": "SN0042",
    "cfg_sbau": "19200",
}


def reply_for(line, channel_replies):
    if line == "control":
        return "into config"
    if line == "exit config":
        return None
    if line in READ_REPLIES:
        return READ_REPLIES[line]
    if line.startswith("cfg_ch_") and len(line) == 8:
        n = line[7]
        if n in channel_replies:
            return channel_replies[n]
        return "%x %.4f" % (int(n), 440.0 + int(n) * 1.125)
    if line.startswith("cfg_") and " " in line:
        return "OK"
    return None


def send(fd, data, split_at, split_delay):
    if split_at and 0 < split_at < len(data):
        os.write(fd, data[:split_at])
        time.sleep(split_delay)
        data = data[split_at:]
    os.write(fd, data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("device")
    ap.add_argument("log")
    ap.add_argument("--silent", action="store_true")
    ap.add_argument("--channel-reply", action="append", default=[])
    ap.add_argument("--split-at", type=int, default=0)
    ap.add_argument("--split-delay", type=float, default=0.0)
    args = ap.parse_args()
    channel_replies = dict(item.split("=", 1) for item in args.channel_reply)

    fd = os.open(args.device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    pending = b""
    with open(args.log, "ab", buffering=0) as log:
        while True:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            log.write(chunk)
            pending += chunk
            while b"\r\n" in pending:
                raw, pending = pending.split(b"\r\n", 1)
                line = raw.decode("latin-1")
                answer = None if args.silent else reply_for(line, channel_replies)
                if answer is None:
                    continue
                data = raw + b"\r\n" + b"\r\n" + answer.encode("latin-1") + b"\r\n"
                send(fd, data, args.split_at, args.split_delay)
    return 0


if __name__ == "__main__":
    sys.exit(main())
