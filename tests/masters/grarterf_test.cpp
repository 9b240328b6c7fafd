// The entry and correction of group articles: written only when the component rows are
// confirmed, every cancel changing nothing, blank and "#" slots kept in their places,
// an ordinary article's number and an empty key refused, the older layout, another
// workstation holding the group or making its number meanwhile; the component lookup.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "masters/grartrows.h"
#include "masters/grouparts_fixture.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "support/donemarks.h"
#include "support/tables.h"
#include "support/scopedhook.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

// The dialogs run from H0100 for the number over H0101 for the head and H0102 for the component
// rows to H0105, which asks for another group. Tests queue their answers in that order, call
// grarterf once by its action name and then read the group and its article record from the tables.
class Grarterf : public GroupArticles {
protected:
    void key(const std::string& nr) { script.dialog("H0100").type("artschdf", nr).key(ui::key::Enter); }
    void another(const char* answer) { script.dialog("H0105").type("antwort", answer).key(ui::key::Enter); }
    // Yields one field as text: numbers with two decimals, so a GRMIN of 12 reads "12.00", and
    // texts without trailing blanks. A missing group gives "(none)", which cannot be mistaken for
    // an empty slot. The key is padded to the 15 characters of ARTSCH, and the seek moves the
    // record pointer of the area.
    std::string groupField(const char* nr, const std::string& name) {
        dbf::WorkArea& a = ws.area(area::GRUPPART);
        if (!a.seek(xb::Value(xb::padr(nr, 15)))) return "(none)";
        const xb::Value v = a.fieldGet(name);
        return v.isNumber() ? xb::alltrim(xb::str(v.number(), 10, 2)) : xb::rtrim(v.text());
    }
    std::string articleField(const char* nr, const char* name) {
        // hasArticle() does more than answer: the field is read from the record it leaves the
        // article area on.
        if (!hasArticle(nr, "  ")) return "(none)";
        return xb::rtrim(ws.area(area::ARTIKEL).fieldGet(name).text());
    }
    std::string gruppartFile() const { return ws.area(area::GRUPPART).table().path(); }
    // Writes slots of VERTEILER as if saved before.
    void verteilerSlots(const std::vector<std::tuple<int, const char*, const char*, double>>& slots) {
        // Slots not named keep what the fixture gave them. The record is locked for the writing
        // and released at the end, because grarterf must be able to lock it itself afterwards.
        dbf::WorkArea& a = ws.area(area::GRUPPART);
        ASSERT_TRUE(a.seek(xb::Value(xb::padr("VERTEILER", 15))));
        ASSERT_TRUE(a.lockRecord());
        for (const auto& [n, art, li, menge] : slots) {
            a.fieldPut("ART" + std::to_string(n), xb::Value(std::string(art)));
            a.fieldPut("LI" + std::to_string(n), xb::Value(std::string(li)));
            a.fieldPut("MENGE" + std::to_string(n), xb::Value(menge, 2));
        }
        a.unlock();
    }
};

// The number is typed in small letters and stored as NEU. For both ROHR rows the supplier SO is
// filled in by the lookup, as no supplier is typed.
TEST_F(Grarterf, ANewGroupIsWrittenOnlyWhenItsRowsAreConfirmed) {
    key("neu");
    script.dialog("H0101").type("arttext1df", "Neue Gruppe").type("GRMIN", "12").type("medf", "Stck").press("OK");
    script.dialog("H0102")
        .check([this](ui::Dialog&) {
            // Runs with the head already confirmed by OK, the point at which a save made too early
            // would show.
            EXPECT_FALSE(hasGroup("NEU"));
            EXPECT_FALSE(hasArticle("NEU", "  "));
        })
        .type("art1df", "ROHR")
        .type("menge1df", "3")
        .type("art3df", "#")
        .type("art18df", "ROHR")  // the last slot is saved as the first
        .type("menge18df", "2")
        .press("Ende");
    another("N");
    callAction("grarterf");
    script.verify();
    // Row 2 was skipped and stays empty between rows 1 and 3: the slots are not closed up on
    // saving.
    for (const auto& [name, value] : std::map<std::string, std::string>{
             {"ART1", "ROHR"}, {"LI1", "SO"}, {"MENGE1", "3.00"}, {"ART2", ""}, {"ART3", "#"}, {"GRMIN", "12.00"},
             {"ART18", "ROHR"}, {"LI18", "SO"}, {"MENGE18", "2.00"}})
        EXPECT_EQ(groupField("NEU", name), value) << name;
    // The group also gets an article record, with a blank supplier, and GA set to J identifies it
    // as a group.
    EXPECT_EQ(articleField("NEU", "GA"), "J");
    EXPECT_EQ(articleField("NEU", "ARTTEXT1"), "Neue Gruppe");
    EXPECT_EQ(articleField("NEU", "ME"), "Stck");
}

