# What the gate checks in this folder share, sourced by each after it changed to the
# repository's root: whether a file is on the check's list of the gate's own files (the
# array `allowed`), and a hit of grep -n ("file:line:text") taken apart.

isAllowed() {
    local f
    for f in "${allowed[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

# Sets `file`, `lineNo`, `line` and `code` (the line with its // comment cut) from the hit $1.
takeHit() {
    file=${1%%:*}
    local rest=${1#*:}
    lineNo=${rest%%:*}
    line=${rest#*:}
    code=${line%%//*}
}
