// The material order list of one order of the order table: only that order's lines,
// one list per supplier among them for "99", lines marked "*" never on a list, the
// order's number booked once it was put out, and a cancel or an empty list spending
// nothing.
#include "purchasing/bdruck.h"
#include "purchasing/bestelln.h"
#include "state/dialogstate.h"
#include "purchasing_fixture.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/printoptions.h"
#include "state/network.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Drives the order list action and the capture's print steps bdruckn and bdruckd with scripted
// dialogs, then checks what was printed, with which form, and what was booked. SetUp writes orders
// B1 and B2 and puts Recorder in front of the fixture's printer. Recorder adds one entry to
// `targets`, `printed` and `forms` per printout, so the three vectors run in step. Tests of the
// action go through run(), which also checks the state left behind; tests of the print steps open
// the order table themselves, as those steps work on the area already open.
class OrderTableList : public PurchasingTest {
protected:
    // Per printout: its PDF name and the article numbers of its print lines.
    std::vector<std::string> targets;
    // Grows over the whole test: a test with several printouts reads back() for the latest one or
    // the size for the total.
    std::vector<std::vector<std::string>> printed;
    std::vector<std::string> forms;

    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "K-AB");
        lieferer("CD", "Delta Elektro", "2", "K-CD");
        g<FirmSettings>().bn = "J";
        const std::string file = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        z.close();
        dbf::Table::create(file, veq28(40));
        ASSERT_TRUE(z.open(file, "BESTZEIL", dbf::OpenMode::Exclusive));
        zeile("B1", 100, "AB", "K1", 3);
        zeile("B1", 200, "CD", "R1", 5);
        zeile("B1", 300, "AB", "X1", 7, "*");
        zeile("B1", 400, "AB", "K2", 2);
        zeile("B2", 100, "AB", "Z9", 9);
        // Suppliers only removed lines name: one marked for removal, one deleted.
        zeile("B1", 500, "EF", "E1", 1, "*");
        zeile("B1", 600, "GH", "G1", 1);
        // Acts on the current record, which is still the G1 line that zeile has just appended, so
        // no other line may be added in between.
        z.deleteRecord();
        z.commit();
        z.close();
        setReportRuntime(&recorder);
        dbf::workspace().setHideDeleted(true);  // as the program runs
    }
    // The flag belongs to the shared workspace, not to this fixture, so it is put back for the
    // tests that follow.
    void TearDown() override { dbf::workspace().setHideDeleted(false); }
    static void zeile(const std::string& bestnr, double apos, const std::string& lkz, const std::string& artsch,
                      double menge, const std::string& m = " ") {
        dbf::WorkArea& a = dbf::workspace().area(area::ORDER_LINES);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(bestnr));
        a.fieldPut("APOS", xb::Value(apos, 0));
        a.fieldPut("APOSSTR", xb::Value(xb::str(apos, 6, 0)));
        a.fieldPut("LKZ", xb::Value(lkz));
        a.fieldPut("ARTSCH", xb::Value(artsch));
        a.fieldPut("ARTTEXT1", xb::Value("Text " + artsch));
        a.fieldPut("MENGE", xb::Value(menge, 2));
        a.fieldPut("ME", xb::Value(std::string("St")));
        a.fieldPut("M", xb::Value(m));
        a.commit();
    }
    // The order number kept in the settings table, which moves on to the number after the booked
    // one: booking B1 gives "B2", booking B2 gives "B3". While nothing is booked it stays empty.
    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
    // Calls the action with the answers queued beforehand. Besides a fully used script, it
    // requires that the order flag is reset and the order table closed, on a cancel just as after
    // printing.
    void run() {
        callAction("bestelln");
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_FALSE(g<DocumentContext>().matbestellung);
        EXPECT_FALSE(dbf::workspace().area(area::ORDER_LINES).used()) << "the order table is left to others";
    }
    struct Recorder : ReportRuntime {
        OrderTableList& t;
        explicit Recorder(OrderTableList& o) : t(o) {}
        char run(RRREPORT& rep, const ReportRun& r) override {
            t.targets.push_back(g<PrintOptions>().ctarget);
            std::vector<std::string> arts;
            // Titles and blank lines have no article number and are skipped, which leaves the
            // articles in print order.
            for (const auto& l : rows("PBESTELL", g<Folders>().alpfad))
                if (!l.at("ARTSCH").empty()) arts.push_back(l.at("ARTSCH"));
            t.printed.push_back(arts);
            // The form a list printed under its target's name is the shipped form it copies.
            std::string form = r.form;
            // The form is recognised by content, not by name: the run may use a copy named after
            // the target, so its bytes are compared with those of the three shipped forms. If none
            // matches, the path itself is recorded and the test shows it.
            for (const char* f : {"bestell", "anfrage", "PLISTE"})
                if (datei(os::native(g<PrintOptions>().rrwpfad + f + ".rrw")) == datei(os::native(r.form))) form = f;
            t.forms.push_back(form);
            return t.druck.run(rep, r);
        }
    } recorder{*this};
};

