// Long texts: entry and correction on two pages, written back in one change (a cancel, a
// refused lock, a failed write or a kill leave the old text whole), and the deletion of
// all lines of one supplier's text.
#include "masters/texts_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "masters/ltextdel.h"
#include "masters/lterf.h"
#include "masters/ltextsuch.h"
#include "support/donemarks.h"
#include "support/scopedhook.h"

namespace veq {
namespace {

using test::Line;

// Tests on this fixture queue the answers and messages they expect in script, in the order the
// program will ask for them, then call lterf() or ltextdel(), and end with verify(). Text is read
// back through text() for the lines of one key and stored() for the whole table.
class LongTexts : public test::TextsTest {
protected:
    // Queues the answer to the key form; nothing runs until lterf() is called. Lower case may be
    // typed: "so" and "l1" below lead to the text stored under SO L1.
    void key(const std::string& lkz, const std::string& ltnr) {
        script.dialog("H0050").type("lkz", lkz).type("artschdf", ltnr).press("OK");
    }
    std::string table() { return (veq / "langtext.dbf").string(); }
    static std::string value(ui::Dialog& d, const std::string& name) {
        const ui::Item* it = ui::headless::findItem(d, name);
        return it ? d.valueText(*it) : "<none>";
    }
};

// The rows are typed out of order to show what the save does with them: the row without a number
// is dropped, "5" becomes "05", " A" becomes "0A", and the rest is sorted to 01, 02, 03, 05, 0A, a
// letter coming after the digits.
TEST_F(LongTexts, ANewTextKeepsItsNumberedRowsInNumberOrder) {
    longTexts({{"HA", "L1", "01", "fremd"}});
    key("so", "l1");
    script.dialog("H0051")
        .check([](ui::Dialog& d) { EXPECT_EQ(value(d, "dimensznr1"), "01"); })
        .type("dimensznr1", "03").type("dimenstext1", "drei")
        .type("dimensznr2", "01").type("dimenstext2", "eins")
        .type("dimenstext3", "ohne Nummer")
        .type("dimensznr4", "5").type("dimenstext4", "fünf")
        .type("dimensznr5", " A").type("dimenstext5", "a")
        .type("dimensznr6", "02").type("dimenstext6", "zwei")
        .press("OK");
    lterf();
    script.verify();
    EXPECT_EQ(text("SO L1"), (std::vector<std::string>{"SO L1 01|eins", "SO L1 02|zwei", "SO L1 03|drei",
                                                        "SO L1 05|fünf", "SO L1 0A|a"}));
    // The same text number and line number under another supplier; a save that matched on LTNR
    // alone would have changed it.
    EXPECT_EQ(text("HA L1"), std::vector<std::string>{"HA L1 01|fremd"});
    ws.select(area::LANGTEXT);
    ASSERT_TRUE(seekLongText("SO", "L1"));
    EXPECT_EQ(ws.area(area::LANGTEXT).fieldGet("DATUM").date(), xb::Date::fromYmd(2026, 12, 19));
    // A new text has no old lines to replace, so no record may end up marked deleted.
    EXPECT_EQ(deletedCount(), 0u);
}

TEST_F(LongTexts, ACancelOnEitherPageChangesNothing) {
    longTexts(numbered("SO", "L2", 60));
    // The snapshot covers every stored line, so a change to a row other than the two typed in
    // would show as well.
    const auto before = stored();
    key("SO", "L2");
    script.dialog("H0051").type("dimenstext1", "geändert").press("Abbruch");
    lterf();
    key("SO", "L2");
    script.dialog("H0051").type("dimenstext1", "geändert").press("OK");
    script.dialog("H0051").type("dimenstext51", "geändert").press("Abbruch");
    // DialogState is global and outlives a run. Clearing esca keeps whatever the cancelled run
    // before left there from deciding how the next one goes.
    g<DialogState>().esca = false;
    lterf();
    // A new key cancelled writes nothing either.
    key("SO", "NEU");
    script.dialog("H0051").type("dimenstext1", "neu").press("Abbruch");
    g<DialogState>().esca = false;
    lterf();
    script.verify();
    // One comparison covers all three cancels: on page one, on page two after page one was
    // accepted, and on a key that had no text yet.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(deletedCount(), 0u);
}

// Sixty lines fill page one with rows 1 to 50 and carry on with row 51 on page two. Item names
// count on over both pages, so row 55 is dimenstext55 and not row 5 of its page.
TEST_F(LongTexts, TwoPagesCorrectedAreStoredWhole) {
    longTexts(numbered("SO", "L2", 60));
    key("SO", "L2");
    script.dialog("H0051")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(value(d, "dimensznr50"), "50");
            EXPECT_EQ(ui::headless::findItem(d, "dimensznr51"), nullptr);
        })
        .type("dimenstext1", "erste")
        .press("OK");
    script.dialog("H0051")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(value(d, "dimensznr60"), "60");
            EXPECT_EQ(xb::rtrim(value(d, "dimenstext55")), "Zeile 55");
            EXPECT_NE(ui::headless::findItem(d, "dimensznr99"), nullptr);
        })
        .type("dimenstext55", "geändert")
        .press("OK");
    lterf();
    script.verify();
    const auto lines = text("SO L2");
    ASSERT_EQ(lines.size(), 60u);
    EXPECT_EQ(lines[0], "SO L2 01|erste");
    // The vector counts from 0, so row 55 is lines[54]; rows that were not touched, such as 60,
    // must come back unchanged.
    EXPECT_EQ(lines[54], "SO L2 55|geändert");
    EXPECT_EQ(lines[59], "SO L2 60|Zeile 60");
    // Two rows were changed, yet all sixty old records are marked: a correction replaces the text
    // as a whole and does not rewrite single lines.
    EXPECT_EQ(deletedCount(), 60u);
}

