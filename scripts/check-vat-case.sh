#!/usr/bin/env bash
# Fails where code outside the VAT case decides a VAT rate from a country. The VAT case
# (src/common/vatcase.h: germanVatDue, vatCategory, exemptionReason, over one table of
# countries and one of the territories outside the EU's VAT territory) is the one rule
# for the place of supply: whether a document charges German VAT, and if not, which
# case it is (an export, an intra-community supply, a reverse charge). The header pages'
# proposal (src/print/vatchoice.cpp), the note on paper (src/print/vatnote.cpp) and the
# e-invoice's category ask it. So each of these is refused in src/ and app/ (or in the
# files and folders given as arguments):
#   - a call of the VAT case's country rules, which only the VAT case combines into a
#     case: inEu, euBusinessAbroad, placeOutsideVatTerritory, germanVatDue, and
#     whose VAT id makes a business of another member state (foreignEuVatId,
#     vatIdAbroadFault)
#   - a call of holdsWork (src/print/walk.h) outside the title model's own files: whether
#     a document bills work or goods alone, which decides its case abroad, is asked of
#     documentBillsWork (src/print/vatchoice.h), the one answer the header page, the
#     note and the e-invoice take
#   - a statement that names a VAT rate, the VAT charged or the "mit USt" choice
#     (mitust, ustzdf, ustz, USTZ, mwst, MWST, MwSt, al_mwst, al_sust, usteuer, ustkenn,
#     vatRate, rate, in their spellings) beside a country or a post code (IKZ, ikz,
#     ikzdf, LAND, land, PLZ, isoCountry, country, iso, postcode, a country compared
#     with "D", "DE" or "DEU"), unless it asks the VAT case itself (vatCategory,
#     exemptionReason)
#   - a comparison of a country or a post code (a country field, a mark, an ISO code) with
#     a country's literal ("CH", "D", "DE"), whatever the statement does with it: a flag
#     the next statement takes, a category, a reason or a note is as much a VAT case as a
#     rate, and a call of the VAT case in the same statement does not excuse it. Whether
#     a customer is at home is asked of atHome (src/common/vatcase.h)
#   - a call of the VAT case with a constant for the work a document bills (`true` or
#     `false` as its last argument): whether it bills work is asked of documentBillsWork
# A statement is what a line begins up to the line that ends it (";", "{", "}", "," or
# ":"): a condition on one line and the rate it sets on the next are one. Every statement
# of a block an if, else if, while or for opens is read with its condition, and those of
# an else's block with the condition of its if.
#
# Decisions it cannot see: a country held in a variable of another name, a rate set in a
# function a country's block calls. The rule above holds them for the reader.
#
# The allow-list, exactly the VAT case's own files:
#   src/common/vatcase.cpp, src/common/vatcase.h   the rule and its tables
#   src/common/countrytable.cpp, src/common/countrytable.h   the table of countries
#   src/print/vatnote.cpp, src/print/vatnote.h     the case read off the customer's record
#   src/print/vatchoice.cpp, src/print/vatchoice.h the header pages' proposal
# Tests (tests/) are not checked. The check's own cases: tests/scripts/vat_case_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/common/vatcase.cpp
    src/common/vatcase.h
    src/common/countrytable.cpp
    src/common/countrytable.h
    src/print/vatnote.cpp
    src/print/vatnote.h
    src/print/vatchoice.cpp
    src/print/vatchoice.h
)

. scripts/gatecheck.sh

rules='(^|[^A-Za-z0-9_])(inEu|euBusinessAbroad|placeOutsideVatTerritory|germanVatDue|foreignEuVatId|vatIdAbroadFault)[[:space:]]*\('
work='(^|[^A-Za-z0-9_])holdsWork[[:space:]]*\('
rate='(^|[^A-Za-z0-9_])(mitust|MITUST|mitUst|ustzdf|USTZDF|ustz|USTZ|Ustz|al_mwst|al_sust|mwst|MWST|MwSt|Mwst|usteuer|USTEUER|ustkenn|USTKENN|vatRate|rate)([^A-Za-z0-9_]|$)'
home='"(D|DE|DEU)"'
country="IKZ|[Ii]kz|(^|[^A-Za-z0-9_])(LAND|[Ll]and)([^A-Za-z0-9_]|$)|\"PLZ\"|isoCountry|[Cc]ountry|(^|[^A-Za-z0-9_])(iso|postcode)([^A-Za-z0-9_]|$)|[a-z](Iso|Postcode)([^A-Za-z0-9_]|$)|(==|!=)[[:space:]]*${home}|${home}[[:space:]]*(==|!=)|,[[:space:]]*${home}[[:space:]]*\)"
asked='(^|[^A-Za-z0-9_])(vatCategory|exemptionReason)[[:space:]]*\('
named='("IKZ"|"LAND"|"PLZ"|[A-Za-z0-9_]*[Ii]kz[A-Za-z0-9_]*|(^|[^A-Za-z0-9_])([Ll]and|LAND|iso|postcode|kennung)|[A-Za-z0-9_]*[Cc]ountry[A-Za-z0-9_]*|[a-z](Iso|Postcode))'
literal='"[A-Z]{1,3}"'
compared="${named}[])[:space:]]*(==|!=)[[:space:]]*${literal}|${literal}[[:space:]]*(==|!=)[[:space:]]*[A-Za-z0-9_:.>()-]*${named}|xb::eq\\([^,]*${named}[^,]*,[[:space:]]*${literal}"
constant='(^|[^A-Za-z0-9_])(vatCategory|reverseCharge|reverseChargeProposal|missingVatIdFault|germanVatDue|euBusinessAbroad|noGermanVat|vatIdFault|vatNote)[[:space:]]*\(.*,[[:space:]]*(true|false)[[:space:]]*\)'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

