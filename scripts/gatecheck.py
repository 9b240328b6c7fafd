"""What the gate checks written in Python share, as scripts/gatecheck.sh is for those in
bash: the C++ sources a check reads, and a line of them without its comment."""
import os


def sources(targets):
    """Every .cpp and .h file given, or lying under a folder given, each folder's files in
    the order of their names."""
    for target in targets:
        if os.path.isfile(target):
            yield target
            continue
        for folder, _, files in os.walk(target):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def code_of(line):
    """The line without its comment."""
    return line.split("//", 1)[0]
