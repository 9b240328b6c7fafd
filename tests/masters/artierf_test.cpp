// The article entry from its menu function: new own articles, articles of several
// suppliers, wage and group articles, what a cancel leaves, the date stamps and the
// record buffer that reaches the table only on OK.
#include "masters/artierf.h"

#include "masters/article_fixture.h"
#include "data/netfunkt.h"
#include "data/stockbooking.h"
#include "data/workstation.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/network.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

using Entry = ArticleTest;

// Shows the pattern of these tests: the number and the dialogs are queued, artierf() runs through
// them, and the table is read afterwards. The check inside the dialog runs while it is still open
// and proves that no record has been appended before OK.
TEST_F(Entry, ANewOwnArticleIsAppendedOnlyOnOkWithItsDefaults) {
    key("neu1");
    script.dialog(kMaterial)
        .check([this](ui::Dialog&) { EXPECT_FALSE(article("EI", "NEU1")); })
        .type("LPREIS", "10")
        .type("npreisdf", "7.5")
        .type("ARTTEXT1", "Eigener Halter")
        .press("OK");
    noCopy();
    noMore();
    artierf();
    script.verify();
    const auto a = article("EI", "NEU1");
    ASSERT_TRUE(a);
    // None of these was typed: they are what an own article of supplier EI starts with. ME is
    // compared with its padding to five characters.
    const std::map<std::string, std::string> texts = {{"WG", "999"}, {"RG", "EI9999"}, {"KG", "EI9999"},
                                                      {"TKZ1", "A"}, {"ME", "St   "}};
    for (const auto& [field, value] : texts) EXPECT_EQ(a->at(field).text(), value) << field;
    // Both price units are 1, so the second prices stored below equal the first ones.
    EXPECT_EQ(a->at("PE").number(), 1);
    EXPECT_EQ(a->at("PE2").number(), 1);
    EXPECT_EQ(a->at("LPREIS").number(), 10);
    EXPECT_EQ(a->at("NPREIS").number(), 7.5);
    EXPECT_EQ(a->at("NPREIS2").number(), 7.5);
    EXPECT_EQ(a->at("LPREIS2").number(), 10);
    EXPECT_EQ(a->at("DATUM").date(), xb::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(xb::rtrim(a->at("BILD").text()), "");  // no picture question, so no "---"
    EXPECT_FALSE(g<RunState>().artstamm);
    // The four articles of the fixture and the new one.
    EXPECT_EQ(articleCount(), 5u);
}

TEST_F(Entry, EachCancelLeavesTheArticlesAsTheyWere) {
    // The whole record is kept, so the comparison after the cancel covers every field and not just
    // the ones typed.
    const auto before = article("SO", "NYM3X1,5");
    key("neu2");
    script.dialog(kMaterial).type("LPREIS", "10").press("Abbruch");
    noMore();  // the next pass, then the end
    artierf();
    script.verify();
    EXPECT_FALSE(article("EI", "NEU2"));

    supplierChosen = "SO";
    key("nym3x1,5");
    // Groups and prices are typed because leaving these fields recalculates other values; those
    // must stay in the buffer too.
    script.dialog(kMaterial)
        .type("LPREIS", "300")
        .type("rgdf", "SO0001")
        .type("kgdf", "KG0010")
        .type("ARTTEXT1", "geändert")
        .type("npreisdf", "2")
        .press("Abbruch");
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(article("SO", "NYM3X1,5"), before);

    supplierChosen.clear();
    key("montage");
    // Rate and minute price depend on each other in a wage article; after the cancel the stored
    // rate is still 45.
    script.dialog(kWage).type("LPREIS", "60").type("pmindf", "1").press("Abbruch");
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(article("EI", "MONTAGE")->at("LPREIS").number(), 45);
    EXPECT_EQ(articleCount(), 4u);
}

TEST_F(Entry, TheSupplierTheSearchSettledIsTheArticleEdited) {
    // NYM3X1,5 exists under SO and RX. The last two checks show that the text went to the RX
    // record and left the SO record alone.
    supplierChosen = "RX";
    key("NYM3X1,5");
    script.dialog(kMaterial)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(after(d, "Artikelnummer"), "NYM3X1,5");
            EXPECT_EQ(after(d, "Faktor"), "0.3333");    // 1.00 of 3.00, no group factor
            EXPECT_TRUE(shows(d, "Lieferer-Nettopreis"));  // the group is the supplier's code
        })
        .type("ARTTEXT2", "von Rexel")
        .press("OK");
    noCopy();
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(xb::rtrim(article("RX", "NYM3X1,5")->at("ARTTEXT2").text()), "von Rexel");
    EXPECT_EQ(xb::rtrim(article("SO", "NYM3X1,5")->at("ARTTEXT2").text()), "");
}

