"""A PNG of the X server's screen, from the frame buffer file Xvfb keeps (-fbdir); nothing to install."""

import os
import struct
import zlib


def _png(width, height, rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def save_screenshot(fbdir, out):
    path = os.path.join(fbdir, "Xvfb_screen0")
    if not os.path.exists(path):
        return None
    try:
        with open(path, "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        header_size, _, _, depth, width, height = fields[:6]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
        if bits_per_pixel != 32 or width == 0 or height == 0 or width * height > 64_000_000:
            return None
        pixels = data[header_size + 12 * ncolors:]
        rows = []
        for y in range(height):
            line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
            if byte_order == 0:  # least significant byte first: B G R x
                rgb = bytearray(width * 3)
                rgb[0::3] = line[2::4]
                rgb[1::3] = line[1::4]
                rgb[2::3] = line[0::4]
            else:  # x R G B
                rgb = bytearray(width * 3)
                rgb[0::3] = line[1::4]
                rgb[1::3] = line[2::4]
                rgb[2::3] = line[3::4]
            rows.append(bytes(rgb))
        with open(out, "wb") as f:
            f.write(_png(width, height, rows))
        return out
    except (OSError, struct.error, ValueError):
        return None
