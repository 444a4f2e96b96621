#!/usr/bin/python3
"""Scripted stand-in for one of the maker's receivers on a serial line.

Test-only. It opens the peer end of a pseudo-terminal pair, reads command
lines and answers each with "@GNSS,<command>,OK", the way the receivers
acknowledge a command. Options shape the answers so that tests can exercise
the controller's command queue:

  --device PATH        the peer end to open (required)
  --log PATH           append "<seconds> <line>" for every received command
                       line (and "0.000 #ready" once the line is open)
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
                       day); lines beginning with "#" are skipped;
                       a "$SENSOR" line begins the epoch it comes before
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
  --pole-calibration TEXT
                       the readings of --pole are those this calibration
                       (the "SENSOR.PARAMETER" text, 21 values joined by
                       '@') turns into HEADING
  --raw-log PATH       append every received byte unchanged
  --stream FILE        send FILE's bytes unchanged in blocks of random sizes
                       (1 to --block-max bytes), as a receiver's output
                       reaches the port in uneven reads
  --block-max N        largest block of --stream (default 97)
  --seed N             seed of the block sizes (default 1), so that a run
                       can be repeated
  --block-pause S      wait S seconds after each block of --stream, so that
                       a stream lasts as a receiver's output does
  --insert FILE        the whole lines a test appends to FILE while the
                       receiver runs go out once, in front of the replay's
                       next epoch (a sentence the receiver sends when
                       something changes, such as a new base); the line log
                       gets "#epoch N" after the N-th epoch sent and
                       "#inserted N" when lines went out in front of it
  --after CMD=FILE     once CMD is answered, send FILE's bytes unchanged in
                       blocks of random sizes as --stream does (the
                       receiver passing a caster's reply through)

Only commands are answered: text lines (UTF-8 without control characters)
ending in CR, LF or both. Corrections that the controller passes through the
same line are not commands: an RTCM 3 frame (0xD3, six zero bits, a 10-bit
length, the message, a good CRC-24Q) is skipped whole by its length, however
many line-end bytes it carries, and a line holding any other binary byte is
dropped. Every byte reaches --raw-log all the same. The lines of a block
reach --log before the block reaches --raw-log, and both before any answer,
so a test that has seen bytes in one log finds them in the other.

A "SET,<key>,<value>" that is acknowledged is kept: "GET,<key>" is answered
"@GNSS,GET,<key>,OK,<value>", and "GETALL" reports it, in place of the
--getall file's value of that key or before the file's last line, as the
receiver reads back what it was set to.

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
            # A sensor sentence goes before the epoch it belongs to.
            if line.startswith(b"$SENSOR") and current_time is not None and current:
                epochs.append(current)
                current, current_time = b"", None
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


RTCM3_PREAMBLE = 0xD3
# Longer lines are binary data that lacks line ends, not commands.
MAX_LINE = 4096


def crc24q(data):
    crc = 0
    for byte in data:
        crc ^= byte << 16
        for _ in range(8):
            crc <<= 1
            if crc & 0x1000000:
                crc ^= 0x1864CFB
    return crc & 0xFFFFFF


def is_command(line):
    """A command is text: UTF-8 without control characters."""
    try:
        text = line.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return not any(ord(ch) < 0x20 or 0x7F <= ord(ch) < 0xA0 for ch in text)


class CommandReader:
    """Splits the received bytes into command lines, skipping binary frames."""

    def __init__(self):
        self.buffer = b""
        self.line = bytearray()
        self.overlong = False

    def feed(self, chunk):
        """The command lines completed by chunk, in order."""
        self.buffer += chunk
        data, i, commands = self.buffer, 0, []
        while i < len(data):
            byte = data[i]
            if byte == RTCM3_PREAMBLE:
                if len(data) - i < 3:
                    break
                if data[i + 1] & 0xFC == 0:
                    total = 3 + (((data[i + 1] & 0x03) << 8) | data[i + 2]) + 3
                    if len(data) - i < total:
                        break
                    if crc24q(data[i:i + total - 3]) == int.from_bytes(data[i + total - 3:i + total], "big"):
                        # Text without a line end before a frame is no command.
                        self.line = bytearray()
                        self.overlong = False
                        i += total
                        continue
            if byte in (0x0A, 0x0D):
                if self.line and not self.overlong and is_command(bytes(self.line)):
                    commands.append(bytes(self.line))
                self.line = bytearray()
                self.overlong = False
            elif len(self.line) < MAX_LINE:
                self.line.append(byte)
            else:
                self.overlong = True
            i += 1
        self.buffer = data[i:]
        return commands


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
    ap.add_argument("--pole-calibration")
    ap.add_argument("--raw-log")
    ap.add_argument("--stream")
    ap.add_argument("--block-max", type=int, default=97)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--after", action="append", default=[])
    ap.add_argument("--block-pause", type=float, default=0.0)
    ap.add_argument("--insert")
    args = ap.parse_args()
    epochs = read_epochs(args.replay) if args.replay else []
    if args.pole and epochs:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import pole_model
        p, r, heading = map(float, args.pole.split(","))
        calibration = (pole_model.parse_calibration(args.pole_calibration)
                       if args.pole_calibration else None)
        sensor = (pole_model.sentence(p, r, heading, calibration) + "\r\n").encode("ascii")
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
        with open(args.getall, encoding="utf-8") as f:
            getall = [l.rstrip("\r\n") for l in f if l.strip()]
    # What the receiver reads back: the --getall file's keys and values, and
    # every value a SET has changed since.
    values, getall_keys, extra_keys = {}, [], []
    for l in getall:
        fields = l.split(",", 4)
        key = fields[2] if len(fields) == 5 and fields[1] == "GET" and fields[3] == "OK" else None
        if key is not None:
            values[key] = fields[4]
        getall_keys.append(key)

    def read_back():
        """The lines of the GETALL answer; the file's last line stays last."""
        out = []
        for key, l in zip(getall_keys, getall):
            out.append("@GNSS,GET,%s,OK,%s" % (key, values[key]) if key is not None else l)
        extra = ["@GNSS,GET,%s,OK,%s" % (k, values[k]) for k in extra_keys]
        return out[:-1] + extra + out[-1:] if out else extra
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
    log = open(args.log, "ab", buffering=0) if args.log else None
    start = time.monotonic()
    if log:
        log.write(b"0.000 #ready\n")
    next_gga = start + args.nmea if args.nmea > 0 else None
    raw_log = open(args.raw_log, "ab", buffering=0) if args.raw_log else None
    all_epochs = list(epochs)
    next_epoch = start if epochs and not args.replay_after and not args.step else None
    reader = CommandReader()
    next_block = start
    eol = "\r" if args.cr_only else "\r\n"
    inserted_upto, epochs_sent = 0, 0

    def take_inserted():
        """The whole lines appended to --insert since the last call."""
        nonlocal inserted_upto
        try:
            with open(args.insert, "rb") as f:
                f.seek(inserted_upto)
                added = f.read()
        except OSError:
            return b""
        whole = added[:added.rfind(b"\n") + 1]
        inserted_upto += len(whole)
        return whole

    def send_epoch(epoch):
        nonlocal epochs_sent
        ahead = take_inserted() if args.insert else b""
        os.write(fd, ahead + epoch)
        epochs_sent += 1
        if args.insert and log:
            at = time.monotonic() - start
            if ahead:
                log.write(b"%.3f #inserted %d\n" % (at, epochs_sent))
            log.write(b"%.3f #epoch %d\n" % (at, epochs_sent))

    def framed(text):
        if args.checksum:
            c = 0
            for byte in text[1:].encode("utf-8"):
                c ^= byte
            text = "%s*%02X" % (text, c)
        return text + eol

    def send(text):
        data = text.encode("utf-8")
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
                log.write(b"%.3f #streamed\n" % (time.monotonic() - start))
        now = time.monotonic()
        if next_epoch is not None and now >= next_epoch:
            send_epoch(epochs.pop(0))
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
        lines = [l.decode("utf-8") for l in reader.feed(chunk)]
        if log and lines:
            at = time.monotonic() - start
            log.write("".join("%.3f %s\n" % (at, l) for l in lines).encode("utf-8"))
        if raw_log:
            raw_log.write(chunk)
        for line in lines:
            seen[line] = seen.get(line, 0) + 1
            if args.step and line == args.step:
                if epochs:
                    send_epoch(epochs.pop(0))
                continue
            if line in args.ignore:
                continue
            if line in ack_after and seen[line] < ack_after[line]:
                continue
            fields = line.split(",", 2)
            if fields[0] == "SET" and len(fields) == 3 and "OK" in replies.get(line, "OK"):
                if fields[1] not in values:
                    extra_keys.append(fields[1])
                values[fields[1]] = fields[2]
            if line in replies:
                answer = framed(replies[line])
            elif fields[0] == "GET" and len(fields) == 2 and fields[1] in values:
                answer = framed("@GNSS,GET,%s,OK,%s" % (fields[1], values[fields[1]]))
            else:
                answer = framed("@GNSS,%s,OK" % line)
            if line == "GETALL":
                answer += "".join(framed(l) for l in read_back())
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