TEST_F(LongTexts, PageTwoComesWhenTheTextReachesIt) {
    // Entry 50 numbered: page 2 follows. A text read beyond 50 lines gets page 2 even
    // with entry 50 blanked, so that its later lines are shown, not dropped unseen.
    longTexts(numbered("SO", "L3", 55));
    // For the new key, typing number 50 is what brings up page two. The second H0051 answer would
    // stay unused if the page did not come.
    key("SO", "NEU");
    script.dialog("H0051").type("dimensznr50", "50").type("dimenstext50", "fünfzig").press("OK");
    script.dialog("H0051").type("dimensznr51", "51").type("dimenstext51", "einundfünfzig").press("OK");
    lterf();
    key("SO", "L3");
    // Row 50 loses its number, but the text was read with 55 lines, so page two must still open.
    // It is accepted as it stands, which keeps rows 51 to 55.
    script.dialog("H0051").type("dimensznr50", "").press("OK");
    script.dialog("H0051").press("OK");
    lterf();
    script.verify();
    // Row 1 was left alone, but a new text opens with number 01 already filled in. It is therefore
    // stored with empty text, giving three lines and not two.
    EXPECT_EQ(text("SO NEU"), (std::vector<std::string>{"SO NEU 01|", "SO NEU 50|fünfzig", "SO NEU 51|einundfünfzig"}));
    // 55 lines less the one whose number was blanked.
    EXPECT_EQ(text("SO L3").size(), 54u);
}

TEST_F(LongTexts, ANewTextMadeElsewhereMeanwhileIsNotOverwritten) {
    longTexts({});
    key("SO", "L9");
    script.dialog("H0051")
        .check([this](ui::Dialog&) {
            // The check runs while the entry form is open, so this append falls between the
            // program's look at the key, which found nothing, and its save. A separate Workspace
            // stands in for the second user.
            dbf::Workspace other;
            dbf::WorkArea& o = other.select(1);
            ASSERT_TRUE(o.open(table(), "LANGTEXT"));
            // The index is opened along with the table so that the appended line gets its key
            // there and can be found by a search on supplier and number.
            o.addIndex((veq / "langtext.ntx").string());
            ASSERT_TRUE(o.appendBlank());
            o.fieldPut("LIEFERER", xb::Value(std::string("SO")));
            o.fieldPut("LTNR", xb::Value(std::string("L9")));
            o.fieldPut("ZNR", xb::Value(std::string("01")));
            o.fieldPut("LTEXT", xb::Value(std::string("von nebenan")));
            o.close();
        })
        .type("dimenstext1", "von hier")
        .press("OK");
    // The save has to look for the key again before writing; without that, SO L9 would hold two
    // lines numbered 01.
    script.message("H0055");
    lterf();
    script.verify();
    EXPECT_EQ(text("SO L9"), std::vector<std::string>{"SO L9 01|von nebenan"});
}

TEST_F(LongTexts, BlankingEveryNumberAsksBeforeTheTextGoes) {
    longTexts(numbered("SO", "L4", 3));
    // The order matters, since the table is filled once: "N" leaves the three lines standing, and
    // "J" then needs them to have something to remove.
    for (const char* answer : {"N", "J"}) {
        key("SO", "L4");
        script.dialog("H0051").type("dimensznr1", "").type("dimensznr2", "").type("dimensznr3", "").press("OK");
        script.dialog("H0054").type("antwort", answer).press("OK");
        lterf();
        script.verify();
        EXPECT_EQ(text("SO L4").size(), std::string(answer) == "N" ? 3u : 0u) << answer;
    }
}

