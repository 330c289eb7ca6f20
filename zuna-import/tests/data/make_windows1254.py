#!/usr/bin/env python3
"""Writes windows1254.txt: each byte and the code point it decodes to, from
Python's own cp1254 codec; the bytes the code page leaves undefined map to
the code point of the same value."""
from pathlib import Path

lines = ["# byte code-point (from the cp1254 codec; undefined bytes map to themselves)"]
for b in range(256):
    try:
        cp = ord(bytes([b]).decode("cp1254"))
    except UnicodeDecodeError:
        cp = b
    lines.append(f"{b:02X} {cp:04X}")
Path(__file__).with_name("windows1254.txt").write_text("\n".join(lines) + "\n")
