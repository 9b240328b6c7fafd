// The order list of an order kept in a year file, reached by name: the year proposed
// from the clock or typed, the order typed or picked from the register, its supplier's
// lines printed without the removed ones and read back from the PDF, the file closed
// again, and a year without a file or a cancel printing nothing.
#include "purchasing/jahresdruck.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "tables/orderlayouts.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// The this-year file mixes what a print has to tell apart: order J7 with two lines of supplier AB,
// one of them marked "*", and one line of CD, and order J8 with a line of AB. Of these just K1
// belongs on AB's list for J7.
class YearFileOrderByName : public PurchasingTest {
protected:
    PdfLeser pdf;
    // Taken from the clock, because the dialog proposes the clock's year and the file must carry
    // that year's name.
    const int diesesJahr = xb::Date::today().year();

    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "K-AB");
        lieferer("CD", "Delta Elektro", "2", "K-CD");
        jahresdatei(diesesJahr, {{"J7", 100, "AB", "K1", 3, " "},
                                 {"J7", 200, "AB", "X1", 7, "*"},
                                 {"J7", 300, "CD", "R1", 5, " "},
                                 {"J8", 100, "AB", "Z9", 9, " "}});
        jahresdatei(2024, {{"J5", 100, "AB", "ALT1", 4, " "}});
        // Takes the place of the recording runtime of the base class, so real PDFs are made; the
        // base destructor puts the earlier runtime back.
        setReportRuntime(&pdf);
    }
    // Inside this class the name hides the Zeile of the fixture, which describes a line of a job's
    // document and has other fields.
    struct Zeile {
        std::string bestnr;
        double apos;
        std::string lkz, artsch;
        double menge;
        std::string m;
    };
    static void jahresdatei(int jahr, const std::vector<Zeile>& zeilen) {
        // The file name carries the last two digits of the year: 2024 gives BESTEL24.
        const std::string name = "BESTEL" + xb::right(std::to_string(jahr), 2);
        // A workspace of its own keeps the program's order-line area out of use, so expectClosed
        // later judges what the print did with it and not this preparation.
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        const std::string file = os::native(g<Folders>().veqpfad + name + ".DBF");
        dbf::Table::create(file, veq28(40));
        ASSERT_TRUE(a.open(file, name, dbf::OpenMode::Exclusive));
        for (const Zeile& z : zeilen) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("BESTNR", xb::Value(z.bestnr));
            a.fieldPut("APOS", xb::Value(z.apos, 0));
            // The number as text, right-aligned in six characters: 100 becomes three blanks and
            // "100".
            a.fieldPut("APOSSTR", xb::Value(xb::str(z.apos, 6, 0)));
            a.fieldPut("LKZ", xb::Value(z.lkz));
            a.fieldPut("ARTSCH", xb::Value(z.artsch));
            a.fieldPut("ARTTEXT1", xb::Value("Text " + z.artsch));
            a.fieldPut("MENGE", xb::Value(z.menge, 2));
            a.fieldPut("ME", xb::Value(std::string("St")));
            a.fieldPut("M", xb::Value(z.m));
        }
        a.commit();
    }
    static std::string feld(ui::Dialog& d, const char* name) {
        const ui::Item* it = ui::headless::findItem(d, name);
        // A field that is not in the dialog yields a text with its name instead of a null access,
        // so the failed comparison tells which one was looked for.
        return it ? xb::alltrim(it->buffer) : "(kein Feld " + std::string(name) + ")";
    }
    // Called after each run. An unused script step means that a window expected by the test never
    // came, and would otherwise be taken for the answer to the next run.
    void expectClosed() {
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_FALSE(dbf::workspace().area(area::ORDER_LINES).used()) << "the year file is left to others";
    }
};

