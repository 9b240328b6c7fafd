# What the gate checks in this folder share, sourced by each after it changed to the
# repository's root: the sources' lines as the compiler reads them, whether a file is on
# the check's list of the gate's own files (the array `allowed`), a line taken apart, and
# the walk over the lines that reports each one a check's own rule finds.

# Prints each line of the C++ sources under the targets $@ (files or folders) as the
# compiler reads it, as grep -rnH prints a line ("file:line:code"): its comments blanked
# (a // inside a text is none), preprocessor lines and texts kept (scripts/gatecheck.py).
# A check filters them with grep -E, never reading the files itself.
codeLines() {
    python3 scripts/gatecheck.py lines "$@"
}

isAllowed() {
    local f
    for f in "${allowed[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

# Sets `file`, `lineNo` and `line` from the line $1 of codeLines ("file:line:code"), and
# `code` to the same code.
takeHit() {
    file=${1%%:*}
    local rest=${1#*:}
    lineNo=${rest%%:*}
    line=${rest#*:}
    code=$line
}

# Reads lines of codeLines (in the order to report them) on standard input and, for each
# in a file off the allow-list, calls the function named $1, which sets `why` from
# `code` (empty: nothing found). Prints each finding, its `why` followed by the words $2
# and the line, and answers 1 where it printed one.
refuseHits() {
    local classify=$1 past=$2 found=0
    while IFS= read -r hit; do
        takeHit "$hit"
        isAllowed "$file" && continue
        why=
        "$classify"
        if [ -n "$why" ]; then
            echo "$file:$lineNo: $why $past: ${line#"${line%%[![:space:]]*}"}" >&2
            found=1
        fi
    done
    return $found
}
