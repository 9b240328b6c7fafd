#!/usr/bin/env bash
# Fails where code outside the title model reads a title's start, end or alternative
# mark. The title model (src/print/walk.h: titleModel and the kinds of a title's lines)
# is the one rule for where a title starts and ends, how titles nest, whether a line
# lies in an alternative title and whether the paper bills it; every walk of a
# document's lines asks it (the print and the e-invoice, the surcharge lines, the
# carried total, the discount line, the range copy, the material order, the job
# analysis, the parts list, the bid writers, the editor's commands through
# src/editor/titlelines.h). A walk that read the marks itself would keep a title stack
# of its own and bill what the paper does not. So each of these is refused in src/ and
# app/ (or in the files and folders given as arguments):
#   - a line's kind tested against a title's kind word or a prefix of one: "TITELANFANG"
#     (start), "TITELENDE" (end), the print walk's "XTITELENDE" (the title summary's
#     line), "TITEL" … as an operand of == or != (xb::left(artsch, 5) == "TITEL" too), as
#     an argument of a comparing call (isKey, keyIs, keyWord, isKeyWord, isWord, is, eq,
#     startsWith, starts_with, endsWith, ends_with, compare, find, rfind, count, contains)
#     or in a braced list asked by .count, .find or .contains (std::set{…}.count(artsch))
#   - a title's alternative mark: the kind field (GA, or a call of a kind accessor named
#     …kind or …kindOf, such as kindOf(doc)) compared with "A" or 'A' (GA[0] == 'A', xb::left(GA, 1) == "A"), given
#     to a comparing call with "A" (GA.find("A"), startsWith(GA, "A")) or asked of a
#     braced list holding "A", on a line that names a title or an end line (TITEL, Titel,
#     title, end, Ende); an alternative position's own mark ("A" on its line) is the
#     line's, not a title's, and passes
#   - a title's number (TEIL, a title entry's tl) read for an alternative's "A" (compared
#     with "A" or 'A', its first character, a comparing call with "A") or made one ("A" +
#     TEIL): a title numbered "A1" is a title like any other; which is an alternative
#     the model answers (TitleModel::alternative, TitleEntry::alternative)
#   - either written over two lines: a line that ends in an operator, an open call or a
#     comma is read with the line after it, and so is a line the next one goes on with
#     an operator or a member call
#   - any spelling of a title's kind word as a literal ("TITELANFANG", "TITELENDE",
#     "XTITELENDE"; u8"…", L"…", R"(…)", std::string("…"), std::string_view("…")) on a
#     line that does not only name or write it: whatever call, operator or expression
#     reads it (xb::at, strncmp, std::regex_search, a comparing helper of any name) is
#     refused. What passes is a list of literals (the key words that are no articles, a
#     braced list not asked), the argument of a call that writes a line or field
#     (append, appendTitleLine, text, Value, fieldPut, putField, slots) and a kind given
#     to a line by assignment (artsch = "TITELENDE";)
#   - a line's kind field (l.GA, GA read by its field name, a kind accessor's answer)
#     compared with an alternative or eventual mark ("A", "E") on any line: what such a
#     mark means for a line (billed, an alternative for each unit of its head) is the
#     model's `billed`. A local copy of the kind (ga == "A") is the position's own and
#     passes, as does the field's name given to a write (set(line, "GA", …)).
#   - a line's amount computed: a document line's price or wage (BPREIS, LOHN, read as a
#     field, a member or by the field's name) on a line with the job's factors (FAKTOR1,
#     FAKTOR2, faktor1, faktor2, the walk's fdf1, fdf2, f1alt, f2alt). What the paper bills
#     of a line (its unit price and total under the factors, the copper surcharge and the
#     rounding) is the model's lineAmounts; the paper, the bids and the e-invoice take it
#     from there. A wage written to a field (l.LOHN = …) is no read and passes. Refused
#     too is the same in two steps: the factors held in a variable (double f = … faktor1 …) and
#     a price or wage read with that variable on one of the five lines after.
# Naming the words otherwise passes: writing a title's lines (an import, the title block
# in the editor), the lists of key words that are no articles. Lines are read as the
# compiler reads them (scripts/gatecheck.py): a comment says nothing, a line after a text
# holding "//" or a preprocessor line is code.
#
# Reads it cannot see: a kind word held in a variable or put together. The rule above
# holds them for the reader.
#
# The allow-list, exactly the model's own files:
#   src/print/walk.cpp    the title model and the print walk it drives
#   src/print/walk.h      which declares them
# One file may read a line's price with the job's factors for a figure that is no amount
# billed: the job analysis's sales value of material (src/jobtools/anamask.cpp, unrounded,
# as the costing sums it).
# Tests (tests/) are not checked: they build documents of every shape. The check's own
# cases: tests/scripts/title_walks_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/print/walk.cpp
    src/print/walk.h
)

