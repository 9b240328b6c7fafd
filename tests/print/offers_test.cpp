// The offer and the bill of quantities of one job, printed end to end to PDF on a new
// installation, and the ways they stop without writing anything.
#include "offer_fixture.h"
#include "print/anmaske1.h"
#include "print/aufbest.h"
#include "print/documentamounts.h"
#include "print/offerreadings.h"

namespace veq {
namespace {

using test::OfferInstallation;

class Offers : public OfferInstallation {};

TEST_F(Offers, AnUnnumberedOfferIsNumberedPrintedAndRecorded) {
    document("A", twoTitles());
    confirmPass("Ausdruck Angebot");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(numberings, 1);
    const std::string text = pdf("A42");
    for (const char* shown : {"01-001", "02-003", "Elektro", "Sanitär", "Zusammenstellung der Titel",
                              "Summe Titel", "(500,00)", "Übertrag", "Nettobetrag", "19,0 %", "Gesamtbetrag",
                              "Angebotsbindung bis 19.03.2024", "Seite 2 von 3", "Seite 3 von 3",
                              "Wir freuen uns auf Ihren Auftrag."})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // Nothing is carried over after the totals: the report's end keeps with them.
    const std::size_t total = text.rfind("Gesamtbetrag");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(text.find("Übertrag", total), std::string::npos) << text.substr(total);
    EXPECT_EQ(jobText("A"), "D");
    EXPECT_EQ(job("ADAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(jobText("AB") + jobText("ABNR"), "JAB-7");
    EXPECT_FALSE(g<DialogState>().esca);
}

// Without output (the preview cancelled) neither the offer nor the bill of quantities
// records a printout in the job: status, number and date stay as they were.
TEST_F(Offers, NoOutputRecordsNothingInTheJob) {
    struct Case {
        const char *vor, *title, *status, *number, *date;
        void (*print)();
    } cases[] = {{"A", "Ausdruck Angebot", "A", "ANR", "ADAT", angebot},
                 {"L", "Ausdruck LV", "L", "LNR", "LDAT", lv}};
    for (const Case& k : cases) {
        document(k.vor, twoTitles());
        s.dialog(k.title).type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog(k.title).key(ui::key::PgDn);
        s.message("H9001");
        s.preview().cancel();
        s.dialog(k.title).type("antwort", "N").key(ui::key::Enter);
        k.print();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_EQ(jobText(k.status) + jobText(k.number), "") << k.vor;
        EXPECT_TRUE(job(k.date).date().empty()) << k.vor;
    }
}

// An offer whose lines carry their numbers already (typed in the editor, or numbered by
// an earlier printout) keeps them: the automatic numbering runs only where none is.
TEST_F(Offers, ANumberedOfferKeepsItsNumbers) {
    std::vector<Line> lines = twoTitles();
    for (std::size_t n = 0; n < lines.size(); ++n)
        lines[n]["EPOS"] = xb::Value(xb::strzero(static_cast<int>(n + 1), 2) + "-Z");
    document("A", lines);
    confirmPass("Ausdruck Angebot");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(numberings, 0);
    const std::string text = pdf("A42");
    for (const char* shown : {"02-Z", "10-Z", "40-Z"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("01-001"), std::string::npos) << text;
    EXPECT_EQ(jobText("A"), "D");
}

// A title's number says nothing of its kind: a normal title numbered "A1" is summed and
// listed as a title, an alternative title (its end line "A") as an alternative, whatever
// it is numbered.
TEST_F(Offers, TheTitleSummaryListsATitleByItsKindNotItsNumber) {
    document("A", {key(1, "TITELANFANG", "Altbau", "A1"), position(2, 2, 10.00, "N", "A1"),
                   key(3, "TITELENDE", "Altbau", "A1"), key(4, "TITELANFANG", "Anbau", "2"),
                   position(5, 1, 7.00, "N", "2"), key(6, "TITELENDE", "Anbau", "2", "A")});
    confirmPass("Ausdruck Angebot");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("A42");
    EXPECT_NE(text.find("Summe Titel A1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Alternativtitel A1"), std::string::npos) << text;
    EXPECT_NE(text.find("Summe Alternativtitel 2"), std::string::npos) << text;
    EXPECT_NE(text.find("20,00"), std::string::npos) << text;
}

// The offer's bids price as its paper was printed: the copper surcharge each article had
// at the print (12 kg per 100 at 850,00 per 100 kg: 1,02 per unit) is kept with the job's
// answers, so that a copper price or a copper weight changed since leaves the bid's net
// at the paper's 3 x 11,02 = 33,06.
TEST_F(Offers, TheBidsPriceTheCopperAsTheOfferWasPrinted) {
    struct Case {
        const char* change;
        double cupreis, cug;
    } cases[] = {{"the copper price", 1000, 12}, {"the article's copper weight", 850, 24}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        dbf::WorkArea& copper = dbf::workspace().area(area::ARTIKELB);
        ASSERT_TRUE(copper.used());
        const auto weigh = [&](double cug) {
            copper.goTop();
            if (copper.eof()) {
                copper.appendBlank();
                copper.fieldPut("ARTSCH", xb::Value("4711"));
                copper.fieldPut("CUM", xb::Value(100.0, 2));
                copper.fieldPut("CUK", xb::Value(100.0, 2));
            } else {
                ASSERT_TRUE(copper.lockRecord());
            }
            copper.fieldPut("CUG", xb::Value(cug, 3));
            copper.commit();
            copper.unlock();
        };
        weigh(12);
        g<Session>().cu = "J";
        g<Session>().cupreis = 850;
        document("A", {key(1, "TITELANFANG", "Elektro", "1"), position(2, 3, 10.00), key(3, "TITELENDE", "Elektro", "1")});
        confirmPass("Ausdruck Angebot");
        angebot();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_NE(pdf("A42").find("33,06"), std::string::npos);
        EXPECT_EQ(job("AKUPFER").text(), "4711\t1.02\n");

        g<Session>().cupreis = k.cupreis;
        weigh(k.cug);
        g<Session>().nummerdf = 42;
        dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
        jobs.goTop();
        dbf::WorkArea& doc = dbf::workspace().area(252);
        const std::filesystem::path folder = os::native(g<Folders>().angpfad);
        ASSERT_TRUE(doc.open((folder / "A42.dbf").string(), "A42", dbf::OpenMode::ReadOnly));
        doc.addIndex((folder / "A42.ntx").string());
        const Document offer = readDocument(doc);
        doc.close();
        const std::optional<PassVars> bid = offerWalkInput();
        ASSERT_TRUE(bid.has_value());
        EXPECT_NEAR(documentAmounts(offer, *bid).net, 33.06, 0.001);
        EXPECT_NEAR(documentAmounts(offer, walkInput()).net, k.cupreis == 1000 ? 33.60 : 36.12, 0.001)
            << "today's copper";
    }
}

// The copper readings read back as the job master keeps them, each figure exactly; a
// line that holds none is none.
TEST(OfferReadings, TheCopperReadingsReadBackAsWritten) {
    const std::map<std::string, double> copper = {{"4711", 1.02}, {"NYM3X1.5", 9.0 / 10 * 17}, {"SCHALTER", 0}};
    EXPECT_EQ(copperOfText(copperText(copper)), copper);
    EXPECT_EQ(copperOfText("4711\t1.5\r\nkaputt\nX\tzwei\n\n"), (std::map<std::string, double>{{"4711", 1.5}}));
}

class BillOfQuantities : public OfferInstallation {};

TEST_F(BillOfQuantities, PrintsBlanksForEveryAmountAndIsRecorded) {
    document("L", twoTitles());
    confirmPass("Ausdruck LV", "annummer", "LV-2024-0042");
    lv();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("LV42");
    for (const char* shown : {"01-001", "Elektro", "Sanitär", "Zusammenstellung der Titel", "_________.___",
                              "Nettobetrag", "Gesamtbetrag", "Leistungsverzeichnis"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    for (const char* amount : {"10,00", "20,00", "440,00", "590,00", "702,10", "(500"})
        EXPECT_EQ(text.find(amount), std::string::npos) << amount << "\n" << text;
    // The kind's label in the information block is printed whole.
    for (std::size_t at = text.find("Leistungsverzeich"); at != std::string::npos;
         at = text.find("Leistungsverzeich", at + 1))
        EXPECT_EQ(text.substr(at, 20), "Leistungsverzeichnis") << text;
    EXPECT_EQ(jobText("L"), "D");
    EXPECT_EQ(jobText("LNR"), "LV-2024-");  // the number field is as wide as the job keeps it
    EXPECT_EQ(job("LDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(jobText("A"), "");
}

// Target 1000.00 against 950.00 computed: the balancing line takes up the 50.00 on top
// of its own price; two balancing lines stop the printout with the check's message and
// nothing is written.
class Balancing : public OfferInstallation {
protected:
    void SetUp() override {
        OfferInstallation::SetUp();
        dbf::WorkArea& v = dbf::workspace().area(area::VORDAT);
        v.goTop();
        ASSERT_TRUE(v.lockRecord());
        v.fieldPut("SUMSATZ", xb::Value(1000.0, 2));
        v.unlock();
        v.commit();
    }
    static std::vector<Line> lines(int balancingLines) {
        std::vector<Line> l = {position(1, 1, 900.00)};
        for (int n = 0; n < balancingLines; ++n) l.push_back(position(2 + n, 1, 50.00, "R"));
        return l;
    }
};

TEST_F(Balancing, TheBalancingLineTakesUpTheDifferenceInBothPrintouts) {
    struct Case {
        const char *vor, *title, *target;
        void (*print)();
        const char* shown;
    } cases[] = {{"A", "Ausdruck Angebot", "A42", angebot, "1.000,00"},
                 {"L", "Ausdruck LV", "LV42", lv, "_________.___"}};
    for (const Case& k : cases) {
        document(k.vor, lines(1));
        confirmPass(k.title);
        k.print();
        ASSERT_TRUE(s.done()) << s.transcript();
        const std::string text = pdf(k.target);
        EXPECT_NE(text.find(k.shown), std::string::npos) << k.vor << "\n" << text;
        if (std::string(k.vor) == "A") EXPECT_NE(text.find("100,00"), std::string::npos) << text;
        else EXPECT_EQ(text.find("100,00"), std::string::npos) << text;
    }
}

TEST_F(Balancing, TwoBalancingLinesStopBothPrintoutsWritingNothing) {
    struct Case {
        const char *vor, *title, *status;
        void (*print)();
    } cases[] = {{"A", "Ausdruck Angebot", "A", angebot}, {"L", "Ausdruck LV", "L", lv}};
    for (const Case& k : cases) {
        document(k.vor, lines(2));
        s.dialog(k.title).type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog(k.title).key(ui::key::PgDn);
        auto& refused = s.message("10172");
        k.print();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_EQ(refused.lines()[1], "Es sind 2 Sätze mit Ausgleichssatzart \"R\" vorhanden    ");
        EXPECT_EQ(jobText(k.status), "") << k.vor;
    }
}

// Every way out before the output: nothing is written, the printers are back.
class Cancelled : public OfferInstallation {};

TEST_F(Cancelled, EachDialogWritesNothingAndPutsThePrintersBack) {
    struct Case {
        const char *vor, *title, *status;
        void (*print)();
        int dialog;  // 0 the job dialog, 1 the header-page dialog, 2 the closing question
    } cases[] = {{"A", "Ausdruck Angebot", "A", angebot, 0}, {"A", "Ausdruck Angebot", "A", angebot, 1},
                 {"L", "Ausdruck LV", "L", lv, 0},           {"L", "Ausdruck LV", "L", lv, 1}};
    for (const Case& k : cases) {
        document(k.vor, twoTitles());
        const std::string printers = g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2;
        if (k.dialog == 0) {
            s.dialog(k.title).type("nummerdf", "42").key(ui::key::Esc);
        } else {
            s.dialog(k.title).type("nummerdf", "42").key(ui::key::PgDn);
            s.dialog(k.title).type("schacht", "P").type("mitbild", "P").key(ui::key::Esc);
        }
        k.print();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2, printers) << k.vor << k.dialog;
        EXPECT_EQ(jobText(k.status), "") << k.vor << k.dialog;
        EXPECT_EQ(numberings, 0);
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

// "Druckanzahl" 0 would print nothing and still record the printout: the header-page
// dialogs of the offer, the bill of quantities and the order confirmation refuse it
// with a message.
TEST_F(Cancelled, NoCopiesAreRefused) {
    struct Case {
        const char *vor, *title, *status;
        void (*print)();
    } cases[] = {{"A", "Ausdruck Angebot", "A", angebot},
                 {"L", "Ausdruck LV", "L", lv},
                 {"A", "Ausdruck einer Auftragsbestätigung", "AB", aufbest}};
    for (const Case& k : cases) {
        document(k.vor, twoTitles());
        const std::string before = jobText(k.status);
        s.dialog(k.title).type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog(k.title).focus("kopiezahl").type("kopiezahl", "0").key(ui::key::Tab).expectFocus("kopiezahl").key(ui::key::Esc);
        auto& refused = s.message("");
        k.print();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_EQ(xb::alltrim(refused.lines().back()), "Die Druckanzahl muss mindestens 1 sein");
        EXPECT_EQ(jobText(k.status), before) << k.status;
        EXPECT_EQ(numberings, 0);
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

TEST_F(Cancelled, AMissingSpecialFormFallsBackToTheStandardForm) {
    document("A", twoTitles());
    confirmPass("Ausdruck Angebot", "formular", "FEHLT");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_NE(pdf("A42").find("Zusammenstellung der Titel"), std::string::npos);
    EXPECT_EQ(jobText("A"), "D");
}

// Another workstation removes the job between the dialogs and the print run: the
// printout stops with a message before it numbers, prints or writes anything.
TEST_F(Cancelled, AJobRemovedMeanwhileStopsThePrintout) {
    document("A", twoTitles());
    s.dialog("Ausdruck Angebot").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("Ausdruck Angebot")
        .check([](ui::Dialog&) {
            dbf::WorkArea& other = dbf::workspace().area(254);
            ASSERT_TRUE(other.open(os::native(g<Folders>().stpfad + "VORDAT.DBF"), "OTHER", dbf::OpenMode::Shared));
            other.goTop();
            ASSERT_TRUE(other.lockRecord());
            other.deleteRecord();
            other.unlock();
            other.close();
        })
        .key(ui::key::PgDn);
    auto& stop = s.message("H2002");
    angebot();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(stop.lines()[1], "Auftrag 42 ist nicht mehr in der Auftragsliste");
    EXPECT_EQ(numberings, 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(os::native(g<PrintOptions>().mailpfad)) / "A42.PDF"));
}

}  // namespace
}  // namespace veq
