#!/usr/bin/python3
"""Scripted stand-in for one of the maker's receivers on a serial line.

Test-only. It opens the peer end of a pseudo-terminal pair, reads command
lines and answers each with "@GNSS,<command>,OK", the way the receivers
acknowledge a command. Options shape the answers so that tests can exercise
the controller's command queue:

  --device PATH        the peer end to open (required)
  --log PATH           append "<seconds> <line>" for every received line (and
                       "0.000 #ready" once the line is open)
  --ignore CMD         never acknowledge CMD (repeatable; CMD is the whole line)
  --ack-after CMD:N    acknowledge CMD only from its N-th arrival on
  --split N            send each answer in two writes, cut after N characters,
                       with a pause between them
  --cr-only            end answers with CR alone instead of CR LF
  --nmea SECONDS       also send a GGA sentence every SECONDS
  --duration SECONDS   stop after this long (default 60)
  --checksum           end every answer with "*hh" (xor of what follows "@")
  --reply CMD=TEXT     answer CMD with TEXT instead of the acknowledgement
  --delay CMD:SECONDS  answer CMD only this long after it arrived
  --getall FILE        answer "GETALL" with the acknowledgement and then
                       every line of FILE, each a reply line without "*hh"
  --replay LOG         send a recorded NMEA log epoch by epoch (an epoch is
                       the sentences up to the next change of the time of
                       day); lines beginning with "#" are skipped
  --rate HZ            epochs per second of the replay (default 1; 0 sends
                       them back to back)
  --replay-after CMD   hold the replay until CMD has arrived (a receiver
                       that a controller has just connected to)
  --step CMD           send the replay's next epoch each time CMD arrives
                       (not acknowledged) instead of at --rate: a test that
                       must see every epoch as a fix of its own paces the
                       receiver by what it has taken
  --loop               start the replay again from its first epoch when it
                       has sent the last one
  --pole P,R,HEADING   put the sensor sentence of a pole standing still in
                       that pose (pole_model.py, numpy) before every epoch
                       of the replay, as a receiver with a tilt sensor does
  --raw-log PATH       append every received byte unchanged
  --stream FILE        send FILE's bytes unchanged in blocks of random sizes
                       (1 to --block-max bytes), as a receiver's output
                       reaches the port in uneven reads
  --block-max N        largest block of --stream (default 97)
  --seed N             seed of the block sizes (default 1), so that a run
                       can be repeated
  --block-pause S      wait S seconds after each block of --stream, so that
                       a stream lasts as a receiver's output does
  --after CMD=FILE     once CMD is answered, send FILE's bytes unchanged in
                       blocks of random sizes as --stream does (the
                       receiver passing a caster's reply through)

It stops on SIGTERM, at the end of --duration, or when the line closes.
"""
import argparse
import os
import random
import select
import signal
import sys
import termios
import time
import tty