costings=(
    src/jobtools/anamask.cpp
)

. scripts/gatecheck.sh

isCosting() {
    local f
    for f in "${costings[@]}"; do [ "$1" = "$f" ] && return 0; done
    return 1
}

calls='isKey|keyIs|keyWord|isKeyWord|isWord|is|eq|startsWith|starts_with|endsWith|ends_with|compare|find|rfind|count|contains'
word='"X?TITEL[A-Z]*[[:space:]]*"'
compared="(==|!=)[[:space:]]*${word}|${word}[[:space:]]*(==|!=)"
tested="(^|[^A-Za-z0-9_])(${calls})[[:space:]]*\\(.*${word}"
listed="\\{[^}]*${word}[^}]*\\}[[:space:]]*\\.(count|find|contains)[[:space:]]*\\("
field='(^|[^A-Za-z0-9_])(GA([^A-Za-z0-9_]|$)|([A-Za-z0-9_]*[Kk]ind|[A-Za-z0-9_]*[Kk]indOf)[[:space:]]*\()'
a="(\"A\"|'A'|\"E\"|'E')"
# The kind field as a line's member, a field read by its name or a kind accessor's answer
# (not the field's name given to a write).
read='((^|[^A-Za-z0-9_"])GA([^A-Za-z0-9_"]|$)|"GA"[[:space:]]*\)|([A-Za-z0-9_]*[Kk]ind|[A-Za-z0-9_]*[Kk]indOf)[[:space:]]*\()'
mark="${read}.*(==|!=)[[:space:]]*${a}|${a}[[:space:]]*(==|!=).*${read}"
# Any spelling of a title's kind word as a literal: plain, u8/L/u/U, raw.
literal='(u8|[LuU])?R?"(\()?X?TITEL[AE][A-Z]*[[:space:]]*(\))?"'
# The forms that only name or write the words: a list of literals, the argument of a
# call that writes a line or a field, an assignment of a kind that a line is given.
writers='append|appendTitleLine|text|Value|fieldPut|putField|slots'
inList="\\{[[:space:]]*(\"[^\"]*\"[[:space:]]*,[[:space:]]*)*${literal}|^[[:space:]]*(\"[^\"]*\"[[:space:]]*,?[[:space:]]*)+(\\}.*)?$"
written="(^|[^A-Za-z0-9_])(${writers})[[:space:]]*\\([^()]*${literal}|(^|[^=!<>])=[[:space:]]*${literal}[[:space:]]*[;,}]"
markCall="${field}.*(${calls})[[:space:]]*\\([^()]*\"A\"|(^|[^A-Za-z0-9_])(${calls})[[:space:]]*\\(.*${field}.*\"A\""
markList="\\{[^}]*\"A\"[^}]*\\}[[:space:]]*\\.(count|find|contains)[[:space:]]*\\(.*${field}"
titled='TITEL|[Tt]itel|[Tt]itle|(^|[^A-Za-z])[Ee]nde?([^A-Za-z_]|$)'
factor='(^|[^A-Za-z0-9_])(FAKTOR[12]|faktor[12]|fdf[12]|f[12]alt)([^A-Za-z0-9_]|$)'
# The stored price or wage read (not a wage written to a field: LOHN = …).
priceRead='(^|[^A-Za-z0-9_])(BPREIS|bpreis)([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_])(LOHN|lohn)[[:space:]]*([^A-Za-z0-9_=[:space:]]|==|$)'
hint="TITEL|\"[AE]\"|'[AE]'|FAKTOR[12]|faktor[12]|fdf[12]|f[12]alt"
label='(^|[^A-Za-z0-9_"])(TEIL|tl)([^A-Za-z0-9_"]|$)'
aMark="(\"A\"|'A')"
labelMark="${label}.*(==|!=)[[:space:]]*${aMark}|${aMark}[[:space:]]*(==|!=).*${label}|(^|[^A-Za-z0-9_])(${calls})[[:space:]]*\\(.*${label}.*${aMark}|\"A\"[[:space:]]*\\+[[:space:]]*[A-Za-z0-9_.>-]*(TEIL|tl)([^A-Za-z0-9_]|$)"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

