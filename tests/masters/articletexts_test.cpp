// The picture dialogs of an article and the windows of its dimension and long texts,
// also as the material dialog opens them after a save.
#include "masters/article_fixture.h"
#include "masters/artierf.h"
#include "masters/bilddatei.h"
#include "masters/dimtanz.h"
#include "masters/dirtree.h"
#include "masters/ltanz.h"

#include <filesystem>
#include <fstream>

#include "state/dialogstate.h"

namespace veq::test {
namespace {

// Fixture for the picture dialogs and the text windows. The functions under test work on the
// article record that is current, so most tests call at() first to select, find and lock it. The
// action "bildupdatea" is replaced by a counter, which shows whether the file choice was reached
// without running it.
class PictureAndTexts : public ArticleTest {
protected:
    int updates = 0;  // calls of the value mask's file choice
    void SetUp() override {
        ArticleTest::SetUp();
        registerAction("bildupdatea", [this] { ++updates; });
    }
    // Compares supplier and number, since several suppliers can have the same number; the number
    // is trimmed because the field is padded. The lock is still held on return, so a test that
    // needs the record free unlocks it itself.
    dbf::WorkArea& at(const std::string& lieferer, const std::string& artsch) {
        dbf::WorkArea& art = ws.select(area::ARTIKEL);
        for (art.goTop(); !art.eof(); art.skip(1))
            if (art.fieldGet("LIEFERER").text() == lieferer && xb::rtrim(art.fieldGet("ARTSCH").text()) == artsch) break;
        EXPECT_TRUE(art.lockRecord());
        return art;
    }
    // Reads whatever record is current, so it answers for the article that at() found last.
    std::string bild() { return xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILD").text()); }
    std::string bildtext() { return xb::rtrim(ws.area(area::ARTIKEL).fieldGet("BILDTEXT").text()); }
    // The content does not matter here: the tests look at the file's name and path, not at an
    // image.
    void picture() { std::ofstream(inst.folder("BILD") / "nym.png") << "kein echtes Bild"; }
};

TEST_F(PictureAndTexts, APictureNamedIsShownAndStoredAsChosen) {
    picture();
    at("SO", "NYM3X1,5");
    // OK on a file that exists opens the same dialog a second time, now with the picture; the
    // second OK ends it.
    script.dialog("VWNR")
        .type("BILD", "F:\\Bild\\nym.png")
        .type("BILDTEXT", "Ring")
        .press("OK");
    script.dialog("VWNR")
        .check([this](ui::Dialog& d) {
            // The stored path on F: has to be shown as the file in the installation's own picture
            // folder.
            bool shown = false;
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Picture) shown = it.file == (inst.folder("BILD") / "nym.png").string();
            EXPECT_TRUE(shown) << d.dump();
        })
        .type("BILDTEXT", "Ring 100 m")
        .press("OK");
    bilddateia();
    script.verify();
    EXPECT_EQ(bild(), "F:\\Bild\\nym.png");  // as chosen, not in capitals
    EXPECT_EQ(bildtext(), "Ring 100 m");
    // A name that leads to a file does not call the file choice.
    EXPECT_EQ(updates, 0);
}

TEST_F(PictureAndTexts, CancelsKeepWhatWasStored) {
    picture();
    at("SO", "NYM3X1,5");
    script.dialog("VWNR")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("\\BILD\\"), std::string::npos); })  // the folder proposed
        .press("Abbruch");
    bilddateia();
    // The folder was proposed in the dialog but "Abbruch" leaves the field blank.
    EXPECT_EQ(bild(), "");

    // The first OK already stores NYM.PNG; "Abbruch" in the second dialog drops ANDERS.PNG and
    // nothing else.
    script.dialog("VWNR").type("BILD", "F:\\BILD\\NYM.PNG").press("OK");
    script.dialog("VWNR").type("BILD", "F:\\BILD\\ANDERS.PNG").press("Abbruch");
    bilddateia();
    script.verify();
    EXPECT_EQ(bild(), "F:\\BILD\\NYM.PNG");
    EXPECT_EQ(updates, 0);
}

TEST_F(PictureAndTexts, NoFileLeadsToTheFileChoiceAndDeleteEmptiesBoth) {
    at("SO", "NYM3X1,5");
    script.dialog("VWNR").press("OK");  // the folder alone is no file
    bilddateia();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(bild(), "\\BILD\\");
    // "Löschen" empties the text typed in the same dialog too, and does not reach the file choice,
    // so the counter stays at 1.
    script.dialog("VWNR").type("BILDTEXT", "weg").press("Löschen");
    bilddateia();
    script.verify();
    EXPECT_EQ(bild(), "");
    EXPECT_EQ(bildtext(), "");
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(g<ArticleEntry>().isbilddel);
}

TEST_F(PictureAndTexts, PictureFilePickerStartsInThePictureFolder) {
    picture();
    std::ofstream(inst.folder("BILD") / "plan.bmp") << "x";
    std::filesystem::create_directories(inst.folder("BILD") / "ALT");
    // Esc gives back the folder with the pattern *.*, not an empty string. The folder is passed
    // without a closing backslash here and with one below; both results have a single separator.
    script.dialog("Bilder aus Bildverzeichnis einlesen").key(ui::key::Esc);
    EXPECT_EQ(dirtree("\\BILD"), "F:\\BILD\\*.*");
    script.dialog("Bilder aus Bildverzeichnis einlesen")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(d.item("DATEIEN")->options, std::vector<std::string>{});  // no *.JPG
            // The file type filters the files, not the folders: ALT is listed while no file
            // matches.
            EXPECT_EQ(d.item("ORDNER")->options, (std::vector<std::string>{"..", "ALT"}));
        })
        .choose("typ", "*.*")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(d.item("DATEIEN")->options, (std::vector<std::string>{"nym.png", "plan.bmp"}));
        })
        .choose("datei", "plan.bmp")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(d.valueText(*d.item("cFileName"))), "F:\\BILD\\plan.bmp"); })
        .press("OK");
    EXPECT_EQ(dirtree("\\BILD\\"), "F:\\BILD\\plan.bmp");
    script.verify();
}

