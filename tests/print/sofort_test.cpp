// Immediate and partial invoices end to end on a new installation, the partial payments
// they record and their deletion.
#include <algorithm>
#include <fstream>
#include <tuple>

#include "invoice_fixture.h"
#include "data/workstation.h"
#include "os/syncs.h"
#include "print/belegdatum.h"
#include "print/sorech.h"
#include "support/scopedhook.h"

namespace veq {
namespace {

const dbf::Structure kTeilzahl = {{"VORGANG", 'C', 5, 0}, {"DATUM", 'D', 8, 0},      {"BETRAG", 'N', 10, 2},
                                  {"UST", 'N', 4, 1},     {"BEMERKUNG", 'C', 50, 0}, {"RNR", 'C', 16, 0}};

class Sofort : public test::InvoiceInstallation {
protected:
    ActionTable savedActions = actionTable();
    std::vector<std::string> deliveryNotes;  // the number each delivery note was printed under

    void SetUp() override {
        InvoiceInstallation::SetUp();
        dbf::workspace().closeAll();
        test::makeCatalogueTable(os::native(g<Folders>().stpfad), "PERSDAT",
                                 {{{"PERSNR", "100"}, {"KURZNAME", "MEIER"}, {"ADR1", "Muster GmbH"}, {"PLZ", "12345"},
                                   {"ORT", "Musterstadt"}, {"USTZ", xb::Value(19.0, 1)}},
                                  {{"PERSNR", "4711"}, {"KURZNAME", "SCHMIDT"}, {"ANREDE", "Herrn"},
                                   {"ADR1", "Karl Schmidt"}, {"ADR3", "Weg 2"}, {"PLZ", "54321"}, {"ORT", "Dorf"},
                                   {"USTZ", xb::Value(19.0, 1)}, {"SK", "N"}}});
        teilzahl({});
        ASSERT_TRUE(datopen("S").ok);
        g<FirmSettings>().rrkopie = "N";
        registerAction("liefmask", [this] { deliveryNotes.push_back(xb::alltrim(g<DocumentContext>().lsnummer)); });
    }
    void TearDown() override {
        actionTable() = savedActions;
        InvoiceInstallation::TearDown();
    }
    void teilzahl(const std::vector<Line>& rows) {
        testsupport::makeTableByName(std::filesystem::path(os::native(g<Folders>().veqpfad)) / "teilzahl.dbf",
                                     kTeilzahl, rows,
                                     {{"teilzahl.ntx", "vorgang + dtos(datum)"}, {"teilzahl2.ntx", "rnr"}});
    }
    // The editor stands in for the user's typing: it appends `lines` to the work table.
    void editorAppends(std::vector<Line> lines) {
        registerAction("vormaske(8)", [lines] {
            dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
            for (const Line& l : lines) {
                doc.appendBlank();
                testsupport::detail::put(doc, l);
            }
            doc.commit();
        });
    }
};

TEST_F(Sofort, AnImmediateInvoiceWithADeliveryNoteIsNumberedPrintedBookedAndTakenOffTheStock) {
    g<FirmSettings>().xbestand = "J";
    editorAppends({position(1, 5, 8.00, "N", "4711"), position(2, 1, 60.00)});
    s.dialog("H1500").type("antwort2", "N").type("persnrsuch", "4711").type("auftrag", "Nord-7")
        .press("OK");
    s.dialog("H1505").type("lsdruck", "J").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1005").type("lsnummer", "LS-77").key(ui::key::Enter);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    auto& handedOver = s.message("H9001");
    s.dialog("Aktualisierung Bestand").key(ui::key::Enter);
    s.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
    sorech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(deliveryNotes, std::vector<std::string>{"LS-77"});
    const std::string text = pdf("RR1000");
    for (const char* shown : {"R1000", "Karl Schmidt", "Nord-7", "100,00", "19,0 %", "19,00", "119,00 EUR"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(handedOver.lines().at(1), "Umsatz: 119,00");
    EXPECT_EQ(counter("RNUMMER"), "R1001");
    const auto ford = records(g<Folders>().faktpfad, "FORD");
    ASSERT_EQ(ford.size(), 1u);
    EXPECT_EQ(xb::alltrim(ford[0].at("TRNR").text()), "SR");
    // No job of this customer carries the number typed: the receivable has none.
    EXPECT_EQ(xb::alltrim(ford[0].at("VORGANG").text()), "99999");
    EXPECT_EQ(xb::alltrim(records(g<Folders>().faktpfad, "DEBIT").at(0).at("ART").text()), "SR");
    EXPECT_EQ(stock(), 95.00);
    EXPECT_EQ(jobText("RNR"), "");
}

// The job typed counts only when it is the customer's: job 42 is customer 100's, so an
// immediate invoice of customer 4711 typed with "42" hands over a receivable of no job.
TEST_F(Sofort, TheJobTypedCountsOnlyWhenItIsTheCustomers) {
    struct Case {
        const char *customer, *job;
    } cases[] = {{"4711", "99999"}, {"100", "42"}};
    for (const Case& k : cases) {
        editorAppends({position(1, 1, 60.00)});
        s.dialog("H1500").type("antwort2", "N").type("persnrsuch", k.customer).type("auftrag", "42").press("OK");
        s.dialog("H1505").key(ui::key::PgDn);
        s.dialog("H1057").key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.message("H9001");
        s.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        sorech();
        ASSERT_TRUE(s.done()) << k.customer << "\n" << s.transcript();
        const auto ford = records(g<Folders>().faktpfad, "FORD");
        ASSERT_FALSE(ford.empty());
        EXPECT_EQ(xb::alltrim(ford.back().at("VORGANG").text()), k.job) << k.customer;
    }
}

TEST_F(Sofort, ACancelledImmediateInvoiceBooksNothingAndKeepsTheNumber) {
    for (int dialog : {0, 1, 2}) {
        editorAppends({position(1, 1, 60.00)});
        if (dialog == 0) {
            s.dialog("H1500").type("persnrsuch", "4711").press("Abbruch");
        } else {
            s.dialog("H1500").type("persnrsuch", "4711").press("OK");
            s.dialog("H1505").key(dialog == 1 ? ui::key::Esc : ui::key::PgDn);
            if (dialog == 2) {
                s.dialog("H1057").key(ui::key::PgDn);
                s.message("H9001");
                s.preview().cancel();
            }
            s.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        }
        sorech();
        ASSERT_TRUE(s.done()) << dialog << "\n" << s.transcript();
        EXPECT_EQ(counter("RNUMMER"), "R1000") << dialog;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty()) << dialog;
        EXPECT_FALSE(g<DocumentContext>().issorech);
    }
}

// Whether one of the message's lines holds `text`.
bool tells(const ui::headless::MessageExpectation& m, const std::string& text) {
    const std::vector<std::string>& lines = m.lines();
    return std::any_of(lines.begin(), lines.end(), [&text](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A document is dated with a day of the years its books take; an empty date or one outside
// them is refused with its field named.
TEST(Belegdatum, ADayOfTheBooksYearsDatesADocument) {
    struct Case {
        xb::Date datum;
        bool dates;
        const char* told;
    } cases[] = {{xb::Date(), false, "Das Feld \"Rechnungsdatum\" ist leer"},
                 {xb::Date::fromYmd(1850, 1, 1), false, "Das Feld \"Rechnungsdatum\" nennt den 01.01.1850"},
                 {xb::Date::fromYmd(2100, 1, 1), false, "Das Feld \"Rechnungsdatum\" nennt den 01.01.2100"},
                 {xb::Date::fromYmd(1900, 1, 1), true, ""},
                 {xb::Date::fromYmd(2026, 12, 31), true, ""},
                 {xb::Date::fromYmd(2099, 12, 31), true, ""}};
    for (const Case& c : cases) {
        ui::headless::Script s;
        const ui::headless::MessageExpectation* refused = c.dates ? nullptr : &s.message("");
        EXPECT_EQ(belegdatumGueltig(c.datum, "Rechnungsdatum"), c.dates) << xb::dtoc(c.datum, true);
        ASSERT_TRUE(s.done()) << s.transcript();
        if (refused) {
            EXPECT_TRUE(tells(*refused, c.told)) << c.told;
        }
    }
}

// An immediate invoice whose date was emptied is refused with the field named: nothing
// numbered, printed or booked.
TEST_F(Sofort, AnImmediateInvoiceWithoutItsDateIsRefusedNamingTheField) {
    editorAppends({position(1, 1, 60.00)});
    s.dialog("H1500").type("persnrsuch", "4711").press("OK");
    s.dialog("H1505").type("datumdf", "").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    auto& refused = s.message("H1057");
    s.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
    sorech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_TRUE(tells(refused, "Das Feld \"Rechnungsdatum\" ist leer"));
    EXPECT_EQ(counter("RNUMMER"), "R1000");
    EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty());
    EXPECT_TRUE(records(g<Folders>().faktpfad, "DEBIT").empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(os::native(g<PrintOptions>().mailpfad)) / "RR1000.PDF"));
}

class Partial : public Sofort {
protected:
    // The job list V42: a title and 38 positions of article 1000, each worth 10.00 per
    // unit, of which the even ones have measurements.
    void SetUp() override {
        Sofort::SetUp();
        jobList(39);
        registerAction("vormaske(8)", [] {});
    }
    // The job list: a title around the positions 2 to `last`; the even ones measured.
    static void jobList(int last) {
        std::vector<Line> lines = {key(1, "TITELANFANG", "Rohbau")};
        for (int apos = 2; apos <= last; ++apos) lines.push_back(position(apos, 1, 10.00));
        lines.push_back(key(last + 1, "TITELENDE", "Rohbau"));
        testsupport::makeTableByName(std::filesystem::path(os::native(g<Folders>().vorpfad)) / "V42.dbf", SATZAUF(40),
                                     lines, {{"V42.ntx", "APOS"}});
        std::vector<Line> measurements;
        for (int apos = 2; apos <= last; apos += 2)
            measurements.push_back({{"APOS", xb::Value(xb::padr(std::to_string(apos), 6))}, {"NR", "01"},
                                    {"LFDNR", "01"}, {"MENGE", xb::Value(3.0, 2)}});
        testsupport::makeTableByName(std::filesystem::path(os::native(g<Folders>().masspfad)) / "M42.dbf",
                                     MSATZAUF(40), measurements, {{"M42.ntx", "APOS+NR"}});
    }
    void onePartialInvoice(const char* answer) {
        s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
        s.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        s.dialog("H1702").type("mark3", "J").key(ui::key::PgDn);
        s.dialog("H1710").key(ui::key::PgDn);
        s.dialog("H1057").key(ui::key::PgDn);
        s.message("H9001");
        s.preview().close();
        s.message("H9001");
        s.dialog("H1706").type("antwort", answer).key(ui::key::Enter);
    }
};

TEST_F(Partial, APartialInvoiceTakesTheMeasuredQuantitiesAndRecordsItsOwnPartialPayment) {
    onePartialInvoice("J");
    onePartialInvoice("N");
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    // 19 measured positions of 3 units at 10.00: 570.00 net, 108.30 VAT, 678.30 gross.
    const std::string text = pdf("RR1000");
    for (const char* shown : {"Teilrechnung zu V42", "R1000", "Rohbau", "Übertrag", "Seite 2 von 2", "570,00",
                              "108,30", "678,30 EUR"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(text.find("Artikel 3\n"), std::string::npos) << "an unmeasured position was printed";
    EXPECT_EQ(counter("RNUMMER"), "R1002");
    const auto ford = records(g<Folders>().faktpfad, "FORD");
    ASSERT_EQ(ford.size(), 2u);
    EXPECT_EQ(xb::alltrim(ford[0].at("TRNR").text()) + " " + xb::alltrim(ford[0].at("VORGANG").text()), "TR 42");
    const auto payments = records(g<Folders>().veqpfad, "teilzahl");
    ASSERT_EQ(payments.size(), 2u) << "two partial invoices of one day keep a record each";
    EXPECT_EQ(xb::alltrim(payments[0].at("RNR").text()), "R1000");
    EXPECT_EQ(xb::alltrim(payments[1].at("RNR").text()), "R1001");
    EXPECT_EQ(payments[0].at("BETRAG").number(), 678.30);
    EXPECT_EQ(xb::alltrim(payments[0].at("VORGANG").text()), "42");
    EXPECT_EQ(xb::alltrim(payments[0].at("BEMERKUNG").text()), "1. Abschlag");
    // The job list keeps its own quantities.
    EXPECT_EQ(records(g<Folders>().vorpfad, "V42").at(1).at("MENGE").number(), 1.0);
}

// A partial invoice of marked lines takes each with its price unit: 33 m of cable at
// 74,375 per 100 m bill 24,54 and 1000 screws at 10,7975 per 1000 bill 10,80, never the
// cent of one metre or screw times the quantity.
TEST_F(Partial, MarkedLinesKeepTheirPriceUnit) {
    Line cable = position(2, 33, 0.74, "N", "KABEL"), screws = position(3, 1000, 0.01, "N", "SCHRAUBE");
    for (const auto& [line, pe2, bpreis2] :
         std::vector<std::tuple<Line*, double, double>>{{&cable, 100, 74.375}, {&screws, 1000, 10.7975}}) {
        (*line)["PE2"] = xb::Value(pe2, 2);
        (*line)["BPREIS2"] = xb::Value(bpreis2, 4);
    }
    testsupport::makeTableByName(std::filesystem::path(os::native(g<Folders>().vorpfad)) / "V42.dbf", SATZAUF(40),
                                 {key(1, "TITELANFANG", "Rohbau"), cable, screws, key(4, "TITELENDE", "Rohbau")},
                                 {{"V42.ntx", "APOS"}});
    // The marking in the editor: every line of the copy marked.
    registerAction("vormaske(8)", [] {
        dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
        for (doc.goTop(); !doc.eof(); doc.skip()) doc.fieldPut("M", xb::Value(g<FirmSettings>().markzeichen));
        doc.commit();
    });
    s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1701").type("mark", "J").type("tztext", "1. Abschlag").key(ui::key::PgDn);
    s.dialog("H1702").type("mark2", "N").type("mark3", "J").key(ui::key::PgDn);
    s.dialog("H1710").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001");
    s.preview().close();
    s.message("H9001");
    s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    const std::string text = pdf("RR1000");
    for (const char* shown : {"24,54", "10,80", "35,34"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// A long job list takes its measured quantities into the partial invoice as one change
// of the work table: they add next to nothing to the syncs of the partial invoice.
TEST_F(Partial, ALongJobListTakesItsMeasuredQuantitiesInOneChange) {
    const auto syncsOfOnePartialInvoice = [&] {
        const std::uint64_t before = os::syncCount();
        onePartialInvoice("N");
        tzrech();
        EXPECT_TRUE(s.done()) << s.transcript();
        return os::syncCount() - before;
    };
    const std::uint64_t few = syncsOfOnePartialInvoice();
    constexpr int kLast = 601;
    jobList(kLast);
    EXPECT_LE(syncsOfOnePartialInvoice(), few + 10 + kLast / 500);
    // The measured positions with their quantities and the titles; the rest went.
    std::size_t kept = 0;
    for (const Line& l : records(g<Folders>().alpfad, "TZRECH")) kept += l.at("MENGE").number() == 3.0;
    EXPECT_EQ(kept, (kLast - 1) / 2);
}

// What the editor answers decides the partial invoice: the lines as the editor left them
// are printed and handed over, and an editor left with Esc prints and books nothing.
TEST_F(Partial, ThePartialInvoicePrintsByTheEditorsResult) {
    // The user raises the first measured position to 10 units in the editor.
    registerAction("vormaske(8)", [] {
        if (g<DocumentContext>().vor != "T") return;
        dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            if (doc.fieldGet("MENGE").number() == 3.0) {
                doc.fieldPut("MENGE", xb::Value(10.0, 2));
                break;
            }
        }
        doc.commit();
    });
    onePartialInvoice("N");
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    // 18 measured positions of 3 units and one of 10 at 10.00: 640.00 net, 121.60 VAT.
    const std::string text = pdf("RR1000");
    for (const char* shown : {"640,00", "121,60", "761,60 EUR"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    EXPECT_EQ(records(g<Folders>().veqpfad, "teilzahl").at(0).at("BETRAG").number(), 761.60);

    registerAction("vormaske(8)", [] {
        if (g<DocumentContext>().vor == "T") g<DialogState>().esca = true;
    });
    s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1701").type("tztext", "2. Abschlag").key(ui::key::PgDn);
    s.dialog("H1702").type("mark3", "J").key(ui::key::PgDn);
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(counter("RNUMMER"), "R1001") << "the editor left with Esc draws no number";
    EXPECT_EQ(records(g<Folders>().faktpfad, "FORD").size(), 1u);
    EXPECT_EQ(records(g<Folders>().veqpfad, "teilzahl").size(), 1u);
}

TEST_F(Partial, APartialInvoiceWithoutItsDateIsRefusedNamingTheField) {
    s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
    s.dialog("H1702").type("mark3", "J").key(ui::key::PgDn);
    s.dialog("H1710").type("datumdf", "").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    auto& refused = s.message("");
    s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_TRUE(tells(refused, "Das Feld \"Rechnungsdatum\" ist leer"));
    EXPECT_EQ(counter("RNUMMER"), "R1000");
    EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty());
    EXPECT_TRUE(records(g<Folders>().faktpfad, "DEBIT").empty());
}

TEST_F(Partial, EachWayOutBooksAndRecordsNothingAndKeepsTheNumber) {
    enum Way { FirstDialog, SecondDialog, Measurements, Parameters, Preview };
    for (Way way : {FirstDialog, SecondDialog, Measurements, Parameters, Preview}) {
        s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(way == FirstDialog ? ui::key::Esc : ui::key::PgDn);
        if (way >= SecondDialog) s.dialog("H1701").key(way == SecondDialog ? ui::key::Esc : ui::key::PgDn);
        if (way >= Measurements) s.dialog("H1702").key(way == Measurements ? ui::key::Esc : ui::key::PgDn);
        if (way >= Parameters) s.dialog("H1710").key(way == Parameters ? ui::key::Esc : ui::key::PgDn);
        if (way == Preview) {
            s.dialog("H1057").key(ui::key::PgDn);
            s.message("H9001");
            s.preview().cancel();
            s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        }
        tzrech();
        ASSERT_TRUE(s.done()) << way << "\n" << s.transcript();
        EXPECT_EQ(counter("RNUMMER"), "R1000") << way;
        EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty()) << way;
        // The number's reservation among the partial payments is taken back: marked deleted.
        dbf::Workspace reader;
        reader.setHideDeleted(true);
        dbf::WorkArea& payments = reader.select(1);
        ASSERT_TRUE(payments.open(os::native(g<Folders>().veqpfad + "teilzahl.DBF"), "T", dbf::OpenMode::ReadOnly));
        payments.goTop();
        EXPECT_TRUE(payments.eof()) << way << ": a partial payment recorded";
        EXPECT_FALSE(g<DocumentContext>().issorech) << way;
    }
}

// Cancelled at its preview: another workstation can't take TEILZAHL whole meanwhile (the
// print holds its number's reservation there), so the reservation is taken back and the
// number goes back to its counter; after the print TEILZAHL is free again.
TEST_F(Partial, ACancelledPartialInvoiceTakesItsHeldReservationBack) {
    const std::string teilzahl = (std::filesystem::path(os::native(g<Folders>().veqpfad)) / "teilzahl.DBF").string();
    bool takenWhole = true;
    s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1701").key(ui::key::PgDn);
    s.dialog("H1702").key(ui::key::PgDn);
    s.dialog("H1710").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    s.message("H9001").check([&] {
        takenWhole = test::OtherWorkstation(test::OtherWorkstation::locksTable(teilzahl)).held();
    });
    s.preview().cancel();
    s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_FALSE(takenWhole) << "the reservation held while the print lives";
    EXPECT_TRUE(test::OtherWorkstation(test::OtherWorkstation::locksTable(teilzahl)).held()) << "let go after it";
    EXPECT_EQ(counter("RNUMMER"), "R1000") << "the number given back with its reservation";
    dbf::Workspace reader;
    reader.setHideDeleted(true);
    dbf::WorkArea& payments = reader.select(1);
    ASSERT_TRUE(payments.open(os::native(g<Folders>().veqpfad + "teilzahl.DBF"), "T", dbf::OpenMode::ReadOnly));
    payments.goTop();
    EXPECT_TRUE(payments.eof()) << "no reservation left";
}

// A damaged TEILZAHL at the draw: the opener names the damage, the print stops before
// anything goes out, and its message claims no other reason.
TEST_F(Partial, ADamagedPaymentsTableAtTheDrawStopsThePrintWithTheOpenersReason) {
    {
        std::fstream f(os::native(g<Folders>().veqpfad + "teilzahl.DBF"), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.good());
        f.seekp(8);
        f.put('\x01').put('\x00');  // a header length shorter than the header
    }
    s.dialog("H1700").type("nummerdf", "42").key(ui::key::Tab).key(ui::key::PgDn);
    s.dialog("H1701").key(ui::key::PgDn);
    s.dialog("H1702").key(ui::key::PgDn);
    s.message("");  // the job's open partial invoice can't be looked up
    s.dialog("H1710").key(ui::key::PgDn);
    s.dialog("H1057").key(ui::key::PgDn);
    const ui::headless::MessageExpectation& damage = s.message("");
    s.message("");  // the number's carriers looked up, and the reservation tried
    const ui::headless::MessageExpectation& stopped = s.message("");
    s.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
    tzrech();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(damage.lines().at(1), "Die Teilzahlungsdatei TEILZAHL.DBF kann nicht gelesen werden:");
    EXPECT_EQ(stopped.lines(), (std::vector<std::string>{stopped.lines().at(0),
                                                          "Die Nummer R1000 kann nicht bei den Teilzahlungen vermerkt werden",
                                                          "Der Beleg wird nicht gedruckt"}));
    EXPECT_EQ(counter("RNUMMER"), "R1000") << "the number given back";
    EXPECT_TRUE(records(g<Folders>().faktpfad, "FORD").empty());
}

TEST_F(Partial, DeletingPartialPaymentsAsksForEachOfTheJobAndSaysHowMany) {
    auto payment = [](const char* job, int day, double amount) {
        return Line{{"VORGANG", xb::Value(job)}, {"DATUM", xb::Value(xb::Date::fromYmd(2024, 2, day))},
                    {"BETRAG", xb::Value(amount, 2)}, {"UST", xb::Value(19.0, 1)},
                    {"BEMERKUNG", xb::Value("Abschlag")}};
    };
    dbf::workspace().closeAll();
    teilzahl({payment("42", 1, 100), payment("420", 2, 200), payment("42", 3, 300), payment("42", 5, 500)});
    ASSERT_TRUE(datopen("S").ok);
    s.dialog("H1708").type("nummerdf", "42").key(ui::key::PgDn);
    s.dialog("H1708").key(ui::key::PgDn);
    s.dialog("H1708").type("tzdel", "N").key(ui::key::PgDn);
    s.dialog("H1708").type("tzdel", "J").key(ui::key::PgDn);
    auto& said = s.message("H1708");
    tzrechdel();
    ASSERT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(said.lines().at(1), "2 Teilzahlung(en) aus Auftrag 42 gelöscht");
    dbf::WorkArea& a = dbf::workspace().area(251);
    ASSERT_TRUE(a.open(os::native(g<Folders>().veqpfad + "teilzahl.dbf"), "T", dbf::OpenMode::ReadOnly));
    std::vector<double> kept;
    for (a.goTop(); !a.eof(); a.skip())
        if (!a.deleted()) kept.push_back(a.fieldGet("BETRAG").number());
    a.close();
    EXPECT_EQ(kept, (std::vector<double>{200, 300}));
}

}  // namespace
}  // namespace veq
