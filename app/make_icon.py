#!/usr/bin/env python3
"""Draws setup.ico: a blue-to-black gradient tile with a white box (an installer's box)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '../scripts/lib'))
from ico import write_ico  # noqa: E402


def pixel(x, y, size):
    edge = size // 8
    if edge <= x < size - edge and size // 2 - edge <= y < size - edge:  # the box
        if x in (edge, size - edge - 1) or y in (size // 2 - edge, size - edge - 1):
            return (0x40, 0x40, 0x40, 0xFF)
        return (0xF0, 0xF0, 0xF0, 0xFF)
    blue = 0xFF * (size - 1 - y) // (size - 1)
    return (blue, 0, 0, 0xFF)  # BGRA



if __name__ == "__main__":
    write_ico(sys.argv[1] if len(sys.argv) > 1 else "setup.ico", pixel)
