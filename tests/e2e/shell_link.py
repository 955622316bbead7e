#!/usr/bin/env python3
"""Prints a shell link's (.lnk) target path and working directory, one a line.

Reads the Shell Link Binary File Format (MS-SHLLINK): a 76-byte header with the link's
flags, an optional item ID list, an optional LinkInfo block holding the target's local
path, then the string data blocks in a fixed order.
"""
import struct
import sys

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, start, wide):
    if wide:
        end = start
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[start:end].decode("utf-16-le")
    return data[start:data.index(b"\0", start)].decode("cp1252")


def read_link(data):
    header_size, clsid, flags = struct.unpack_from("<I16sI", data, 0)
    if header_size != 0x4C or clsid != LINK_CLSID:
        raise ValueError("not a shell link")
    at = header_size
    if flags & HAS_ID_LIST:
        (size,) = struct.unpack_from("<H", data, at)
        at += 2 + size
    target = ""
    if flags & HAS_LINK_INFO:
        info = data[at:]
        (size, info_header, info_flags, _, base_path) = struct.unpack_from("<IIIII", info, 0)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if info_header >= 0x24:
                (wide_base,) = struct.unpack_from("<I", info, 0x1C)
                target = c_string(info, wide_base, True)
            else:
                target = c_string(info, base_path, False)
        at += size
    wide = bool(flags & IS_UNICODE)
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            at += 2
            length = count * (2 if wide else 1)
            raw = data[at:at + length]
            strings[flag] = raw.decode("utf-16-le") if wide else raw.decode("cp1252")
            at += length
    return target or strings.get(HAS_RELATIVE_PATH, ""), strings.get(HAS_WORKING_DIR, "")


def main():
    with open(sys.argv[1], "rb") as link:
        target, working_dir = read_link(link.read())
    print(target)
    print(working_dir)


if __name__ == "__main__":
    main()
