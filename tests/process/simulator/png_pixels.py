"""Reads the pixels of an 8-bit RGB or RGBA PNG without interlacing (the game's screenshots
and the picture host's pictures), with nothing beyond Python's own library."""
import struct
import zlib


class Picture:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path} is not a PNG")
        pos, idat, header = 8, b"", None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
                raise ValueError(f"{path}: chunk {kind} is damaged")
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        if header is None:
            raise ValueError(f"{path} has no header")
        self.width, self.height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
        self.bpp = 4 if colour == 6 else 3
        raw = zlib.decompress(idat)
        stride = self.width * self.bpp
        if len(raw) != self.height * (stride + 1):
            raise ValueError(f"{path}: {len(raw)} bytes of pixels for {self.width}x{self.height}")
        self.rows = []
        previous = bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            line = self._unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous)
            self.rows.append(line)
            previous = line

    def _unfilter(self, kind, line, up):
        bpp = self.bpp
        if kind == 0:
            return line
        if kind == 2:
            return bytearray((a + b) & 255 for a, b in zip(line, up))
        for i in range(len(line)):
            left = line[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up[i]) >> 1)) & 255
            elif kind == 4:
                upper_left = up[i - bpp] if i >= bpp else 0
                p = left + up[i] - upper_left
                pa, pb, pc = abs(p - left), abs(p - up[i]), abs(p - upper_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up[i] if pb <= pc else upper_left)) & 255
            else:
                raise ValueError(f"unknown PNG filter {kind}")
        return line

    def pixel(self, x, y):
        """(red, green, blue) at (x, y)."""
        row = self.rows[int(y)]
        at = int(x) * self.bpp
        return tuple(row[at:at + 3])