TEST_F(LongTexts, AnEmptyKeyIsRefusedAndTheBrowsePicksAText) {
    // The HA text sorts ahead of both SO texts, so a browse that merely started at the top of the
    // table would stand on HAL1 and not on SOL1.
    longTexts({{"HA", "L1", "01", "fremd"}, {"SO", "L1", "01", "erste"}, {"SO", "L2", "01", "zweite"}});
    // The browse opens on the supplier's first text; left with Abbruch it picks nothing.
    script.dialog("H0050").type("lkz", "SO").type("artschdf", "").key(ui::key::Tab).press("OK");
    script.dialog("Auswahl des Langtextes").check([this](ui::Dialog&) {
        EXPECT_EQ(field(area::LANGTEXT, "LIEFERER") + field(area::LANGTEXT, "LTNR"), "SOL1");
    }).press("Abbruch");
    script.message("H0052");
    lterf();
    // Picked: the text of the row under the cursor is edited.
    script.dialog("H0050").type("lkz", "SO").type("artschdf", "").key(ui::key::Tab).press("OK");
    // One step down from SO L1 reaches SO L2, whose line reads "zweite".
    script.dialog("Auswahl des Langtextes").key(ui::key::Down).key(ui::key::Enter);
    script.dialog("H0051")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::rtrim(value(d, "dimenstext1")), "zweite"); })
        .press("Abbruch");
    lterf();
    script.verify();
    EXPECT_EQ(stored().size(), 3u);
}

TEST_F(LongTexts, ALineLockedElsewhereKeepsTheTextAndTheProgram) {
    longTexts(numbered("SO", "L5", 3));
    const auto before = stored();
    // The middle one of three records is locked, so the program can get record 1 before it is
    // refused. That lock has to be given back too.
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(table(), 2));
    ASSERT_TRUE(other.held());
    key("SO", "L5");
    // No H0051 is queued before the refusal: the lines are locked before the form appears, so
    // nobody types a correction that could not be saved.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H0053");
    lterf();
    script.verify();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(deletedCount(), 0u);
    // Its lines stayed locked by nobody here: the other workstation gone, a change goes through.
    other.release();
    key("SO", "L5");
    script.dialog("H0051").type("dimenstext2", "jetzt").press("OK");
    lterf();
    script.verify();
    EXPECT_EQ(text("SO L5")[1], "SO L5 02|jetzt");
}

// A failed write at any point (a full disk, say) keeps the old text whole, says so, and
// leaves the table usable.
int writesLeft = 0;
TEST_F(LongTexts, AFailedWriteKeepsTheOldText) {
    // Row 6 gets a number but no text, so the new version has six lines against five old ones and
    // the save must add a record as well as replace.
    auto edit = [this](const char* first = "neu") {
        key("SO", "L6");
        script.dialog("H0051").type("dimenstext1", first).type("dimensznr6", "06").press("OK");
    };
    // Every write of the change: its journal's header, frame and count, the records, the
    // index pages and headers, the journal's mark; counted once the journal is there, as
    // it is from the second save on.
    longTexts(numbered("SO", "L6", 5));
    edit("vorher");
    lterf();
    edit();
    const testsupport::WritesSeen writes = testsupport::writesSeenIn([this] { lterf(); });
    script.verify();
    // Guards the loop below, which would prove little if hardly any writes had been counted.
    ASSERT_GT(writes.count, 5);
    // The table is closed before longTexts() builds it anew, so that the work area does not go on
    // with the old file.
    ws.select(area::LANGTEXT).close();
    longTexts(numbered("SO", "L6", 5));
    const auto before = stored();
    for (int failAt = 1; failAt <= writes.count; ++failAt) {
        SCOPED_TRACE(failAt);
        // From a certain write on, the change counts as done. A failure there brings no H0056 and
        // the new text stands; a failure before it must bring the message and leave the old text.
        const bool stands = writes.marksDone(failAt);
        edit();
        if (!stands) script.message("H0056");
        writesLeft = failAt;
        // The lambda captures nothing, so the countdown lives outside the test. With failAt 3, two
        // writes pass and the third throws before it happens. The counter then rests at 0 and
        // throws no more, which lets the writes that undo the change go through.
        const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
            if (writesLeft > 0 && --writesLeft == 0) throw dbf::Error("langtext.dbf", "Kein Platz auf dem Datenträger");
        });
        lterf();
        writeHook.restore();
        script.verify();
        // A rest above 0 would mean the chosen write was never reached and the round tested
        // nothing.
        EXPECT_EQ(writesLeft, 0) << "the save makes as many writes";
        if (stands) {
            EXPECT_EQ(text("SO L6")[0], "SO L6 01|neu") << "the save got through";
            // This round changed the table, so five old lines are set up again; otherwise the next
            // round would be compared with a snapshot that no longer fits.
            ws.select(area::LANGTEXT).close();
            longTexts(numbered("SO", "L6", 5));
            continue;
        }
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(deletedCount(), 0u);
    }
    // After all those failures an ordinary change must still go through. Row 6 is not typed here,
    // so the text stays at five lines.
    key("SO", "L6");
    script.dialog("H0051").type("dimenstext1", "neu").press("OK");
    lterf();
    script.verify();
    EXPECT_EQ(text("SO L6")[0], "SO L6 01|neu");
    EXPECT_EQ(text("SO L6").size(), 5u);
}