# The lines of codeLines on standard input ("file:line:code"), each read with the line
# before it where that one goes on (it ends in an operator, an open call or a comma) and
# with the line after it where this one goes on or the next begins with an operator or a
# member call.
joinedLines() {
    awk '
        function goesOn(c) { return c ~ /(==|!=|&&|\|\||[(,])[[:space:]]*$/ }
        function flush(   i, text) {
            for (i = 1; i <= n; ++i) {
                text = code[i]
                if (i > 1 && goesOn(code[i - 1])) text = code[i - 1] " " text
                if (i < n && (goesOn(code[i]) || code[i + 1] ~ /^[[:space:]]*(==|!=|&&|\|\||\.|->)/))
                    text = text " " code[i + 1]
                print name ":" i ":" text
            }
            n = 0
        }
        {
            i = index($0, ":"); file = substr($0, 1, i - 1); rest = substr($0, i + 1)
            if (file != name) { if (n) flush(); name = file }
            code[++n] = substr(rest, index(rest, ":") + 1)
        }
        END { if (n) flush() }
    '
}

failed=0
while IFS= read -r hit; do
    takeHit "$hit"
    isAllowed "$file" && continue
    why=
    if [[ $code =~ $compared ]] || [[ $code =~ $tested ]] || [[ $code =~ $listed ]]; then
        why="tests a title's kind"
    elif [[ $code =~ $literal ]] && ! [[ $code =~ $inList ]] && ! [[ $code =~ $written ]]; then
        why="names a title's kind word to read it"
    elif [[ $code =~ $labelMark ]]; then
        why="reads a title's number for an alternative"
    elif [[ $code =~ $mark ]]; then
        why="reads an alternative or eventual mark"
    elif { [[ $code =~ $markCall ]] || [[ $code =~ $markList ]]; } && [[ $code =~ $titled ]]; then
        why="reads a title's alternative mark"
    elif [[ $code =~ $factor ]] && [[ $code =~ $priceRead ]] && ! isCosting "$file"; then
        why="computes a line's amount"
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why outside the title model (src/print/walk.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(codeLines "${targets[@]}" | joinedLines | grep -E "$hint")

# The job's factors held in a variable and a line's price read with it on one of the
# five lines after: the same amount computed in two steps.
while IFS=$'\t' read -r file lineNo line; do
    isAllowed "$file" && continue
    isCosting "$file" && continue
    echo "$file:$lineNo: computes a line's amount with the factors held in a variable outside the title model (src/print/walk.h): $line" >&2
    failed=1
done < <(codeLines "${targets[@]}" | awk -v factor="$factor" -v price="$priceRead" '
             {
                 i = index($0, ":"); file = substr($0, 1, i - 1); rest = substr($0, i + 1)
                 i = index(rest, ":"); no = substr(rest, 1, i - 1) + 0; c = substr(rest, i + 1)
                 if (file != name) { name = file; held = "" }
             }
             c ~ factor && match(c, /(double|float|auto)[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=/) {
                 v = substr(c, RSTART, RLENGTH); sub(/^(double|float|auto)[ \t]+/, "", v); sub(/[ \t]*=$/, "", v)
                 held = v; until = no + 5; next
             }
             held != "" && no <= until && c ~ price && c ~ ("(^|[^A-Za-z0-9_])" held "([^A-Za-z0-9_]|$)") {
                 t = c; sub(/^[ \t]+/, "", t); printf "%s\t%d\t%s\n", name, no, t; held = ""
             }
         ')
exit $failed
