// Long texts and text blocks on a new installation: a text block and an article's long
// text entered through the menu, the block taken into an offer's text, the long text
// shown in the article entry, the blocks printed, the long text deleted.
#include "road/road.h"

namespace veq {
namespace {

using road::Road;

// Scripts a user's session through the menu and then reads the tables and the PDF it left behind.
// Each helper first queues the answers to the dialogs in the order they open, then chooses the
// menu item that opens them. The helpers build on each other's records: the long text and the
// article use supplier SO, the article points to long text LT1, and the offer takes block GRUSS,
// so their order in the test matters.
class TextsRoad : public Road {
protected:
    void supplier() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "SO").type("kurznamedf", "SONEPAR").type("ADR1", "Sonepar Elektrogroßhandel")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
    }
    void textBlock() {
        // Typed in small letters; the block is stored and later looked up as GRUSS.
        user.dialog("H0800").type("artschdf", "gruss").press("OK");
        user.dialog("H0803").type("arttext1df", "Grußformel").type("cMemo1", "Mit freundlichen Grüßen").press("OK");
        user.dialog("H0804").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Textbausteine  ", "~Korrektur / Erfassung Textbausteine"});
    }
    void longText() {
        user.dialog("H0050").type("lkz", "SO").type("artschdf", "LT1").press("OK");
        // The first line needs no number typed; the second is given "02", which comes back as ZNR
        // in its own LANGTEXT row.
        user.dialog("H0051").type("dimenstext1", "Für feste Verlegung").type("dimensznr2", "02")
            .type("dimenstext2", "in trockenen Räumen").press("OK");
        choose({"~Stammdaten", "~Artikel", "~Erstellung/Korrektur Langtext"});
    }
    // An article of SO pointing to the long text; opened again, it shows it.
    void article() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3X1,5").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("lieferdf", "SO").type("ltnr", "LT1")
            .type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        // "J" asks for another article key, so the same article can be opened again within one
        // menu choice; the "N" further down ends the round.
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3X1,5").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .check([](ui::Dialog& d) { EXPECT_EQ(d.valueText(*ui::headless::findItem(d, "ltanz")), "J"); })
            .press("OK");
        // Confirming the reopened article brings up its long text; both lines must be there, not
        // just the first.
        user.dialog("H0007").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Für feste Verlegung"), std::string::npos) << d.dump();
            EXPECT_NE(d.dump().find("in trockenen Räumen"), std::string::npos) << d.dump();
        }).press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    // A job for a new customer whose offer takes the block as its text.
    void offerWithBlock() {
        customerMeier();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::fn(2));
        user.dialog("Bearbeitung des gewünschten Auftrags").key('f').key(ui::key::Esc);
        user.dialog("").type("flosdf", "GRUSS").press("OK");
        user.dialog("H0803").press("OK");
        // "J" in flosein goes with the block's text landing in the offer as a row of its own.
        user.dialog("").type("flosein", "J").type("tbspeicher", "N").press("OK");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
};

TEST_F(TextsRoad, BlocksAndLongTextsFromEntryToPrintout) {
    drive([&] {
        supplier();
        textBlock();
        longText();
        article();
        offerWithBlock();
        user.message("H9001");
        // Closing the preview writes the PDF that is read after the drive.
        user.preview("Floskeln").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Stammdaten", "~Textbausteine  ", "~Ausdruck Textbausteine"});
    });
    const std::string list = pdf("Floskeln");
    for (const char* s : {"Textbausteine", "Elektro Muster GmbH", "GRUSS", "Grußformel", "Mit freundlichen Grüßen",
                          "Seite 1 von 1"})
        EXPECT_NE(list.find(s), std::string::npos) << s << " in:\n" << list;
    // The offer's file is named A plus the job number, and the first job of a new installation is
    // 10000.
    const auto offer = rows(folderOf("angpfad") + "A10000");
    // ASSERT rather than EXPECT, so that an empty table ends the test before offer[0] is read.
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].at("ARTSCH"), "TEXTZEILE");
    // The offer row carries the block's text under the key TEXTZEILE, not the key GRUSS or the
    // title "Grußformel".
    EXPECT_EQ(offer[0].at("ARTTEXT1"), "Mit freundlichen Grüßen");
    const auto blocks = rows("FLOSKEL");
    // Still one block, although its dialog H0803 was confirmed a second time from the offer.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].at("ARTSCH"), "GRUSS");
    EXPECT_EQ(blocks[0].at("ARTTEXT1"), "Grußformel");
    const auto lines = rows("LANGTEXT");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("ZNR"), "02");
    EXPECT_EQ(lines[1].at("LTEXT"), "in trockenen Räumen");
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0].at("LIEFERER"), "SO");
    EXPECT_EQ(articles[0].at("LTNR"), "LT1");

    // The next day the long text goes, whole.
    drive([&] {
        user.dialog("H0060").type("lkz", "SO").type("artschdf", "LT1").press("OK");
        // The key is padded to nine characters, LT1 and six spaces, before the first line's text.
        user.dialog("H0061").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("LT1      Für feste Verlegung"), std::string::npos) << d.dump();
        }).type("antwort2", "J").press("OK");
        user.dialog("H0062").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Dimensionslangtext löschen"});
    });
    // One deletion by supplier and key must take both rows, 02 included.
    EXPECT_TRUE(rows("LANGTEXT").empty());
}

}  // namespace
}  // namespace veq
