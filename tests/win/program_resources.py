#!/usr/bin/env python3
"""Checks what the shell and the loader read from velmora.exe's resources: its version
(in the numbers and in the strings the file's properties show), its icon, and its
manifest (run as the invoker, the Windows versions it supports). The Windows tests must
run under the manifest the program ships with: win_tests.exe carries the same one.

    program_resources.py VELMORA_EXE WIN_TESTS_EXE ICON VERSION PRODUCT_NAME COMPANY_NAME
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def resources(path):
    """{type: {id: bytes}} of a PE file's resource section (first language of each)."""
    data = open(path, "rb").read()
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path} is not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, _ = struct.unpack_from("<II", data, directories + 2 * 8)
    table = optional + optional_size
    for i in range(sections):
        _, _, rva, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if rva <= rsrc_rva < rva + raw_size:
            base = raw_at + rsrc_rva - rva
            delta = rva - raw_at
            break
    else:
        raise ValueError(f"{path} has no resources")

    def entries(at):
        named, numbered = struct.unpack_from("<12xHH", data, base + at)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + at + 16 + 8 * i)
            yield name, target

    found = {}
    for type_id, type_at in entries(0):
        for name_id, name_at in entries(type_at & 0x7FFFFFFF):
            _, leaf = next(entries(name_at & 0x7FFFFFFF))
            data_rva, size = struct.unpack_from("<II", data, base + leaf)
            found.setdefault(type_id, {})[name_id] = data[data_rva - delta:data_rva - delta + size]
    return found


def version_strings(block):
    """The StringFileInfo values of a VS_VERSIONINFO block."""
    strings = {}

    def walk(at, end, depth):
        while at < end:
            length, value_length, _ = struct.unpack_from("<HHH", block, at)
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if depth == 3:
                strings[key] = block[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
            elif (depth == 1 and key == "StringFileInfo") or depth == 2:
                walk(value_at, at + length, depth + 1)
            at = (at + length + 3) & ~3

    length, value_length, _ = struct.unpack_from("<HHH", block, 0)
    children = (6 + len("VS_VERSION_INFO\0") * 2 + 3) & ~3
    children = (children + value_length + 3) & ~3
    walk(children, length, 1)
    return strings


def main():
    program, tests, icon, version, product, company = sys.argv[1:7]
    shipped = resources(program)
    numbers = tuple(int(n) for n in version.split("."))

    block = shipped.get(RT_VERSION, {}).get(1)
    if check(block is not None, "no version resource"):
        fixed = block.find(struct.pack("<I", 0xFEEF04BD))
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", block, fixed + 8)
        as_numbers = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        check(as_numbers(file_ms, file_ls) == numbers, f"file version {as_numbers(file_ms, file_ls)}")
        check(as_numbers(product_ms, product_ls) == numbers,
              f"product version {as_numbers(product_ms, product_ls)}")
        strings = version_strings(block)
        for key, expected in (("ProductName", product), ("CompanyName", company),
                              ("FileVersion", version), ("ProductVersion", version)):
            check(strings.get(key) == expected, f"{key} is {strings.get(key)!r}, not {expected!r}")

    # The shell shows the icon group of the lowest ID: the program's, with every image of
    # the .ico file.
    groups = shipped.get(RT_GROUP_ICON, {})
    if check(groups and min(groups) == 1, f"the first icon group is not 1: {sorted(groups)}"):
        ico = open(icon, "rb").read()
        images = struct.unpack_from("<H", ico, 4)[0]
        group = groups[1]
        count = struct.unpack_from("<H", group, 4)[0]
        check(count == images, f"the icon group has {count} images, the .ico {images}")
        for i in range(count):
            size, icon_id = struct.unpack_from("<8xIH", group, 6 + 14 * i)
            offset = struct.unpack_from("<12xI", ico, 6 + 16 * i)[0]
            check(shipped[RT_ICON].get(icon_id) == ico[offset:offset + size],
                  f"icon image {i} is not the .ico's")

    manifest = shipped.get(RT_MANIFEST, {}).get(1)
    if check(manifest is not None, "no application manifest (RT_MANIFEST 1)"):
        root = ET.fromstring(manifest)
        levels = [e.get("level") for e in root.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
        check(levels == ["asInvoker"], f"requested execution levels {levels}")
        ids = {e.get("Id").lower() for e in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
        for os_id, name in SUPPORTED_OS.items():
            check(os_id in ids, f"Windows {name} is not among the supported systems")
        identity = root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
        check(identity is not None and identity.get("version") == version,
              "the manifest's own version is not the program's")
        check(resources(tests).get(RT_MANIFEST, {}).get(1) == manifest,
              "the Windows tests run under another manifest than the program")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
