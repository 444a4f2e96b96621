#!/usr/bin/env python3
"""A loopback network file service for the tests of the sharing dialogs.

Speaks the service's text commands (login, the two file lists, download and
upload of a file), answers with checksummed "@GNSS" reply lines, sends the
file list as a source table and moves files in "###" block frames that the
other side acknowledges with 9-byte '@' records. The files live in one
folder (--root); names on the wire are GBK.

Writes "ready <port>" as the first line of --log once it listens on
127.0.0.1; every later event is appended there as one line. Faults (--fault, repeatable) each apply once,
to the first transfer they fit:
  split        send replies, lists and frames in 7-byte pieces
  repeat       send the first download block twice
  error-list   answer the next list command with ERROR
  error-down   answer the next download with ERROR
  error-up     answer the next upload with ERROR
  length5      first download frame with length field 5
  length5000   first download frame with length field 5000
  total0       first download frame with total 0
  badxor       first download frame with a wrong XOR
  lose-ack     do not acknowledge the second upload block
  long-line    a 600-byte reply line before the next reply
  stray-at     "@x" before the next reply line
  cut          half of the second download block, then close the connection
  name:<text>  an extra name in the file lists (no file behind it)
"""
import argparse
import os
import socket
import struct
import sys
import threading
import time

BLOCK = 1024


def xor(data):
    x = 0
    for b in data:
        x ^= b
    return x


class Faults:
    def __init__(self, names):
        self.lock = threading.Lock()
        self.once = [n for n in names if not n.startswith("name:")]
        self.extra = [n[5:] for n in names if n.startswith("name:")]
        self.split = "split" in self.once

    def take(self, name):
        with self.lock:
            if name in self.once:
                self.once.remove(name)
                return True
            return False