TEST_F(Entry, OpeningFactorsAndSalesValues) {
    // Factor: 155.00 / 250.00 = 0.62. Material-VK agrees with 155.00 / 100 × 1.3 = 2.015, rounded
    // to 2.02; with the 1.50 for the work this makes 3.52.
    supplierChosen = "SO";
    key("NYM3X1,5");
    script.dialog(kMaterial)
        .check([](ui::Dialog& d) {
            // 155.00 net of 250.00 list per 100 metres; the group's own 0.6 is not what the
            // prices say. The sales values are of one metre.
            EXPECT_EQ(after(d, "Faktor"), "0.6200");
            EXPECT_EQ(after(d, "Material-VK"), "2.02");
            EXPECT_EQ(after(d, "Montage-VK"), "1.50");
            EXPECT_EQ(after(d, "Gesamt-VK"), "3.52");
            EXPECT_FALSE(shows(d, "CU-Basis"));
        })
        .press("Abbruch");
    noMore();
    artierf();
    script.verify();
}

TEST_F(Entry, FactorsOfNoGroupAreMarked) {
    // Neither RG nor KG names an existing group here. The discount factor can still be had from
    // the prices, 7.50 / 10.00 = 0.75, while the calculation factor falls back to the firm's 1.2.
    add(area::ARTIKEL, {{"ARTSCH", "KLEMME"}, {"LIEFERER", "SO"}, {"TKZ1", "A"}, {"PE", num(1)}, {"LPREIS", num(10, 2)},
                        {"NPREIS", num(7.5, 2)}, {"RG", "SO0002"}, {"KG", "ZZ0000"}});
    key("KLEMME");
    script.dialog(kMaterial)
        .check([](ui::Dialog& d) {
            const auto& items = d.items();
            std::vector<std::string> line;
            // Goes through the items in dialog order: a "Faktor" label gives the item that follows
            // it, a star gives itself. The list therefore checks where the marks stand as well as
            // the two values.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].kind == ui::ItemKind::Text && (xb::alltrim(items[i].caption) == "Faktor" ||
                                                            xb::alltrim(items[i].caption) == "*"))
                    line.push_back(xb::alltrim(items[i].caption == "*" ? "*" : items[i + 1].caption));
            // The discount factor of the prices, marked; the firm's calculation factor, marked.
            EXPECT_EQ(line, (std::vector<std::string>{"0.7500", "*", "*", "1.2000"}));
        })
        .press("Abbruch");
    noMore();
    artierf();
    script.verify();
}

