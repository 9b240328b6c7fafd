#!/usr/bin/env bash
# Fails on a file opened for writing by its path outside the file tools. The program's
# folders are shared with other users, who may plant a link at any name it writes; the
# file tools (src/os/workfile.h) are the one way to make a file there: a work file made
# new and renamed into place, a lock file or journal opened only where it is a regular
# file. A stream or open(2) of a path elsewhere would follow the link, so each of these
# is refused in src/ and app/:
#   - std::ofstream, std::fstream (a read-write stream writes too)
#   - fopen, freopen
#   - open(2), openat(2), creat(2) of a path, unless it only reads: a call with O_RDONLY
#     and none of O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND on its line (a call whose
#     flags are not on its line counts as writing)
#   - pugixml's save_file
#   - os::createEntry, the bare folder change the file tools make their files with
# Reading (std::ifstream, O_RDONLY) is not refused: it writes nothing.
#
# The allow-list, each with why it needs what it does:
#   src/os/workfile.cpp    the file tools themselves
#   src/os/listing.cpp     the folder changes the file tools make through (createEntry)
#   src/os/listing.h       which declares them
#   src/dbf/filelock.cpp   the engine's handle on a table, memo or index file that is
#                          there already (made by the file tools), opened for its record
#                          writes with O_NOFOLLOW and refused where its name is a link,
#                          for the locks of a claim (which writes nothing), and its
#                          reopening through /proc/self/fd
#   src/dbf/journal.cpp    the engine's journal, opened with O_NOFOLLOW and refused where
#                          its name is a link (what a crash left there is read, never
#                          replaced), made through os::createNewFile
# Tests and benchmarks (tests/, bench/) are not checked: they build their fixtures,
# planted links among them.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/os/workfile.cpp
    src/os/listing.cpp
    src/os/listing.h
    src/dbf/filelock.cpp
    src/dbf/journal.cpp
)

isAllowed() {
    local f
    for f in "${allowed[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

streams='(^|[^A-Za-z0-9_])(std::)?(basic_)?o?fstream([^A-Za-z0-9_.>]|$)'
stdio='(^|[^A-Za-z0-9_])f(re)?open[[:space:]]*\('
posix='(^|[^A-Za-z0-9_.>:])(open|openat|creat)[[:space:]]*\('
global='(^|[^A-Za-z0-9_.>:])::(open|openat|creat)[[:space:]]*\('
writes='O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND'
xml='(\.|->)save_file[[:space:]]*\('
entry='(^|[^A-Za-z0-9_])(os::)?createEntry[[:space:]]*\('

failed=0
# The lines that name any of them, then each looked at closely.
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    lineNo=${rest%%:*}
    line=${rest#*:}
    isAllowed "$file" && continue
    code=${line%%//*}
    [[ $code =~ ^[[:space:]]*# ]] && continue  # an #include <fstream> opens nothing
    why=
    if [[ $code =~ $streams ]]; then
        why="a writing file stream"
    elif [[ $code =~ $stdio ]]; then
        why="fopen"
    elif [[ $code =~ $xml ]]; then
        why="save_file"
    elif [[ $code =~ $entry ]]; then
        why="createEntry"
    elif [[ $code =~ $global ]] || { [[ $code =~ $posix ]] && [[ $code =~ O_[A-Z] ]]; }; then
        # A call of open(2): the global one, or any open( given O_ flags. It only reads
        # when it says O_RDONLY and no flag that writes.
        if ! [[ $code =~ O_RDONLY ]] || [[ $code =~ $writes ]]; then why="open(2) with a flag that writes"; fi
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why opens a path outside the file tools (src/os/workfile.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' 'fstream|f(re)?open|open|creat|save_file|createEntry' src app | sort -t: -k1,1 -k2,2n)
exit $failed