class Session:
    def __init__(self, conn, args, faults, log):
        self.conn = conn
        self.args = args
        self.faults = faults
        self.log = log
        self.buf = b""
        self.logged_in = False
        self.upload = None  # (name, total, bytearray, next block)
        self.download = None  # (data, total, block sent)

    def send(self, data):
        if self.faults.split:
            for i in range(0, len(data), 7):
                self.conn.sendall(data[i:i + 7])
                time.sleep(0.002)
        else:
            self.conn.sendall(data)

    def reply(self, verb, key, status):
        if self.faults.take("long-line"):
            self.send(b"@GNSS," + b"X" * 600 + b"\r\n")
        if self.faults.take("stray-at"):
            self.send(b"@x")
        body = ("GNSS,%s,%s,%s" % (verb, key, status)).encode()
        self.send(b"@" + body + b"*%02X\r\n" % xor(body))

    def names(self):
        root = self.args.root
        out = sorted(n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n))
                     and not n.startswith("."))
        return out + self.faults.extra

    def send_list(self, verb, key):
        if self.faults.take("error-list"):
            self.reply(verb, key, "ERROR")
            return
        self.reply(verb, key, "OK")
        text = b"SOURCETABLE 200 OK\r\n"
        for n in self.names():
            g = n.encode("gbk")
            text += b"STR;" + g + b";" + g + b";RTCM 3;1004;2;GPS;NET;CHN;30.50;114.25;0;0;file;none;N;N;0;\r\n"
        text += b"ENDSOURCETABLE\r\n"
        self.send(text)

    def frame(self, total, block, payload):
        body = struct.pack("<HIIB", len(payload) + 11, total, block, 1) + payload
        checksum = xor(body)
        if self.faults.take("length5"):
            body = struct.pack("<H", 5) + body[2:]
        elif self.faults.take("length5000"):
            body = struct.pack("<H", 5000) + body[2:]
        elif self.faults.take("total0"):
            body = body[:2] + struct.pack("<I", 0) + body[6:]
        elif self.faults.take("badxor"):
            checksum ^= 0x5A
        return b"###\x00" + body + bytes([checksum]) + b"\r\n"

    def send_block(self):
        data, total, block = self.download
        block += 1
        payload = data[(block - 1) * BLOCK:block * BLOCK]
        f = self.frame(total, block, payload)
        if block == 2 and self.faults.take("cut"):
            # Half the frame, then the line goes down with the transfer open.
            self.conn.sendall(f[:len(f) // 2])
            self.log("cut at block %d/%d" % (block, total))
            self.conn.shutdown(socket.SHUT_RDWR)
            return
        self.send(f)
        if block == 1 and self.faults.take("repeat"):
            self.send(f)
        self.download = (data, total, block)
        self.log("sent block %d/%d" % (block, total))

    def start_download(self, name):
        path = os.path.join(self.args.root, name)
        if self.faults.take("error-down") or not os.path.isfile(path):
            self.reply("GET", "NETAPP.DOWNLOAD.FILE", "ERROR")
            return
        with open(path, "rb") as f:
            data = f.read()
        total = max(1, (len(data) + BLOCK - 1) // BLOCK)
        self.reply("GET", "NETAPP.DOWNLOAD.FILE", "OK")
        self.download = (data, total, 0)
        self.send_block()

    def command(self, line):
        self.log("command " + line.decode("gbk", "replace"))
        parts = line.split(b",", 2)
        if len(parts) < 2:
            return
        verb, key = parts[0].decode(), parts[1].decode()
        arg = parts[2] if len(parts) > 2 else b""
        if key == "NETAPP.LOGIN":
            user, _, password = arg.decode("gbk", "replace").partition("|")
            self.logged_in = user == self.args.user and password == self.args.password
            self.reply(verb, key, "OK" if self.logged_in else "ERROR")
        elif not self.logged_in:
            self.reply(verb, key, "ERROR")
        elif key in ("NETAPP.DOWNLOAD.LIST", "NETAPP.UPLOAD.LIST"):
            self.send_list(verb, key)
        elif key == "NETAPP.DOWNLOAD.FILE":
            self.start_download(arg.decode("gbk"))
        elif key == "NETAPP.UPLOAD.FILE":
            name = arg.decode("gbk").rsplit("|", 1)[0]
            if self.faults.take("error-up") or "/" in name or "\\" in name or name in ("", ".", ".."):
                self.reply(verb, key, "ERROR")
                return
            self.upload = [name, 0, bytearray(), 1]
            self.reply(verb, key, "OK")

    def ack(self, block, status=1):
        rec = b"@" + bytes([status]) + struct.pack("<I", block)
        self.send(rec + bytes([xor(rec)]) + b"\r\n")

    def upload_frame(self, frame):
        n = len(frame) - 18
        total, block, ftype = struct.unpack("<IIB", frame[6:15])
        if self.upload is None or ftype != 2 or xor(frame[4:15 + n]) != frame[15 + n]:
            self.log("bad upload frame")
            return
        name, _, data, expected = self.upload
        if block != expected:
            self.log("unexpected block %d" % block)
            return
        data += frame[15:15 + n]
        self.upload = [name, total, data, expected + 1]
        self.log("got block %d/%d frame %d %s" % (block, total, len(frame), name))
        if block == 2 and self.faults.take("lose-ack"):
            self.log("ack lost")
            return
        if block == total:
            tmp = os.path.join(self.args.root, ".upload.tmp")
            with open(tmp, "wb") as f:
                f.write(bytes(data))
            os.replace(tmp, os.path.join(self.args.root, name))
            self.log("stored " + name)
            self.upload = None
        self.ack(block)

    def download_ack(self, rec):
        block = struct.unpack("<I", rec[2:6])[0]
        self.log("ack %d" % block)
        if self.download and block == self.download[2] and block < self.download[1]:
            self.send_block()
        elif self.download and block == self.download[1]:
            self.download = None

    def feed(self, data):
        self.buf += data
        while True:
            if self.buf.startswith(b"###\x00"):
                if len(self.buf) < 6:
                    return
                n = struct.unpack("<H", self.buf[4:6])[0] - 11
                if len(self.buf) < n + 18:
                    return
                frame, self.buf = self.buf[:n + 18], self.buf[n + 18:]
                self.upload_frame(frame)
            elif self.buf.startswith(b"@"):
                if len(self.buf) < 9:
                    return
                rec, self.buf = self.buf[:9], self.buf[9:]
                self.download_ack(rec)
            else:
                end = self.buf.find(b"\n")
                if end < 0:
                    return
                line, self.buf = self.buf[:end].rstrip(b"\r"), self.buf[end + 1:]
                if line:
                    self.command(line)

    def run(self):
        try:
            while True:
                data = self.conn.recv(65536)
                if not data:
                    break
                self.feed(data)
        except OSError:
            pass
        finally:
            self.conn.close()
            self.log("closed")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", default="user")
    p.add_argument("--password", default="pass")
    p.add_argument("--log", required=True)
    p.add_argument("--fault", action="append", default=[])
    p.add_argument("--lifetime", type=float, default=600.0)
    args = p.parse_args()
    faults = Faults(args.fault)
    lock = threading.Lock()

    def log(text):
        with lock, open(args.log, "a", encoding="utf-8") as f:
            f.write(text + "\n")

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    server.settimeout(0.5)
    log("ready %d" % server.getsockname()[1])
    until = time.time() + args.lifetime
    while time.time() < until:
        try:
            conn, _ = server.accept()
        except socket.timeout:
            continue
        log("connected")
        threading.Thread(target=Session(conn, args, faults, log).run, daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