TEST_F(Entry, CopperLineFromTheMatchCodeRecord) {
    struct Case { double cum, cug, cuk, quote; const char* base; const char* kg; const char* amount; };
    // Copper per unit is CUG / CUM, and the amount is quote / base × that weight, with a base of
    // 100 when CUK is 0. First case: 12.5 / 100 = 0.125 and 750 / 100 × 0.125 = 0.9375, shown as
    // 0.94. Second case: 48 / 1000 = 0.048 and 820 / 150 × 0.048 = 0.2624, shown as 0.26.
    for (const Case& c : std::vector<Case>{{100, 12.5, 0, 750, "100", "0.12500", "0.94"},
                                           {1000, 48, 150, 820, "150", "0.04800", "0.26"}}) {
        dbf::WorkArea& b = ws.area(area::ARTIKELB);
        // Removes the match-code records there are, including the one the first case added, so
        // that the second case meets its own values.
        for (b.goTop(); !b.eof(); b.skip(1))
            if (b.lockRecord()) b.deleteRecord();
        b.unlock();
        add(area::ARTIKELB, {{"ARTSCH", "NYM3X1,5"}, {"LIEFERER", "SO"}, {"MATCH", "NYM"}, {"CUM", num(c.cum)},
                             {"CUG", num(c.cug, 3)}, {"CUK", num(c.cuk, 2)}});
        g<Session>().cupreis = c.quote;
        supplierChosen = "SO";
        key("NYM3X1,5");
        script.dialog(kMaterial)
            .check([&c](ui::Dialog& d) {
                EXPECT_EQ(after(d, "CU-Basis"), c.base);
                EXPECT_EQ(after(d, "CU KG/E."), c.kg);
                EXPECT_EQ(after(d, "Cu-EUR"), c.amount);
                EXPECT_EQ(after(d, "Match-Code:"), "NYM");
            })
            .press("Abbruch");
        noMore();
        artierf();
        script.verify();
    }
}

TEST_F(Entry, AWageArticleOpensInTheWageDialog) {
    key("MONTAGE");
    // The two checks around the typed rate show that Montage-VK is recalculated while the dialog
    // is open, not just at the save.
    script.dialog(kWage)
        .check([](ui::Dialog& d) { EXPECT_EQ(after(d, "Montage-VK"), "45.00"); })
        .type("LPREIS", "50")
        .type("ARTTEXT1", "Monteurstunde neu")
        .check([](ui::Dialog& d) { EXPECT_EQ(after(d, "Montage-VK"), "50.00"); })
        .type("pmindf", "0.8")
        .type("pedf", "2")
        .press("OK");
    script.dialog("H00013").type("antwort", "N").key(ui::key::Enter);
    noMore();
    artierf();
    script.verify();
    const auto a = article("EI", "MONTAGE");
    // The minute price was typed last and decides: 0.8 × 60 minutes = 48 replaces the 50 typed
    // before it.
    EXPECT_EQ(a->at("LPREIS").number(), 48);
    EXPECT_EQ(a->at("PMIN").number(), 0.8);
    EXPECT_EQ(a->at("MIN").number(), 60);
    EXPECT_EQ(a->at("PE").number(), 2);  // the price unit typed is kept
    EXPECT_EQ(a->at("DATUM").date(), xb::Date::fromYmd(2025, 3, 1));  // NPREIS was not changed
}

TEST_F(Entry, PiecePricesFromThePackageAreKeptAfterOk) {
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    // The loop condition does the search and the body stays empty; the record pointer is left on
    // the RX article.
    for (art.goTop(); !art.eof() && art.fieldGet("LIEFERER").text() != "RX"; art.skip(1)) {
    }
    ASSERT_TRUE(art.lockRecord());
    art.fieldPut("LPREIS2", num(24, 2));
    art.fieldPut("NPREIS2", num(18, 2));
    art.unlock();
    supplierChosen = "RX";
    key("NYM3X1,5");
    // A division of 12 makes the stored second prices, 24 and 18, those of twelve pieces.
    script.dialog(kMaterial).type("PE2", "12").press("OK");
    noCopy();
    noMore();
    artierf();
    script.verify();
    const auto a = article("RX", "NYM3X1,5");
    // The first prices are of one piece: 24 / 12 = 2 and 18 / 12 = 1.50, with PE left at 1 and the
    // twelve in PE2.
    EXPECT_EQ(a->at("LPREIS").number(), 2);
    EXPECT_EQ(a->at("NPREIS").number(), 1.5);
    EXPECT_EQ(a->at("PE").number(), 1);
    EXPECT_EQ(a->at("PE2").number(), 12);
    EXPECT_EQ(a->at("DATUM").date(), xb::Date::fromYmd(2026, 12, 19));  // the net price changed
}

