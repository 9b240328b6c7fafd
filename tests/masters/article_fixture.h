#pragma once
// The article entry under test: the article tables of an installation open in their work
// areas beside the suppliers, the firm settings it reads, the program's functions
// registered with a scripted article search in place of the real one, and the printouts
// going to PDF.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dbf/workspace.h"
#include "lookup/print_setup.h"
#include "masters/articlevalues.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq::test {

inline xb::Value text(const char* s) { return xb::Value(std::string(s)); }
inline xb::Value day(int y, int m, int d) { return xb::Value(xb::Date::fromYmd(y, m, d)); }

class ArticleTest : public PrintoutTest {
protected:
    // The titles of the article dialogs: material and wage articles.
    static constexpr const char* kMaterial = "Bearbeitung eines Artikeldatensatzes";
    static constexpr const char* kWage = "Bearbeitung eines Lohnartikeldatensatzes";

    ui::headless::Script script;
    // The supplier the scripted search takes when an article number has several.
    std::string supplierChosen;

    void SetUp() override {
        PrintoutTest::SetUp();
        g<Folders>().veqpfad = g<Folders>().pfad = inst.driveFolder("VEQ");
        g<Folders>().bildpfad = "\\BILD\\";
        g<FirmSettings>().kgfiko = 1.2;
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        table("STAMM", "FIKONST1", {{{"PMIN", num(0.75, 4)}}});
        table("STAMM", "FIKONST2", {{{"DT", "J"}}});
        table("STAMM", "FIKONST7", {{{"V704", "N"}, {"V804", "J"}}});
        table("VEQ", "RG", {{{"RG", "SO0100"}, {"RGSATZ", num(0.6, 4)}}, {{"RG", "SO0001"}, {"RGSATZ", num(0.75, 4)}},
                            {{"RG", "SO0002"}, {"RGSATZ", num(0, 4)}}});
        table("VEQ", "KG", {{{"KG", "KG0001"}, {"KGSATZ", num(1.3, 4)}}, {{"KG", "KG0010"}, {"KGSATZ", num(1.5, 4)}}});
        table("VEQ", "WG", {{{"WG", "SO001"}, {"WGBEZ", "Kabel und Leitungen"}, {"LIEFERER", "SO"}},
                            {{"WG", "EI999"}, {"WGBEZ", "Eigene Artikel"}, {"LIEFERER", "EI"}}});
        table("VEQ", "ARTIKELB", {});
        table("VEQ", "LANGTEXT", {});
        table("VEQ", "DIMTEXT", {});
        table("VEQ", "ARTIKEL", articleRows);
        for (const auto& [name, number] : std::vector<std::pair<const char*, int>>{
                 {"ARTIKEL", area::ARTIKEL}, {"WG", area::WG}, {"KG", area::KG}, {"RG", area::RG},
                 {"LANGTEXT", area::LANGTEXT}, {"DIMTEXT", area::DIMTEXT}, {"ARTIKELB", area::ARTIKELB}})
            open(name, number, g<Folders>().veqpfad);
        add(area::LIEFDAT, {{"PERSNR", "3"}, {"KURZNAME", "EIGEN"}, {"LI", "EI"}, {"ADR1", "Elektro Muster GmbH"}});
        g<Network>().ispe2 = true;
        registerAction("artsuch", [this] { search(); });
        ws.select(area::ARTIKEL);
    }

