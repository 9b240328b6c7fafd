// The data sheet of an article through the print entry to PDF, read back; the print
// table's one record; the picture only for a picture file.
#include "masters/artdruck.h"

#include <filesystem>
#include <fstream>

#include "masters/article_fixture.h"
#include "masters/artierf.h"
#include "state/printoptions.h"

namespace veq::test {
namespace {

// Prints articles of the ARTIKEL table through artdruck() and checks both results of a run: the
// record left in the print table PARTIKEL and the text of the PDF. A test first places ARTIKEL on
// a record with at() and scripts the message H9001, then prints and reads back with sheetRecords()
// and pdfText(). The last test reaches the print from inside the entry dialog instead.
class DataSheet : public ArticleTest {
protected:
    // Field values come back as stored, with their padding, so text comparisons either trim or
    // spell out the blanks. The area is closed and ARTIKEL selected again, as SetUp leaves it, so
    // that a further print can follow.
    std::vector<std::map<std::string, xb::Value>> sheetRecords() {
        std::vector<std::map<std::string, xb::Value>> out;
        dbf::WorkArea& a = ws.select(area::PRINT_THIRD);
        EXPECT_TRUE(netopen("PARTIKEL", "S", 0, 0, g<Folders>().alpfad));
        for (a.goTop(); !a.eof(); a.skip()) {
            out.emplace_back();
            for (int p = 1; p <= a.fieldCount(); ++p) out.back()[a.fieldName(p)] = a.fieldGet(p);
        }
        a.close();
        ws.select(area::ARTIKEL);
        return out;
    }
    // Both keys are compared because NYM3X1,5 exists under SO and under RX. On a match the early
    // return leaves the record pointer there; FAIL ends only this helper, not the calling test.
    void at(const std::string& lieferer, const std::string& artsch) {
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        for (art.goTop(); !art.eof(); art.skip(1))
            if (art.fieldGet("LIEFERER").text() == lieferer && xb::rtrim(art.fieldGet("ARTSCH").text()) == artsch) return;
        FAIL() << artsch;
    }
};

TEST_F(DataSheet, TheSheetOfTheCurrentArticleAsPdf) {
    at("SO", "NYM3X1,5");
    script.message("H9001");
    EXPECT_TRUE(artdruck());
    script.verify();
    EXPECT_EQ(g<PrintOptions>().ctarget, "Artikel");
    EXPECT_EQ(g<PrintOptions>().cbetreff, "Artikelstamm");
    // The net price comes from the stored NPREIS: 155 for PE 100 gives 1,55 for one metre. List
    // price times the RG rate would give 250 * 0.6 / 100 = 1,50 instead.
    expectInOrder(pdfText("Artikel"), {"Elektro Muster GmbH", "Artikelstamm", "NYM3X1,5 (SO)", "Mantelleitung",
                                       "SO Sonepar Deutschland", "Listenpreis", "250,00", "EUR je 100 m",
                                       "SO0100", "0,6000", "Nettopreis", "1,55", "EUR je 1 m", "KG0001", "1,3000",
                                       "Montage", "2,000 min je m", "Preisstand", "10.01.2025", "Seite 1 von 1"});
    at("EI", "MONTAGE");
    script.message("H9001");
    artdruck();
    const auto records = sheetRecords();
    ASSERT_EQ(records.size(), 1u);  // printed twice, one record
    EXPECT_EQ(xb::rtrim(records[0].at("ARTSCH").text()), "MONTAGE");
    EXPECT_EQ(records[0].at("ME").text(), "Std  ");
    EXPECT_EQ(records[0].at("LPREIS").number(), 45);
    EXPECT_EQ(xb::rtrim(records[0].at("LIEFNAME").text()), "Elektro Muster GmbH");
    EXPECT_FALSE(records[0].at("BILDEX").logical());
    expectInOrder(pdfText("Artikel"), {"Lohnartikel", "Stundenlohnsatz", "45,00", "EUR je 1 Std"});
}

TEST_F(DataSheet, APictureOnlyForAPictureFile) {
    const std::filesystem::path pictures = inst.folder("BILD");
    {
        // A 1x1 grey PNG.
        const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                     0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
                                     0x00, 0x3A, 0x7E, 0x9B, 0x55, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x08,
                                     0xD7, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81, 0xDD, 0x43, 0x6A, 0xF4, 0x00,
                                     0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        // The temporary stream is closed at the end of the statement, so the picture is complete
        // on disk before the first print.
        std::ofstream(pictures / "nym.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    }
    struct Case { const char* bild; bool bildex; };
    // The third path must find nym.png although it is written in capitals and with a drive letter;
    // the fourth is well formed but names no existing file.
    for (const Case& c : std::vector<Case>{{"---", false}, {"", false}, {"F:\\BILD\\NYM.PNG", true},
                                           {"F:\\BILD\\FEHLT.PNG", false}}) {
        at("SO", "NYM3X1,5");
        ASSERT_TRUE(ws.area(area::ARTIKEL).lockRecord());
        ws.area(area::ARTIKEL).fieldPut("BILD", text(c.bild));
        ws.area(area::ARTIKEL).fieldPut("BILDTEXT", text("Ring 100 m"));
        ws.area(area::ARTIKEL).unlock();
        at("SO", "NYM3X1,5");
        script.message("H9001");
        artdruck();
        EXPECT_EQ(sheetRecords().at(0).at("BILDEX").logical(), c.bildex) << c.bild;
        const std::string pdf = pdfText("Artikel");
        // BILDTEXT is filled in all four cases, so the caption's presence in the PDF depends on
        // the picture alone.
        EXPECT_EQ(pdf.find("Ring 100 m") != std::string::npos, c.bildex) << c.bild;
    }
    script.verify();
}

TEST_F(DataSheet, F5InTheDialogPrintsTheDialogsValues) {
    supplierChosen = "SO";
    key("NYM3X1,5");
    script.dialog("Bearbeitung eines Artikeldatensatzes")
        .type("npreisdf", "180.00")
        .type("kgdf", "KG0010")
        .key(ui::key::Tab)
        .key(ui::key::fn(5))
        .press("Abbruch");
    // The whole pass is scripted before artierf() starts, since it runs the dialogs itself: key,
    // article dialog, message, then N to end the entry.
    script.message("H9001");
    noMore();
    artierf();
    script.verify();
    const auto r = sheetRecords().at(0);
    EXPECT_EQ(r.at("NPREIS").number(), 1.8);  // 180.00 for 100 m typed: the sheet states one metre's
    EXPECT_EQ(r.at("KG").text(), "KG0010");
    EXPECT_EQ(article("SO", "NYM3X1,5")->at("NPREIS").number(), 155);  // nothing saved
}

}  // namespace
}  // namespace veq::test
