// The archive viewer over an archive made by code: the kind and job dialog, the lookup
// and browse of archived jobs, the read-only line browse and a line's card.
#include "maintenance/archive_fixture.h"

#include "common/workareas.h"
#include "data/workstation.h"
#include "maintenance/avlookup.h"
#include "maintenance/avmaske.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "tables/stamsatz.h"
#include "ui/browse.h"

namespace veq::test {
namespace {

using ui::headless::findItem;

// Each test first queues on script the dialogs and messages it expects, in the order they will
// open, with the keys to press in them; nothing runs until the viewer's function is called.
// script.done() then shows that every queued step was used up. Tests that go through archivsuche()
// start with the kind and job dialog, while those that call the lookup or browse directly call
// archivstart() first.
class Viewer : public ArchiveTest {
protected:
    Viewer() {
        archivedCustomer("12", "MUSTER", "Muster GmbH");
        // The last argument lists the kinds of document made for the job: 123 has one for each
        // kind the first test opens, 10001 has V and R but no A. By number the jobs run 123, 600,
        // 10000, 10001; by name Bauer's 600 comes first, so the two orders can be told apart.
        archivedJob(123, "12", "MUSTER", "VAGL");
        archivedJob(10000, "12", "MUSTER", "V");
        archivedJob(10001, "40", "ZIEGLER", "VR");
        archivedJob(600, "41", "BAUER", "V");
    }
    // The viewer's dialog with a kind and an entry; what follows is the test's.
    void entry(const std::string& kind, const std::string& job) {
        // This only queues the answers, so it has to stand before archivsuche() and before the
        // expectations for whatever opens next.
        script.dialog("H31521").type("vor", kind).type("cnummerdf", job).press("OK");
    }
    // The id must belong to an item of the dialog, as the result is dereferenced directly.
    static std::string caption(ui::Dialog& d, const std::string& id) { return xb::alltrim(findItem(d, id)->caption); }
};

TEST_F(Viewer, EachKindOpensItsDocumentFromItsFolder) {
    for (const std::string kind : {"A", "G", "L", "V"}) {
        entry(kind, "123");
        // The check runs inside archivsuche(), while the document is still open; afterwards its
        // area is empty, so the alias can be read only here.
        script.dialog("H31523").check([kind](ui::Dialog& d) {
            EXPECT_NE(d.title().find("Ansicht des Auftrags " + kind + "123 vom 04.05.2020"), std::string::npos) << d.title();
            EXPECT_EQ(dbf::workspace().area(area::ARCHIVE_DOCUMENT).alias(), kind + "123");
        }).key(ui::key::Esc);
        archivsuche();
        // Checked in each round, so that a step left over from one kind isn't taken up by the
        // next.
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_FALSE(dbf::workspace().area(area::ARCHIVE_DOCUMENT).used()) << "closed on the way out";
    }
}

TEST_F(Viewer, AMissingDocumentNamesItsPath) {
    // Job 10001 is in the archive but was given no A document, so the lookup succeeds and the
    // opening of the file is what fails.
    entry("A", "10001");
    auto& told = script.message("H30502");
    archivsuche();
    EXPECT_TRUE(said(told.lines(), "ARCHIV\\ANG\\A10001.dbf nicht im Archiv vorhanden")) << script.transcript();
}

// Any archived number is found at once, typed with a thousands point too ("1.000" is
// job 1000, not 1); anything else opens the browse where it points.
TEST_F(Viewer, TheLookupTakesEveryArchivedNumberAndOpensTheBrowseOtherwise) {
    // Gives "1.000" a job to hit; without it the entry would be no archived number and would open
    // the browse.
    archivedJob(1000, "40", "ZIEGLER", "V");
    // 500 is no archived number and lands on the next higher one, 600. "MUST" lands on the first
    // job of MUSTER, 123. The empty entry lands on 600 because BAUER is first by name, though 123
    // is the lowest number.
    const struct {
        const char* entry;
        bool direct;
        double underCursor;  // where the browse opens
    } cases[] = {{"10001", true, 10001}, {"10000", true, 10000}, {"00123", true, 123},
                 {"1.000", true, 1000}, {"500", false, 600},   {"MUST", false, 123},   {"", false, 600}};
    for (const auto& c : cases) {
        ArchivePick pick;
        pick.cnummerdf = c.entry;
        // The browse is queued only for entries that miss. The lambda may hold c by reference
        // because it runs within the same round.
        if (!c.direct) script.dialog("H31524").check([&c](ui::Dialog&) {
            EXPECT_EQ(fieldNumber(dbf::workspace().area(area::AVORDAT), "VORGANG"), c.underCursor) << c.entry;
        }).press("OK");
        ASSERT_TRUE(archivstart());
        avcnumsuch(pick, pick.cnummerdf);
        // nummerex is set by a direct hit alone; on a miss it stays false and the following
        // avcaufsuch() opens the browse.
        EXPECT_EQ(pick.nummerex, c.direct) << c.entry;
        avcaufsuch(pick);
        EXPECT_TRUE(script.done()) << c.entry << script.transcript();
        EXPECT_TRUE(pick.settled) << c.entry;
        EXPECT_EQ(pick.nummerdf, c.underCursor) << c.entry;
        // The entry field gets the number back in plain form, without zeros or point: "00123"
        // becomes "123", "1.000" becomes "1000".
        EXPECT_EQ(pick.cnummerdf, xb::alltrim(xb::str(c.underCursor, 5, 0))) << c.entry;
        // The first order is active again at the end, also after a browse that was entered by
        // name.
        EXPECT_EQ(dbf::workspace().area(area::AVORDAT).order(), 1);
    }
}

// An archived customer sought by number: found with his name, or, missing, said and
// nothing handed over.
TEST_F(Viewer, AnArchivedCustomerByNumber) {
    ASSERT_TRUE(archivstart());
    ArchivedCustomer c;
    avkdsuchn(c, "12");
    EXPECT_TRUE(c.found);
    EXPECT_EQ(xb::alltrim(c.kundenname), "Muster GmbH");
    auto& told = script.message("H31580");
    // The same object is used again on purpose: it still holds "Muster GmbH" from the first
    // search, so a miss has to clear both the name and found.
    avkdsuchn(c, "99");
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(said(told.lines(), "Kunde 99 nicht im Archiv")) << script.transcript();
    EXPECT_FALSE(c.found);
    EXPECT_TRUE(c.kundenname.empty()) << "no name of another customer";
}

TEST_F(Viewer, ACancelledBrowseHandsOverNothing) {
    // 0 leaves the browse by its button, 1 by Esc; both must give the same result.
    for (int esc : {0, 1}) {
        ArchivePick pick;
        // The trailing blank shows whether the entry was left untouched or was trimmed and written
        // back.
        pick.cnummerdf = "MUST ";
        auto& browse = script.dialog("H31524");
        if (esc) browse.key(ui::key::Esc);
        else browse.press("Abbruch");
        ASSERT_TRUE(archivstart());
        archivedJobField(pick);
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_FALSE(pick.settled);
        EXPECT_TRUE(pick.abbruch);
        EXPECT_EQ(pick.cnummerdf, "MUST ") << "the field keeps its entry";
    }
}

TEST_F(Viewer, TheBrowseSortsAndSearchesOverTheArchive) {
    ArchivePick pick;
    pick.cnummerdf = "";
    // Each sort key puts the cursor on the first record of its order: F2 by number on 123, F6 by
    // customer number on "12   " (padded to the field's five characters), F3 by name on BAUER. The
    // search then runs in name order, and OK takes the job it found.
    script.dialog("H31524")
        .key(ui::key::fn(2))
        .check([](ui::Dialog&) { EXPECT_EQ(fieldNumber(dbf::workspace().area(area::AVORDAT), "VORGANG"), 123); })
        .key(ui::key::fn(6))
        .check([](ui::Dialog&) { EXPECT_EQ(fieldText(dbf::workspace().area(area::AVORDAT), "PERSNR"), "12   "); })
        .key(ui::key::fn(3))
        .check([](ui::Dialog&) { EXPECT_EQ(xb::rtrim(fieldText(dbf::workspace().area(area::AVORDAT), "KURZNAME")), "BAUER"); })
        .key('s')
        .press("OK");
    // Queued after the browse although it opens on top of it, since expectations follow the order
    // of opening. "ZIEG" fits only ZIEGLER, whose one job here is 10001.
    script.dialog("H0708").type("suchstring", "ZIEG").press("OK");
    ASSERT_TRUE(archivstart());
    archivedJobField(pick);
    EXPECT_EQ(pick.nummerdf, 10001) << script.transcript();
}

TEST_F(Viewer, AnEmptyArchiveSaysSo) {
    dbf::WorkArea& a = dbf::workspace().select(0);
    ASSERT_TRUE(a.open(os::native(av.stamm + "AVORDAT.DBF"), "AVORDAT", dbf::OpenMode::Exclusive));
    // The index files are attached before the zap so that they are emptied with the table;
    // otherwise they would keep keys to records that are gone.
    for (const std::string& ix : openIndexFiles(*findTable("AVORDAT"), "AVORDAT")) a.addIndex(os::native(av.stamm + ix + ".NTX"));
    a.zap();
    // The table is open exclusively and must be released before archivsuche() needs it.
    a.close();
    script.dialog("H31521").type("cnummerdf", "").press("OK");
    // The browse's id comes as a message here, not as a dialog, because there is no record to
    // show.
    script.message("H31524");
    script.message("H30502");
    archivsuche();
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(Viewer, TheLinesAndTheirCardsReadOnly) {
    const auto before = archiveFiles();
    entry("V", "123");
    const ui::headless::DialogExpectation* lines = nullptr;
    auto card = [this](double row) {
        // The amounts are those of a line with price 5.00, 12.345 minutes and a rate of 0.85:
        // 12.345 x 0.85 = 10.49325, rounded to 10.49, and 5.00 + 10.49 = 15.49.
        script.dialog("H31526").check([](ui::Dialog& d) {
            EXPECT_EQ(caption(d, "MATERIALVK"), "5.00");
            EXPECT_EQ(caption(d, "MONTAGEVK"), "10.49");
            EXPECT_EQ(caption(d, "GESAMTVK"), "15.49");
        }).check([row](ui::Dialog& d) { EXPECT_EQ(caption(d, "APOS"), std::to_string(int(row))); }).key(ui::key::PgDn);
    };
    auto& browse = script.dialog("H31523");
    lines = &browse;
    browse.check([](ui::Dialog& d) {
              const auto& columns = findItem(d, "rbrowse")->source->columns;
              // ASSERT leaves the lambda on a wrong count, so front() isn't reached with an empty
              // list.
              ASSERT_EQ(columns.size(), 12u);
              EXPECT_EQ(columns.front().header, "M");
          })
        .key(ui::key::Enter)
        .key('D')
        .key(ui::key::Down)
        .key('e')
        .key('E')
        .check([](ui::Dialog&) { EXPECT_EQ(fieldNumber(dbf::workspace().area(area::ARCHIVE_DOCUMENT), "APOS"), 200); })
        .press("Ende");
    card(100);
    card(200);
    card(200);
    (void)lines;
    archivsuche();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(archiveFiles(), before) << "viewing changes no archive file";
}

// An older installation's document without the mark field M: eleven columns.
TEST_F(Viewer, ADocumentWithoutTheMarkHasNoColumnForIt) {
    dbf::Structure without = *layoutStructure("SATZAUF", g<Network>().artlaenge);
    std::erase_if(without, [](const dbf::FieldDef& f) { return f.name == "M"; });
    dbf::eraseFile(file(av.vor + "V600"));
    // The index goes too, and the new table is created without one, so the viewer has to build it;
    // the last expectation rests on this.
    dbf::eraseFile(file(av.vor + "V600", ".NTX"));
    dbf::Table::create(os::native(av.vor + "V600.DBF"), without);
    entry("V", "600");
    script.dialog("H31523").check([](ui::Dialog& d) {
        const auto& columns = findItem(d, "rbrowse")->source->columns;
        ASSERT_EQ(columns.size(), 11u);
        EXPECT_EQ(columns.front().header, "Zeile");
    }).press("Ende");
    archivsuche();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(exists(av.vor + "V600", ".NTX")) << "the missing index was built";
}

TEST_F(Viewer, ACardShowsTheLinesSalesValuesPerUnit) {
    // Only montage and gesamt are rounded to cents, the material price stays as given. 1.005 is
    // the edge case: as a double it lies slightly below 1.005, yet the total must come out as
    // 1.01, not 1.00.
    const struct {
        double bpreis, min, pmin, montage, gesamt;
    } cases[] = {{5.00, 12.345, 0.85, 10.49, 15.49}, {5.00, 0, 0.85, 0, 5.00}, {1.005, 0, 0, 0, 1.01},
                 {0, 10, 1.0, 10, 10}};
    for (const auto& c : cases) {
        const LineSalesValues v = lineSalesValues(c.bpreis, c.min, c.pmin);
        EXPECT_DOUBLE_EQ(v.material, c.bpreis);
        EXPECT_DOUBLE_EQ(v.montage, c.montage) << c.min << " x " << c.pmin;
        EXPECT_DOUBLE_EQ(v.gesamt, c.gesamt) << c.bpreis;
    }
}

// The price pair of a card: a wage line shows its own rate, the key "E" none at all.
TEST_F(Viewer, TheCardsPricePairFollowsTheLine) {
    const struct {
        const char* ga;
        const char* artsch;
        const char* label;  // empty: no pair
        const char* value;
    } cases[] = {{"l", "LOHN1", "Stundenlohnsatz", "42.50 EUR"}, {"N", "ART1", "Listenpreis", "42.50"},
                 {"L", "E", "", ""}, {"N", "ZULAGE", "Listenpreis", "42.50"}};
    for (const auto& c : cases) {
        const std::string stem = document("R", 777, 0, true);
        // detailanzeige() is given only a number and a date, so the test itself must open the
        // document in this area and leave the cursor on the line to show.
        dbf::WorkArea& a = dbf::workspace().select(area::ARCHIVE_DOCUMENT);
        ASSERT_TRUE(a.open(os::native(stem + ".DBF"), "R777", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("GA", t(c.ga));
        a.fieldPut("ARTSCH", t(c.artsch));
        a.fieldPut("LPREIS", n(42.5, 2));
        a.fieldPut("MENGE", n(10, 2));
        a.unlock();
        a.goTop();
        script.dialog("H31526").check([&c](ui::Dialog& d) {
            ui::Item* price = findItem(d, "PREIS");
            // For an empty label the price item must be absent altogether, not merely blank; the
            // return leaves only the lambda, before the pointer is used.
            if (!*c.label) {
                EXPECT_EQ(price, nullptr) << c.artsch;
                return;
            }
            ASSERT_NE(price, nullptr) << c.artsch;
            EXPECT_EQ(xb::alltrim(price->caption), c.value);
            EXPECT_NE(d.dump().find(c.label), std::string::npos) << c.ga;
        }).key(ui::key::PgDn);
        detailanzeige(777, "01.01.2020");
        // Frees the area and the exclusively opened file for the next round.
        a.close();
        EXPECT_TRUE(script.done()) << script.transcript();
    }
}

// The lighter handler of the line browse: D in either case opens the card of the line
// under the cursor, whatever area was selected; nothing else does; every event goes on
// to the dialog as usual.
TEST_F(Viewer, TheLighterHandlerOpensTheCardOnDAlone) {
    const std::string stem = document("R", 777, 0, true);
    dbf::WorkArea& a = dbf::workspace().select(area::ARCHIVE_DOCUMENT);
    ASSERT_TRUE(a.open(os::native(stem + ".DBF"), "R777", dbf::OpenMode::Exclusive));
    ASSERT_TRUE(a.appendBlank());
    a.fieldPut("APOS", n(300, 0));
    a.fieldPut("ARTSCH", t("ART1"));
    a.unlock();
    a.goTop();
    const ui::KeyHandler handler = AVRHandler(area::ARCHIVE_DOCUMENT, 777, "01.01.2020");
    // This dialog is not run; it only serves as the argument the handler expects.
    ui::Dialog browse(ui::GetList{}, "Ansicht des Auftrags R777", ui::ReadOptions{});
    // The last case carries the code of D in an event that isn't a key press, so the handler has
    // to look at the kind of event as well as its value.
    const struct {
        int kind, mp1;
        bool card;
    } cases[] = {{ui::KeyboardEvent, 'D', true},         {ui::KeyboardEvent, 'd', true},
                 {ui::KeyboardEvent, 'E', false},        {ui::KeyboardEvent, ui::key::Enter, false},
                 {ui::KeyboardEvent, ui::key::Esc, false}, {ui::ActivateEvent, 'D', false}};
    for (const auto& c : cases) {
        if (c.card)
            script.dialog("H31526")
                .check([](ui::Dialog& d) { EXPECT_EQ(caption(d, "APOS"), "300"); })
                .key(ui::key::PgDn);
        // Selects a different area before every call; the card must still show APOS 300 from the
        // area the handler was made with.
        dbf::workspace().select(area::ARTIKEL);
        EXPECT_EQ(handler(ui::Event{c.kind, c.mp1}, browse, nullptr), ui::Default) << c.mp1;
        EXPECT_TRUE(script.done()) << c.mp1 << script.transcript();
    }
    a.close();
}

TEST_F(Viewer, ADocumentAnotherWorkstationViewsOpensHereToo) {
    const std::string doc = file(av.vor + "V123");
    OtherWorkstation other([doc] {
        dbf::WorkArea& a = dbf::workspace().area(5);
        return a.open(doc, "V123", dbf::OpenMode::ReadOnly);
    });
    // Without this the test could pass with nobody holding the file. The other workstation keeps
    // it open until the end of the test.
    ASSERT_TRUE(other.held());
    entry("V", "123");
    script.dialog("H31523").key(ui::key::Esc);
    archivsuche();
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(Viewer, ADamagedDocumentIsToldAndClosed) {
    const std::string doc = file(av.vor + "V123");
    // A DBF header has 32 bytes before the field descriptors of 32 bytes each, so 40 bytes end
    // within the first descriptor.
    fs::resize_file(doc, 40);
    entry("V", "123");
    // The message stands in place of the line browse, so no H31523 is queued.
    script.message("H30502");
    archivsuche();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_FALSE(dbf::workspace().area(area::ARCHIVE_DOCUMENT).used());
}

TEST_F(Viewer, F10NamesTheArchivedCustomer) {
    ArchivePick pick;
    pick.cnummerdf = "MUST";
    // "MUST" opens the browse on job 123 of customer 12. F10 shows the customer in a dialog over
    // the browse, which is closed first; the OK queued here then takes the job.
    script.dialog("H31524").key(ui::key::fn(10)).press("OK");
    script.dialog("").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Kunde aus dem Archiv"), std::string::npos) << d.dump();
        EXPECT_NE(d.dump().find("Muster GmbH"), std::string::npos) << d.dump();
    }).press("OK");
    ASSERT_TRUE(archivstart());
    archivedJobField(pick);
    EXPECT_TRUE(script.done()) << script.transcript();
}

}  // namespace
}  // namespace veq::test
