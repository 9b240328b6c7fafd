#!/usr/bin/env bash
# Fails when a compile line of the build folder BUILD names the checkout's folder other
# than in a path that ccache rewrites (include folders, forced includes, the source,
# the object and its dependency file, the map of `__FILE__`'s folder): a path in a define or an option keeps ccache from
# serving one clone's objects to another. The one source that must know where the
# checkout's forms are, the program's installforms.cpp, is the exception.
set -euo pipefail
build=${1:?usage: check-compile-paths.sh BUILD}
root=$(cd "$(dirname "$0")/.." && pwd)
python3 - "$root" "$build/compile_commands.json" <<'EOF'
import json, shlex, sys
root, commands = sys.argv[1], sys.argv[2]
rewritten = {"-I", "-isystem", "-include", "-o", "-c", "-MF", "-MT", "-MQ"}
macro_map = "-fmacro-prefix-map=" + root + "/="
allowed = {"src/print/installforms.cpp"}
bad = []
for entry in json.load(open(commands)):
    if any(entry["file"].endswith("/" + f) for f in allowed):
        continue
    args = shlex.split(entry["command"])
    for i, arg in enumerate(args):
        if root not in arg or args[i - 1] in rewritten or arg in (entry["file"], macro_map):
            continue
        if any(arg.startswith(o) and arg[len(o):].startswith(root) for o in rewritten):
            continue
        bad.append(f"{entry['file']}: {arg}")
if bad:
    print("check-compile-paths: the checkout's folder in compile lines:", *bad[:20], sep="\n  ")
    sys.exit(1)
EOF