TEST_F(OrderTableList, AllSuppliersOfTheChosenOrderEachGetTheirLinesWithoutTheRemovedOnes) {
    // Two message and dialog pairs follow, for AB and CD. A list for EF or GH, which only removed
    // lines name, would ask for more answers than the script holds.
    script.dialog("H2750").type("bestnrdf", "B1").type("lieferer", "99").type("uglabfrage", "J").press("OK");
    script.message("H9001");
    script.dialog("H2752").key(ui::key::Enter);
    script.message("H9001");
    script.dialog("H2752").key(ui::key::Enter);
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    EXPECT_EQ(targets, (std::vector<std::string>{"Bestellung_B1-AB", "Bestellung_B1-CD"})) << "no list for removed lines";
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], (std::vector<std::string>{"K1", "K2"})) << "no line of another order, none marked *";
    EXPECT_EQ(printed[1], (std::vector<std::string>{"R1"}));
    EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().uglpfad)) / "AB" / "Bestellung_B1.ugl"));
    EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().uglpfad)) / "CD" / "Bestellung_B1.ugl"));
    // Two lists went out, but the order is registered once.
    const auto reg = rows("BESTELL", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].at("BESTNR"), "B1");
}

TEST_F(OrderTableList, OneSuppliersListBooksTheNumberOnlyWhenPrinted) {
    // The first pass finds no lines and must lead back to the dialog with its entries kept. In the
    // second, "0" copies is refused and the dialog stays open, which is why the same chain can
    // type "2" and press OK again.
    script.dialog("H2750").type("bestnrdf", "B2").type("lieferer", "CD").press("OK");
    script.message("");  // "Keine Inhalte für diesen Lieferer": nothing of CD in order B2
    script.dialog("H2751").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H2750").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "B2") << "the number as last entered";
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "lieferer")->buffer), "CD");
    }).type("lieferer", "AB").type("druckdf", "0").press("OK").type("druckdf", "2").press("OK");  // no copies refused
    script.message("H9001");
    script.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
    run();
    // Neither the empty list nor the refused entry reached the printer, so the one printout is
    // AB's.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], (std::vector<std::string>{"Z9"}));
    EXPECT_EQ(targets[0], "Bestellung_B2");
    EXPECT_EQ(stand(), "B3");
}

TEST_F(OrderTableList, ACancelPrintsAndBooksNothing) {
    script.dialog("H2750").type("bestnrdf", "B1").type("lieferer", "AB").key(ui::key::Esc);
    // Esc comes after valid entries, so what is checked is the cancel and not a refused input.
    run();
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(stand(), "");
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
}