// A cancel in any of the three dialogs ends the action without H0105, so no another() is queued.
TEST_F(Grarterf, EachCancelChangesNothing) {
    struct Case {
        const char* nr;
        const char* where;
    };
    // The new number and the existing group take different paths: for NEU no record may appear,
    // for VERTEILER the old values must survive. The cases share one set of tables, so something
    // left behind by one case would also show in the next.
    const Case cases[] = {{"NEU", "key"},     {"NEU", "head"},     {"NEU", "rows"},
                          {"VERTEILER", "head"}, {"VERTEILER", "rows"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nr) + " " + c.where);
        const std::string where = c.where;
        if (where == "key") {
            script.dialog("H0100").type("artschdf", c.nr).press("Abbruch");
        } else {
            key(c.nr);
            // GRMIN is typed as 99 while 30 is stored, so a head written too early would show up
            // as "99.00".
            auto& head = script.dialog("H0101").type("arttext1df", "Geändert").type("GRMIN", "99");
            if (where == "head") head.press("Abbruch");
            else {
                head.press("OK");
                // Row 1 is emptied and its quantity changed before the cancel, which makes the
                // later check of ART1 against ROHR meaningful.
                script.dialog("H0102").type("art1df", "").type("menge1df", "7").press("Abbruch");
            }
        }
        callAction("grarterf");
        script.verify();
        EXPECT_FALSE(hasGroup("NEU"));
        EXPECT_FALSE(hasArticle("NEU", "  "));
        EXPECT_EQ(groupField("VERTEILER", "GRMIN"), "30.00");
        EXPECT_EQ(groupField("VERTEILER", "ART1"), "ROHR");
        EXPECT_EQ(articleField("VERTEILER", "ARTTEXT1"), "Verteiler komplett");
    }
    // Nothing stays locked: another workstation takes both records at once.
    OtherWorkstation other(OtherWorkstation::locksRecord(gruppartFile(), 1));
    EXPECT_TRUE(other.held());
}

TEST_F(Grarterf, ACorrectionKeepsBlankSlotsThePlaceholderAndTheSupplierOfAFieldLeftAlone) {
    // Rows 3 and 4 stay blank between filled ones, and row 2 holds the placeholder with neither
    // supplier nor quantity.
    verteilerSlots({{1, "KAB100", "CD", 1}, {2, "#", "", 0}, {5, "ROHR", "SO", 2}});
    key("VERTEILER");
    script.dialog("H0101")
        .check([](ui::Dialog& d) {
            // The head must open with the stored text, since OK is pressed without typing and
            // saves what the fields contain.
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "arttext1df")->buffer), "Verteiler komplett");
        })
        .press("OK");
    // Leaving the unchanged article field of row 1 looks nothing up: KAB100 has two
    // suppliers, and the question for one would fail the script.
    script.dialog("H0102").type("menge1df", "4").type("menge5df", "6").press("Ende");
    another("N");
    callAction("grarterf");
    script.verify();
    // Just the two typed quantities differ from before: 1 became 4 in row 1 and 2 became 6 in row
    // 5. CD is still the supplier of row 1, and ROHR has not moved up from slot 5.
    for (const auto& [name, value] : std::map<std::string, std::string>{{"ART1", "KAB100"}, {"LI1", "CD"},
                                                                        {"MENGE1", "4.00"}, {"ART2", "#"},
                                                                        {"ART3", ""}, {"ART4", ""},
                                                                        {"MENGE3", "0.00"}, {"ART5", "ROHR"},
                                                                        {"LI5", "SO"}, {"MENGE5", "6.00"},
                                                                        {"GRMIN", "30.00"}})
        EXPECT_EQ(groupField("VERTEILER", name), value) << name;
}