// Killed at any write of the write-back, the next opener finds the old text whole or the
// new one whole, never a line twice.
TEST_F(LongTexts, KilledInTheWriteBackTheTextIsOldOrNewWhole) {
    const std::vector<Line> old = numbered("SO", "L7", 5);
    std::vector<std::string> oldText, newText;
    for (const Line& l : old) {
        oldText.push_back("SO L7 " + l.znr + "|" + l.ltext);
        newText.push_back("SO L7 " + l.znr + "|neu " + l.ltext);
    }
    bool finished = false;
    // Tries writes 1, 4, 7 and so on. The loop ends when a child gets through its save before the
    // countdown runs out; the bound of 400 stops it if that never happens, and the check after the
    // loop then fails.
    for (int killAt = 1; !finished && killAt < 400; killAt += 3) {
        ws.closeAll();
        longTexts(old);
        // Closed before the fork: a child shares the open file descriptions of its parent,
        // positions included. This way it opens its own.
        ws.closeAll();
        const pid_t pid = ::fork();
        if (pid == 0) {
            static int left;
            left = killAt;
            dbf::testing::beforeWrite = [] {
                // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. The kill
                // comes before the write, so at killAt 1 not even the first one is made.
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            reopenLongTexts();
            LongTextPages p;
            p.lkz = "SO";
            p.artschdf = xb::padr("L7", 8);
            // Code 3 keeps a failed read apart from a finished save. _exit also skips the exit
            // handlers and destructors the child copied from the test program.
            if (!readLongText(p)) ::_exit(3);
            for (int i = 0; i < p.zahl; ++i) p.dimenstext[static_cast<std::size_t>(i)] = "neu " + xb::rtrim(p.dimenstext[static_cast<std::size_t>(i)]);
            writeLongText(p, numberedLines(p), xb::Date::fromYmd(2026, 12, 19));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        finished = WIFEXITED(status);
        reopenLongTexts();
        // Two endings are accepted: exit code 0, or death by signal. Any other exit code stops the
        // test.
        ASSERT_TRUE(finished ? WEXITSTATUS(status) == 0 : WIFSIGNALED(status)) << killAt;
        const auto lines = text("SO L7");
        EXPECT_TRUE(lines == oldText || lines == newText) << "killed at write " << killAt << ": " << lines.size();
        if (finished) { EXPECT_EQ(lines, newText); }
    }
    EXPECT_TRUE(finished);
}

TEST_F(LongTexts, ATableOfThreeCharacterNumbersIsReadAndWritten) {
    // Tables made with ZNR C 3 stay so: read trimmed, written with two characters.
    dbf::Structure s = *layoutStructure("langtextstruct", 40);
    for (auto& f : s)
        if (f.name == "ZNR") f.len = 3;
    // The records are stored in reverse, 02 before 01, so the form can show 01 first only by
    // following the index.
    testsupport::makeTableByName(veq / "langtext.dbf", s,
                                 {{{"LIEFERER", xb::Value("SO")}, {"LTNR", xb::Value("L8")}, {"ZNR", xb::Value("02 ")},
                                   {"LTEXT", xb::Value("zwei")}},
                                  {{"LIEFERER", xb::Value("SO")}, {"LTNR", xb::Value("L8")}, {"ZNR", xb::Value("01 ")},
                                   {"LTEXT", xb::Value("eins")}}},
                                 {{"langtext.ntx", "lieferer+ltnr+znr"}});
    reopenLongTexts();
    key("SO", "L8");
    script.dialog("H0051")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(value(d, "dimensznr1"), "01");
            EXPECT_EQ(value(d, "dimensznr2"), "02");
        })
        .type("dimensznr3", "3").type("dimenstext3", "drei")
        .press("OK");
    lterf();
    script.verify();
    EXPECT_EQ(text("SO L8"), (std::vector<std::string>{"SO L8 01|eins", "SO L8 02|zwei", "SO L8 03|drei"}));
}

