/*
 * A job number goes into numsuch() and comes back as picked, cancelled or refused, with the job's
 * document open in area 8 after a successful pick. On the way the job master in area 7 and the
 * customers in area 9 are positioned, and the global job, session and document state is filled.
 * The tests replace the job browse with a callback that moves the job master as a user would.
 * Windows are scripted before the call, and most tests also check that area 3 is selected again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "data/workstation.h"
#include "lookup/numsuch.h"
#include "picker_fixture.h"
#include "support/seekpass.h"
#include "support/tables.h"
#include "ui/keys.h"

namespace veq {
namespace {

using Outcome = JobPick::Outcome;
namespace fs = std::filesystem;

class Numsuch : public test::PickerTest {
protected:
    // The base fixture has to be set up before the customers can be opened. Area 3 is selected
    // last, because the tests later compare the selected area with it.
    void SetUp() override {
        PickerTest::SetUp();
        openCustomers();
        ws.select(3);  // the caller's area
    }
    // The refusal window expected next: its help id and message line.
    void expectRefusal(const std::string& helpId, const std::string& line) {
        // The check runs later, inside numsuch(), when this function has long returned, so it
        // holds copies of both strings. A reference would point to arguments that no longer exist.
        script.dialog("Auswahl Auftrag").check([helpId, line](ui::Dialog& d) {
            std::vector<std::string> texts;
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Text) texts.push_back(it.caption);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts[0], helpId);
            // An empty line means the window shows its help id and no other text. Otherwise the
            // message must be the last text.
            if (line.empty()) EXPECT_EQ(texts.size(), 1u);
            else EXPECT_EQ(texts.back(), line);
        }).press("OK");
    }
    // Writes a table without rows, since the structure alone matters: the LFDNR column is what
    // tells a new measurement table from an old one.
    void measurement(int job, bool withLfdnr) {
        dbf::Structure s = {{"APOS", 'N', 6, 0}, {"MENGE", 'N', 10, 2}};
        if (withLfdnr) s.push_back({"LFDNR", 'C', 2, 0});
        testsupport::makeTable(mass / ("M" + std::to_string(job) + ".DBF"), s, {});
    }
};

TEST_F(Numsuch, AKnownJobOpensItsDocumentIndexedOnTheFirstLine) {
    document(1234, {300, 100, 200});
    const JobPick pick = numsuch(1234);
    EXPECT_EQ(pick.outcome, Outcome::Picked);
    EXPECT_EQ(pick.number, 1234);
    EXPECT_TRUE(pick.fieldAccepts());
    // The job was found directly, so the browse was never called.
    EXPECT_TRUE(browsedFrom.empty());
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(ws.selected(), 3);

    dbf::WorkArea& doc = ws.area(8);
    ASSERT_TRUE(doc.used());
    EXPECT_EQ(doc.mode(), dbf::OpenMode::Exclusive);
    EXPECT_EQ(doc.orderCount(), 1);
    // The lines are stored as 300, 100, 200. Standing on 100 shows that the new index is in force
    // and the table is at its top.
    EXPECT_EQ(number(8, "APOS"), 100);
    EXPECT_TRUE(fs::exists(ang / "A1234.ntx"));

    const JobContext& job = g<JobContext>();
    EXPECT_EQ(job.vordf, 1234);
    EXPECT_EQ(g<Session>().nummerdf, 1234);
    EXPECT_EQ(g<Session>().persnrdf, 12);
    EXPECT_EQ(job.al_persnr, 12);
    // The short name is padded to 15 characters, then come 3 blanks and the project padded to 30,
    // which makes 48 in all. The padding is part of the stored value.
    EXPECT_EQ(job.kundenname, xb::padr("MEIER", 15) + "   " + xb::padr("Bad oben", 30));
    EXPECT_EQ(job.kurznamedf, xb::padr("MEIER", 15));
    EXPECT_EQ(job.projektdf, xb::padr("Bad oben", 30));
    EXPECT_EQ(g<DocumentContext>().lpvkdf, "J");
    EXPECT_EQ(job.datumdf, g<Session>().arbdatum);
    EXPECT_EQ(job.datei, "A1234");
    EXPECT_EQ(job.datei2, "A1234.ntx");
    EXPECT_EQ(job.datei3, "F:\\ANG\\A1234");
    EXPECT_EQ(g<DocumentContext>().mvor, "M1234");
    EXPECT_EQ(g<DocumentContext>().vorselect, 8);
    EXPECT_TRUE(job.suche && job.gefunden);
    EXPECT_EQ(job.vorstr, "1234");
    EXPECT_EQ(ws.area(7).order(), 1);
    EXPECT_EQ(number(7, "VORGANG"), 1234);
    EXPECT_EQ(ws.area(9).order(), 1);
    EXPECT_EQ(field(9, "PERSNR"), "00012");
    script.verify();
}

TEST_F(Numsuch, AnExistingIndexIsBuiltAgainOnEveryPick) {
    document(1234, {300, 100});
    ASSERT_TRUE(numsuch(1234).picked());
    // Lines added while the index was not open are in it after the next pick.
    ws.area(8).close();
    {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open((ang / "A1234.dbf").string(), "A", dbf::OpenMode::Exclusive);
        a.appendBlank();
        a.fieldPut("APOS", xb::Value(50, 0));
        a.close();
    }
    ASSERT_TRUE(numsuch(1234).picked());
    EXPECT_EQ(number(8, "APOS"), 50);
}

TEST_F(Numsuch, EmptyAndUnknownNumbersOpenTheBrowse) {
    document(1300, {10});
    // 0: the browse from the top of the short-name order; the user chooses 1300.
    browse = [this](dbf::WorkArea& vordat) {
        EXPECT_EQ(vordat.order(), 2);
        EXPECT_EQ(field(7, "KURZNAME"), "MEIER");
        vordat.setOrder(1);
        vordat.seek(testsupport::seekPass(), xb::Value(1300, 0));
    };
    JobPick pick = numsuch(0);
    EXPECT_EQ(pick.outcome, Outcome::Picked);
    EXPECT_EQ(pick.number, 1300);
    EXPECT_EQ(g<JobContext>().vordf, 1300);

    // A number between jobs starts where the seek stopped, one above the last at the end.
    std::vector<std::pair<double, std::string>> starts;
    // Notes where the browse was opened, with -1 for the end of the table, and then cancels by
    // setting esca. For 1250 the seek stops at the next job, 1300; for 99999 there is no later
    // job.
    browse = [&](dbf::WorkArea& vordat) {
        starts.emplace_back(vordat.eof() ? -1 : vordat.fieldGet("VORGANG").number(), "");
        g<DialogState>().esca = true;
    };
    pick = numsuch(1250);
    EXPECT_EQ(pick.outcome, Outcome::Cancelled);
    pick = numsuch(99999);
    EXPECT_EQ(pick.outcome, Outcome::Cancelled);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].first, 1300);
    EXPECT_EQ(starts[1].first, -1);
    EXPECT_TRUE(g<DialogState>().esca);
    // A cancelled pick still lets the user leave the field, unlike a refused one.
    EXPECT_TRUE(pick.fieldAccepts());
    EXPECT_EQ(g<Session>().nummerdf, 0);  // the browse ended at the end of the table
    EXPECT_EQ(ws.selected(), 3);
    EXPECT_EQ((std::vector<double>{0, 1250, 99999}), browsedFrom);
    script.verify();
}

TEST_F(Numsuch, AJobMissingFromTheJobMasterIsRefusedOnTheServerDrive) {
    // The browse confirmed at the end of the table: no job there.
    browse = [](dbf::WorkArea& vordat) { vordat.goBottom(), vordat.skip(1); };
    struct Case {
        const char* vor;
        const char* line;
    };
    // The texts are padded to 35 characters, the length of the longest one, for Gutschrift. The
    // blanks are compared as well.
    const Case cases[] = {
        {"V", "Vorgang 0 nicht in Auftragsliste   "},
        {"A", "Angebot 0 nicht in Auftragsliste   "},
        {"R", "Rechnung 0 nicht in Auftragsliste  "},
        {"G", "Gutschrift 0 nicht in Auftragsliste"},
        {"L", "Auftrag 0 nicht in Auftragsliste   "},
        {"B", "Auftrag 0 nicht in Auftragsliste   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vor);
        g<DocumentContext>().vor = c.vor;
        expectRefusal("H12301    ", c.line);
        const JobPick pick = numsuch(5000);
        EXPECT_EQ(pick.outcome, Outcome::Refused);
        EXPECT_FALSE(pick.fieldAccepts());
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(g<DialogState>().wnr, "H12301    ");
        EXPECT_EQ(g<JobContext>().cnummerdf, "0");
        EXPECT_EQ(ws.selected(), 3);
        EXPECT_FALSE(ws.area(8).used());
    }
    script.verify();
}

TEST_F(Numsuch, OffTheServerDriveAMissingJobGoesOnToTheDocumentTest) {
    browse = [](dbf::WorkArea& vordat) { vordat.goBottom(), vordat.skip(1); };
    // With this drive letter the job missing from the master brings no H12301 window. The pick
    // goes on to look for the document of job 0, and that is refused with H12302.
    g<DocumentContext>().lwdf = "G";
    expectRefusal("H12302    ", "Angebotsdatei 0 noch nicht erstellt      ");
    EXPECT_EQ(numsuch(5000).outcome, Outcome::Refused);
    script.verify();
}

TEST_F(Numsuch, AMissingDocumentIsRefusedWithTheSecondWindow) {
    struct Case {
        const char* vor;
        const char* line;
    };
    // Job 1234 is in the job master, but this test creates no document for it. The blanks at the
    // end are fixed for each kind, so the length follows the number: the text for A has 44
    // characters with 1234 and 41 with 0. X has no text of its own, so its window shows just the
    // help id.
    const Case cases[] = {
        {"V", "Vorgangsdatei 1234 noch nicht erstellt      "},
        {"A", "Angebotsdatei 1234 noch nicht erstellt      "},
        {"R", "Rechnungsdatei 1234 noch nicht erstellt     "},
        {"G", "Gutschriftsdatei 1234 noch nicht erstellt   "},
        {"L", "LVZ noch nicht erstellt          "},
        {"X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vor);
        g<DocumentContext>().vor = c.vor;
        expectRefusal("H12302    ", c.line);
        const JobPick pick = numsuch(1234);
        EXPECT_EQ(pick.outcome, Outcome::Refused);
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_FALSE(ws.area(8).used());
        EXPECT_EQ(ws.selected(), 3);
    }
    // The window accepts with Enter too.
    g<DocumentContext>().vor = "V";
    script.dialog("Auswahl Auftrag").key(ui::key::Enter);
    EXPECT_EQ(numsuch(1234).outcome, Outcome::Refused);
    script.verify();
}

TEST_F(Numsuch, ATableAnotherWorkstationHoldsIsRefusedAfterTheLockMessages) {
    document(1234, {100});
    struct Case {
        const char* what;
        fs::path file;
        int unusedArea;  // empty after the pick
    };
    const Case cases[] = {
        {"the document", ang / "A1234.dbf", 8},
        {"the job master", stamm / "vordat.dbf", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With area 7 closed the pick has to open the job master itself. It also frees the file,
        // which the other workstation could not take exclusively while this program had it open.
        ws.area(7).close();
        test::OtherWorkstation other(test::OtherWorkstation::opens(c.file.string(), dbf::OpenMode::Exclusive));
        ASSERT_TRUE(other.held());
        // The order in which the windows must appear: the lock message, the question answered with
        // N, then the message twice more. The same sequence is expected whichever of the two
        // tables is held.
        script.message("H9010");
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        script.message("H9010");
        const JobPick pick = numsuch(1234);
        EXPECT_EQ(pick.outcome, Outcome::Refused);
        EXPECT_FALSE(pick.fieldAccepts());
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_FALSE(g<Network>().netstatus);
        // When the document is held, area 8 is the empty one; when the job master is held, area 7
        // is empty and the document is not opened either.
        EXPECT_FALSE(ws.area(c.unusedArea).used());
        EXPECT_FALSE(ws.area(8).used());
        EXPECT_EQ(ws.selected(), 3);
    }
    script.verify();
}

TEST_F(Numsuch, TheMeasurementTableDecidesTheMeasurementSchemeForEachPick) {
    document(1234, {100});
    document(1300, {100});
    struct Case {
        const char* what;
        int job;
        bool locked;
        bool massneu;
        const char* lfdnrdf;
    };
    measurement(1234, false);
    measurement(1300, true);
    // The cases depend on their order: the new table follows an old one, so massneu must go back
    // from false to true and may not keep the value of the pick before. A table held elsewhere
    // gives the same result as a free one, and a missing one counts as new.
    const Case cases[] = {
        {"old table", 1234, false, false, "99"},
        {"new table after an old one", 1300, false, true, ""},
        {"old table held by another workstation", 1234, true, false, "99"},
        {"new table held by another workstation", 1300, true, true, ""},
        {"no table", 1400, false, true, ""},
    };
    document(1400, {100});
    g<FirmSettings>().massneu1 = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that 99 can only come from the pick that follows and an empty
        // value shows that nothing was written.
        g<JobContext>().lfdnrdf.clear();
        // Declared inside the loop so that the other workstation goes away at the end of the case
        // and its table is free for the next one.
        std::unique_ptr<test::OtherWorkstation> other;
        if (c.locked) {
            other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::opens(
                (mass / ("M" + std::to_string(c.job) + ".DBF")).string(), dbf::OpenMode::Exclusive));
            ASSERT_TRUE(other->held());
        }
        ASSERT_TRUE(numsuch(c.job).picked());
        EXPECT_EQ(g<Network>().massneu, c.massneu);
        EXPECT_EQ(g<JobContext>().lfdnrdf, c.lfdnrdf);
        // No measurement table may stay open in area 27 after the pick, whether it was old, new,
        // held or missing.
        EXPECT_FALSE(ws.area(27).used());
    }
    script.verify();
}

TEST_F(Numsuch, WithoutTheJobBrowseTheFieldCountsAsCancelled) {
    // With no browse registered, 0 has nothing to open, and the pick must end as cancelled instead
    // of calling an empty function.
    pickerServices().aufsuch = nullptr;
    EXPECT_EQ(numsuch(0).outcome, Outcome::Cancelled);
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(Numsuch, AopenOpensTheLastPickedDocumentAgain) {
    document(1234, {300, 100});
    ASSERT_TRUE(numsuch(1234).picked());
    ws.area(8).close();
    ws.select(3);
    // aopen() takes no number and relies on what the last numsuch() stored, so a pick must come
    // first. Unlike numsuch() it leaves area 8 selected.
    EXPECT_TRUE(aopen());
    EXPECT_EQ(ws.selected(), 8);
    EXPECT_EQ(ws.area(8).orderCount(), 1);
    ws.area(8).goTop();
    EXPECT_EQ(number(8, "APOS"), 100);
}

}  // namespace
}  // namespace veq
