#pragma once
// What keeps a supplier's short code: the articles, the product, discount and calculation
// groups keyed by it and its long and dimension texts. A code they carry may be neither
// changed nor left behind by a deletion; the next supplier given it would inherit them.
#include <string>

namespace veq {

struct SupplierReferences {
    long articles = 0, productGroups = 0, discountGroups = 0, calculationGroups = 0, longTexts = 0,
         dimensionTexts = 0;
    // A table that is there but could not be opened: what it holds is unknown.
    std::string unreadable;
    // The first table whose order by supplier found none of the records it carries with
    // the code: its index is damaged.
    std::string missedBy;
    bool any() const {
        return articles + productGroups + discountGroups + calculationGroups + longTexts + dimensionTexts > 0;
    }
    // "12 Artikel, 1 Warengruppen, 0 Rabattgruppen, 0 Kalkulationsgruppen, 0 Langtexte, 0 Maßtexte"
    std::string counts() const;
    // The refusal's reason: the table that could not be checked, else the counts.
    std::string reason() const;
    // What a refusal adds where `missedBy` names a table whose order missed a record
    // carrying the code `li`: its index is damaged; empty where none did.
    std::string missTold(const std::string& li) const;
};

// How far the check goes: whether each table holds a record with the code (every number
// 0 or 1), or how many records carry it.
enum class ReferenceReach { Exists, Counted };

// The records that carry the code `li` (upper case, padded to its two characters, so
// that "A" is not the code of "AB"); none for a blank code or a table that is missing.
// Whether a table carries it is asked of its order by supplier (one seek), and where that
// finds none of the table read whole (common/numbercarriers.h, recordsCarryingCode),
// which also counts: an index that files a record under another key frees no code, and
// the table whose index missed is named in `missedBy`. A table that is there but does
// not open is named in `unreadable` (the opener has told the user) and the check stops
// there; a damaged table ends the action with its dbf::Error.
SupplierReferences supplierReferences(const std::string& li, ReferenceReach reach = ReferenceReach::Exists);

}  // namespace veq
