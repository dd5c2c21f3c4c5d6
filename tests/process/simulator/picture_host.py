#!/usr/bin/env python3
"""The picture host of the simulator's runs, on 127.0.0.1.

GET /<id>/picture answers as Facebook's picture address does: a redirect to the picture
itself, /cdn/<id>.png, a square PNG of the colour given for that id. Other ids answer 404.
Prints "port N" once it listens.

    picture_host.py ID=RRGGBB ...
"""
import http.server
import struct
import sys
import zlib

SIDE = 64


def png(rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(rgb) * SIDE for _ in range(SIDE))
    header = struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


pictures = {}
for arg in sys.argv[1:]:
    facebook_id, colour = arg.split("=")
    pictures[facebook_id] = png(bytes.fromhex(colour))


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        parts = self.path.split("?")[0].strip("/").split("/")
        if len(parts) == 2 and parts[1] == "picture" and parts[0] in pictures:
            self.send_response(302)
            self.send_header("Location", f"/cdn/{parts[0]}.png")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if len(parts) == 2 and parts[0] == "cdn" and parts[1].removesuffix(".png") in pictures:
            body = pictures[parts[1].removesuffix(".png")]
            self.send_response(200)
            self.send_header("Content-Type", "image/png")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        self.send_error(404)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(f"port {server.server_address[1]}", flush=True)
server.serve_forever()