TEST_F(Grarterf, AnOrdinaryArticlesNumberAndAnEmptyKeyAreRefusedInTheKeyDialog) {
    // ROHR exists as an ordinary article, so the number cannot become a group. The message belongs
    // to H0100 and the same dialog opens again for the next try.
    key("ROHR");
    const auto& ordinary = script.message("H0100");
    // Enter on the empty key opens the list H0104. Leaving that list without a choice leads to the
    // message about the missing number.
    script.dialog("H0100").key(ui::key::Enter);
    script.dialog("H0104").key(ui::key::Esc);  // the list left without a choice
    const auto& empty = script.message("H0100");
    // The list's choice is taken: VERTEILER is the second group in number order.
    script.dialog("H0100").key(ui::key::Enter);
    script.dialog("H0104").chooseRow("oBrowse", 2).key(ui::key::Enter);
    script.dialog("H0101")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("VERTEILER"), std::string::npos) << d.dump(); })
        .press("Abbruch");
    callAction("grarterf");
    script.verify();
    // The two blanks at the end are part of the expected text, as the line is compared whole.
    EXPECT_EQ(ordinary.lines().at(1), "Artikelschlüssel bereits in der Artikeldatei vorhanden  ");
    EXPECT_EQ(empty.lines().back(), "Keine Gruppenartikelnummer eingegeben");
    EXPECT_FALSE(hasGroup("ROHR"));
    EXPECT_FALSE(hasArticle("ROHR", "  "));
}

TEST_F(Grarterf, RowsTheEditorCouldNotExpandAreNamedAndSavingThemIsAsked) {
    key("NEU");
    script.dialog("H0101").press("OK");
    // Two different defects are set up: row 1 has an article but the quantity 0, and row 3 names a
    // supplier under whom ROHR is not in the article file.
    script.dialog("H0102").type("art1df", "ROHR").type("menge1df", "0").type("art3df", "ROHR").type("li3df", "XX")
        .type("menge3df", "1").press("Ende");
    script.dialog("H0103")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Zeile 1: Artikel ROHR mit Menge 0"), std::string::npos) << d.dump();
            EXPECT_NE(d.dump().find("Zeile 3: Artikel ROHR des Lieferers XX fehlt in der Artikeldatei"),
                      std::string::npos);
        })
        .type("antwort3", "N")
        .key(ui::key::Enter);
    // Back in the rows, with what was typed.
    script.dialog("H0102").type("menge1df", "2").press("Ende");
    // Row 3 is unchanged, so the question comes a second time, now without row 1. J then saves the
    // row although its article is missing.
    script.dialog("H0103")
        .check([](ui::Dialog& d) { EXPECT_EQ(d.dump().find("Zeile 1:"), std::string::npos) << d.dump(); })
        .type("antwort3", "J")
        .key(ui::key::Enter);
    another("N");
    callAction("grarterf");
    script.verify();
    EXPECT_EQ(groupField("NEU", "MENGE1"), "2.00");
    EXPECT_EQ(groupField("NEU", "LI3"), "XX");
}

TEST_F(Grarterf, ATableOfTheOlderLayoutIsRefused) {
    dbf::WorkArea& a = ws.area(area::GRUPPART);
    // The path is taken from the open table, so it has to be fetched before close().
    const std::string file = gruppartFile();
    a.close();
    // This layout has the 18 articles and quantities but no LI fields for the suppliers.
    dbf::Structure older{{"ARTSCH", 'C', 15, 0}};
    for (int n = 1; n <= 18; ++n) older.push_back({"ART" + std::to_string(n), 'C', 15, 0});
    for (int n = 1; n <= 18; ++n) older.push_back({"MENGE" + std::to_string(n), 'N', 9, 2});
    older.push_back({"GRMIN", 'N', 8, 3});
    testsupport::makeTableByName(file, older, {{{"ARTSCH", xb::Value("ALT")}}});
    ASSERT_TRUE(a.open(file, "GRUPPART"));
    // No H0100 is queued: the refusal has to come before a number is asked for.
    const auto& told = script.message("9998");
    callAction("grarterf");
    script.verify();
    EXPECT_EQ(told.lines().back(), "Datei Gruppart.dbf muss erst upgedatet werden mit dem Updateprogramm");
    // The table still holds its single record, so the refused call appended nothing.
    EXPECT_EQ(a.recCount(), 1u);
}

TEST_F(Grarterf, AGroupAnotherWorkstationHoldsIsLeftAlone) {
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    // Record 1 is VERTEILER's, the group keyed in below.
    OtherWorkstation other(OtherWorkstation::locksRecord(gruppartFile(), 1));
    ASSERT_TRUE(other.held());
    key("VERTEILER");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    // Once the retry is declined, H9010 is followed by a message of H0100. The action then ends:
    // neither another number nor H0105 is asked for.
    const auto& held = script.message("H0100");
    callAction("grarterf");
    script.verify();
    shortWait.restore();
    EXPECT_NE(held.lines().at(1).find("anderen Arbeitsplatz"), std::string::npos);
}