// Every field passed with Enter and saved: no price changes, whatever the unit and form.
TEST_F(Entry, AnArticleSavedUnchangedKeepsItsPrices) {
    // This article has its hundred in PE2 and the price of one metre, rounded to the cent, in the
    // first prices. The factor has to come from the second prices, 59.5 / 85 = 0.7; the rounded
    // ones would give 0.60 / 0.85 = 0.7059.
    add(area::ARTIKEL, {{"ARTSCH", "NYY3"}, {"LIEFERER", "SO"}, {"TKZ1", "A"}, {"ME", "m"}, {"PE", num(1)},
                        {"PE2", num(100, 2)}, {"LPREIS", num(0.85, 2)}, {"NPREIS", num(0.6, 2)},
                        {"LPREIS2", num(85, 2)}, {"NPREIS2", num(59.5, 2)}, {"RG", "SO0100"}, {"KG", "KG0001"},
                        {"WG", "001"}});
    // DATUM is in the list because an unchanged net price must not be stamped with a new date.
    const char* kFields[] = {"PE", "PE2", "LPREIS", "NPREIS", "LPREIS2", "NPREIS2", "DATUM"};
    struct Case { const char* number; const char* net; const char* factor; };
    for (const Case& c : {Case{"NYM3X1,5", "Nettopreis/100", "0.6200"}, Case{"NYY3", "Nettopreis/100", "0.7000"}}) {
        const auto before = article("SO", c.number);
        supplierChosen = "SO";
        key(c.number);
        auto& d = script.dialog(kMaterial).check([&c](ui::Dialog& shown) {
            EXPECT_TRUE(shows(shown, c.net)) << c.number;
            EXPECT_EQ(after(shown, "Faktor"), c.factor) << c.number;
        });
        // Enter passes through the fields one by one, so whatever is recalculated on leaving a
        // field runs with the values already there.
        for (int field = 0; field < 12; ++field) d.key(ui::key::Enter);
        d.press("OK");
        noCopy();
        noMore();
        artierf();
        script.verify();
        const auto a = article("SO", c.number);
        for (const char* f : kFields) EXPECT_EQ(a->at(f), before->at(f)) << c.number << " " << f;
    }
}

TEST_F(Entry, AGroupArticleIsRefusedWhateverIsAnswered) {
    const auto before = article("EI", "SET1");
    // Neither answer leads to an article dialog, and the record is compared as a whole afterwards.
    for (const char* answer : {"J", "N"}) {
        key("SET1");
        script.dialog("Gruppenartikelsatz aufgerufen").type("antwort", answer).press("OK");
        noMore();
        artierf();
        script.verify();
    }
    EXPECT_EQ(article("EI", "SET1"), before);
}

