"""Pixels of a PNG as Chromium's screenshots write it (8 bits per channel,
RGB or RGBA, not interlaced), without any imaging library."""

import struct
import zlib


class Image:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, chunks, header = 8, [], None
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                chunks.append(body)
            at += 12 + length
        self.width, self.height, depth, colour_type, _, _, interlace = header
        if depth != 8 or colour_type not in (2, 6) or interlace:
            raise ValueError(f"PNG of depth {depth}, colour type {colour_type}, interlace {interlace}")
        self.channels = 3 if colour_type == 2 else 4
        stride = self.width * self.channels
        raw = zlib.decompress(b"".join(chunks))
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
            kind, row = line[0], bytearray(line[1:])
            c = self.channels
            for i in range(stride):
                left = row[i - c] if i >= c else 0
                up = previous[i]
                corner = previous[i - c] if i >= c else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 0xFF
                elif kind == 2:
                    row[i] = (row[i] + up) & 0xFF
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 0xFF
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            rows.append(bytes(row))
            previous = row
        self._rows = rows

    def pixel(self, x, y):
        """(r, g, b) at column x, row y."""
        at = x * self.channels
        return tuple(self._rows[y][at:at + 3])