def gga_sentence(t):
    body = "GPGGA,%02d%02d%05.2f,3130.00000,N,12030.00000,E,1,08,1.0,10.00,M,0.00,M,," % (
        int(t // 3600) % 24, int(t // 60) % 60, t % 60)
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "$%s*%02X\r\n" % (body, c)


SENTENCE_TIME_FIELD = {"GGA": 1, "RMC": 1, "GNS": 1, "GLL": 5, "ZDA": 1, "GST": 1}


def epoch_time(line):
    """The time of day a sentence carries, or None."""
    if not line.startswith(b"$") or len(line) < 7:
        return None
    fields = line.split(b"*")[0].split(b",")
    index = SENTENCE_TIME_FIELD.get(fields[0][3:6].decode("latin-1"))
    if index is None or index >= len(fields) or not fields[index]:
        return None
    return fields[index]


def read_epochs(path):
    """The log's lines grouped into epochs, each the bytes to write at once."""
    epochs, current, current_time = [], b"", None
    with open(path, "rb") as f:
        for raw in f:
            if raw.startswith(b"#"):
                continue
            line = raw.rstrip(b"\r\n")
            if not line:
                continue
            t = epoch_time(line)
            if t is not None and current_time is not None and t != current_time and current:
                epochs.append(current)
                current = b""
            if t is not None:
                current_time = t
            current += line + b"\r\n"
    if current:
        epochs.append(current)
    return epochs


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--device", required=True)
    ap.add_argument("--log")
    ap.add_argument("--ignore", action="append", default=[])
    ap.add_argument("--ack-after", action="append", default=[])
    ap.add_argument("--split", type=int, default=0)
    ap.add_argument("--cr-only", action="store_true")
    ap.add_argument("--nmea", type=float, default=0.0)
    ap.add_argument("--duration", type=float, default=60.0)
    ap.add_argument("--checksum", action="store_true")
    ap.add_argument("--reply", action="append", default=[])
    ap.add_argument("--delay", action="append", default=[])
    ap.add_argument("--getall")
    ap.add_argument("--replay")
    ap.add_argument("--rate", type=float, default=1.0)
    ap.add_argument("--replay-after")
    ap.add_argument("--step")
    ap.add_argument("--loop", action="store_true")
    ap.add_argument("--pole")
    ap.add_argument("--raw-log")
    ap.add_argument("--stream")
    ap.add_argument("--block-max", type=int, default=97)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--after", action="append", default=[])
    ap.add_argument("--block-pause", type=float, default=0.0)
    args = ap.parse_args()
    epochs = read_epochs(args.replay) if args.replay else []
    if args.pole and epochs:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import pole_model
        p, r, heading = map(float, args.pole.split(","))
        sensor = (pole_model.sentence(p, r, heading) + "\r\n").encode("ascii")
        epochs = [sensor + e for e in epochs]
    stream = b""
    if args.stream:
        with open(args.stream, "rb") as f:
            stream = f.read()
    sizes = random.Random(args.seed)

    replies = dict(item.split("=", 1) for item in args.reply)
    afters = dict(item.split("=", 1) for item in args.after)
    delays = {}
    for item in args.delay:
        cmd, _, sec = item.rpartition(":")
        delays[cmd] = float(sec)
    getall = []
    if args.getall:
        with open(args.getall, encoding="ascii") as f:
            getall = [l.rstrip("\r\n") for l in f if l.strip()]
    later = []  # (time, text) answers waiting for their delay

    ack_after = {}
    for item in args.ack_after:
        cmd, _, n = item.rpartition(":")
        ack_after[cmd] = int(n)
    seen = {}

    running = [True]
    signal.signal(signal.SIGTERM, lambda *_: running.__setitem__(0, False))

    fd = os.open(args.device, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    log = open(args.log, "a", buffering=1) if args.log else None
    start = time.monotonic()
    if log:
        log.write("0.000 #ready\n")
    next_gga = start + args.nmea if args.nmea > 0 else None
    raw_log = open(args.raw_log, "ab", buffering=0) if args.raw_log else None
    all_epochs = list(epochs)
    next_epoch = start if epochs and not args.replay_after and not args.step else None
    pending = b""
    next_block = start
    eol = "\r" if args.cr_only else "\r\n"

    def framed(text):
        if args.checksum:
            c = 0
            for ch in text[1:]:
                c ^= ord(ch)
            text = "%s*%02X" % (text, c)
        return text + eol

    def send(text):
        data = text.encode("ascii")
        if args.split > 0 and len(data) > args.split:
            os.write(fd, data[:args.split])
            time.sleep(0.7)  # lands in a later batch of the controller's read thread
            os.write(fd, data[args.split:])
        else:
            os.write(fd, data)

    while running[0] and time.monotonic() - start < args.duration:
        timeout = 0.1
        if next_epoch is not None:
            timeout = max(0.0, min(timeout, next_epoch - time.monotonic()))
        blocking = stream and time.monotonic() >= next_block
        if stream and not blocking:
            timeout = max(0.0, min(timeout, next_block - time.monotonic()))
        ready, writable, _ = select.select([fd], [fd] if blocking else [], [], timeout)
        if writable and stream:
            n = os.write(fd, stream[:sizes.randint(1, max(1, args.block_max))])
            stream = stream[n:]
            next_block = time.monotonic() + args.block_pause
            if log and not stream:
                log.write("%.3f #streamed\n" % (time.monotonic() - start))
        now = time.monotonic()
        if next_epoch is not None and now >= next_epoch:
            os.write(fd, epochs.pop(0))
            if not epochs and args.loop:
                epochs = list(all_epochs)
            if epochs:
                next_epoch = next_epoch + 1.0 / args.rate if args.rate > 0 else now
            else:
                next_epoch = None
        for due in [item for item in later if item[0] <= now]:
            later.remove(due)
            send(due[1])
        if next_gga is not None and now >= next_gga:
            os.write(fd, gga_sentence(now - start).encode("ascii"))
            next_gga += args.nmea
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break
        if not chunk:
            break
        if raw_log:
            raw_log.write(chunk)
        pending += chunk
        while True:
            cut = min([i for i in (pending.find(b"\n"), pending.find(b"\r")) if i >= 0], default=-1)
            if cut < 0:
                break
            line = pending[:cut].decode("latin-1")
            pending = pending[cut + 1:]
            if not line:
                continue
            if log:
                log.write("%.3f %s\n" % (time.monotonic() - start, line))
            seen[line] = seen.get(line, 0) + 1
            if args.step and line == args.step:
                if epochs:
                    os.write(fd, epochs.pop(0))
                continue
            if line in args.ignore:
                continue
            if line in ack_after and seen[line] < ack_after[line]:
                continue
            answer = framed(replies.get(line, "@GNSS,%s,OK" % line))
            if line == "GETALL":
                answer += "".join(framed(l) for l in getall)
            if line in delays:
                later.append((time.monotonic() + delays[line], answer))
            else:
                send(answer)
            if line == args.replay_after and next_epoch is None and epochs:
                next_epoch = time.monotonic()
            if line in afters:
                with open(afters[line], "rb") as f:
                    stream += f.read()
    if log:
        log.close()
    os.close(fd)
    return 0


if __name__ == "__main__":
    sys.exit(main())
