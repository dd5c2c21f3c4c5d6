#!/usr/bin/env python3
"""Hostile clients of the server's front, for bench/server/front_attack_figures.sh.

  front_attacks.py ATTACK PORT FIRST_ADDRESS COUNT [CONNECTIONS] [SECONDS]
  front_attacks.py honest-new PORT ADDRESS SECONDS

ATTACK is drip, packets100, slowloris, idle, huge-header or flood. Every attack opens
CONNECTIONS (default 64) connections from each of COUNT loopback addresses starting at
FIRST_ADDRESS (127.0.0.x, each socket bound to its own source), keeps them open (a closed one is
opened again at once) and runs for SECONDS (default 10):
  drip          a request line, then header bytes one byte per packet, as fast as it can
  packets100    a request line, then header bytes in packets of 100 bytes, as fast as it can
  slowloris     a request line, then one short header line per connection every second
  idle          nothing at all
  huge-header   header lines in packets of 4 KiB, as fast as it can, never ending the head
  flood         as idle, from every address at once (meant for 40 addresses)
honest-new opens a new connection per request (GET /healthz, Connection: close) from ADDRESS
for SECONDS and prints "served N of M": the requests answered 200 within 2 s of the request.
"""
import ipaddress
import os
import selectors
import socket
import sys
import time

REQUEST_LINE = b"GET /healthz HTTP/1.1\r\nHost: x\r\n"


def open_connection(source, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    s.bind((source, 0))
    s.settimeout(1.0)
    try:
        s.connect(("127.0.0.1", port))
    except OSError:
        s.close()
        return None
    s.setblocking(False)
    return s


class Attacker:
    """The connections of one address, kept open whatever the server does to them."""

    def __init__(self, attack, source, port, connections):
        self.attack, self.source, self.port = attack, source, port
        self.sockets = [None] * connections
        self.opened = 0
        self.filler = b"X-Pad: " + b"a" * 4096 + b"\r\n"

    def first_bytes(self):
        return b"" if self.attack in ("idle", "flood") else REQUEST_LINE

    def chunk(self):
        if self.attack == "drip":
            return b"a"
        if self.attack == "packets100":
            return self.filler[:98] + b"\r\n"
        if self.attack == "huge-header":
            return self.filler[:4094] + b"\r\n"
        if self.attack == "slowloris":
            return b"X-a: b\r\n"
        return b""

    def reopen(self, i):
        if self.sockets[i] is not None:
            self.sockets[i].close()
        s = open_connection(self.source, self.port)
        self.sockets[i] = s
        if s is None:
            return
        self.opened += 1
        try:
            s.send(self.first_bytes())
            if self.attack == "drip":
                s.send(b"X-Drip: ")
        except OSError:
            pass

    def closed_by_server(self, s):
        try:
            return s.recv(65536) == b""
        except BlockingIOError:
            return False
        except OSError:
            return True

    def round(self):
        """One pass over the connections: a chunk on each, and whatever the server closed reopened."""
        chunk = self.chunk()
        for i, s in enumerate(self.sockets):
            if s is None or self.closed_by_server(s):
                self.reopen(i)
                continue
            if not chunk:
                continue
            try:
                s.send(chunk)
            except BlockingIOError:
                pass
            except OSError:
                self.reopen(i)


def attack(kind, port, first, count, connections, seconds):
    base = ipaddress.IPv4Address(first)
    children = []
    for n in range(count):
        pid = os.fork()
        if pid:
            children.append(pid)
            continue
        a = Attacker(kind, str(base + n), port, connections)
        end = time.monotonic() + seconds
        pace = 1.0 if kind == "slowloris" else (0.05 if kind in ("idle", "flood") else 0)
        while time.monotonic() < end:
            a.round()
            if pace:
                time.sleep(pace)
        print(f"{kind} from {base + n}: {a.opened} connections opened", flush=True)
        os._exit(0)
    for pid in children:
        os.waitpid(pid, 0)


def honest_new(port, source, seconds):
    served = tried = 0
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        tried += 1
        s = open_connection(source, port)
        if s is None:
            continue
        s.setblocking(True)
        s.settimeout(2.0)
        answer = b""
        try:
            s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            while True:
                got = s.recv(4096)
                if not got:
                    break
                answer += got
        except OSError:
            pass
        s.close()
        served += answer.startswith(b"HTTP/1.1 200")
        time.sleep(0.01)
    print(f"served {served} of {tried}", flush=True)


def main(args):
    if len(args) >= 4 and args[0] == "honest-new":
        honest_new(int(args[1]), args[2], float(args[3]))
        return 0
    if len(args) < 4 or args[0] not in ("drip", "packets100", "slowloris", "idle", "huge-header", "flood"):
        print(__doc__, file=sys.stderr)
        return 2
    connections = int(args[4]) if len(args) > 4 else 64
    seconds = float(args[5]) if len(args) > 5 else 10
    attack(args[0], int(args[1]), args[2], int(args[3]), connections, seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
