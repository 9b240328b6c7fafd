#include "masters/supplierrefs.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/numbercarriers.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace {

// Where a table keeps the records of a supplier: its order by supplier code (0 when it
// has none and is read whole) and the field that carries the code.
struct Keyed {
    int area;
    const char* name;
    int order;
    const char* field;
    long SupplierReferences::*count;
};

constexpr Keyed kTables[] = {
    {area::ARTIKEL, "ARTIKEL", 3, "LIEFERER", &SupplierReferences::articles},
    {area::WG, "WG", 1, "WG", &SupplierReferences::productGroups},
    {area::RG, "RG", 1, "RG", &SupplierReferences::discountGroups},
    {area::KG, "KG", 1, "KG", &SupplierReferences::calculationGroups},
    {area::LANGTEXT, "LANGTEXT", 1, "LIEFERER", &SupplierReferences::longTexts},
    {area::DIMTEXT, "DIMTEXT", 4, "LIEFERER", &SupplierReferences::dimensionTexts},
};

bool carries(const dbf::WorkArea& a, const char* field, const std::string& code) {
    return xb::upper(a.fieldGet(field).text()).starts_with(code);
}

// Whether the table's order by supplier finds a record that carries `code`: the first key
// at or after it.
bool foundByOrder(dbf::WorkArea& table, const Keyed& t, const std::string& code) {
    const int before = table.order();
    table.setOrder(t.order);
    table.seek(xb::Value(code), true);
    const bool found = !table.eof() && carries(table, t.field, code);
    table.setOrder(before);
    return found;
}

// The records of `t` that carry `code`, into `r`. Whether one does is asked of the order
// by supplier first; where it finds none (and for a count, or a table without the order)
// the table is read whole: an index that files a record under another key does not free
// the code, and a record it missed names it damaged.
void count(dbf::WorkArea& table, const Keyed& t, const std::string& code, ReferenceReach reach,
           SupplierReferences& r) {
    if (!table.hasField(t.field)) return;
    const bool ordered = table.orderCount() >= t.order;
    if (reach == ReferenceReach::Exists && ordered && foundByOrder(table, t, code)) {
        r.*t.count = 1;
        return;
    }
    const std::optional<long> n = recordsCarryingCode(table.path(), t.field, code);
    if (!n) {
        r.unreadable = t.name;
        return;
    }
    r.*t.count = reach == ReferenceReach::Exists ? std::min(*n, 1L) : *n;
    if (*n > 0 && ordered && reach == ReferenceReach::Exists && r.missedBy.empty()) r.missedBy = t.name;
}

}  // namespace

std::string SupplierReferences::counts() const {
    return std::to_string(articles) + " Artikel, " + std::to_string(productGroups) + " Warengruppen, " +
           std::to_string(discountGroups) + " Rabattgruppen, " + std::to_string(calculationGroups) +
           " Kalkulationsgruppen, " + std::to_string(longTexts) + " Langtexte, " + std::to_string(dimensionTexts) +
           " Maßtexte";
}

std::string SupplierReferences::reason() const {
    if (!unreadable.empty()) return "die Datei " + unreadable + " kann nicht geprüft werden";
    return counts();
}

std::string SupplierReferences::missTold(const std::string& li) const {
    if (missedBy.empty()) return {};
    return indexMissTold("dem Kürzel " + xb::upper(xb::alltrim(li)) + " in " + missedBy);
}

SupplierReferences supplierReferences(const std::string& li, ReferenceReach reach) {
    SupplierReferences r;
    const std::string trimmed = xb::upper(xb::alltrim(li));
    if (trimmed.empty()) return r;
    const std::string code = xb::padr(trimmed, 2);
    const std::string& folder = g<Folders>().veqpfad;
    for (const Keyed& t : kTables) {
        if (!tableExists(t.name, folder)) continue;
        const TableDef* def = findTable(t.name);
        dbf::WorkArea* table = sharedTable(t.area, t.name, folder, def ? openIndexFiles(*def, t.name) : std::vector<std::string>{}, "H");
        if (!table) {
            r.unreadable = t.name;
            return r;
        }
        count(*table, t, code, reach, r);
        if (!r.unreadable.empty()) return r;
    }
    return r;
}

}  // namespace veq
