#!/usr/bin/env python3
"""Draws cabtool.ico: a teal-to-black gradient tile with three white stacked disks (a medium)."""
import struct
import sys


def pixel(x, y, size):
    edge = size // 8
    band = max(2, size // 8)
    for k in range(3):  # three disks, the lowest at the bottom edge
        top = size - edge - (k + 1) * (band + max(1, size // 16))
        if edge <= x < size - edge and top <= y < top + band:
            return (0xF0, 0xF0, 0xF0, 0xFF)
    level = 0xC0 * (size - 1 - y) // (size - 1)
    return (level, level, 0, 0xFF)  # BGRA


def image(size):
    rows = []
    for y in reversed(range(size)):  # bottom-up
        rows.append(b"".join(struct.pack("4B", *pixel(x, y, size)) for x in range(size)))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask_row * size


def main(path):
    sizes = (16, 32, 48)
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "cabtool.ico")
