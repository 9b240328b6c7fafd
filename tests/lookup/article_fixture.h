/*
 * Builds the world the article search tests run in and offers short ways to read it. SetUp writes
 * the master tables to disk, sets the global state, opens the set with datopen() and ends with the
 * document selected in work area 8. Tests then call the code under test and read records back
 * through field(), number() and column(). Work areas, actions and settings are global, so TearDown
 * closes the tables and puts the action table back.
 */
#pragma once
// An installation for the article search: the master set with a few articles at one or
// several suppliers, their discount and calculation groups, suppliers, an open document
// in work area 8, the list folder for ARTTEMP, and the scripted user. The functions of
// the line entry, the value mask and the order entry are stand-ins that record calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/artindex.h"
#include "state/actions.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq::test {

namespace fs = std::filesystem;

// Filled by position in standardArticles(), so a new member belongs at the end with a default.
// Only LOHN1 gives the last three values: record type L, price unit 1 and 60 minutes.
struct Article {
    std::string artsch, lieferer, text1, text2;
    double lpreis = 0, npreis = 0;
    std::string rg, kg, tkz1 = "N";
    double pe = 1, min = 0;
};

// SPREIS, ME and GA are the same for every article; a test that needs them different must change
// the record itself.
inline Row articleRow(const Article& a) {
    return {{"ARTSCH", xb::Value(a.artsch)}, {"LIEFERER", xb::Value(a.lieferer)}, {"ARTTEXT1", xb::Value(a.text1)},
            {"ARTTEXT2", xb::Value(a.text2)}, {"LPREIS", xb::Value(a.lpreis, 2)},  {"NPREIS", xb::Value(a.npreis, 2)},
            {"SPREIS", xb::Value(1.5, 2)},    {"RG", xb::Value(a.rg)},             {"KG", xb::Value(a.kg)},
            {"TKZ1", xb::Value(a.tkz1)},      {"ME", xb::Value("Stck")},           {"PE", xb::Value(a.pe, 0)},
            {"MIN", xb::Value(a.min, 3)},     {"GA", xb::Value("N")}};
}

// Tests rely on this list as it stands: on seven entries, on KAB100 at three suppliers, and on EF
// at index 3. EF alone is in group R5, where 120 × 0.5 = 60 differs from its net price 75; for AB,
// 100 × 0.65 equals the 65.
inline const std::vector<Article>& standardArticles() {
    static const std::vector<Article> list = {
        {"DOSE1", "GR", "Abzweigdose", "AP grau", 4.0, 2.6, "R1", "K1"},
        {"KAB100", "AB", "Kabel NYM-J 3x1,5", "Ring 50 m", 100, 65, "R1", "K1"},
        {"KAB100", "CD", "Kabel NYM-J 3x1,5", "Ring 100 m", 110, 70, "R1", "K1"},
        {"KAB100", "EF", "Kabel NYM-J 3x1,5", "Trommel", 120, 75, "R5", "K1"},
        {"KAB200", "GR", "Kabel NYM-J 5x2,5", "Ring 50 m", 200, 130, "R1", "K1"},
        {"LOHN1", "GR", "Montage Elektriker", "je Stunde", 0, 0, "", "", "L", 1, 60},
        {"SCHALTER", "GR", "Schalter", "UP weiss", 8, 5, "R1", "K1"},
    };
    return list;
}

class ArticleTest : public ::testing::Test {
protected:
    // Must stay ahead of driveF, which is initialised from it.
    Installation inst;
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();
    fs::path driveF = inst.root() / "f";
    // Copied when the fixture is constructed, before SetUp clears the table.
    ActionTable savedActions = actionTable();
    std::vector<std::string> calls;