class LongTextDeletion : public LongTexts {
protected:
    void SetUp() override {
        LongTexts::SetUp();
        std::vector<Line> lines = numbered("SO", "L4", 2);
        // The order of the groups fixes the record numbers: SO L4 takes 1 and 2, SO L5 takes 3 to
        // 7, SO L6 is 8, HA L5 takes 9 and 10. The lock test relies on this.
        for (const auto& group : {numbered("SO", "L5", 5), numbered("SO", "L6", 1), numbered("HA", "L5", 2)})
            lines.insert(lines.end(), group.begin(), group.end());
        longTexts(lines);
    }
};

TEST_F(LongTextDeletion, PickedOnItsThirdLineTheWholeTextGoesAndOnlyIt) {
    // The browse opens on SO's first text: L4 (two lines), then L5 from its first line.
    script.dialog("H0060").type("lkz", "SO").type("artschdf", "").key(ui::key::Tab).press("OK");
    // Four steps down from L4 01 pass L4 02, L5 01 and L5 02 and end on L5 03.
    script.dialog("Auswahl des Langtextes")
        .key(ui::key::Down).key(ui::key::Down).key(ui::key::Down).key(ui::key::Down)
        .check([this](ui::Dialog&) { EXPECT_EQ(field(area::LANGTEXT, "ZNR"), "03"); })
        .key(ui::key::Enter);
    // The question shows the text's first line, though the cursor stood on its third.
    script.dialog("H0061")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("L5       Zeile 1"), std::string::npos) << d.dump(); })
        .type("antwort2", "J").press("OK");
    script.dialog("H0062").type("antwort", "N").key(ui::key::Enter);
    ltextdel();
    script.verify();
    EXPECT_TRUE(text("SO L5").empty());
    EXPECT_EQ(text("SO L4").size(), 2u);
    EXPECT_EQ(text("SO L6").size(), 1u);
    EXPECT_EQ(text("HA L5").size(), 2u);
    EXPECT_EQ(deletedCount(), 5u);
}

TEST_F(LongTextDeletion, ALockHeldElsewhereMarksNothing) {
    // The lock sits on the last of the five lines, so a deletion that marked line by line as it
    // got each lock would leave four marks behind.
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(table(), 7));  // SO L5, line 5
    ASSERT_TRUE(other.held());
    script.dialog("H0060").type("lkz", "SO").type("artschdf", "L5").press("OK");
    script.dialog("H0061").type("antwort2", "J").press("OK");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    ltextdel();
    script.verify();
    EXPECT_EQ(deletedCount(), 0u);
    EXPECT_EQ(text("SO L5").size(), 5u);
}

TEST_F(LongTextDeletion, TheSearchBoxAsksALongTextNumberAfterTheSupplierBrowse) {
    // The supplier browse leaves its own search kind; the long-text browse asks a number.
    script.dialog("H0060").type("lkz", "XX").key(ui::key::Tab).type("artschdf", "").key(ui::key::Tab).press("OK");
    script.dialog("Auswahl des Lieferers für diese Eingabe").key(ui::key::Home).key(ui::key::Down).key(ui::key::Enter);
    script.dialog("Auswahl des Langtextes").key('s').key(ui::key::Enter);
    script.dialog("H0064")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Langtextnummer eingeben"), std::string::npos) << d.dump(); })
        .type("suchstring", "l6")
        .key(ui::key::Enter);
    script.dialog("H0061")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("L6       Zeile 1"), std::string::npos) << d.dump(); })
        .type("antwort2", "N").press("OK");
    script.dialog("H0062").type("antwort", "N").key(ui::key::Enter);
    ltextdel();
    script.verify();
    EXPECT_EQ(deletedCount(), 0u);
}

TEST_F(LongTextDeletion, ATextThatIsNotThereIsSaidSo) {
    script.dialog("H0060").type("lkz", "SO").type("artschdf", "ZZ").press("OK");
    // An unknown number opens the browse instead of failing at once; H0063 comes after that is
    // left without a pick.
    script.dialog("Auswahl des Langtextes").press("Abbruch");
    script.message("H0063");
    script.dialog("H0062").type("antwort", "N").key(ui::key::Enter);
    ltextdel();
    script.verify();
    EXPECT_EQ(deletedCount(), 0u);
    EXPECT_EQ(g<Session>().stype, "LT");
}

}  // namespace
}  // namespace veq