TEST_F(Entry, DatesStampedOnlyWhenThePriceChanged) {
    // A null pointer means that the field is not typed in at all, and an empty sdatum that
    // SPREISDAT stays blank.
    struct Case { const char* npreis; const char* spreis; const char* spreisdat; xb::Date datum, sdatum; };
    const xb::Date today = xb::Date::fromYmd(2026, 12, 19), before = xb::Date::fromYmd(2025, 1, 10);
    const xb::Date typed = xb::Date::fromYmd(2026, 1, 5);
    // 155.00 is the price already stored, so typing it again is no change and DATUM stays. SPREIS
    // has a date of its own: a changed price gets the day's date unless a date was typed, which
    // then stays.
    for (const Case& c : std::vector<Case>{{"155.00", nullptr, nullptr, before, {}},
                                           {"160.00", nullptr, nullptr, today, {}},
                                           {"155.00", "1.20", nullptr, before, today},
                                           {"155.00", "1.20", "05.01.2026", before, typed}}) {
        supplierChosen = "SO";
        key("NYM3X1,5");
        auto& d = script.dialog(kMaterial).type("npreisdf", c.npreis);
        if (c.spreis) d.type("SPREIS", c.spreis);
        if (c.spreisdat) d.type("SPREISDAT", c.spreisdat);
        d.press("OK");
        noCopy();
        noMore();
        artierf();
        script.verify();
        const auto a = article("SO", "NYM3X1,5");
        EXPECT_EQ(a->at("DATUM").date(), c.datum) << c.npreis;
        EXPECT_EQ(a->at("SPREISDAT").date(), c.sdatum) << c.npreis;
        // Put the record back for the next case.
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        // Without this the cases would affect each other: after the second one 160.00 would be
        // stored, and the 155.00 of the third would count as a change. SPREIS and SPREISDAT go
        // back to blank for the same reason.
        for (art.goTop(); !art.eof(); art.skip(1))
            if (art.fieldGet("LIEFERER").text() == "SO" && art.lockRecord()) {
                art.fieldPut("NPREIS", num(155, 2));
                art.fieldPut("SPREIS", num(0, 2));
                art.fieldPut("DATUM", xb::Value(before));
                art.fieldPut("SPREISDAT", xb::Value(xb::Date()));
            }
        art.unlock();
    }
}

TEST_F(Entry, AnUnknownDiscountGroupAndARefusedTypeHoldTheirFields) {
    key("NEU3");
    script.dialog(kMaterial)
        .type("rgdf", "ZZ0001")
        .key(ui::key::Tab)
        .expectFocus("rgdf")
        .type("rgdf", "SO0001")
        .type("TKZ1", "3")
        .key(ui::key::Tab)
        .expectFocus("TKZ1")
        .type("TKZ1", "A")
        .press("OK");
    // The picker and the messages are queued after the material dialog although they come up while
    // it is still open, when Tab tries to leave rgdf and then TKZ1. Type "3" is refused because
    // the new article is an own one, for which A and L are possible.
    script.dialog("H0307").press("Abbruch");  // the discount-group picker, left
    script.message("H00-02");
    script.message("H00-02");  // the help id of the last message
    noCopy();
    noMore();
    artierf();
}

TEST_F(Entry, ASupplierUnderWhomTheNumberExistsIsRefused) {
    supplierChosen = "SO";
    key("NYM3X1,5");
    // RX already has an article with this number, so Tab does not leave the supplier field; Esc
    // then gives up the dialog.
    script.dialog(kMaterial).type("lieferdf", "RX").key(ui::key::Tab).expectFocus("lieferdf").key(ui::key::Esc);
    script.message("H00-0025");
    noMore();
    artierf();
    script.verify();
    EXPECT_TRUE(article("SO", "NYM3X1,5"));
}

TEST_F(Entry, ASecondWorkstationTakingTheSameNewKeyFirstKeepsItsArticle) {
    key("NEU4");
    script.dialog(kMaterial)
        .type("LPREIS", "10")
        .check([this](ui::Dialog&) {
            // Another workstation saves the same new article while this dialog is open.
            dbf::WorkArea& other = ws.select(200);
            ASSERT_TRUE(other.open(os::native(g<Folders>().veqpfad + "ARTIKEL.DBF"), "ANDERS"));
            other.addIndex(os::native(g<Folders>().veqpfad + "ARTLIEF.NTX"));
            ASSERT_TRUE(other.appendBlank());
            other.fieldPut("ARTSCH", text("NEU4"));
            other.fieldPut("LIEFERER", text("EI"));
            other.fieldPut("LPREIS", num(99, 2));
            other.close();
            // Selecting area 200 changed the current area; the dialog's own code goes on with the
            // article table.
            ws.select(area::ARTIKEL);
        })
        .press("OK");
    // The refusal comes at the save and no copy question follows it.
    script.message("H00-0025");
    noMore();
    artierf();
    script.verify();
    // The price of 99 is the other workstation's; the 10 typed here must not overwrite it, nor
    // make a second record of the same key.
    EXPECT_EQ(article("EI", "NEU4")->at("LPREIS").number(), 99);
    EXPECT_EQ(articleCount(), 5u);
}