TEST_F(OrderTableList, AMissingOrderTableIsMadeAndItsIndexesBuilt) {
    // SetUp has closed the table, so its file can be removed. fs::remove only returns false for a
    // file that does not exist, so an index that was never built does no harm here.
    for (const char* f : {"BESTELL.DBF", "BESTELL.NTX", "BESTELL1.NTX", "BESTELL2.NTX"})
        fs::remove(fs::path(os::native(g<Folders>().veqpfad)) / f);
    // The dialog is cancelled at once: table and indexes have to be there even when no list is
    // printed.
    script.dialog("H2750").key(ui::key::Esc);
    run();
    for (const char* f : {"BESTELL.DBF", "BESTELL1.NTX", "BESTELL2.NTX"})
        EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().veqpfad)) / f)) << f;
}

// The capture's print key over the same table: the order's lines as the capture shows
// them, every copy asked for in one printout, its number booked, a cancel told by `esca`.
TEST_F(OrderTableList, TheCapturesPrintDialogPrintsTheShownOrderWithItsCopies) {
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    ASSERT_TRUE(z.open(os::native(g<Folders>().veqpfad + "BESTELL.DBF"), "BESTZEIL", dbf::OpenMode::Exclusive));
    // The number is padded to the field's width because == compares trailing blanks too. The
    // filter does not look at M, so X1 passes it.
    z.setFilter("bestnr == \"B1             \" .and. lkz == \"AB\"");
    Erfassungsdruck e;
    e.lieferer = "AB";
    e.bestnrdf = e.bestnr = "B1";
    e.komm = "Lager";
    // Starts out true so that the check after printing proves that bdruckn resets it.
    g<DialogState>().esca = true;  // left by a cancelled line entry
    script.dialog("H1907").type("lanfrage", "P").type("druckdf", "0").press("OK").type("druckdf", "2").press("OK");
    script.message("H9001");
    bool status = false;
    EXPECT_TRUE(bdruckn(e, &status));
    EXPECT_TRUE(status);
    EXPECT_FALSE(g<DialogState>().esca);
    ASSERT_EQ(printed.size(), 1u) << "the copies are one printout";
    // X1 passed the filter, so it is the print step itself that drops lines marked "*".
    EXPECT_EQ(printed[0], (std::vector<std::string>{"K1", "K2"}));
    EXPECT_EQ(targets[0], "Bestellung_B1");
    EXPECT_EQ(rows("PSBESTEL", g<Folders>().alpfad).at(0).at("PFORM"), "Preisanfrage");
    EXPECT_EQ(stand(), "B2");

    script.dialog("H1907").key(ui::key::Esc);
    // The return value is true on a cancel as well, so a caller has to look at `esca` to tell the
    // two apart.
    EXPECT_TRUE(bdruckn(e));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(printed.size(), 1u);
}

