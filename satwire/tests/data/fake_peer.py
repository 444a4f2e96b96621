#!/usr/bin/env python3
"""A scripted network peer on 127.0.0.1 for the correction-source tests.

usage: fake_peer.py tcp|udp SCRIPT.json RECORD_FILE
Prints the port it listens on, then plays the script for each connection
(TCP) or datagram exchange (UDP), appending what it received to RECORD_FILE.
Actions: {"request": true}  read until an empty line (TCP)
         {"recv": true}     wait for one datagram (UDP) and remember its sender
         {"send": "text"} / {"send_hex": "..."} / {"send_file": path}
         {"sleep": ms} / {"close": true}
The peer ends after 20 s whatever happens.
"""
import json
import socket
import sys
import threading
import time


def record_rest(conn, record, first):
    """Appends everything the client sends from now on to the record."""
    with open(record, "ab") as f:
        f.write(first)
    conn.settimeout(10)
    try:
        while True:
            chunk = conn.recv(4096)
            if not chunk:
                break
            with open(record, "ab") as f:
                f.write(chunk)
    except OSError:
        pass


def play_tcp(conn, script, record):
    data = b""
    reader = None
    for act in script:
        if "request" in act:
            conn.settimeout(10)
            while b"\r\n\r\n" not in data:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                data += chunk
            reader = threading.Thread(target=record_rest, args=(conn, record, data), daemon=True)
            reader.start()
            data = b""
        elif "send" in act:
            conn.sendall(act["send"].encode("latin-1"))
        elif "send_hex" in act:
            conn.sendall(bytes.fromhex(act["send_hex"]))
        elif "send_file" in act:
            with open(act["send_file"], "rb") as f:
                conn.sendall(f.read())
        elif "sleep" in act:
            time.sleep(act["sleep"] / 1000.0)
        elif "close" in act:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.close()
            return
    # Keep reading (GGA uploads) until the client goes.
    if reader:
        reader.join()
    else:
        record_rest(conn, record, b"")
    conn.close()


def main():
    kind, script_file, record = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(script_file) as f:
        script = json.load(f)
    threading.Timer(20.0, lambda: __import__("os")._exit(0)).start()
    if kind == "tcp":
        srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        srv.bind(("127.0.0.1", 0))
        srv.listen(5)
        print(srv.getsockname()[1], flush=True)
        while True:
            conn, _ = srv.accept()
            threading.Thread(target=play_tcp, args=(conn, script, record), daemon=True).start()
    else:
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        print(sock.getsockname()[1], flush=True)
        sender = None
        for act in script:
            if "recv" in act:
                data, sender = sock.recvfrom(65536)
                with open(record, "ab") as f:
                    f.write(data)
            elif "send" in act:
                sock.sendto(act["send"].encode("latin-1"), sender)
            elif "send_hex" in act:
                sock.sendto(bytes.fromhex(act["send_hex"]), sender)
            elif "sleep" in act:
                time.sleep(act["sleep"] / 1000.0)
        time.sleep(5)


if __name__ == "__main__":
    main()
