// The copy of a saved article to a new number: appended, written over an existing
// article after the question, or nothing at all; the copy opens next.
#include "masters/articlecopy.h"

#include "masters/article_fixture.h"
#include "masters/artierf.h"

namespace veq::test {
namespace {

// Fixture for the question whether a saved article is to be copied. Its helpers queue dialogs in
// the order artierf() meets them: the article's own dialog, the copy question, the new number and,
// where that number exists, the question to overwrite. A test scripts the whole run first and
// calls artierf() afterwards, so the order of the script lines is part of what is tested.
class ArticleCopy : public ArticleTest {
protected:
    // Both "J" and "D" lead on to the new number; the answer is finished with Enter, not with a
    // button.
    void copyAnswer(const char* answer) { script.dialog("H00013").type("antwort", answer).key(ui::key::Enter); }
    // Hands back the open expectation: the caller still has to end the dialog, with OK, Esc or
    // further input.
    ui::headless::DialogExpectation& newKey(const std::string& number) {
        return script.dialog("Einlesen Artikelstammdaten").type("artschdoppel", number);
    }
    void overwrite(const char* answer) {
        script.dialog(" Inhalt überschreiben").type("antwort1", answer).press("OK");
    }
};

TEST_F(ArticleCopy, ANewNumberIsAppendedWithTheSourcesValuesAndOpensNext) {
    supplierChosen = "SO";
    key("NYM3X1,5");
    script.dialog(kMaterial).press("OK");
    copyAnswer("D");  // as J
    // Typed in small letters; the copy is looked up below in capitals.
    newKey("nym5x2,5").press("OK");
    // The copy is already stored when its dialog opens, so leaving it with "Abbruch" does not take
    // it back.
    script.dialog(kMaterial)
        .check([](ui::Dialog& d) { EXPECT_EQ(after(d, "Artikelnummer"), "NYM5X2,5"); })
        .press("Abbruch");
    noMore();
    artierf();
    script.verify();
    const auto source = article("SO", "NYM3X1,5");
    const auto copy = article("SO", "NYM5X2,5");
    ASSERT_TRUE(copy);
    for (const char* f : {"GA", "TKZ1", "ARTTEXT1", "PE", "PE2", "ME", "LPREIS", "NPREIS", "RG", "KG", "WG", "MIN",
                          "DATUM", "LTNR", "BILD", "BILDTEXT"})
        EXPECT_EQ(copy->at(f), source->at(f)) << f;
    // DATUM comes from the source as well; a copy is not stamped with the day's date as a newly
    // entered article is.
    EXPECT_EQ(copy->at("DATUM").date(), xb::Date::fromYmd(2025, 1, 10));
}

// An article of the second price unit: the copy carries its unit with both second prices.
TEST_F(ArticleCopy, TheCopyCarriesThePriceWithItsUnit) {
    // NPREIS 0.60 is the rounded cent of 59.50 / 100 = 0.595. The second prices therefore have to
    // be copied themselves: 0.60 × 100 would give 60.00 instead of 59.50.
    add(area::ARTIKEL, {{"ARTSCH", "NYY3"}, {"LIEFERER", "SO"}, {"TKZ1", "A"}, {"ME", "m"}, {"PE", num(1)},
                        {"PE2", num(100, 2)}, {"LPREIS", num(0.85, 2)}, {"NPREIS", num(0.6, 2)},
                        {"LPREIS2", num(85, 2)}, {"NPREIS2", num(59.5, 2)}, {"RG", "SO0100"}, {"KG", "KG0001"}});
    supplierChosen = "SO";
    key("NYY3");
    script.dialog(kMaterial).press("OK");
    copyAnswer("J");
    newKey("NYY5").press("OK");
    script.dialog(kMaterial).press("Abbruch");
    noMore();
    artierf();
    script.verify();
    const auto source = article("SO", "NYY3");
    const auto copy = article("SO", "NYY5");
    ASSERT_TRUE(copy);
    for (const char* f : {"PE", "PE2", "LPREIS", "NPREIS", "LPREIS2", "NPREIS2"})
        EXPECT_EQ(copy->at(f).number(), source->at(f).number()) << f;
    EXPECT_EQ(copy->at("NPREIS2").number(), 59.5);
}

TEST_F(ArticleCopy, TheOwnNumberIsRefusedAndAnExistingOneAsked) {
    supplierChosen = "SO";
    key("NYM3X1,5");
    script.dialog(kMaterial).press("OK");
    copyAnswer("J");
    // OK on the source's own number brings a message, then the number dialog opens again.
    newKey("NYM3X1,5").press("OK");
    script.message("H00-0025");
    script.dialog("Einlesen Artikelstammdaten").key(ui::key::Esc);
    // A cancelled new number copies nothing and opens nothing.
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(articleCount(), 4u);

    supplierChosen.clear();
    key("MONTAGE");
    script.dialog(kWage).press("OK");
    copyAnswer("J");
    // Here Tab tries the own number: the focus stays in the field and another number can be typed
    // in the same dialog.
    newKey("MONTAGE").key(ui::key::Tab).expectFocus("artschdoppel").type("artschdoppel", "SET1").press("OK");
    script.message("H00014");
    // "N" leaves SET1 a group article, and that existing record is what opens next.
    overwrite("N");
    script.dialog("Gruppenartikelsatz aufgerufen").press("OK");  // the existing article opens
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(article("EI", "SET1")->at("GA").text(), "J");

    // Type "A" and a stock of 7 differ from the source on purpose, to tell copied fields from kept
    // ones.
    add(area::ARTIKEL, {{"ARTSCH", "MONTAGE2"}, {"LIEFERER", "EI"}, {"TKZ1", "A"}, {"BESTAND", num(7, 2)}});
    key("MONTAGE");
    script.dialog(kWage).press("OK");
    copyAnswer("J");
    newKey("MONTAGE2").press("OK");
    overwrite("J");
    // The wage dialog opens although MONTAGE2 was of type "A": the type copied from the source
    // decides.
    script.dialog(kWage).press("Abbruch");
    noMore();
    artierf();
    script.verify();
    const auto copy = article("EI", "MONTAGE2");
    EXPECT_EQ(copy->at("TKZ1").text(), "L");
    EXPECT_EQ(copy->at("PMIN").number(), 0.75);
    EXPECT_EQ(copy->at("BESTAND").number(), 7);  // not copied
    EXPECT_EQ(g<ArticleSearch>().tkz1df, "L");
}

TEST_F(ArticleCopy, NoCopyOfferedWhenSwitchedOff) {
    // With V804 at "N" the save is followed directly by the end of the entry.
    table("STAMM", "FIKONST7", {{{"V704", "N"}, {"V804", "N"}}});
    key("MONTAGE");
    script.dialog(kWage).press("OK");
    noMore();
    artierf();
    script.verify();
}

}  // namespace
}  // namespace veq::test
