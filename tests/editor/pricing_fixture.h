#pragma once
// A document line to price: the editor's installation with articles, discount and
// calculation groups, copper data and the job, an offer whose line stands in work area
// 8, and the values the position entry sets before it calls the value mask.
#include <string>
#include <vector>

#include "common/vormask4.h"
#include "editor/vormask4.h"
#include "editor_fixture.h"
#include "support/catalogue_tables.h"
#include "xb/text.h"

namespace veq::test {

// An article of the master: key, supplier, list and net price, groups, type code.
inline Row article(const std::string& key, double lpreis, double npreis, const std::string& kg = "K1",
                   const std::string& rg = "R1", const std::string& tkz1 = "A", double pe = 1) {
    return {{"ARTSCH", xb::Value(key)},       {"LIEFERER", xb::Value("EL")},  {"ME", xb::Value("m")},
            {"ARTTEXT1", xb::Value("Kabel " + key)}, {"ARTTEXT2", xb::Value("zweite Zeile")},
            {"LPREIS", xb::Value(lpreis, 2)}, {"NPREIS", xb::Value(npreis, 2)}, {"KG", xb::Value(kg)},
            {"RG", xb::Value(rg)},            {"TKZ1", xb::Value(tkz1)},      {"PE", xb::Value(pe, 0)},
            {"MIN", xb::Value(12.0, 3)},      {"WAEHRUNG", xb::Value("EUR")}};
}
inline Row group(const std::string& field, const std::string& key, const std::string& rate, double factor) {
    return {{field, xb::Value(key)}, {rate, xb::Value(factor, 4)}};
}

class PricingTest : public EditorTest {
protected:
    Wertmaske& m = g<Wertmaske>();
    DocumentContext& docState = g<DocumentContext>();

    void SetUp() override {
        EditorTest::SetUp();
        g<Wertmaske>() = Wertmaske{};
        masters({article("NYM3X1.5", 100, 60), article("LOHN1", 48, 0, "K1", "R1", "L")},
                {group("KG", "K1", "KGSATZ", 1.5), group("KG", "K08", "KGSATZ", 0.8), group("KG", "K0", "KGSATZ", 0)},
                {group("RG", "R1", "RGSATZ", 0.6)});
        g<DialogState>().titelzeile = "Werte";
        docState.wnr6 = "H11-01";
        g<FirmSettings>().runddf = "N";
        g<FirmSettings>().bildart = "N";
        g<FirmSettings>().kgfiko = 1.25;
        g<FirmSettings>().valuta = "EUR";
        docState.pminfiko = 0.8;
    }

    // The article master, the groups and the copper data, open again in their areas.
    void masters(const std::vector<Row>& articles, const std::vector<Row>& kg, const std::vector<Row>& rg,
                 const std::vector<Row>& artikelb = {}) {
        for (int a : {area::ARTIKEL, area::KG, area::RG, area::ARTIKELB}) ws.area(a).close();
        makeCatalogueTable(driveF / "VEQ", "ARTIKEL", articles);
        makeCatalogueTable(driveF / "VEQ", "KG", kg);
        makeCatalogueTable(driveF / "VEQ", "RG", rg);
        makeCatalogueTable(driveF / "VEQ", "ARTIKELB", artikelb);
        ASSERT_TRUE(datopen("S").ok);
    }

    // The offer with one line (more fields in `extra`), standing on it, and the entry
    // values of the position entry for the key.
    void lineFor(const std::string& key, bool correction, const Row& extra = {}, double menge = 1) {
        Line l = line(100, correction ? key : "", " ", "N", menge);
        for (const auto& [f, v] : extra) l[f] = v;
        ws.area(area::DOCUMENT).close();
        offer({l});
        doc().goTop();
        docState.artschdf = xb::padr(key, 15);
        docState.voreinkor = correction;
        docState.kor = correction;
        m.ga1df = xb::rtrim(l["GA"].text());
        m.epos1df = "1";
        m.menge1df = menge;
        m.liefex = true;
        g<DialogState>().esca = false;
    }
    double lineNumber(const std::string& f) { return doc().fieldGet(f).number(); }
    std::string lineText(const std::string& f) { return xb::rtrim(doc().fieldGet(f).text()); }
};

// The text items of a dialog that show `text` (trailing blanks ignored).
inline bool shows(const ui::Dialog& d, const std::string& text) {
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Text && xb::alltrim(it.caption) == text) return true;
    return false;
}
// The entry field bound to `name`.
inline const ui::Item* entry(const ui::Dialog& d, const std::string& name) {
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Get && it.anchor && xb::eq(xb::upper(it.anchor->name()), xb::upper(name)))
            return &it;
    return nullptr;
}

}  // namespace veq::test
