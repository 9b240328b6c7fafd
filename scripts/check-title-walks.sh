#!/usr/bin/env bash
# Fails where code outside the title model reads a title's start, end or alternative
# mark. The title model (src/print/walk.h: titleModel and the kinds of a title's lines)
# is the one rule for where a title starts and ends, how titles nest and whether a line
# lies in an alternative title; every walk of a document's lines asks it (the print and
# the e-invoice, the surcharge lines, the carried total, the discount line, the range
# copy, the material order, the job analysis, the bid writers, the editor's commands
# through src/editor/titlelines.h). A walk that read the marks itself would keep a title
# stack of its own and bill what the paper does not. So each of these is refused in src/
# and app/ (or in the files and folders given as arguments):
#   - a line's kind tested against a title's kind word: "TITELANFANG" (start),
#     "TITELENDE" (end) or the print walk's "XTITELENDE" (the title summary's line) as an
#     operand of == or !=, or as an argument of a comparing call (isKey, keyWord,
#     isKeyWord, is, eq, startsWith, starts_with, compare, rfind)
#   - a title's alternative mark: a GA field compared with "A" on a line that names a
#     title or an end line (TITEL, Titel, title, end, Ende); an alternative position's own
#     mark ("A" on its line) is the line's, not a title's, and passes
# Naming the words otherwise passes: writing a title's lines (an import, the title block
# in the editor), the lists of key words that are no articles.
#
# Reads it cannot see: a kind word held in a variable or put together, a comparison
# spread over lines. The rule above holds them for the reader.
#
# The allow-list, exactly the model's own files:
#   src/print/walk.cpp    the title model and the print walk it drives
#   src/print/walk.h      which declares them
# Tests (tests/) are not checked: they build documents of every shape. The check's own
# cases: tests/scripts/title_walks_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/print/walk.cpp
    src/print/walk.h
)

. scripts/gatecheck.sh

word='"X?TITEL(ANFANG|ENDE)[[:space:]]*"'
compared="(==|!=)[[:space:]]*${word}|${word}[[:space:]]*(==|!=)"
tested="(^|[^A-Za-z0-9_])(isKey|keyWord|isKeyWord|is|eq|startsWith|starts_with|compare|rfind)[[:space:]]*\\(.*${word}"
mark='(^|[^A-Za-z0-9_])GA([^A-Za-z0-9_]|$).*(==|!=)[[:space:]]*"A"|"A"[[:space:]]*(==|!=).*(^|[^A-Za-z0-9_])GA([^A-Za-z0-9_]|$)'
titled='TITEL|[Tt]itel|[Tt]itle|(^|[^A-Za-z])[Ee]nde?([^A-Za-z_]|$)'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

failed=0
while IFS= read -r hit; do
    takeHit "$hit"
    isAllowed "$file" && continue
    why=
    if [[ $code =~ $compared ]] || [[ $code =~ $tested ]]; then
        why="tests a title's kind"
    elif [[ $code =~ $mark ]] && [[ $code =~ $titled ]]; then
        why="reads a title's alternative mark"
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why outside the title model (src/print/walk.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(grep -rnHE --include='*.cpp' --include='*.h' 'TITEL|"A"' "${targets[@]}" | sort -t: -k1,1 -k2,2n)
exit $failed