TEST_F(PictureAndTexts, DimensionTextWindowColumnsAndOkRow) {
    int added = 0;
    for (const int n : {31, 41}) {
        // The counter runs on across both passes, so the second one adds ten lines to the 31
        // already there. ZNR is filled with zeros so that "02" sorts before "10" as text.
        for (; added < n; ++added)
            add(area::DIMTEXT, {{"LIEFERER", "SO"}, {"ARTSCH", "NYM3X1,5"}, {"UKZ", "F"},
                                {"ZNR", xb::Value(xb::padl(std::to_string(added + 1), 2, '0'))},
                                {"ARTTEXT1", xb::Value("Zeile " + std::to_string(added + 1))}});
        at("SO", "NYM3X1,5");
        ASSERT_TRUE(findDimensionText("SO", "NYM3X1,5"));
        // The title shows the number with its padding: eight characters and seven blanks make the
        // 15.
        g<DocumentContext>().artschdf = xb::padr("NYM3X1,5", 15);
        script.dialog("H0006").check([n](ui::Dialog& d) {
            for (const auto& it : d.items()) {
                if (it.caption.rfind("Zeile 41", 0) == 0) {
                    EXPECT_EQ(it.row, 8);
                    EXPECT_EQ(it.col, 50);
                }
                if (it.kind == ui::ItemKind::Button) {
                    EXPECT_EQ(it.row, n == 31 ? 42 : 50);
                }
            }
            EXPECT_EQ(d.title(), "Anzeige Dimensionstext für NYM3X1,5       ");
        }).press("OK");
        dimtanz();
        script.verify();
    }
}

TEST_F(PictureAndTexts, LongTextOfTheArticlesOwnSupplierOnly) {
    for (int k = 1; k <= 34; ++k)
        add(area::LANGTEXT, {{"LIEFERER", "SO"}, {"LTNR", "L1"}, {"ZNR", xb::Value(xb::padl(std::to_string(k), 2, '0'))},
                             {"LTEXT", xb::Value("Langtext " + std::to_string(k))}});
    // The same text number under another supplier; its line must not appear in the window.
    add(area::LANGTEXT, {{"LIEFERER", "SX"}, {"LTNR", "L1"}, {"ZNR", "01"}, {"LTEXT", "fremd"}});
    dbf::WorkArea& art = at("SO", "NYM3X1,5");
    // The article points to its long text by LTNR, and the lock for this write is the one at()
    // took.
    art.fieldPut("LTNR", text("L1"));
    art.unlock();
    script.dialog("H0007").check([](ui::Dialog& d) {
        bool line34 = false;
        for (const auto& it : d.items()) {
            EXPECT_EQ(it.caption.find("fremd"), std::string::npos);
            if (it.caption.rfind("Langtext 34", 0) == 0) line34 = it.row == 7 && it.col == 47;
        }
        EXPECT_TRUE(line34) << d.dump();
    }).press("OK");
    LTANZ();
    // An article without a long text still gets the window, with a line saying so.
    at("EI", "MONTAGE");
    script.dialog("H0007").check([](ui::Dialog& d) {
        EXPECT_TRUE(shows(d, "Kein Langtext für  MONTAGE         vorhanden\u00A0\u00A0\u00A0\u00A0")) << d.dump();
    }).key(ui::key::Esc);
    // Cleared first, so that the check at the end shows that Esc inside LTANZ() set it.
    g<DialogState>().esca = false;
    LTANZ();
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(PictureAndTexts, TheMaterialDialogOffersTheTextsItHasAndShowsThemAfterTheSave) {
    add(area::DIMTEXT, {{"LIEFERER", "SO"}, {"ARTSCH", "NYM3X1,5"}, {"UKZ", "F"}, {"ARTTEXT1", "3 x 1,5 mm²"}});
    add(area::LANGTEXT, {{"LIEFERER", "SO"}, {"LTNR", "L7"}, {"ZNR", "01"}, {"LTEXT", "Für feste Verlegung"}});
    supplierChosen = "SO";
    key("NYM3X1,5");
    script.dialog("Bearbeitung eines Artikeldatensatzes")
        .type("ltnr", "L7")
        .check([](ui::Dialog& d) {
            EXPECT_TRUE(shows(d, "Anzeige Dimensionstext"));
            EXPECT_FALSE(shows(d, "Anzeige Langtext"));  // LTNR was blank when the dialog was built
        })
        .press("OK");
    // Only the dimension text follows the save. L7 was typed after the dialog was built and brings
    // no long text window.
    script.dialog("H0006").check([](ui::Dialog& d) {
        bool shown = false;
        for (const auto& it : d.items())
            shown = shown || (it.caption.rfind("3 x 1,5 mm²", 0) == 0 && it.caption.ends_with("\u00A0\u00A0\u00A0"));
        EXPECT_TRUE(shown) << d.dump();
    }).press("OK");
    noCopy();
    noMore();
    artierf();
    script.verify();
}

}  // namespace
}  // namespace veq::test
