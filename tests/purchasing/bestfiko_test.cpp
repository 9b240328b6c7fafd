// The order parameters: copies of FIKONST6 and FIKONST9 edited in one window and
// written on OK only; the tables stay shared meanwhile, a counter moved elsewhere stays,
// an older FIKONST9 without the UGL group keeps its layout.
#include "dbf/table.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "tables/stamsatz.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

// Opens the parameter window through its menu action, plays the scripted entries and reads both
// tables back from disk to see what was written. The script, including any message expected, has
// to be complete before run(). The helpers work in a workspace of their own, separate from the
// window's areas, so they can also change a table while the window is open, as another workstation
// would.
class OrderParameters : public PurchasingTest {
protected:
    // Reads the first record afresh on each call, so a result kept from before the window can be
    // compared with one taken after it. The table must have a record, otherwise at(0) throws.
    std::map<std::string, std::string> k6() const { return rows("FIKONST6", g<Folders>().stpfad).at(0); }
    std::map<std::string, std::string> k9() const { return rows("FIKONST9", g<Folders>().stpfad).at(0); }
    // Opens the table shared, since the window may have it open at the same time, and locks the
    // record for the write. The commit comes before the unlock, so that nobody can lock the record
    // while the new value is still unwritten.
    static void setze(const char* table, const char* field, const std::string& value) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + table + ".DBF"), table, dbf::OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(field, xb::Value(value));
        a.commit();
        a.unlock();
    }
    // Returns the field with its padding, which rows() strips, so that the stored width can be
    // checked. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    static std::string rawField(const char* table, const char* field) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        EXPECT_TRUE(a.open(os::native(g<Folders>().stpfad + table + ".DBF"), table, dbf::OpenMode::ReadOnly));
        a.goTop();
        return a.fieldGet(field).text();
    }
    static std::string shown(const ui::headless::MessageExpectation& m) {
        std::string out;
        for (const auto& l : m.lines()) out += l + "\n";
        return out;
    }
    void run() {
        callAction("bestfiko");
        // Fails when a scripted dialog or key was never reached, for example because the window
        // did not open.
        EXPECT_TRUE(script.done()) << script.transcript();
    }
};

TEST_F(OrderParameters, OkWritesEveryEntryPaddedToItsField) {
    // The two tables share field names: nt11df goes to NT1 of FIKONST6, while nt1df goes to NT1 of
    // FIKONST9.
    script.dialog("H0450")
        .type("nt11df", "Lieferung frei Baustelle")
        .type("nt1df", "Bitte Termin bestaetigen")
        .type("nt4df", "Mit freundlichen Grüßen")
        .type("afilterdf", "j")
        .type("ladr", "k")
        .type("eka", "e")
        .type("uglabfrage", "J")
        .type("ugltext", "1")
        .type("uglsach", "Frau Berger")
        .type("bestnrdf", "B000120")
        .press("OK");
    run();
    EXPECT_EQ(k6().at("NT1"), "Lieferung frei Baustelle");
    const auto r = k9();
    EXPECT_EQ(r.at("NT4"), "Mit freundlichen Grüßen");
    EXPECT_EQ(r.at("AFILTER"), "J") << "upper case while typing";
    EXPECT_EQ(r.at("UGLADR"), "K");
    EXPECT_EQ(r.at("EKA"), "E");
    EXPECT_EQ(r.at("UGLABFRAGE"), "J");
    EXPECT_EQ(r.at("UGLTEXT"), "1");
    EXPECT_EQ(r.at("UGLSACH"), "Frau Berger");
    EXPECT_EQ(r.at("BESTNR"), "B000120");
    // The same field name has a different width in each table, 96 here and 130 in FIKONST6; short
    // entries are filled up to it.
    EXPECT_EQ(rawField("FIKONST9", "NT1").size(), 96u);
    EXPECT_EQ(rawField("FIKONST6", "NT1").size(), 130u);
    // Both areas must be closed once the window has ended.
    EXPECT_FALSE(dbf::workspace().area(area::FIKONST6).used());
    EXPECT_FALSE(dbf::workspace().area(area::FIKONST9).used());
}

