#!/usr/bin/env bash
# Fails where code outside the ledger of document numbers (src/print/belegbuch.h) decides
# whose a document number is by its own look at a store that carries numbers. The ledger
# asks every store (receivables, bookings, partial payments, the kept numbers of the
# immediate invoices, the jobs' number fields, the printouts) and decides once; a look at
# one store misses the others, and a number goes out twice. Refused in src/ and app/ (or
# in the files and folders given as arguments):
#   - the stores' readers by number: sofortrechnungBehalten, sofortrechnungenBehalten
#     (SORECH.NR), teilrechnungsauftrag (TEILZAHL), the hand-over's forderungVorhanden
#     and buchungVorhanden (FORD, DEBIT)
#   - SORECH.NR by its name: kSofortnummernName, sofortnummerndatei(, the literal
#     "SORECH.NR"
#   - a seek by a document number: seekText(…, "RNR"/"GNR"), FORD's order 6 (FORDRNR)
#     through seekText(…, 6, …), setOrder(6) on an area named ford…, or the index's name
#   - a document number field (RNR, GNR) of any area read and compared on its line, by
#     == or != with anything but a text in quotes, by eq( or compare(
# Field and index names in any case, as the engine finds them.
# Comments are not checked. The allow-list, each with why it may:
#   src/print/belegbuch.cpp      the ledger itself
#   src/print/sofortnummer.cpp   the kept numbers' own file: reads and writes it
#   src/print/sofortnummer.h     (and declares its readers)
#   src/print/teilzahl.cpp       the partial payments' own reader
#   src/print/teilzahl.h         (and its declaration)
#   src/print/sorech3.cpp        the hand-over: finds the receivable it writes or
#                                rewrites (its own document's, decided at the draw)
#   src/print/sorech3.h          (and declares its looks)
#   src/print/belegdruck.cpp     names SORECH.NR in the message of a file it can't write
#   src/maintenance/masterset.cpp  names SORECH.NR in the backup's summary
#   src/finance/rnrsuche.cpp     the invoice search shows the receivable of a number typed
#   src/finance/dunningtables.cpp  the dunning reads the receivable of the invoice it dunns
#   src/finance/datevzugehoerig.cpp  the DATEV run asks whether a booking's receivable
#                                still stands (a paid one is cleared), not whose it is
#   src/tables/catalogue.cpp     the catalogue lists FORD's indexes
#   src/sales/bvfakt.cpp         the cash sales' posting tells its day rows from its month
#                                rows by its own texts in RNR, which carry no document number
#
# It fails too where code outside src/print/buchungsnummer.cpp makes a booking's number
# from a document number or cuts one: that file makes every booking number from a
# document number ("…/S", "…/Kn"), whole. Refused elsewhere:
#   - "/S" or "/K" (with or without a count) glued to a text with +
#   - left( over a document number (a field RNR or GNR, or a name rnr, annummer,
#     belegnummer, belegschluessel), or substr(, resize( or erase( on such a name
# Nor is one read elsewhere by its ending: buchungVon (src/print/buchungsnummer.h), the
# maker's inverse, reads every booking's document, kind and count. Refused elsewhere:
#   - "/S" or "/K" (with or without a count) compared (==, !=) or sought (find, rfind,
#     ends_with, starts_with) on a line: a reader of its own, which reads a document
#     number of that form as another's booking, or misses an ending buchungVon reads
# Tests and benchmarks are not checked. The check's own cases:
# tests/scripts/document_numbers_test.py.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed=(
    src/print/belegbuch.cpp
    src/print/sofortnummer.cpp
    src/print/sofortnummer.h
    src/print/teilzahl.cpp
    src/print/teilzahl.h
    src/print/sorech3.cpp
    src/print/sorech3.h
    src/print/belegdruck.cpp
    src/maintenance/masterset.cpp
    src/finance/rnrsuche.cpp
    src/finance/dunningtables.cpp
    src/finance/datevzugehoerig.cpp
    src/tables/catalogue.cpp
    src/sales/bvfakt.cpp
)