// A stock corrected in the dialog: the dialog shows the stock as read under the article's
// lock (another workstation booked 30 of 100 off just before), holds the lock until the
// save (a third booking of 5 off is refused meanwhile), and the typed 75 is what stays.
TEST_F(Entry, AStockCorrectedInTheDialogIsTheOneTypedOverTheStockReadUnderTheLock) {
    g<FirmSettings>().xbestand = "J";
    const std::string table = os::native(g<Folders>().veqpfad + "ARTIKEL.DBF");
    // Returns a function that books in a workspace of its own, as another program would. Table and
    // quantity are captured by value because the function outlives this call. A refused lock gives
    // false, which is how the test sees that the article is held.
    const auto booksOff = [table](double quantity) {
        return [table, quantity] {
            dbf::Workspace there;
            dbf::WorkArea& a = there.area(1);
            if (!a.open(table, "THERE", dbf::OpenMode::Shared)) return false;
            a.goTo(2);
            if (!a.lockRecord()) return false;
            bookStockChange(a, -quantity);
            a.unlock();
            return true;
        };
    };
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    // Record 2 is the RX article that is opened and checked below.
    art.goTo(2);
    ASSERT_TRUE(art.lockRecord());
    bookStockChange(art, 100);
    // The lock has to go before the other booking, which would be refused otherwise. That booking
    // then leaves 100 − 30 = 70, the stock the dialog must show.
    art.unlock();
    ASSERT_TRUE(OtherWorkstation(booksOff(30)).held());
    supplierChosen = "RX";
    key("NYM3X1,5");
    script.dialog(kMaterial)
        .check([&](ui::Dialog& d) {
            EXPECT_EQ(after(d, "Bestand"), "70,00");
            EXPECT_FALSE(OtherWorkstation(booksOff(5)).held()) << "the dialog holds the article";
        })
        .type("BESTAND", "75")
        .press("OK");
    noCopy();
    noMore();
    artierf();
    script.verify();
    // The typed stock is stored as a total: the 30 booked before are not taken off again.
    EXPECT_EQ(article("RX", "NYM3X1,5")->at("BESTAND").number(), 75);
}

TEST_F(Entry, LocksAnotherWorkstationHoldsGiveUpTheArticleNotTheProgram) {
    // Shortens the wait for a lock, so that the refused ones below give up at once.
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    g<Network>().abbart = "X";  // the program's own letter ends the program
    const std::string table = os::native(g<Folders>().veqpfad + "ARTIKEL.DBF");
    {
        // Record 1 is the SO article, whose lock is wanted before its dialog opens. The inner
        // block ends the hold before the second case starts.
        OtherWorkstation other(OtherWorkstation::locksRecord(table, 1));
        ASSERT_TRUE(other.held());
        supplierChosen = "SO";
        key("NYM3X1,5");
        // "N" gives up waiting. No article dialog follows, and artierf() returns without asking
        // for another article.
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        artierf();
        script.verify();
    }
    const auto before = article("SO", "NYM3X1,5");
    {
        // A new article has no record to lock yet, so its dialog opens in spite of the table lock;
        // the refusal comes after OK, when the record is to be appended.
        OtherWorkstation other(OtherWorkstation::locksTable(table));
        ASSERT_TRUE(other.held());
        supplierChosen.clear();
        key("NEU6");
        script.dialog(kMaterial).type("LPREIS", "10").press("OK");
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        noMore();
        artierf();
        script.verify();
    }
    EXPECT_FALSE(article("EI", "NEU6"));
    EXPECT_EQ(article("SO", "NYM3X1,5"), before);
    // The letter set at the start is there again after both refusals.
    EXPECT_EQ(g<Network>().abbart, "X");
}

