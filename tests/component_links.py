#!/usr/bin/env python3
"""Checks that each component library uses only symbols of itself and the components it
depends on (directly or through them): a call that runs up the layers fails here.

Arguments: the nm program, then one NAME=LIBRARY=DEP,DEP,... for each component."""
import subprocess
import sys


def symbols(nm, library, *flags):
    out = subprocess.run([nm, *flags, library], check=True, capture_output=True, text=True)
    names = set()
    for line in out.stdout.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[-2] in ("U",) and "-u" in flags:
            names.add(parts[-1])
        elif len(parts) >= 3 and "--defined-only" in flags and parts[-2] in "TDBRVW":
            names.add(parts[-1])
    return names


def main():
    nm = sys.argv[1]
    components = {}
    for arg in sys.argv[2:]:
        name, library, deps = arg.split("=")
        components[name] = (library, [d for d in deps.split(",") if d])

    def below(name, seen=None):
        seen = set() if seen is None else seen
        for dep in components[name][1]:
            if dep not in seen:
                seen.add(dep)
                below(dep, seen)
        return seen

    defined = {name: symbols(nm, lib, "--defined-only") for name, (lib, _) in components.items()}
    faults = []
    for name, (library, _) in components.items():
        allowed = below(name) | {name}
        for symbol in sorted(symbols(nm, library, "-u")):
            owners = [other for other, names in defined.items() if symbol in names]
            if owners and not any(owner in allowed for owner in owners):
                faults.append(f"{name} uses {symbol} of {', '.join(owners)}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(components)} components link only downward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