// The same print step over a year file's order: its year shown, each list kind with or
// without a special form printed with the form its kind names, the list named by its
// number.
TEST_F(OrderTableList, AYearFilesOrderPrintsWithTheFormOfItsListKind) {
    const std::string jahr = os::native(g<Folders>().veqpfad + "BESTEL24.DBF");
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    dbf::Table::create(jahr, veq28(40));
    ASSERT_TRUE(z.open(jahr, "BESTEL24", dbf::OpenMode::Exclusive));
    // No filter is set here, so the print step has to pick AB's lines out of the table and leave
    // R1 of CD aside.
    zeile("J7", 100, "AB", "K1", 3);
    zeile("J7", 200, "AB", "X1", 7, "*");
    zeile("J7", 300, "CD", "R1", 5);
    Erfassungsdruck e;
    e.lieferer = "AB";
    e.bestnrdf = e.bestnr = "J7";
    e.jahr = "2024";
    // `art` and `formular` are typed into the dialog; `form` and `listenart` are the form and the
    // list title expected from them.
    struct Fall {
        const char *art, *formular, *form, *listenart;
    };
    // Without a special form, "A" and "P" give the enquiry and the other kinds the plain order
    // list. A special form overrides the kind: "A" with " PLISTE " prints with PLISTE as "Sonstige
    // Liste", and the blanks around the name do not matter.
    const Fall faelle[] = {
        {"B", "", "bestell", "Bestellung"},     {"A", "", "anfrage", "Preisanfrage"},
        {"P", "", "anfrage", "Preisanfrage"},  {"S", "", "bestell", "Bestellung"},
        {"M", "", "bestell", "Bestellung"},    {"E", "", "bestell", "Bestellung"},
        {" ", "", "bestell", "Bestellung"},    {"A", " PLISTE ", "PLISTE", "Sonstige Liste"},
    };
    for (const Fall& f : faelle) {
        // Cleared on each pass so that the size check below counts this case alone; the recorder's
        // vectors keep growing and are read with back().
        druck.runs.clear();
        script.dialog("H1907").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "jahr")->buffer), "2024");
        }).type("lanfrage", f.art).type("druckformdf", f.formular).press("OK");
        // A blank kind brings one more message before the list is printed, and it must be queued
        // ahead of H9001 to match that order.
        if (std::string(f.art) == " ") script.message("H1909");
        script.message("H9001");
        bool status = false;
        EXPECT_TRUE(bdruckd(e, &status));
        EXPECT_TRUE(script.done()) << f.art << f.formular << script.transcript();
        EXPECT_TRUE(status) << f.art << f.formular;
        ASSERT_EQ(druck.runs.size(), 1u) << f.art << f.formular;
        EXPECT_EQ(forms.back(), f.form) << f.art << f.formular;
        EXPECT_EQ(rows("PSBESTEL", g<Folders>().alpfad).at(0).at("PFORM"), f.listenart) << f.art << f.formular;
        EXPECT_EQ(printed.back(), (std::vector<std::string>{"K1"})) << "the supplier's lines without the removed one";
        EXPECT_EQ(targets.back(), "Bestellung_J7");
    }
}

// The copies typed reach a printer; the built-in PDF output holds the list once.
TEST_F(OrderTableList, TheCopiesReachAPrinterAndAPdfHoldsTheListOnce) {
    {
        dbf::WorkArea& d = dbf::workspace().select(area::DRUCKTAB);
        // The printer table may already be open in its area, in which case it is used as it is.
        if (!d.used()) {
            ASSERT_TRUE(netopen("drucktab", "S", 1, g<Network>().netdf, g<Folders>().druckpfad, {"drucktab"}));
        }
        ASSERT_TRUE(d.appendBlank());
        d.fieldPut("DRUCKNAME", xb::Value(std::string("LASER")));
        d.fieldPut("EDR", xb::Value(std::string("laser-1")));
        d.commit();
        // The new record is written and released first, so that the print step can look the
        // printer up.
        d.unlock();
    }
    dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
    ASSERT_TRUE(z.open(os::native(g<Folders>().veqpfad + "BESTELL.DBF"), "BESTZEIL", dbf::OpenMode::Exclusive));
    Erfassungsdruck e;
    e.lieferer = "AB";
    e.bestnrdf = e.bestnr = "B2";
    // Both passes type two copies; only the chosen printer differs, so a difference in the result
    // comes from the printer alone.
    for (const char* drucker : {"LASER", "PDF"}) {
        g<PrintOptions>().drucker1 = drucker;
        g<PrintOptions>().vorschau1 = "N";
        druck.runs.clear();
        script.dialog("H1907").type("druckdf", "2").press("OK");
        script.message("H9001");
        EXPECT_TRUE(bdruckn(e));
        EXPECT_TRUE(script.done()) << script.transcript();
        ASSERT_EQ(druck.runs.size(), 1u) << drucker;
        const bool pdf = std::string(drucker) == "PDF";
        // LASER is the name the user chooses, and the run gets the EDR entry stored with it,
        // "laser-1". PDF is passed on under its own name, with the two copies reduced to one.
        EXPECT_EQ(druck.runs[0].printer, pdf ? "PDF" : "laser-1");
        EXPECT_EQ(druck.runs[0].copies, pdf ? 1 : 2) << drucker;
    }
}

}  // namespace
}  // namespace veq::test
