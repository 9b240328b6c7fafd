#pragma once
// The product groups (WG, work area 2; key: supplier code and group of three): entry and
// correction, the groups an article-data reader finds missing, the deletion of a group
// with its articles, and the printed list of a range of groups.
#include <string>

#include "masters/masterlist.h"
#include "xb/date.h"

namespace veq {

// The menu's "~Korrektur/Erfassung Warengruppen". A new group is written only when its
// record dialog is confirmed.
void wgerf();
// The record dialog the product-group picker's "~Neu" opens with the typed key.
void wgneu();

// What an article-data reader hands to `wgdatneu` for one article record, and the
// counters and display lines it gets back.
struct WgdatneuVars {
    std::string lkz = "  ";         // supplier code
    std::string block10;            // product group of the record (up to three characters)
    std::string block9;             // discount group, also the calculation group
    xb::Date datumneu;              // date of every record appended
    double rgsatzdf = 0;            // factor of a new discount group
    double kgfakt = 0;              // factor of a new calculation group
    std::string wgdf;
    long wgneu = 0, rgneu = 0, kgneu = 0, satznr = 0;
    long skipped = 0;               // records not taken (an empty code, a factor out of range)
    std::string dispzeile1, dispzeile2;
};
// Appends the product, discount and calculation group of the record where missing. An
// empty code or a new discount factor outside 0.10 < f <= 1.00 appends no group of that
// kind and is counted in `skipped`. False when an append was refused.
bool wgdatneu(WgdatneuVars& v);

// The menu's "~Löschungen Warengruppen": the group's articles, their match codes and
// dimension texts first, then the group; more than 50 articles deleted: the three
// article tables are packed.
void wgdel();

// The menu's "~Ausdruck Warengruppen".
void wgdru(const CancelToken& cancelled = escPressed);
// One line of the list (work area 111, PWG).
bool pwgdru(const std::string& p_wg, const std::string& p_lieferer, const std::string& p_wgbez,
            const xb::Date& p_datum, const std::string& kopf, const std::string& bereich);
// Whether a key lies between the bounds (blanks trimmed, exchanged when reversed),
// the upper bound taking every key that begins with it.
bool inWgRange(const std::string& key, std::string lo, std::string hi);

}  // namespace veq
