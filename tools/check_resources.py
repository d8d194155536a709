#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a compiled Windows resource file (windres -O res) for the program
icon: an RT_GROUP_ICON named MAINICON whose entries all point at RT_ICON
resources present in the file, with the sizes and depths the icon carries;
and for its version: an RT_VERSION resource in French whose ProductVersion
and FileVersion are VERSION and whose FileDescription is in French.

    tools/check_resources.py lignomat.res VERSION
"""

import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
EXPECTED = sorted([(48, 8), (32, 8), (24, 8), (16, 8), (256, 32), (48, 32), (32, 32), (24, 32), (16, 32)])


def read_id(data, offset):
    """A resource type or name: 0xFFFF then a number, or a UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, offset)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources(data):
    offset = 0
    while offset + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, offset)
        kind, after = read_id(data, offset + 8)
        name, after = read_id(data, after)
        body = data[offset + header: offset + header + size]
        if size:
            yield kind, name, body
        offset = (offset + header + size + 3) & ~3


def version_strings(body):
    """The StringFileInfo values of a VS_VERSIONINFO block, by name, with the
    language block's name under "language"."""
    strings = {}

    def walk(offset, end, depth):
        while offset + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", body, offset)
            if length == 0:
                return
            key, after = read_id(body, offset + 6)
            after = (after + 3) & ~3
            if depth == 2:
                strings["language"] = key
            if depth == 3 and kind == 1:
                strings[key] = body[after:after + 2 * value_length].decode("utf-16-le").rstrip("\0")
            elif depth < 3 and key not in ("VarFileInfo",):
                walk(after + (52 if depth == 0 else 0), offset + length, depth + 1)
            offset = (offset + length + 3) & ~3

    walk(0, len(body), 0)
    return strings


def check_version(found, expected):
    versions = [body for kind, _, body in found if kind == RT_VERSION]
    if len(versions) != 1:
        sys.exit(f"expected one version resource, found {len(versions)}")
    strings = version_strings(versions[0])
    if strings.get("language") != "040C04B0":
        sys.exit(f"version strings in {strings.get('language')}, expected French (040C04B0)")
    for key in ("ProductVersion", "FileVersion"):
        if strings.get(key) != expected:
            sys.exit(f"{key} {strings.get(key)!r}, expected {expected!r}")
    if "téléphoniques" not in strings.get("FileDescription", ""):
        sys.exit(f"FileDescription {strings.get('FileDescription')!r} is not the French one")
    print(f"version {expected} en français : {strings['FileDescription']}")


def main():
    data = open(sys.argv[1], "rb").read()
    found = list(resources(data))
    check_version(found, sys.argv[2])
    icons = {name: body for kind, name, body in found if kind == RT_ICON}
    groups = [(name, body) for kind, name, body in found if kind == RT_GROUP_ICON]
    if [name for name, _ in groups] != ["MAINICON"]:
        sys.exit(f"expected one icon group MAINICON, found {[name for name, _ in groups]}")
    body = groups[0][1]
    _, kind, count = struct.unpack_from("<HHH", body, 0)
    images = []
    for i in range(count):
        width, _, _, _, _, bits, size, ident = struct.unpack_from("<BBBBHHIH", body, 6 + 14 * i)
        if ident not in icons or len(icons[ident]) != size:
            sys.exit(f"entry {i} points at a missing or shorter image {ident}")
        images.append((width or 256, bits))
    if kind != 1 or sorted(images) != EXPECTED:
        sys.exit(f"icon images {sorted(images)}, expected {EXPECTED}")
    print(f"MAINICON: {count} images, all present: {sorted(images)}")


if __name__ == "__main__":
    main()