TEST_F(Grarterf, ANumberMadeMeanwhileElsewhereIsNotOverwritten) {
    // Kept in a variable of the test because the callback uses it by reference while grarterf is
    // running.
    const std::string file = gruppartFile();
    key("NEU");
    script.dialog("H0101").type("arttext1df", "Meine Gruppe").press("OK");
    script.dialog("H0102")
        .check([&file](ui::Dialog&) {
            // The foreign record is made while the rows are open, after NEU was accepted as a new
            // number. The check at the key dialog is therefore out of date, and the save has to
            // look again.
            dbf::Workspace elsewhere;
            dbf::WorkArea& a = elsewhere.select(1);
            ASSERT_TRUE(a.open(file, "GRUPPART"));
            // With the index attached the appended record can be found by its number, which the
            // second look depends on.
            a.addIndex((std::filesystem::path(file).parent_path() / "GRUPPART.NTX").string());
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("ARTSCH", xb::Value(std::string("NEU")));
            a.fieldPut("ART1", xb::Value(std::string("FREMD")));
            a.unlock();
        })
        .type("art1df", "ROHR")
        .type("menge1df", "1")
        .press("Ende");
    const auto& taken = script.message("H0102");
    another("N");
    callAction("grarterf");
    script.verify();
    EXPECT_NE(taken.lines().at(1).find("inzwischen an einem anderen Arbeitsplatz angelegt"), std::string::npos);
    EXPECT_EQ(groupField("NEU", "ART1"), "FREMD");
    // The refusal covers the article record too: the foreign group gets none from this
    // workstation.
    EXPECT_FALSE(hasArticle("NEU", "  "));
}

// A write that fails at any point of the save (a full disk, say) leaves each table
// whole: nothing, or the group's composition without its article record, which the next
// save of the number completes.
int writesLeft = 0;
TEST_F(Grarterf, AFailedWriteLeavesEachTableWholeAndTheNextSaveCompletesIt) {
    // Queues one complete entry up to Ende. The H0105 answer is left to the caller, because a
    // message may have to be queued before it.
    auto enter = [this](const std::string& nr) {
        key(nr);
        script.dialog("H0101").type("arttext1df", "Text " + nr).press("OK");
        script.dialog("H0102").type("art1df", "ROHR").type("menge1df", "2").press("Ende");
    };
    // The writes counted on a save into a table that already holds a group, as every save
    // below does: the first save into an empty table writes more.
    enter("ERST");
    another("N");
    callAction("grarterf");
    script.verify();
    enter("ZAEHLEN");
    another("N");
    // Counts the writes of one undisturbed save and notes which of them are done marks. The loop
    // below uses both.
    const testsupport::WritesSeen writes = testsupport::writesSeenIn([&] { callAction("grarterf"); });
    script.verify();
    // With a single write there would be no state between composition and article record to test.
    ASSERT_GT(writes.count, 1);
    ASSERT_FALSE(writes.doneMarks.empty());
    std::string last;  // the last save a write failed
    // Repeats the save once per counted write and lets a different one fail each time. Every round
    // uses its own number, NEU1, NEU2 and so on, so that leftovers of a failed save do not turn
    // the next into a correction.
    for (int failAt = 1; failAt <= writes.count; ++failAt) {
        SCOPED_TRACE(failAt);
        const std::string nr = "NEU" + std::to_string(failAt);
        // True where the failing write is one that the save can lose and still stand. Such a round
        // expects no message and a complete group.
        const bool stands = writes.marksDone(failAt);
        enter(nr);
        const ui::headless::MessageExpectation* told = stands ? nullptr : &script.message("H0102");
        another("N");
        writesLeft = failAt;
        // Counts down and throws when it reaches 0. With failAt 3 the first two writes pass, the
        // third fails and later ones pass again, since the counter stays at 0.
        const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
            if (writesLeft > 0 && --writesLeft == 0) throw dbf::Error("gruppart.dbf", "Kein Platz auf dem Datenträger");
        });
        callAction("grarterf");
        writeHook.restore();
        script.verify();
        // A remainder would mean that this save made fewer writes than the counted one, so that
        // the failure never happened.
        EXPECT_EQ(writesLeft, 0) << "the save makes as many writes";
        if (stands) {
            EXPECT_TRUE(hasArticle(nr.c_str(), "  ")) << "the save got through";
            EXPECT_EQ(groupField(nr.c_str(), "ART1"), "ROHR");
            continue;
        }
        last = nr;
        EXPECT_NE(told->lines().at(2).find("Kein Platz"), std::string::npos);
        EXPECT_FALSE(hasArticle(nr.c_str(), "  ")) << "the article record comes only after the composition";
        // The group may be missing or present at this point, depending on which write failed. If
        // it is there, its composition must be whole.
        if (hasGroup(nr.c_str())) { EXPECT_EQ(groupField(nr.c_str(), "ART1"), "ROHR") << "never half a composition"; }
    }
    // The next save completes a composition left without its article record.
    ASSERT_TRUE(hasGroup(last.c_str()));
    key(last);
    script.dialog("H0101").type("arttext1df", "Nachgeholt").press("OK");
    // Ende is pressed without typing, so the rows come from the composition already stored. Its
    // quantity of 2 is checked again at the end.
    script.dialog("H0102").press("Ende");
    another("N");
    callAction("grarterf");
    script.verify();
    EXPECT_EQ(articleField(last.c_str(), "ARTTEXT1"), "Nachgeholt");
    EXPECT_EQ(groupField(last.c_str(), "MENGE1"), "2.00");
}

