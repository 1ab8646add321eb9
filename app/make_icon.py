#!/usr/bin/env python3
"""Draws setup.ico: a blue-to-black gradient tile with a white box (an installer's box)."""
import struct
import sys


def pixel(x, y, size):
    edge = size // 8
    if edge <= x < size - edge and size // 2 - edge <= y < size - edge:  # the box
        if x in (edge, size - edge - 1) or y in (size // 2 - edge, size - edge - 1):
            return (0x40, 0x40, 0x40, 0xFF)
        return (0xF0, 0xF0, 0xF0, 0xFF)
    blue = 0xFF * (size - 1 - y) // (size - 1)
    return (blue, 0, 0, 0xFF)  # BGRA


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
    main(sys.argv[1] if len(sys.argv) > 1 else "setup.ico")