# Each statement of the sources as "file:line:text", the line its first, read as the
# compiler reads it (codeLines), led by the conditions of the blocks it lies in (an else's
# block by the condition of its if).
statements() {
    codeLines "$@" | awk '
        # The statement without its texts and characters, whose braces are none of a block.
        function bare(s) {
            gsub(/"([^"\\]|\\.)*"/, "\"\"", s)
            gsub(/\047([^\047\\]|\\.)*\047/, "\047\047", s)
            sub(/[[:space:]]+$/, "", s)
            return s
        }
        function leads(   d, out) {
            out = ""
            for (d = 1; d <= depth; d++)
                if (d in cond) out = out cond[d] " "
            return out
        }
        function flush(   t, n, i, c, header, after, head) {
            if (text == "") return
            print name ":" first ":" leads() text
            head = text
            sub(/\{[[:space:]]*$/, "", head)
            t = bare(text)
            n = length(t)
            header = t ~ /^[[:space:]]*(\}[[:space:]]*)?(else[[:space:]]+)?(if|while|for)[[:space:]]*\(.*\{$/ ||
                     t ~ /^[[:space:]]*(\}[[:space:]]*)?else[[:space:]]*\{$/
            after = t ~ /^[[:space:]]*\}[[:space:]]*else/
            for (i = 1; i <= n; i++) {
                c = substr(t, i, 1)
                if (c == "{") {
                    depth++
                    delete cond[depth]
                    if (i == n && header) cond[depth] = (after && (depth in closed) ? closed[depth] " " : "") head
                } else if (c == "}") {
                    if (depth in cond) closed[depth] = cond[depth]
                    else delete closed[depth]
                    delete cond[depth]
                    if (depth > 0) depth--
                }
            }
            text = ""
            parts = 0
        }
        {
            i = index($0, ":"); file = substr($0, 1, i - 1); rest = substr($0, i + 1)
            i = index(rest, ":"); no = substr(rest, 1, i - 1) + 0; code = substr(rest, i + 1)
            if (file != name) { flush(); name = file; text = ""; parts = 0; depth = 0; delete cond; delete closed }
            if (text == "" && code ~ /^[[:space:]]*$/) next
            if (text == "") first = no
            text = text (parts ? " " : "") code
            parts++
            if (code ~ /[;{},:][[:space:]]*$/ || code ~ /^[[:space:]]*#/ || parts >= 30) flush()
        }
        END { flush() }'
}

failed=0
while IFS= read -r hit; do
    takeHit "$hit"
    isAllowed "$file" && continue
    why=
    if [[ $code =~ $work ]]; then
        case $file in src/print/walk.cpp | src/print/walk.h) ;;
        *) why="decides whether a document bills work past documentBillsWork (src/print/vatchoice.h)" ;;
        esac
    elif [[ $code =~ $rules ]]; then
        why="combines the VAT case's country rules"
    elif [[ $code =~ $compared ]]; then
        why="compares a country with a country's code"
    elif [[ $code =~ $constant ]]; then
        why="tells the VAT case the work of a document by a constant past documentBillsWork (src/print/vatchoice.h)"
    elif [[ $code =~ $rate ]] && [[ $code =~ $country ]] && ! [[ $code =~ $asked ]]; then
        why="decides a VAT rate from a country"
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why outside the VAT case (src/common/vatcase.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(statements "${targets[@]}" | grep -E \
    '==|!=|xb::eq|true|false|inEu|euBusinessAbroad|placeOutsideVatTerritory|germanVatDue|foreignEuVatId|vatIdAbroadFault|holdsWork|[Mm][Ii][Tt][Uu][Ss][Tt]|[Uu][Ss][Tt][Zz]|[Mm][Ww][Ss][Tt]|[Uu][Ss][Tt][Ee][Uu][Ee][Rr]|ustkenn|USTKENN|vatRate|rate')
exit $failed