TEST_F(YearFileOrderByName, ThisYearsOrderPrintsItsSuppliersLinesWithItsUglFile) {
    const std::string jahr = std::to_string(diesesJahr);
    // The steps are queued before the action starts, and the action then consumes them in this
    // order. The check looks at the fields before anything is typed.
    script.dialog("H1900").check([&jahr](ui::Dialog& d) {
        EXPECT_EQ(feld(d, "jahr"), jahr) << "this year proposed";
    }).type("bestnrdf", "j7").type("lieferer", "AB").type("afilter", "J").type("komm", "Neubau Meier").press("OK");
    // What was entered in the first dialog must arrive in the print dialog, the order number typed
    // as "j7" there as "J7".
    script.dialog("H1907").check([&jahr](ui::Dialog& d) {
        EXPECT_EQ(feld(d, "jahr"), jahr);
        EXPECT_EQ(feld(d, "bestnrdf"), "J7");
        EXPECT_EQ(feld(d, "lkz"), "AB");
        EXPECT_EQ(feld(d, "afilter"), "J");
        EXPECT_EQ(feld(d, "komm"), "Neubau Meier");
    }).type("uglabfrage", "J").press("OK");
    script.message("H9001");
    script.preview().close();
    // Runs the print through the action table, so the registration under this name is tested along
    // with it.
    EXPECT_TRUE(callAction("bdruckd"));
    expectClosed();
    EXPECT_TRUE(dbf::workspace().area(area::ARTIKEL).filterText().empty()) << "the supplier's filter taken away";
    ASSERT_EQ(pdf.texte.size(), 1u);
    const std::string& text = pdf.texte[0];
    // The quantity 3 is printed with a decimal comma and two places, hence "3,00".
    for (const char* teil : {"Bestellung", "J7", "Alpha Großhandel", "K1", "Text K1", "3,00", "Neubau Meier"})
        EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
    // X1 carries the mark "*", R1 belongs to supplier CD and Z9 to order J8; each would show one
    // missed condition.
    for (const char* fremd : {"X1", "R1", "Z9"})
        EXPECT_EQ(text.find(fremd), std::string::npos) << "removed, another supplier's or another order's: " << fremd;
    // The UGL file is named after the order. If it were not written, the text read would be empty
    // and the search for K1 would fail.
    const std::string ugl = datei(fs::path(os::native(g<Folders>().uglpfad)) / "Bestellung_J7.ugl");
    EXPECT_NE(ugl.find("K1"), std::string::npos) << ugl;
    EXPECT_EQ(ugl.find("X1"), std::string::npos) << ugl;
}

TEST_F(YearFileOrderByName, AnotherYearIsTypedAndTheOrderPickedFromTheRegister) {
    {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + "BESTELL.DBF"), "BESTELL", dbf::OpenMode::Shared));
        // The index is attached before the record is appended, so that J5 gets its key in it.
        a.addIndex(os::native(g<Folders>().stpfad + "BESTELL.NTX"));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(std::string("J5")));
        a.commit();
        // The table is open shared, so the lock on the new record is given up once it is written.
        a.unlock();
    }
    // The refused year brings a message and then the same dialog again; the steps are therefore
    // dialog, message, dialog.
    script.dialog("H1900").type("jahr", "2023").type("bestnrdf", "J5").type("lieferer", "AB").press("OK");
    script.message("H1900");  // no year file for 2023
    // The emptied order field brings up the W1xxxx dialog, whose OK hands over J5. Supplier AB was
    // typed in the first round.
    script.dialog("H1900").type("jahr", "2024").type("bestnrdf", "").focus("lieferer").press("OK");
    script.dialog("W1xxxx").press("OK");
    script.dialog("H1907").check([](ui::Dialog& d) {
        EXPECT_EQ(feld(d, "jahr"), "2024");
        EXPECT_EQ(feld(d, "bestnrdf"), "J5");
    }).press("OK");
    script.message("H9001");
    script.preview().close();
    EXPECT_TRUE(callAction("bdruckd"));
    expectClosed();
    EXPECT_NE(script.transcript().find("Für das Jahr 2023 gibt es keine Bestelldatei BESTEL23"), std::string::npos)
        << script.transcript();
    ASSERT_EQ(pdf.texte.size(), 1u);
    EXPECT_NE(pdf.texte[0].find("ALT1"), std::string::npos) << pdf.texte[0];
    // Looking for a year must not create its table: an empty BESTEL23 would pass for an existing
    // year file next time.
    EXPECT_FALSE(fs::exists(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL23.DBF")) << "no file made for it";
}

// An order the file does not hold is told before the print dialog; a cancelled print
// dialog prints nothing. Either way the file is closed again.
TEST_F(YearFileOrderByName, AnUnknownOrderOrACancelPrintsNothing) {
    // No step for the print dialog is queued, as the message about the unknown order ends the run
    // before it. The action still returns true.
    script.dialog("H1900").type("bestnrdf", "J99").type("lieferer", "AB").press("OK");
    script.message("H1900");
    EXPECT_TRUE(callAction("bdruckd"));
    expectClosed();
    EXPECT_NE(script.transcript().find("Die Bestellung J99 steht nicht in der Bestelldatei"), std::string::npos)
        << script.transcript();

    script.dialog("H1900").type("bestnrdf", "J7").type("lieferer", "AB").press("OK");
    script.dialog("H1907").key(ui::key::Esc);
    EXPECT_TRUE(callAction("bdruckd"));
    expectClosed();
    // The cancel is also left in the dialog state, where callers can see it.
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(pdf.texte.empty());

    script.dialog("H1900").check([](ui::Dialog& d) {
        EXPECT_EQ(feld(d, "jahr"), "2024") << "the clock's year";
    }).key(ui::key::Esc);
    // The clock is handed in as a function, so the proposed year is 2024 whatever the day of the
    // test. This goes straight to the function, as the action's call has no place for a clock.
    jahresbestellungDrucken([] { return xb::Date::fromYmd(2024, 12, 31); });
    expectClosed();
    EXPECT_TRUE(pdf.texte.empty());
}

}  // namespace
}  // namespace veq::test
