# What the gate checks in this folder share, sourced by each after it changed to the
# repository's root: whether a file is on the check's list of the gate's own files (the
# array `allowed`), a hit of grep -n ("file:line:text") taken apart, and the walk over
# the hits that reports each one a check's own rule finds.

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

# Reads grep hits ("file:line:text", in the order to report them) on standard input and,
# for each in a file off the allow-list and not on a comment's line, calls the function
# named $1, which sets `why` from `code` (empty: nothing found). Prints each finding, its
# `why` followed by the words $2 and the line, and answers 1 where it printed one.
refuseHits() {
    local classify=$1 past=$2 found=0
    while IFS= read -r hit; do
        takeHit "$hit"
        isAllowed "$file" && continue
        [[ $code =~ ^[[:space:]]*(#|\*) ]] && continue
        why=
        "$classify"
        if [ -n "$why" ]; then
            echo "$file:$lineNo: $why $past: ${line#"${line%%[![:space:]]*}"}" >&2
            found=1
        fi
    done
    return $found
}