TEST_F(OrderParameters, CancelWritesNothing) {
    setze("FIKONST9", "NT1", "bisher");
    const auto vorher6 = k6(), vorher9 = k9();
    script.dialog("H0450").type("nt11df", "neu").type("nt1df", "neu").type("bestnrdf", "77").press("Abbruch");
    run();
    EXPECT_EQ(k6(), vorher6);
    EXPECT_EQ(k9(), vorher9);
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(OrderParameters, EntriesOutsideTheirLettersAreRefusedOrAskedAgain) {
    // Two kinds of refusal: afilterdf and ugltext keep the focus until a valid letter is typed,
    // while ladr and eka ask for the letter again in a window of their own.
    script.dialog("H0450")
        .type("afilterdf", "X").key(ui::key::Enter).expectFocus("afilterdf")
        .type("afilterdf", "N")
        .type("ugltext", "2").key(ui::key::Enter).expectFocus("ugltext")
        .type("ugltext", "N")
        .type("ladr", "X").key(ui::key::Enter)
        .type("eka", "Q").key(ui::key::Enter)
        .press("OK");
    // The windows of the two wrong letters open from their fields' rules, inside the
    // window above.
    script.dialog("H0450").type("wiedereingabe", "O").key(ui::key::Enter);
    // The answers are used in the order in which the windows open, O for ladr and then L for eka.
    script.dialog("H0450").type("wiedereingabe", "L").key(ui::key::Enter);
    run();
    const auto r = k9();
    EXPECT_EQ(r.at("UGLADR"), "O") << "only B, K, O, S, L or N";
    EXPECT_EQ(r.at("EKA"), "L");
    EXPECT_EQ(r.at("AFILTER"), "N");
    EXPECT_EQ(r.at("UGLTEXT"), "N");
}

// The tables stay shared: an order list elsewhere draws a number while the window is
// open; its counter is kept and said, the other entries are written.
TEST_F(OrderParameters, ACounterMovedMeanwhileStays) {
    // The window opens on 41, finds 42 when saving and therefore drops the typed 100, while the
    // other entry is still written.
    setze("FIKONST9", "BESTNR", "41");
    script.dialog("H0450")
        .check([](ui::Dialog&) { setze("FIKONST9", "BESTNR", "42"); })
        .type("bestnrdf", "100")
        .type("uglsach", "Herr Kaya")
        .press("OK");
    // Must be queued before run(); the reference is filled with the window's lines while the
    // action runs.
    const auto& m = script.message("H0450");
    run();
    EXPECT_NE(shown(m).find("auf 42 gesetzt"), std::string::npos) << shown(m);
    EXPECT_EQ(k9().at("BESTNR"), "42");
    EXPECT_EQ(k9().at("UGLSACH"), "Herr Kaya");
}

// An older FIKONST9 without the UGL group: the window lacks its entries, a save writes
// only the fields there, and the layout is kept.
TEST_F(OrderParameters, AnOlderTableWithoutTheUglGroup) {
    const std::string path = g<Folders>().stpfad + "FIKONST9.DBF";
    dbf::Structure alt;
    // Picks the fields out of the current structure, in its order. rfind with position 0 tests for
    // the prefix NT.
    for (const auto& f : st14())
        if (f.name == "BESTNR" || f.name == "AFILTER" || f.name == "KNUMMER" || f.name.rfind("NT", 0) == 0)
            alt.push_back(f);
    dbf::Table::create(os::native(path), alt);
    {
        // The block ends the exclusive open before the window needs the table.
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(path), "FIKONST9", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("KNUMMER", xb::Value(std::string("K-9")));
        a.commit();
    }
    script.dialog("H0450")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "eka"), nullptr);
            EXPECT_EQ(ui::headless::findItem(d, "ladr"), nullptr);
        })
        .type("nt2df", "Bitte Lieferschein beilegen")
        .type("bestnrdf", "5")
        .press("OK");
    run();
    const auto r = k9();
    // The number of fields is still that of the old layout, so saving added none of the lacking
    // ones.
    EXPECT_EQ(r.size(), alt.size());
    EXPECT_EQ(r.at("NT2"), "Bitte Lieferschein beilegen");
    EXPECT_EQ(r.at("BESTNR"), "5");
    EXPECT_EQ(r.at("KNUMMER"), "K-9") << "untouched";
}

TEST_F(OrderParameters, AnEmptyTableGetsItsRecordAndADamagedOneIsTold) {
    const std::string path = g<Folders>().stpfad + "FIKONST6.DBF";
    // The new table has no record at all, so the save has to append one before it can write.
    dbf::Table::create(os::native(path), st11());
    script.dialog("H0450").type("nt12df", "Anlieferung bis 7 Uhr").press("OK");
    run();
    EXPECT_EQ(k6().at("NT2"), "Anlieferung bis 7 Uhr");

    {
        // Opened for reading and writing, because writing alone would empty the file.
        std::fstream f(os::native(g<Folders>().stpfad + "FIKONST9.DBF"), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open());
        // A DBF header keeps its own length in bytes 8 and 9 and the record length in bytes 10 and
        // 11, low byte first; both become 1.
        f.seekp(8);
        const char bad[4] = {'\x01', '\0', '\x01', '\0'};  // header and record length that don't fit the fields
        f.write(bad, 4);
    }
    const auto& m = script.message("H0450");
    // No dialog is scripted: the message has to come instead of the window.
    run();
    EXPECT_NE(shown(m).find("FIKONST9 ist beschädigt"), std::string::npos) << shown(m);
    EXPECT_EQ(k6().at("NT2"), "Anlieferung bis 7 Uhr");
}

}  // namespace
}  // namespace veq::test