    void SetUp() override {
        makeMasterSet(driveF);
        // Replaces the article table of the master set, which has to happen before datopen() opens
        // it.
        articles(standardArticles());
        // R1 and R5 are the groups of the articles. KD9999 is used for customer articles: 10.00 ×
        // 0.8 = 8.00.
        makeCatalogueTable(driveF / "VEQ", "RG",
                           {{{"RG", xb::Value("R1")}, {"RGSATZ", xb::Value(0.65, 4)}},
                            {{"RG", xb::Value("R5")}, {"RGSATZ", xb::Value(0.5, 4)}},
                            {{"RG", xb::Value("KD9999")}, {"RGSATZ", xb::Value(0.8, 4)}}});
        makeCatalogueTable(driveF / "VEQ", "KG", {{{"KG", xb::Value("K1")}, {"KGSATZ", xb::Value(1.25, 4)}}});
        makeCatalogueTable(driveF / "STAMM", "LIEFDAT",
                           {{{"LI", xb::Value("AB")}, {"KURZNAME", xb::Value("ABEL")}, {"PERSNR", xb::Value("00001")}},
                            {{"LI", xb::Value("GR")}, {"KURZNAME", xb::Value("GROSS")}, {"PERSNR", xb::Value("00002")}}});
        g<Folders>().alpfad = inst.driveFolder("LISTE");
        g<Network>().netdf = 1;
        g<Session>().arbdatum = xb::ctod("15.05.2024");
        g<FirmSettings>().valuta = "EUR";
        g<Workstation>().button1 = 12;
        g<Workstation>().button2 = 14;
        actionTable().clear();
        // If this fails, gtest skips the test body but still runs TearDown.
        ASSERT_TRUE(datopen("S").ok);
        g<Network>().artzahl = ws.area(1).recCount();
        document({100, 200});
    }
    void TearDown() override {
        // Recorded actions hold pointers to the fixture and often to locals of a test, so they
        // must not outlive it.
        actionTable() = savedActions;
        ws.closeAll();
    }

    void articles(const std::vector<Article>& list) {
        std::vector<Row> rows;
        for (const Article& a : list) rows.push_back(articleRow(a));
        makeCatalogueTable(driveF / "VEQ", "ARTIKEL", rows);
    }

    // The document A1234 in work area 8, exclusive, on its first line.
    void document(const std::vector<int>& lines) {
        std::vector<Row> rows;
        for (int apos : lines)
            rows.push_back({{"APOS", xb::Value(apos, 0)}, {"ARTSCH", xb::Value("ALT" + std::to_string(apos))},
                            {"MENGE", xb::Value(3.0, 2)}, {"GA", xb::Value("N")}, {"EPOS", xb::Value("1.1")}});
        dbf::WorkArea& doc = ws.select(8);
        // A test may call this again for a fresh document, and the table of the previous call is
        // then still open.
        doc.close();
        const fs::path file = inst.folder("ANG") / "a1234.dbf";
        // Every line has quantity 3 and a key made from its position, such as ALT100, which
        // matches no article of the standard list.
        testsupport::makeTableByName(file, SATZAUF(40), rows, {{"a1234.ntx", "apos", false}});
        doc.open(file.string(), "A1234", dbf::OpenMode::Exclusive);
        doc.addIndex((inst.folder("ANG") / "a1234.ntx").string());
        doc.goTop();
        g<DocumentContext>().vorselect = 8;
    }

    // Functions of other subsystems that only record their call (and run `also`).
    void record(const std::string& name, std::function<void()> also = {}) {
        registerAction(name, [this, name, also] {
            calls.push_back(name);
            if (also) also();
        });
    }

    std::string field(int area, const char* name) { return xb::rtrim(ws.area(area).fieldGet(name).text()); }
    double number(int area, const char* name) { return ws.area(area).fieldGet(name).number(); }
    // Reads in the order the work area has at the time, and returns to the record it stood on so
    // that a check does not disturb the next step.
    std::vector<std::string> column(int area, const char* name) {
        std::vector<std::string> out;
        dbf::WorkArea& a = ws.area(area);
        const auto recno = static_cast<std::uint32_t>(a.recno());
        for (a.goTop(); !a.eof(); a.skip(1)) out.push_back(xb::rtrim(a.fieldGet(name).text()));
        a.goTo(recno);
        return out;
    }
};

}  // namespace veq::test
