#!/usr/bin/env python3
"""Draws cabtool.ico: a teal-to-black gradient tile with three white stacked disks (a medium)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../scripts/lib'))
from ico import write_ico  # noqa: E402


def pixel(x, y, size):
    edge = size // 8
    band = max(2, size // 8)
    for k in range(3):  # three disks, the lowest at the bottom edge
        top = size - edge - (k + 1) * (band + max(1, size // 16))
        if edge <= x < size - edge and top <= y < top + band:
            return (0xF0, 0xF0, 0xF0, 0xFF)
    level = 0xC0 * (size - 1 - y) // (size - 1)
    return (level, level, 0, 0xFF)  # BGRA



if __name__ == "__main__":
    write_ico(sys.argv[1] if len(sys.argv) > 1 else "cabtool.ico", pixel)