TEST_F(Entry, PictureDeclinedOnlyWhenAskedAnsweredNoAndConfirmed) {
    // V704 switches the picture question on, V804 switches the copy off.
    table("STAMM", "FIKONST7", {{{"V704", "J"}, {"V804", "N"}}});
    supplierChosen = "SO";
    key("NYM3X1,5");
    // The question is answered "N" but the dialog is cancelled, so the mark for a declined picture
    // is not stored.
    script.dialog(kMaterial).type("bildanz", "N").press("Abbruch");
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(xb::rtrim(article("SO", "NYM3X1,5")->at("BILD").text()), "");
    key("NYM3X1,5");
    // The same answer with OK stores "---", which tells a declined picture from a field that is
    // merely blank.
    script.dialog(kMaterial).type("bildanz", "N").press("OK");
    noMore();  // the copy is switched off
    artierf();
    script.verify();
    EXPECT_EQ(xb::rtrim(article("SO", "NYM3X1,5")->at("BILD").text()), "---");
}

TEST_F(Entry, AWageArticleKeepsItsPictureUnlessTheUserDeclinesIt) {
    table("STAMM", "FIKONST7", {{{"V704", "J"}, {"V804", "N"}}});
    dbf::WorkArea& art = ws.area(area::ARTIKEL);
    // MONTAGE has one supplier here, so the number alone finds the record.
    for (art.goTop(); !art.eof() && xb::rtrim(art.fieldGet("ARTSCH").text()) != "MONTAGE"; art.skip(1)) {
    }
    ASSERT_TRUE(art.lockRecord());
    art.fieldPut("BILD", xb::Value("F:\\BILD\\MONTAGE.PNG"));
    art.commit();
    art.unlock();
    // Reads the table anew at each call, so it can be used after both runs.
    auto picture = [this] { return xb::rtrim(article("EI", "MONTAGE")->at("BILD").text()); };
    key("MONTAGE");
    // The question is shown but not answered; OK must then keep the stored path.
    script.dialog(kWage).check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Bild einlesen/anlegen"), std::string::npos); }).press("OK");
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(picture(), "F:\\BILD\\MONTAGE.PNG");
    key("MONTAGE");
    // An explicit "N" replaces even an existing path by the mark.
    script.dialog(kWage).type("bildanz", "N").press("OK");
    noMore();
    artierf();
    script.verify();
    EXPECT_EQ(picture(), "---");
}

TEST_F(Entry, ANumberLeftBlankMakesNoArticle) {
    // No dialog is scripted and not even the question for a further article: a blank number ends
    // the entry at once.
    key("");
    artierf();
    script.verify();
    EXPECT_EQ(articleCount(), 4u);
}

TEST_F(Entry, AnswersOtherThanJOrNAreRefused) {
    key("NEU5");
    script.dialog(kMaterial).press("Abbruch");
    // The question for a further article, scripted in full here instead of through noMore(). "X"
    // keeps the focus in the field; a small "n" is accepted and ends the entry.
    script.dialog("Erfassung Stammdaten Auftrag")
        .check([](ui::Dialog& d) {
            // Entered from the master data menu: the entry's own help id, no placeholder.
            EXPECT_NE(d.dump().find("H0000"), std::string::npos) << d.dump();
            EXPECT_EQ(d.dump().find("WNR"), std::string::npos) << d.dump();
        })
        .type("antwort", "X")
        .key(ui::key::Enter)
        .expectFocus("antwort")
        .type("antwort", "n")
        .key(ui::key::Enter);
    artierf();
    script.verify();
}

}  // namespace
}  // namespace veq::test