    std::vector<Row> articleRows = {
        {{"ARTSCH", "NYM3X1,5"}, {"LIEFERER", "SO"}, {"TKZ1", "A"}, {"ARTTEXT1", "Mantelleitung"}, {"ME", "m"},
         {"PE", num(100)}, {"PE2", num(1, 2)}, {"LPREIS", num(250, 2)}, {"NPREIS", num(155, 2)}, {"RG", "SO0100"},
         {"KG", "KG0001"}, {"WG", "001"}, {"MIN", num(2, 3)}, {"DATUM", day(2025, 1, 10)}, {"WAEHRUNG", "EUR"}},
        {{"ARTSCH", "NYM3X1,5"}, {"LIEFERER", "RX"}, {"TKZ1", "A"}, {"ARTTEXT1", "Mantelleitung Rexel"}, {"ME", "m"},
         {"PE", num(1)}, {"PE2", num(1, 2)}, {"LPREIS", num(3, 2)}, {"NPREIS", num(1, 2)}, {"RG", "RX    "},
         {"KG", "KG0010"}, {"DATUM", day(2025, 2, 1)}},
        {{"ARTSCH", "MONTAGE"}, {"LIEFERER", "EI"}, {"TKZ1", "L"}, {"ARTTEXT1", "Monteurstunde"}, {"ME", "Std"},
         {"PE", num(1)}, {"LPREIS", num(45, 2)}, {"PMIN", num(0.75, 4)}, {"MIN", num(60, 3)}, {"RG", "EI9999"},
         {"KG", "EI9999"}, {"DATUM", day(2025, 3, 1)}, {"WAEHRUNG", "EUR"}},
        {{"ARTSCH", "SET1"}, {"LIEFERER", "EI"}, {"GA", "J"}, {"TKZ1", "A"}, {"ARTTEXT1", "Verteilerset"}},
    };

    // A record appended to the table open in `number`, as another program would.
    void add(int number, const Row& row) {
        dbf::WorkArea& a = ws.area(number);
        ASSERT_TRUE(a.appendBlank());
        testsupport::detail::put(a, row);
        a.unlock();
    }

    // The scripted search: a typed number is looked up in ARTIKEL; with several
    // suppliers the one chosen by the test is taken.
    void search() {
        DocumentContext& doc = g<DocumentContext>();
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        const std::string key = xb::upper(g<ArticleSearch>().sartsuchdf);
        for (art.goTop(); !art.eof(); art.skip(1)) {
            if (xb::upper(art.fieldGet("ARTSCH").text()) != key) continue;
            const std::string lief = art.fieldGet("LIEFERER").text();
            if (!supplierChosen.empty() && lief != supplierChosen) continue;
            doc.welief = lief;
            g<ArticleSearch>().tkz1df = art.fieldGet("TKZ1").text();
            break;
        }
    }

    // The stored fields of an article; none when ARTIKEL has no such record.
    std::optional<std::map<std::string, xb::Value>> article(const std::string& lieferer, const std::string& artsch) {
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        std::optional<std::map<std::string, xb::Value>> out;
        for (art.goTop(); !art.eof(); art.skip(1)) {
            if (art.fieldGet("LIEFERER").text() != xb::padr(lieferer, 2) ||
                xb::rtrim(art.fieldGet("ARTSCH").text()) != artsch)
                continue;
            out.emplace();
            for (int p = 1; p <= art.fieldCount(); ++p) (*out)[art.fieldName(p)] = art.fieldGet(p);
        }
        return out;
    }
    std::uint32_t articleCount() {
        std::uint32_t n = 0;
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        for (art.goTop(); !art.eof(); art.skip(1)) ++n;
        return n;
    }

    // The dialogs of one pass, as the user answers them.
    void key(const std::string& number) {
        script.dialog("Artikelschlüssel eingeben").type("artschdf", number).press("OK");
    }
    void noCopy() { script.dialog("H00013").type("antwort", "N").key(ui::key::Enter); }
    void noMore() { script.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter); }
};

// The text shown by the dialog's item whose caption or entry follows the label `label`.
inline std::string after(ui::Dialog& d, const std::string& label) {
    const auto& items = d.items();
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].kind == ui::ItemKind::Text && xb::alltrim(items[i].caption) == label)
            return xb::alltrim(items[i + 1].kind == ui::ItemKind::Text ? items[i + 1].caption : d.valueText(items[i + 1]));
    ADD_FAILURE() << "no label " << label << " in\n" << d.dump();
    return {};
}

inline bool shows(ui::Dialog& d, const std::string& caption) {
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Text && xb::alltrim(it.caption) == caption) return true;
    return false;
}

}  // namespace veq::test