// The lookup of a row's article field, on a row that held ALT of supplier XX before.
class Grsuch : public GroupArticles {
protected:
    DialogState& d = g<DialogState>();
    // The base class sets up its tables first. The window number H0102 is the one under which the
    // messages of the lookup are expected, and GRUPPART is selected so that the test can tell
    // whether grsuch() returns to it.
    void SetUp() override {
        GroupArticles::SetUp();
        g<Folders>().kdpfad = inst.driveFolder("KD");
        d.wnr = "H0102";
        ws.select(area::GRUPPART);
    }
};

TEST_F(Grsuch, AnEntryBecomesAChosenArticleOrLeavesTheRowAsItWas) {
    const std::filesystem::path kd = inst.folder("KD");
    // Stands in for the customer article search: it selects KDSTAMM, opens the table if need be
    // and goes to its first record. That moves the selected area on purpose, and grsuch() has to
    // bring it back.
    registerAction("kdartsuch", [&] {
        dbf::WorkArea& a = ws.select(area::KDSTAMM);
        if (!a.used()) a.open((kd / "kdstamm.dbf").string(), "KDSTAMM");
        a.goTop();
        d.esca = false;
    });
    struct Case {
        const char* typed;
        std::function<void()> answers;  // the search's dialogs
        const char* art;
        const char* li;
        bool told = false;  // the row stayed, with a message
    };
    auto browse = [this](bool ok) {
        // The inner function copies ok, because it is called long after browse() has returned. It
        // queues the choice of search first and the article list second.
        return [this, ok] {
            script.dialog("H0102").type("auswahl1", "3").press("OK");
            auto& list = script.dialog("Artikelsuche Artikelschlüssel");
            if (ok) list.press("OK");
            else list.key(ui::key::Esc);
        };
    };
    // The order matters for the two KD rows: the first runs while kdstamm.dbf does not exist and
    // keeps ALT, the second after the loop has created it and takes KDART.
    const Case cases[] = {
        {"", {}, "", "XX"},
        {"#", {}, "#", "XX"},
        {"ALT", {}, "ALT", "XX"},  // the field left as it was: nothing looked up
        {"rohr", {}, "ROHR", "SO"},
        {"KAB100", [this] { script.dialog("Auswahl Lieferer").type("welief", "CD").press("OK"); }, "KAB100", "CD"},
        {"KAB", browse(true), "KAB100", "AB"},
        {"KAB", browse(false), "ALT", "XX", true},
        {"E", {}, "ALT", "XX", true},
        {"KD", {}, "ALT", "XX", true},  // no KD article file
        {"KD", {}, "KDART", "KD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.art);
        if (std::string(c.art) == "KDART")
            testsupport::makeTableByName(kd / "kdstamm.dbf", {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 40, 0}},
                                         {{{"ARTSCH", xb::Value("KDART")}}});
        GroupRow row;
        row.art = xb::padr(c.typed, 15);
        // The article the row held before the entry. On a failed or cancelled search it comes
        // back: KAB with Esc in the list ends as ALT with supplier XX.
        row.settled = xb::padr("ALT", 15);
        row.li = "XX";
        if (c.answers) c.answers();
        const ui::headless::MessageExpectation* told = c.told ? &script.message("H0102") : nullptr;
        // The result is true even where the entry was rejected; what happened shows in the row and
        // in the message.
        EXPECT_TRUE(grsuch(row));
        script.verify();
        EXPECT_EQ(xb::rtrim(row.art), c.art);
        EXPECT_EQ(row.li, c.li);
        if (told) { EXPECT_EQ(told->lines().back(), "Die Zeile bleibt unverändert"); }
        // A cancelled list must not look like a cancel of the rows dialog around it, so the flag
        // is down again afterwards.
        EXPECT_FALSE(d.esca);
        EXPECT_EQ(ws.selected(), area::GRUPPART);
    }
}

}  // namespace
}  // namespace veq::test
