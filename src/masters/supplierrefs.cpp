#include "masters/supplierrefs.h"

#include <vector>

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

// The records of `t` that carry `code`: from the first key at or after it while they
// carry it; without the order over the whole table. With `Exists` at most one.
long counted(dbf::WorkArea& table, const Keyed& t, const std::string& code, ReferenceReach reach) {
    if (!table.hasField(t.field)) return 0;
    const int before = table.order();
    const bool ordered = table.orderCount() >= t.order;
    table.setOrder(ordered ? t.order : 0);
    if (ordered) table.seek(xb::Value(code), true);
    else table.goTop();
    long n = 0;
    for (; !table.eof(); table.skip(1)) {
        if (!carries(table, t.field, code)) {
            if (ordered) break;
            continue;
        }
        ++n;
        if (reach == ReferenceReach::Exists) break;
    }
    table.setOrder(before);
    return n;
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
        r.*t.count = counted(*table, t, code, reach);
    }
    return r;
}

}  // namespace veq