. scripts/gatecheck.sh

readers='(^|[^A-Za-z0-9_])(sofortrechnungBehalten|sofortrechnungenBehalten|teilrechnungsauftrag|forderungVorhanden|buchungVorhanden)[[:space:]]*\('
kept='(^|[^A-Za-z0-9_])(kSofortnummernName|sofortnummerndatei[[:space:]]*\()|"SORECH\.NR"'
numberField='"([Rr][Nn][Rr]|[Gg][Nn][Rr])"'
fordSeek="seekText[[:space:]]*\\([^;]*,[[:space:]]*${numberField}|seekText[[:space:]]*\\([[:space:]]*[A-Za-z_][A-Za-z0-9_]*[[:space:]]*,[[:space:]]*6[[:space:]]*,|(^|[^A-Za-z0-9_])ford[A-Za-z0-9_]*[[:space:]]*(\\.|->)[[:space:]]*setOrder[[:space:]]*\\([[:space:]]*6[[:space:]]*\\)|[Ff][Oo][Rr][Dd][Rr][Nn][Rr]"
numberRead="fieldGet[[:space:]]*\\([[:space:]]*${numberField}|fieldText[[:space:]]*\\([^;]*,[[:space:]]*${numberField}"
compared='(==|!=|(^|[^A-Za-z0-9_])eq[[:space:]]*\(|compare[[:space:]]*\()'

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(src app)

# Sets `why` for the line `code` of a hit.
classify() {
    if [[ $code =~ $readers ]]; then
        why="a store's reader by number"
    elif [[ $code =~ $kept ]]; then
        why="the kept numbers' file SORECH.NR read by its name"
    elif [[ $code =~ $fordSeek ]]; then
        why="a seek of the receivables by their number"
    elif [[ $code =~ $numberRead ]] && [[ $(sed -E 's/(==|!=)[[:space:]]*"[^"]*"//g' <<<"$code") =~ $compared ]]; then
        why="a store's document number compared"
    fi
}

status=0
refuseHits classify "decides a document number's owner past the ledger (src/print/belegbuch.h)" < <(
    codeLines "${targets[@]}" | grep -iE \
        'sofortrechnung|teilrechnungsauftrag|forderungVorhanden|buchungVorhanden|kSofortnummernName|sofortnummerndatei|SORECH\.NR|seekText|setOrder|FORDRNR|RNR|GNR') || status=1

allowed=(src/print/buchungsnummer.cpp)
ending='"/(S|K[0-9]*)"'
glued="\\+[[:space:]]*${ending}|${ending}[[:space:]]*\\+"
documentNumber="${numberField}|(^|[^A-Za-z0-9_])(rnr|annummer|[Bb]elegnummer|belegschluessel)([^A-Za-z0-9_]|$)"
cutLeft="(^|[^A-Za-z0-9_])left[[:space:]]*\\("
cutMember="(^|[^A-Za-z0-9_])(rnr|annummer|[Bb]elegnummer)[[:space:]]*(\\.|->)[[:space:]]*(substr|resize|erase)[[:space:]]*\\("

read="(==|!=)[[:space:]]*${ending}|${ending}[[:space:]]*(==|!=)|(find|rfind|ends_with|starts_with)[[:space:]]*\\([[:space:]]*${ending}"

# Sets `why` for the line `code` of a hit.
classifyDerived() {
    if [[ $code =~ $glued ]]; then
        why="a booking's number made from a document number"
    elif [[ $code =~ $read ]]; then
        why="a booking's number read by its ending"
    elif [[ $code =~ $cutMember ]] || { [[ $code =~ $cutLeft ]] && [[ ${code#*left} =~ $documentNumber ]]; }; then
        why="a document number cut"
    fi
}

refuseHits classifyDerived "past the one function that makes booking numbers (src/print/buchungsnummer.h)" < <(
    codeLines "${targets[@]}" | grep -E '"/[SK]|left|substr|resize|erase') || status=1
exit $status
