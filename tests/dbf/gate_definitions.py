#!/usr/bin/env python3
"""Each gate's key makes its pass in one function, defined in its gate's file alone
(src/dbf/fieldguard.h, src/dbf/numberseek.h). A second definition elsewhere fails to link
where both meet in one link: a static library's program, or two objects of one shared
library. Between two shared libraries (the test build's) the linker lets each keep its
own, and a program's calls may reach either. So the libraries built are read here, and
each key's pass() must be defined by one object of one library, whatever its kind (a
definition written inline too). The engine's key is open to the engine's classes: their
functions must be defined by the engine's library alone.

Usage: gate_definitions.py HEADER... -- LIBRARY...   (the headers that declare the keys,
the program's libraries as built). A library nm can't read, or a key no library defines,
fails: a check that did not run never passes."""
import re
import subprocess
import sys


def mangled(*names):
    return "".join(f"{len(n)}{n}" for n in names)


def keys_of(header):
    """(namespace, key) of each key the header declares, and the classes the engine's key
    is open to."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    keys, friends = [], []
    for block in re.finditer(r"^namespace (\w*gate) \{\n(.*?)^\}  // namespace \1$", text, re.S | re.M):
        space = block.group(1)
        for key in re.finditer(r"^(?:struct|class) (\w+) \{\n(.*?)^\};", block.group(2), re.S | re.M):
            keys.append((space, key.group(1)))
            friends += re.findall(r"friend class dbf::(\w+);", key.group(2))
    return keys, friends


def definitions(library):
    """(place, symbol, kind) of every symbol the library defines: a place is the library
    and, in a static one, its object."""
    shared = not library.endswith(".a")
    done = subprocess.run(["nm", "--defined-only"] + (["-D"] if shared else ["-A"]) + [library],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise SystemExit(f"{library}: nm could not read it: {done.stderr.strip()}")
    for line in done.stdout.splitlines():
        if shared:
            place, rest = library, line
        else:
            m = re.match(r"^(.*?\.a:[^:]+):\s*(.*)$", line)
            if not m:
                continue
            place, rest = m.group(1), m.group(2)
        fields = rest.split()
        if len(fields) >= 3:
            yield place, fields[2], fields[1]


def main(argv):
    if "--" not in argv:
        raise SystemExit(__doc__)
    cut = argv.index("--")
    headers, libraries = argv[1:cut], argv[cut + 1:]
    keys, friends = [], []
    for header in headers:
        k, f = keys_of(header)
        keys += k
        friends += f
    if not keys or not libraries:
        raise SystemExit("gate_definitions.py: no keys or no libraries to read")
    wanted = {f"_ZN3dbf{mangled(space, key, 'pass')}Ev": f"dbf::{space}::{key}::pass()" for space, key in keys}
    engine = re.compile(r"^_ZNK?3dbf(?:" + "|".join(mangled(c) for c in friends) + r")") if friends else None
    places = {symbol: set() for symbol in wanted}
    engine_places = {}
    for library in libraries:
        for place, symbol, kind in definitions(library):
            if symbol in wanted:
                places[symbol].add(place)
            elif engine and kind == "T" and engine.match(symbol):
                engine_places.setdefault(symbol, set()).add(place)
    failed = False
    for symbol, name in sorted(wanted.items(), key=lambda item: item[1]):
        found = sorted(places[symbol])
        if not found:
            print(f"{name}: no library defines it (its gate's file must)", file=sys.stderr)
            failed = True
        elif len(found) > 1:
            print(f"{name}: defined {len(found)} times, in {', '.join(found)}: a second definition of a gate's "
                  f"key makes its pass past the gate (its gate's file alone defines it)", file=sys.stderr)
            failed = True
    owners = {re.sub(r"\.a:.*$", ".a", p) for ps in engine_places.values() for p in ps}
    for symbol, found in sorted(engine_places.items()):
        libs = {re.sub(r"\.a:.*$", ".a", p) for p in found}
        if len(libs) > 1 or len(owners) > 1:
            print(f"{symbol}: a function of the engine's classes (open to the engine's key) defined in "
                  f"{', '.join(sorted(found))}: the engine's library alone defines them", file=sys.stderr)
            failed = True
    if not engine_places and friends:
        print("gate_definitions.py: no library defines a function of the engine's classes", file=sys.stderr)
        failed = True
    if not failed:
        print(f"{len(wanted)} keys, each defined once; the engine's classes in {', '.join(sorted(owners))}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
