/*
 * Runs dateineu() against a small KUNDEN table and checks the messages it shows, the file it
 * leaves and whether the master tables are open afterwards. The fixture opens the masters and
 * builds the table; each test then queues its answers to dialogs and messages and only after that
 * calls dateineu(), which consumes them as it runs. The refused and cancelled runs compare the
 * file byte for byte with a copy taken beforehand, while the successful run reopens the table and
 * reads its fields.
 */
#include <filesystem>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "state/areas.h"
#include "tables/struktur_fixture.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// The file dialog and the field dialog both carry this title, so a script meets the right one by
// its place in the queue, not by its name.
const char* const kTitle = "Änderung der Dateistruktur einer Datei";

class Dateineu : public test::StrukturFixture {
protected:
    void SetUp() override {
        test::makeMasterSet(inst.root() / "f");
        // Leaves no area open from building the set, so what mastersOpen() later sees comes from
        // datopen or from dateineu() itself.
        dbf::workspace().closeAll();
        ASSERT_TRUE(datopen("S").ok);
        table = makeKunden(30, false, true);  // 3 of them marked deleted
    }

    // The file dialog, answered with the table.
    void chooseKunden() {
        script->dialog(kTitle).type("datei3", "F:\\DATEN\\KUNDEN.DBF").press("OK");
    }

    // Samples two areas of the set. It cannot tell an area that stayed open from one that was
    // closed and opened again.
    bool mastersOpen() const { return dbf::workspace().used(area::ARTIKEL) && dbf::workspace().used(area::PERSDAT); }

    std::string table;
};

// The inputs are deliberately untidy: "  preis" becomes PREIS, "n" becomes type N, and "1.234,5"
// is read with the point as thousands mark and the comma as decimal mark, giving 1234.5.
TEST_F(Dateineu, AddsAFieldAndFillsItWithAGermanNumber) {
    script->dialog(kTitle).popup("datei3").press("OK");
    script->fileDialog().answer(std::vector<std::string>{"F:\\DATEN\\KUNDEN.DBF"});
    auto& fields = script->dialog(kTitle)
                       .check([](ui::Dialog& d) {
                           // The standard frame with its texts and the help id.
                           const std::string dump = d.dump();
                           EXPECT_NE(dump.find(kTitle), std::string::npos) << dump;
                           EXPECT_NE(dump.find("Nur nach Datensicherung und Rücksprache mit VEQ durchführen"),
                                     std::string::npos);
                           EXPECT_NE(dump.find("H3800"), std::string::npos);
                           EXPECT_NE(dump.find("F:\\DATEN\\KUNDEN.DBF"), std::string::npos);
                       })
                       .type("feld1", "  preis")
                       .type("ftype", "n")
                       .type("flen", "10")
                       .type("fdec", "2")
                       .type("feld2", "1.234,5")
                       .press("OK");
    script->message("H3802");
    script->message("H3801");
    dateineu();
    EXPECT_EQ(fields.seen().endCode, 6);
    EXPECT_EQ(shown("H3802"), std::vector<std::string>{"Feld preis wird angelegt"});
    EXPECT_EQ(shown("H3801"), std::vector<std::string>{"Dateianpassung abgeschlossen"});
    EXPECT_TRUE(mastersOpen());
    EXPECT_FALSE(dbf::workspace().findAlias("KUNDEN"));

    // Everything is closed first so that the checks read the table back through a fresh open. Of
    // the 30 records the 3 marked deleted are gone, which leaves 27, and the new field stands last
    // in the structure.
    dbf::workspace().closeAll();
    dbf::WorkArea& a = openKunden();
    EXPECT_EQ(a.recCount(), 27u);
    EXPECT_EQ(a.structure().back(), (dbf::FieldDef{"PREIS", 'N', 10, 2}));
    for (a.goTop(); !a.eof(); a.skip(1)) EXPECT_DOUBLE_EQ(a.fieldGet("PREIS").number(), 1234.5);
}

TEST_F(Dateineu, AskAgainForAPatternOrAMissingFileAndEndOnAbbruch) {
    const std::string before = testsupport::readFile(table);
    script->dialog(kTitle).type("datei3", "F:\\DATEN\\*.dbf").press("OK");
    // The check looks at the field before anything is typed, so a blank buffer shows that the
    // rejected pattern was not carried over into the repeated dialog.
    script->dialog(kTitle)
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datei3")->buffer), ""); })
        .type("datei3", "F:\\DATEN\\FEHLT.DBF")
        .press("OK");
    script->dialog(kTitle).press("Abbruch");
    dateineu();
    EXPECT_TRUE(mastersOpen());  // nothing was closed
    EXPECT_EQ(testsupport::readFile(table), before);
}

TEST_F(Dateineu, CancelledFieldDialogLeavesTheTableUnpacked) {
    const std::string before = testsupport::readFile(table);
    chooseKunden();
    script->dialog(kTitle).type("feld1", "ORT").press("Abbruch");
    dateineu();
    EXPECT_TRUE(mastersOpen());
    EXPECT_EQ(testsupport::readFile(table), before);  // the deleted records are still there
}

TEST_F(Dateineu, RefusesABlankNameAndAnUnreadableFillValue) {
    const std::string before = testsupport::readFile(table);
    chooseKunden();
    // The first OK leaves this dialog open with the focus back on feld1, so the same script goes
    // on typing. The second OK has a valid name but fails on 12abc, which is no number for an N
    // field.
    script->dialog(kTitle)
        .type("feld1", "")
        .press("OK")
        .expectFocus("feld1")
        .type("feld1", "UMSATZ")
        .type("ftype", "N")
        .type("flen", "10")
        .type("feld2", "12abc")
        .press("OK");
    script->message("H3807");
    script->message("H3800");
    script->dialog(kTitle).press("Abbruch");
    dateineu();
    EXPECT_EQ(shown("H3807"), std::vector<std::string>{"Feld darf nicht leer sein"});
    EXPECT_EQ(testsupport::readFile(table), before);
    EXPECT_TRUE(mastersOpen());
}

TEST_F(Dateineu, ARefusedTypeChangeIsReportedAsNoChange) {
    const std::string before = testsupport::readFile(table);
    chooseKunden();
    script->dialog(kTitle).type("feld1", "NAME").type("ftype", "D").type("flen", "8").press("OK");
    script->message("H3804");
    script->message("H3801");
    dateineu();
    EXPECT_EQ(shown("H3804"), std::vector<std::string>{"Feldtyp kann hier nicht geändert werden"});
    // H3801 also reports success, so the number alone proves nothing; the text tells the two
    // outcomes apart.
    EXPECT_EQ(shown("H3801"), std::vector<std::string>{"Dateistruktur nicht geändert"});
    EXPECT_EQ(testsupport::readFile(table), before);
}

TEST_F(Dateineu, ATableInUseElsewhereIsLeftAlone) {
    const std::string before = testsupport::readFile(table);
    test::OtherWorkstation other(test::OtherWorkstation::opens(table, dbf::OpenMode::Shared));
    // Without a second holder on the table the refusal below would have no cause, so the test
    // stops here if the other open failed.
    ASSERT_TRUE(other.held());
    chooseKunden();
    script->message("H9010");
    dateineu();
    EXPECT_EQ(shown("H9010").front(), "Datei F:\\DATEN\\KUNDEN von einer anderen Anwendung im Netz gesperrt");
    EXPECT_TRUE(mastersOpen());
    other.release();
    EXPECT_EQ(testsupport::readFile(table), before);
}

}  // namespace
}  // namespace veq
