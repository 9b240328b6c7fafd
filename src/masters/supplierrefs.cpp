#include "masters/supplierrefs.h"

#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/folders.h"
#include "xb/text.h"

namespace veq {

namespace {

// ARTIKEL's order by supplier and article number.
constexpr int kArticlesBySupplier = 3;

// The records from the first key at or after `code` in order `order` while `carries`
// says they belong to it.
template <typename Carries>
long counted(dbf::WorkArea* table, int order, const std::string& code, Carries carries) {
    if (!table || table->orderCount() < order) return 0;
    const int before = table->order();
    table->setOrder(order);
    long n = 0;
    table->seek(xb::Value(code), true);
    for (; !table->eof() && carries(*table); table->skip(1)) ++n;
    table->setOrder(before);
    return n;
}

}  // namespace

std::string SupplierReferences::counts() const {
    std::string text = std::to_string(articles) + " Artikel, " + std::to_string(productGroups) + " Warengruppen, " +
                       std::to_string(discountGroups) + " Rabattgruppen";
    for (const auto& [n, what] : {std::pair{calculationGroups, " Kalkulationsgruppen"}, std::pair{longTexts, " Langtextzeilen"},
                                  std::pair{dimensionTexts, " Dimensionstexte"}})
        if (n > 0) text += ", " + std::to_string(n) + what;
    return text;
}

SupplierReferences supplierReferences(const std::string& li) {
    SupplierReferences r;
    const std::string code = xb::upper(xb::alltrim(li));
    if (code.empty()) return r;
    const std::string& folder = g<Folders>().veqpfad;
    dbf::WorkArea* articles = sharedTable(area::ARTIKEL, "ARTIKEL", folder,
                                          {"ARTIKEL", "ARTTEXT", "ARTLIEF", "ARTWG", "ARTTEXT2", "ARTRG"}, "H");
    r.articles = counted(articles, kArticlesBySupplier, code, [&code](const dbf::WorkArea& a) {
        return xb::upper(xb::alltrim(a.fieldGet("LIEFERER").text())) == code;
    });
    auto keyedBy = [&code](const char* field) {
        return [&code, field](const dbf::WorkArea& a) { return xb::upper(a.fieldGet(field).text()).starts_with(code); };
    };
    r.productGroups = counted(sharedTable(area::WG, "WG", folder, {"WG"}, "H"), 1, code, keyedBy("WG"));
    r.discountGroups = counted(sharedTable(area::RG, "RG", folder, {"RG"}, "H"), 1, code, keyedBy("RG"));
    r.calculationGroups = counted(sharedTable(area::KG, "KG", folder, {"KG"}, "H"), 1, code, keyedBy("KG"));
    auto ofSupplier = [&code](const dbf::WorkArea& a) { return xb::rtrim(a.fieldGet("LIEFERER").text()) == code; };
    r.longTexts = counted(sharedTable(area::LANGTEXT, "LANGTEXT", folder, {"LANGTEXT"}, "H"), 1, code, ofSupplier);
    // DIMTEXT's fourth order is by supplier and article number.
    r.dimensionTexts = counted(sharedTable(area::DIMTEXT, "DIMTEXT", folder, {"DIMTEXT", "DIMTEXT2", "DIMTEXT1", "DIMTEXT3"}, "H"),
                               4, code, ofSupplier);
    return r;
}

}  // namespace veq
