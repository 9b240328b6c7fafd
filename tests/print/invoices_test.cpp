// Invoices printed end to end to PDF on a new installation: numbered at print time,
// with their copy, handed over to receivables and bookings, written back to the job and
// the stock; and the ways they stop without writing anything.
#include <algorithm>

#include "invoice_fixture.h"
#include "os/syncs.h"
#include "print/aktbestand.h"

namespace veq {
namespace {

using test::InvoiceInstallation;

class Invoices : public InvoiceInstallation {};

TEST_F(Invoices, ASixtyLineInvoiceIsNumberedPrintedWithItsCopyAndWrittenBack) {
    document("R", sixtyLines());
    g<FirmSettings>().xbestand = "J";
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").type("rkopie", "J").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.preview().close();
    auto& handedOver = s.message("H9001");
    s.dialog("Aktualisierung Bestand").type("nabgang", "2").key(ui::key::Enter);
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("RR1000");
    for (const char* shown : {"R1000", "Rechnung", "Übertrag", "550,00", "Seite 1 von 2", "Seite 2 von 2",
                              "Nettobetrag", "1.000,00", "19,0 %", "190,00", "1.190,00 EUR",
                              "Bei Zahlung bis 13.03.2024 abzüglich 2,0 % Skonto", "Zahlbar bis 04.04.2024 ohne Abzug",
                              "Vielen Dank für Ihren Auftrag.", "Steuernummer 12/345/67890"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("Rechnungskopie"), std::string::npos);
    // One recap of the titles: the title's sum at its end and once in the recap.
    auto count = [&text](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Zusammenstellung"), 1) << text;
    EXPECT_EQ(count("Summe Titel"), 2) << text;
    EXPECT_NE(pdf("RKR1000").find("Rechnungskopie"), std::string::npos);
    EXPECT_EQ(handedOver.lines().at(1), "Umsatz: 1.190,00");
    EXPECT_EQ(counter("RNUMMER"), "R1001");
    EXPECT_EQ(jobText("R") + " " + jobText("RNR"), "D R1000");
    EXPECT_EQ(job("RDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_EQ(job("UMSATZ").number(), 1000.00);
    const auto ford = records(g<Folders>().faktpfad, "FORD");
    ASSERT_EQ(ford.size(), 1u);
    EXPECT_EQ(xb::alltrim(ford[0].at("RNR").text()) + " " + xb::alltrim(ford[0].at("TRNR").text()), "R1000 AR");
    EXPECT_EQ(ford[0].at("RBETRAG").number(), 1190.00);
    EXPECT_EQ(ford[0].at("OPSUMME").number(), 1190.00);
    EXPECT_EQ(ford[0].at("SKDAT1"), xb::Value(xb::Date::fromYmd(2024, 3, 13)));
    const auto debit = records(g<Folders>().faktpfad, "DEBIT");
    ASSERT_EQ(debit.size(), 1u);
    EXPECT_EQ(debit[0].at("UMSATZ").number(), 1190.00);
    EXPECT_EQ(stock(), 98.00);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

using test::InvoiceInstallation;

// Two payments on account of the job's list: the remaining-payment invoice lists them,
// their sums and the amount still due.
TEST_F(Invoices, ARemainingPaymentInvoiceListsTheEarlierPartialInvoices) {
    const auto paid = [](const char* date, double gross, const char* text) {
        return test::Row{{"VORGANG", xb::Value("42")}, {"DATUM", xb::Value(xb::ctod(date))},
                         {"BETRAG", xb::Value(gross, 2)}, {"UST", xb::Value(19.0, 1)}, {"BEMERKUNG", xb::Value(text)}};
    };
    test::makeCatalogueTable(std::filesystem::path(os::native(g<Folders>().veqpfad)), "TEILZAHL",
                             {paid("01.02.2024", 357.00, "1. Abschlag"), paid("15.02.2024", 238.00, "2. Abschlag")});
    auto instalment = [](int apos, const char* text, const char* date, double net) {
        return Line{{"APOS", xb::Value(apos)},         {"ARTSCH", xb::Value("RESTZAHLUNG")},
                    {"GA", xb::Value("N")},            {"TEIL", xb::Value("1")},
                    {"ARTTEXT1", xb::Value(text)},     {"ARTTEXT2", xb::Value(date)},
                    {"BPREIS", xb::Value(net, 2)},     {"LOHN", xb::Value(19.0, 2)}};
    };
    document("R", {position(1, 1, 1000.00), instalment(2, "1. Abschlag", "01.02.24", 300.00),
                   instalment(3, "2. Abschlag", "15.02.24", 200.00)});
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").type("skgesamt", "N").type("rtext1df", "Restbetrag").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("RR1000");
    for (const char* shown : {"Abschlagszahlungen", "1. Abschlag", "2. Abschlag", "300,00", "200,00",
                              "Summe der Abschlagszahlungen", "500,00", "95,00", "595,00", "1.190,00 EUR",
                              "Zahlbetrag"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(jobText("RNR"), "R1000");
}

// Every way out before the output exists: nothing is written and the number stays free.
TEST_F(Invoices, EachWayOutWritesNothingAndKeepsTheNumber) {
    enum Way { Selection, Parameters, CashDiscount, Preview, MissingForm, EmptyDocument };
    for (Way way : {Selection, Parameters, CashDiscount, Preview, MissingForm, EmptyDocument}) {
        document("R", way == EmptyDocument ? std::vector<Line>{} : std::vector<Line>{position(1, 1, 100.00)});
        setting("FIKONST7", {{"V713", way == MissingForm ? "FEHLT" : "rechsk"}});
        s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(way == Selection ? ui::key::Esc : ui::key::PgDn);
        if (way != Selection) s.dialog("H2302").key(way == Parameters ? ui::key::Esc : ui::key::PgDn);
        if (way > Parameters) s.dialog("H1057").key(way == CashDiscount ? ui::key::Esc : ui::key::PgDn);
        if (way == Preview) {
            s.message("H9001");
            s.preview().cancel();
        }
        if (way == MissingForm) {
            s.message("H9001");
            s.message("H9001");
        }
        if (way == EmptyDocument) s.message("H9014");
        if (way >= Preview) s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
        rechnung();
        ASSERT_TRUE(s.done()) << way << "\n" << s.transcript();
        EXPECT_EQ(jobText("R") + jobText("RNR"), "J") << way;
        EXPECT_EQ(counter("RNUMMER"), "R1000") << way;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty()) << way;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "DEBIT").empty()) << way;
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

// An invoice or a credit note whose date was emptied is refused with the field named:
// nothing numbered, printed, booked or written into the job.
TEST_F(Invoices, AnInvoiceOrCreditNoteWithoutItsDateIsRefusedNamingTheField) {
    struct Case {
        const char* kind;
        const char *selection, *header;
        const char* field;
        const char *counter, *number, *jobField;
        void (*print)();
    } cases[] = {
        {"R", "Ausdruck Rechnung", "H2302", "Rechnungsdatum", "RNUMMER", "R1000", "RNR", rechnung},
        {"G", "H2400", "H2402", "Gutschriftsdatum", "GNUMMER", "G0007", "GNR", gut}};
    for (const Case& c : cases) {
        document(c.kind, {position(1, 1, 100.00)});
        s.dialog(c.selection).type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog(c.header).type("datumdf", "").key(ui::key::PgDn);
        if (std::string(c.kind) == "R") s.dialog("H1057").key(ui::key::PgDn);
        auto& refused = s.message("");
        c.print();
        ASSERT_TRUE(s.done()) << c.kind << "\n" << s.transcript();
        const std::vector<std::string>& lines = refused.lines();
        const std::string told = std::string("Das Feld \"") + c.field + "\" ist leer";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&told](const std::string& l) { return l.find(told) != std::string::npos; }))
            << c.kind << ": " << lines.at(1);
        EXPECT_EQ(counter(c.counter), c.number) << c.kind;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty()) << c.kind;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "DEBIT").empty()) << c.kind;
        EXPECT_EQ(jobText(c.jobField), "") << c.kind;
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

// Two balancing lines under a target sum stop the invoice with the check's message.
TEST_F(Invoices, TwoBalancingLinesStopTheInvoice) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(std::filesystem::path(os::native(g<Folders>().stpfad)), "VORDAT",
                             {{{"VORGANG", xb::Value(42.0, 0)}, {"PERSNR", "100"}, {"USTZ", xb::Value(19.0, 1)},
                               {"SUMSATZ", xb::Value(1000.0, 2)}, {"R", "J"}}});
    ASSERT_TRUE(datopen("S").ok);
    document("R", {position(1, 1, 900.00), position(2, 1, 50.00, "R"), position(3, 1, 50.00, "R")});
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    auto& refused = s.message("10172");
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(refused.lines().at(2), "Die Verarbeitung ist nicht möglich     ");
    EXPECT_EQ(jobText("RNR"), "");
    EXPECT_EQ(counter("RNUMMER"), "R1000");
}

// The rules of the invoice dialogs: the circle below 4, the letters of each field, the
// form shown for the cash-discount letter, F9 for the customer's details.
TEST_F(Invoices, TheDialogRulesCheckTheirFieldsAndF9ShowsTheCustomer) {
    document("R", {position(1, 1, 100.00)});
    g<FirmSettings>().lpzdf = "2";
    auto shown = [](ui::Dialog& d) { return d.item("druckformdf")->caption; };
    s.dialog("Ausdruck Rechnung")
        .type("rkreis", "4").key(ui::key::Tab).expectFocus("rkreis")
        .type("rkreis", "0").key(ui::key::Tab).expectFocus("nummerdf")
        .type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302")
        .type("kurz", "E").key(ui::key::Tab).expectFocus("skzeige")
        .type("skzeige", "X").key(ui::key::Tab).expectFocus("skzeige")
        .type("skzeige", "N").key(ui::key::Tab)
        .check([&](ui::Dialog& d) { EXPECT_EQ(shown(d), "rechnung"); })
        .focus("skzeige").type("skzeige", "J").key(ui::key::Tab)
        .check([&](ui::Dialog& d) { EXPECT_EQ(shown(d), "rechsk  "); })
        .type("lz", "E").key(ui::key::Tab).expectFocus("lz")
        .key(ui::key::fn(9))
        .key(ui::key::Esc);
    s.dialog("Detailanzeige Kundendaten").key(ui::key::Esc);
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(jobText("RNR"), "");
}

// An invoice asks before it leaves a negative stock; a credit note books back whatever
// the stock holds.
TEST_F(Invoices, StockIsAskedBeforeGoingNegativeAndCreditNotesBookBackWhateverTheStock) {
    g<FirmSettings>().xbestand = "J";
    g<DocumentContext>().vorselect = area::DOCUMENT;
    auto book = [&](const char* kind, double menge, std::optional<bool> negativeAccepted) {
        document(kind, {position(1, menge, 8.00, "N", "4711")});
        dbf::workspace().select(area::DOCUMENT);
        const std::string name = std::string(kind) + "42";
        ASSERT_TRUE(netopen(name, "E", 1, 0, std::string(kind) == "R" ? g<Folders>().recpfad : g<Folders>().gutpfad,
                            {name}));
        s.dialog("Aktualisierung Bestand").key(ui::key::Enter);
        if (negativeAccepted) s.message("H2320").answer(*negativeAccepted);
        aktbestand(kind);
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_FALSE(dbf::workspace().area(area::DOCUMENT).used());
    };
    book("R", 101, false);
    EXPECT_EQ(stock(), 100.00);
    book("R", 101, true);
    EXPECT_EQ(stock(), -1.00);
    book("G", 2, std::nullopt);
    EXPECT_EQ(stock(), 1.00);
}

// The stocks an invoice of many lines confirms are written as one change after the
// questions: the disk is waited for once, not once per line, and each line asks with the
// stock the lines before it left.
TEST_F(Invoices, TheStocksOfAnInvoiceAreWrittenAsOneChange) {
    g<FirmSettings>().xbestand = "J";
    g<DocumentContext>().vorselect = area::DOCUMENT;
    constexpr int kLines = 600;
    std::vector<Line> lines;
    for (int i = 1; i <= kLines; ++i) lines.push_back(position(i, 0.1, 8.00, "N", "4711"));
    document("R", lines);
    dbf::workspace().select(area::DOCUMENT);
    ASSERT_TRUE(netopen("R42", "E", 1, 0, g<Folders>().recpfad, {"R42"}));
    for (int i = 0; i < kLines; ++i) s.dialog("Aktualisierung Bestand").key(ui::key::Enter);
    const std::uint64_t before = os::syncCount();
    aktbestand("R");
    const std::uint64_t syncs = os::syncCount() - before;
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_LE(syncs, 10u + kLines / 500) << "syncs of the stocks of " << kLines << " lines";
    EXPECT_NEAR(stock(), 40.00, 1e-9) << "each line took its quantity from what the lines before left";
}

// An invoice waits for the disk only for its changes: the counter, the job taking the
// number, the receivable with its booking (one change of both tables, whose marker makes
// the moment they count), and the job, each one change, the job's turnover, invoice
// date, status, number and date together.
TEST_F(Invoices, AnInvoicePrintWaitsForTheDiskOncePerTableItWrites) {
    document("R", {position(1, 1, 100.00)});
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    const std::uint64_t before = os::syncCount();
    rechnung();
    const std::uint64_t syncs = os::syncCount() - before;
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(jobText("R") + " " + jobText("RNR"), "D R1000");
    EXPECT_EQ(job("UMSATZ").number(), 100.00);
    EXPECT_LE(syncs, 36u) << "syncs of one invoice print";
}

// A cash-discount date before the invoice's date is refused for the paper as it is for
// the e-invoice; the date then typed prints.
TEST_F(Invoices, ACashDiscountDateBeforeTheInvoiceIsRefused) {
    document("R", {position(1, 1, 100.00)});
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").key(ui::key::PgDn);
    auto& terms = s.dialog("H1057");
    terms.type("skdat1", "04.03.24").key(ui::key::Enter);
    auto& refused = s.message("H1057");
    terms.type("skdat1", "05.03.24").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(refused.lines().back(), "Das Skontodatum 04.03.2024 liegt vor dem Rechnungsdatum 05.03.2024");
    EXPECT_NE(pdf("RR1000").find("Bei Zahlung bis 05.03.2024 abzüglich 2,0 % Skonto"), std::string::npos)
        << pdf("RR1000");
}

// A number another job's invoice carries is refused before anything is printed.
TEST_F(Invoices, ATypedNumberInUseIsRefused) {
    test::makeCatalogueTable(std::filesystem::path(os::native(g<Folders>().faktpfad)), "FORD",
                             {{{"RNR", "R0500"}, {"VORGANG", "7"}, {"TRNR", "AR"}}});
    document("R", {position(1, 1, 100.00)});
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").type("annummer", "R0500").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    auto& refused = s.message("H1057");
    rechnung();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(refused.lines().at(1), "Die Nummer R0500 trägt schon ein anderer Beleg");
    EXPECT_EQ(jobText("RNR"), "");
    EXPECT_EQ(counter("RNUMMER"), "R1000");
    EXPECT_EQ(records(g<Folders>().faktpfad, "FORD").size(), 1u);
}

class CreditNotes : public InvoiceInstallation {};

// A credit note prints its amounts as they are and books them negative; its balancing
// line prints as a normal line and stays in the document.
TEST_F(CreditNotes, PrintsPositiveAmountsAndBooksNegativeOnes) {
    document("G", {position(1, 2, 8.00, "N", "4711"), position(2, 1, 84.00), position(3, 1, 100.00, "R")});
    g<FirmSettings>().xbestand = "J";
    s.dialog("H2400").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2402").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    auto& handedOver = s.message("H9001");
    s.dialog("Aktualisierung Bestand").key(ui::key::Enter);
    s.dialog("H2403").type("antwort", "N").key(ui::key::Enter);
    gut();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("GG0007");
    for (const char* shown : {"Gutschrift", "G0007", "200,00", "38,00", "238,00 EUR"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("-238"), std::string::npos) << text;
    EXPECT_EQ(handedOver.lines().at(1), "Umsatz: -238,00");
    EXPECT_EQ(counter("GNUMMER"), "G0008");
    EXPECT_EQ(jobText("G") + " " + jobText("GNR"), "D G0007");
    EXPECT_EQ(job("GDAT"), xb::Value(xb::Date::fromYmd(2024, 3, 5)));
    EXPECT_TRUE(job("RDAT").date().empty());
    const auto ford = records(g<Folders>().faktpfad, "FORD");
    ASSERT_EQ(ford.size(), 1u);
    EXPECT_EQ(ford[0].at("RBETRAG").number(), -238.00);
    EXPECT_EQ(xb::alltrim(ford[0].at("TRNR").text()), "GR");
    // The firm's terms: 3 % within 10 days, 30 days net, from the processing date.
    EXPECT_EQ(ford[0].at("SKSATZ1").number(), 3.0);
    EXPECT_EQ(ford[0].at("SKDAT1"), xb::Value(xb::Date::fromYmd(2024, 3, 15)));
    EXPECT_EQ(ford[0].at("FALLDAT"), xb::Value(xb::Date::fromYmd(2024, 4, 4)));
    EXPECT_EQ(records(g<Folders>().faktpfad, "DEBIT").at(0).at("UMSATZ").number(), -238.00);
    EXPECT_EQ(stock(), 102.00);
    EXPECT_EQ(xb::alltrim(records(g<Folders>().gutpfad, "G42").at(2).at("GA").text()), "R");
}

TEST_F(CreditNotes, ABlankNumberAsksAgainAndACancelWritesNothing) {
    g<FirmSettings>().gn = "N";
    document("G", {position(1, 1, 84.00)});
    s.dialog("H2400").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2402").type("kopiezahl", "3").key(ui::key::PgDn);
    s.dialog("H2402").expectFocus("annummer").key(ui::key::Esc);
    gut();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(jobText("G") + jobText("GNR"), "J");
    EXPECT_EQ(counter("GNUMMER"), "G0007");
    EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty());
}

}  // namespace
}  // namespace veq

#include <sys/wait.h>
#include <unistd.h>

#include "data/listfolder.h"
#include "data/workstation.h"

namespace veq {
namespace {

using test::InvoiceInstallation;

// A front end that stops at the question about lines outside the titles, the print
// work tables of its printout open, until the other workstation has printed.
class PausingScript : public ui::headless::Script {
public:
    explicit PausingScript(std::function<void()> pause) : pause_(std::move(pause)) {}
    bool messageBox(const ui::MessageBox& box) override {
        if (box.yesNo && box.title == "Ausdruck") pause_();
        return Script::messageBox(box);
    }

private:
    std::function<void()> pause_;
};

// Two workstations print whole invoices at the same time: the second one prints while
// the first holds its print work tables in the middle of its printout. Both are
// numbered apart, both PDFs are written, each with its own lines.
TEST_F(Invoices, TwoWorkstationsPrintInvoicesAtTheSameTime) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(std::filesystem::path(os::native(g<Folders>().stpfad)), "VORDAT",
                             {{{"VORGANG", xb::Value(42.0, 0)}, {"PERSNR", "100"}, {"USTZ", xb::Value(19.0, 1)}, {"R", "J"}},
                              {{"VORGANG", xb::Value(43.0, 0)}, {"PERSNR", "100"}, {"USTZ", xb::Value(19.0, 1)}, {"R", "J"}}});
    ASSERT_TRUE(datopen("S").ok);
    document("R", {position(1, 1, 111.00)});
    testsupport::makeTableByName(std::filesystem::path(os::native(g<Folders>().recpfad)) / "R43.dbf", SATZAUF(40),
                                 {position(1, 1, 5.00), key(2, "TITELANFANG", "Elektro"), position(3, 1, 222.00),
                                  key(4, "TITELENDE", "Elektro")},
                                 {{"R43.ntx", "APOS"}});
    // The firm head lies in the shared list folder, where every workstation finds it.
    std::filesystem::copy_file(os::native(g<Folders>().alpfad + "PSFIRMA.DBF"),
                               os::native(g<Folders>().korvalpfad + "PSFIRMA.DBF"));
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other workstation: a program of its own with its own list folder.
        ::close(up[0]);
        ::close(down[1]);
        bool ok = false;
        try {
            dbf::workspace().closeAll();
            listenordnerFreigeben();
            g<Folders>().alpfad = eigenerListenordner(g<Folders>().korvalpfad);
            ok = datopen("S").ok;
            PausingScript cs([&] {
                (void)!::write(up[1], "P", 1);
                char c;
                (void)!::read(down[0], &c, 1);
            });
            cs.dialog("Ausdruck Rechnung").type("nummerdf", "43").key(ui::key::PgDn);
            cs.dialog("H2302").key(ui::key::PgDn);
            cs.dialog("H1057").key(ui::key::PgDn);
            cs.message("Ausdruck");
            cs.message("H9001");
            cs.preview().close();
            cs.message("H9001");
            cs.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
            rechnung();
            ok = ok && cs.done();
        } catch (...) {
            ok = false;
        }
        dbf::workspace().closeAll();
        ::_exit(ok ? 0 : 1);
    }
    ::close(up[1]);
    ::close(down[0]);
    char paused = 0;
    ASSERT_EQ(::read(up[0], &paused, 1), 1) << "the other workstation ended before its printout";
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.dialog("Ausdruck Rechnung").type("antwort", "N").key(ui::key::Enter);
    rechnung();
    const bool printed = s.done();
    (void)!::write(down[1], "G", 1);
    ::close(down[1]);
    ::close(up[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(printed) << s.transcript();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's invoice";
    const auto jobs = records(g<Folders>().stpfad, "VORDAT");
    EXPECT_EQ(xb::alltrim(jobs.at(0).at("RNR").text()), "R1001");
    EXPECT_EQ(xb::alltrim(jobs.at(1).at("RNR").text()), "R1000");
    EXPECT_EQ(counter("RNUMMER"), "R1002");
    const std::string mine = pdf("RR1001"), other = pdf("RR1000");
    EXPECT_NE(mine.find("111,00"), std::string::npos) << mine;
    EXPECT_EQ(mine.find("222,00"), std::string::npos) << mine;
    EXPECT_NE(other.find("222,00"), std::string::npos) << other;
    EXPECT_EQ(other.find("111,00"), std::string::npos) << other;
    EXPECT_EQ(records(g<Folders>().faktpfad, "FORD").size(), 2u);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

using test::InvoiceInstallation;

// A job another workstation holds can't take the invoice's number when it is drawn:
// the lock is asked for once and given up, the printout stops before anything goes
// out under the number, which goes back to the counter, and nothing is booked.
TEST_F(Invoices, AJobThatCannotTakeTheInvoiceIsReported) {
    document("R", {position(1, 1, 100.00)});
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(
        (std::filesystem::path(os::native(g<Folders>().stpfad)) / "VORDAT.DBF").string(), 1));
    ASSERT_TRUE(other.held());
    s.dialog("Ausdruck Rechnung").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H2302").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    const ui::headless::MessageExpectation& told = s.message("");
    rechnung();
    EXPECT_TRUE(s.done()) << s.transcript();
    other.release();
    EXPECT_EQ(told.lines().at(1), "Die Nummer R1000 kann nicht im Auftrag 42 vermerkt werden");
    EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty());
    EXPECT_EQ(jobText("RNR"), "");
    EXPECT_EQ(job("UMSATZ").number(), 0);
    EXPECT_EQ(counter("RNUMMER"), "R1000") << "the number given back";
}

// "Druckanzahl" 0 would print nothing and still number and book the document: the
// invoice and the credit note refuse it with a message, and a way out writes nothing.
TEST_F(Invoices, NoCopiesAreRefusedByTheInvoiceAndTheCreditNote) {
    struct Case {
        const char *vor, *first, *second, *status, *counterField, *number;
        void (*print)();
    } cases[] = {{"R", "Ausdruck Rechnung", "H2302", "R", "RNUMMER", "R1000", rechnung},
                 {"G", "H2400", "H2402", "G", "GNUMMER", "G0007", gut}};
    for (const Case& k : cases) {
        document(k.vor, {position(1, 1, 100.00)});
        s.dialog(k.first).type("nummerdf", "42").key(ui::key::PgDn);
        s.dialog(k.second).focus("kopiezahl").type("kopiezahl", "0").key(ui::key::Tab).expectFocus("kopiezahl").key(ui::key::Esc);
        auto& refused = s.message(k.second);
        k.print();
        ASSERT_TRUE(s.done()) << k.vor << "\n" << s.transcript();
        EXPECT_EQ(xb::alltrim(refused.lines().back()), "Die Druckanzahl muss mindestens 1 sein");
        EXPECT_EQ(jobText(k.status), "J") << k.vor;
        EXPECT_EQ(counter(k.counterField), k.number) << k.vor;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty()) << k.vor;
        dbf::workspace().area(area::DOCUMENT).close();
    }
}

}  // namespace
}  // namespace veq
