#!/usr/bin/env python3
"""Writes the damaged panel files of tests/data/bad/ (panelfile-*.q*).

Each file is named after what it breaks; tests/panelfile/test_panel_file_reader.cpp
holds the outcome expected of each. Run from the repository root:
    tools/panelfile/make_bad_panel_files.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "bad")


def palette():
    # 256 device colours: a grey ramp; the fixed entries do not matter to a reader.
    return b"".join(struct.pack(">H", ((i >> 3) << 11) | ((i >> 3) << 5) | (i >> 3)) for i in range(256))


def chunk(width, height, data=None, type_=b"IDAT", crc_delta=0, length=None):
    if data is None:
        rows = b"".join(b"\x00" + bytes((x + y) % 235 for x in range(width)) for y in range(height))
        data = zlib.compress(rows)
    crc = (zlib.crc32(type_ + data) ^ crc_delta) & 0xFFFFFFFF
    n = len(data) if length is None else length
    return struct.pack(">I", n) + type_ + data + struct.pack(">I", crc)


def raw():
    return b"\xff\xd8" + bytes(i % 235 for i in range(4096)) + b"\xff\xd9"


def header(code, count):
    return code + struct.pack(">H", count)


FILES = {
    # kinds 0..3: a run that stops early keeps what it read and succeeds
    "panelfile-chunk-length-past-end.qpa": header(b"pa", 2) + palette() + chunk(256, 64)
    + chunk(256, 64, length=0x7FFFFFF0)[:40],
    "panelfile-count-65535-one-picture.qpb": header(b"pb", 65535) + palette() + raw(),
    "panelfile-raw-record-cut-short.qpm": header(b"pm", 1) + palette() + raw()[:1000],
    "panelfile-palette-cut-short.qpa": header(b"pa", 1) + palette()[:100],
    "panelfile-deflate-garbage.qpl": header(b"pl", 1) + palette() + chunk(256, 64, data=b"\x78\x9c" + bytes(range(7, 250))),
    "panelfile-extra-image-data.qpl": header(b"pl", 1) + palette() + chunk(
        256, 64, data=zlib.compress(b"\x00" * (65 * 257))),
    "panelfile-too-little-image-data.qpl": header(b"pl", 1) + palette() + chunk(
        256, 64, data=zlib.compress(b"\x00" * (257 * 10))),
    "panelfile-chunk-type-ihdr.qpl": header(b"pl", 1) + palette() + chunk(256, 64, type_=b"IHDR"),
    # unreadable files and broken pairs fail
    "panelfile-uppercase-code.qpa": header(b"PA", 1) + palette() + chunk(256, 64),
    "panelfile-code-with-zero-byte.qpa": header(b"p\x00", 1) + palette() + chunk(256, 64),
    "panelfile-header-cut-short.qpl": b"pl\x00",
    "panelfile-pair-small-crc.qpw": header(b"pw", 2) + palette() + chunk(256, 64) + palette()
    + chunk(64, 64, crc_delta=1),
    "panelfile-pair-missing-small.qpw": header(b"pw", 2) + palette() + chunk(256, 64),
    "panelfile-pair-small-sized-large.qpw": header(b"pw", 2) + palette() + chunk(64, 64) + palette()
    + chunk(64, 64),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"{len(FILES)} files written to {os.path.normpath(OUT)}")
