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
#     case: inEu, euBusinessAbroad, placeOutsideVatTerritory, germanVatDue
#   - a call of holdsWork (src/print/walk.h) outside the title model's own files: whether
#     a document bills work or goods alone, which decides its case abroad, is asked of
#     documentBillsWork (src/print/vatchoice.h), the one answer the header page, the
#     note and the e-invoice take
#   - a line that names a VAT rate or the "mit USt" choice (mitust, ustzdf, al_mwst,
#     al_sust, MWST, USTZ, ustkenn, vatRate, rate) beside a country or a post code (IKZ,
#     LAND, PLZ, isoCountry, country, iso, postcode), unless it asks the VAT case itself
#     (vatCategory, exemptionReason)
#
# Decisions it cannot see: a rate and a country a line apart, a country held in a
# variable of another name. The rule above holds them for the reader.
#
# The allow-list, exactly the VAT case's own files:
#   src/common/vatcase.cpp, src/common/vatcase.h   the rule and its tables
#   src/print/vatnote.cpp, src/print/vatnote.h     the case read off the customer's record
#   src/print/vatchoice.cpp, src/print/vatchoice.h the header pages' proposal
# Tests (tests/) are not checked. The check's own cases: tests/scripts/vat_case_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/common/vatcase.cpp
    src/common/vatcase.h
    src/print/vatnote.cpp
    src/print/vatnote.h
    src/print/vatchoice.cpp
    src/print/vatchoice.h
)

. scripts/gatecheck.sh

rules='(^|[^A-Za-z0-9_])(inEu|euBusinessAbroad|placeOutsideVatTerritory|germanVatDue)[[:space:]]*\('
work='(^|[^A-Za-z0-9_])holdsWork[[:space:]]*\('
rate='(^|[^A-Za-z0-9_])(mitust|ustzdf|al_mwst|al_sust|MWST|USTZ|ustkenn|vatRate|rate)([^A-Za-z0-9_]|$)'
country='IKZ|"LAND"|"PLZ"|isoCountry|[Cc]ountry|(^|[^A-Za-z0-9_])(iso|postcode)([^A-Za-z0-9_]|$)|[a-z](Iso|Postcode)([^A-Za-z0-9_]|$)'
asked='(^|[^A-Za-z0-9_])(vatCategory|exemptionReason)[[:space:]]*\('

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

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
    elif [[ $code =~ $rate ]] && [[ $code =~ $country ]] && ! [[ $code =~ $asked ]]; then
        why="decides a VAT rate from a country"
    fi
    if [ -n "$why" ]; then
        echo "$file:$lineNo: $why outside the VAT case (src/common/vatcase.h): ${line#"${line%%[![:space:]]*}"}" >&2
        failed=1
    fi
done < <(grep -rnHE --include='*.cpp' --include='*.h' \
    'inEu|euBusinessAbroad|placeOutsideVatTerritory|germanVatDue|holdsWork|mitust|ustzdf|mwst|MWST|USTZ|ustkenn|vatRate|rate' \
    "${targets[@]}" | sort -t: -k1,1 -k2,2n)
exit $failed
