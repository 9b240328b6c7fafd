#pragma once
// What keeps a supplier's short code: the articles, product groups and discount groups
// keyed by it. A code they carry may be neither changed nor left behind by a deletion.
#include <string>

namespace veq {

struct SupplierReferences {
    long articles = 0, productGroups = 0, discountGroups = 0;
    // What else a removal of the assortment takes: a run broken off leaves some of these.
    long calculationGroups = 0, longTexts = 0, dimensionTexts = 0;
    bool any() const {
        return articles + productGroups + discountGroups + calculationGroups + longTexts + dimensionTexts > 0;
    }
    // "12 Artikel, 1 Warengruppen, 0 Rabattgruppen", and the others where there are any
    std::string counts() const;
};

// The records that carry the code `li` (compared in upper case), counted over the
// tables' orders by supplier; none for a blank code or a table that is missing.
SupplierReferences supplierReferences(const std::string& li);

}  // namespace veq
