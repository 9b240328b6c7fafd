// After the road's immediate invoice: one supplier's articles saved to a mapped drive
// and put back after a change, through the menu.

#include "road/immediate_invoice.h"

namespace veq {
namespace {

using road::ImmediateInvoiceRoad;
namespace fs = std::filesystem;

class TransferRoad : public ImmediateInvoiceRoad {
protected:
    fs::path stick() const { return inst.root() / "usb"; }

    // Drive E is a folder of its own, for the installation at `root`: the program sees
    // it from its next start on.
    void mapStick(const fs::path& root) { mapDrive(root, 'E', stick()); }
};

TEST_F(TransferRoad, OneSuppliersArticlesAreSavedAndPutBackAfterAChange) {
    drive([&] { invoice(); });
    mapStick(inst.root());
    const ui::headless::MessageExpectation *saved = nullptr, *restored = nullptr;
    drive([&] {
        user.dialog("H3130").type("lkz", "EI").type("sichneu", "E:\\VEQ\\LIEF\\").press("OK");
        user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
        saved = &user.message("H3133");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Lieferersicherung Artikeldatei"});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Geändert").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->lines().back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(saved->lines());
    EXPECT_EQ(rows("ARTIKEL").at(0).at("ARTTEXT1"), "Geändert");
    for (const char* f : {"ART_EI.DBF", "ARTB_EI.DBF", "ARTD_EI.DBF", "ARTL_EI.DBF", "SICHINFO.TXT"})
        EXPECT_TRUE(fs::exists(stick() / "VEQ" / "LIEF" / f)) << f;
    drive([&] {
        user.dialog("H3141").type("lkz", "EI").type("sichneu", "E:\\VEQ\\LIEF\\").press("OK");
        user.dialog("H3144").type("antwort", "J").press("OK");
        user.window();  // the article search files written anew
        restored = &user.message("H3145");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Wiedereinlesen Lieferersicherung"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->lines().back(), "Alle Rücksicherungen durchgeführt") << ::testing::PrintToString(restored->lines());
    ASSERT_EQ(rows("ARTIKEL").size(), 1u);
    EXPECT_EQ(rows("ARTIKEL").at(0).at("ARTTEXT1"), "Mantelleitung NYM 3x1,5");
}

}  // namespace
}  // namespace veq
