// The hand-over of printed invoices and credit notes: receivable, booking, settling of
// partial invoices, the accounting import record and the job's invoice date.
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "data/netfunkt.h"
#include "dbf/crash_fixture.h"
#include "dbf/workspace.h"
#include "print/auftragsabzuege.h"
#include "print/sorech3.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/invoice.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/scopedhook.h"
#include "support/installation.h"
#include "data/workstation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::Row;

const dbf::Structure kBuchfiko = {{"PROGRAMM", 'C', 10, 0}, {"KONTO", 'C', 8, 0},  {"GKONTO", 'C', 8, 0},
                                  {"BUCHDATEI", 'C', 20, 0}, {"STCODE", 'C', 3, 0}, {"SKCODE", 'C', 3, 0}};
const dbf::Structure kImport = {
    {"PROGRAMM", 'C', 10, 0}, {"OPNUMMER", 'N', 10, 0}, {"KONTO", 'C', 5, 0},   {"GKONTO", 'C', 5, 0},
    {"BETRAG", 'N', 12, 2},   {"BETRAGN", 'N', 12, 2},  {"BETRAGS", 'N', 12, 2}, {"STCODE", 'C', 3, 0},
    {"STPROZ", 'N', 5, 2},    {"SKCODE", 'C', 3, 0},    {"SKPROZ", 'N', 5, 2},   {"SKBETRAG", 'N', 12, 2},
    {"DATUM", 'D', 8, 0},     {"BELEG", 'C', 8, 0},     {"TEXT", 'C', 15, 0},    {"REDATUM", 'D', 8, 0},
    {"FADATUM", 'D', 8, 0}};

class HandOver : public ::testing::Test {
protected:
    void SetUp() override {
        g<Folders>().stpfad = inst_.driveFolder("STAMM");
        g<Folders>().faktpfad = inst_.driveFolder("FAKT");
        g<Folders>().buchpfad = inst_.driveFolder("LEDRA");
        g<DialogState>().wnr = "H0001";
        g<FirmSettings>().ustzdf = 19;
        g<FirmSettings>().faktexe = false;
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        g<JobContext>().datumdf = xb::Date::fromYmd(2026, 12, 18);
        test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT",
                                 {{{"PERSNR", " 4711"}, {"KURZNAME", "Müller"}, {"DEBKTO", "14711"}},
                                  {{"PERSNR", "12345"}, {"KURZNAME", "Schmidt"}}});
        test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT",
                                 {{{"VORGANG", xb::Value(815)}, {"PERSNR", " 4711"}},
                                  {{"VORGANG", xb::Value(8150)}, {"PERSNR", "12345"}},
                                  {{"VORGANG", xb::Value(77)}, {"PERSNR", "   42"}}});
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD");
        test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT",
                                 {{{"RNR", "T1"}, {"ART", "TR"}, {"VORGANG", "815"}},
                                  {{"RNR", "T2"}, {"ART", "TR"}, {"VORGANG", "815"}},
                                  {{"RNR", "T3"}, {"ART", "TR"}, {"VORGANG", "8150"}}});
        testsupport::makeTableByName(inst_.folder("LEDRA") / "buchfiko.dbf", kBuchfiko,
                                     {{{"PROGRAMM", "LEDRA"}, {"KONTO", "1400"}, {"BUCHDATEI", "import.dbf"},
                                       {"STCODE", "19"}, {"SKCODE", "S"}}});
        testsupport::makeTableByName(inst_.folder("LEDRA") / "import.dbf", kImport, {});
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        invoice("R-2026/100", "AR", 119, 815);
    }
    void TearDown() override { dbf::workspace().closeAll(); }

    static void open(int area, const char* name, std::vector<std::string> indexes) {
        dbf::workspace().select(area);
        ASSERT_TRUE(netopen(name, "S", static_cast<int>(indexes.size()), 0, g<Folders>().stpfad, indexes));
    }
    static void invoice(const char* nr, const char* art, double gross, double job) {
        InvoiceHandOver& d = g<InvoiceHandOver>();
        d = {};
        d.annummer = xb::padr(nr, 18);
        d.trnrdf = art;
        d.msumme = d.al_sbrutto = gross;
        d.vorgangdf = job;
        d.sk1 = 2;
        d.fdat = xb::Date::fromYmd(2027, 1, 18);
        d.al_adr1 = "Müller GmbH";
        g<Session>().persnrdf = 0;
    }
    // Every record of a table of the invoicing or link folder, its fields by name.
    std::vector<std::map<std::string, xb::Value>> rows(const char* folder, const char* file) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder(folder) / file).string(), "X", dbf::OpenMode::Shared);
        std::vector<std::map<std::string, xb::Value>> out;
        for (a.goTop(); !a.eof(); a.skip()) {
            std::map<std::string, xb::Value> r;
            for (int i = 1; i <= a.fieldCount(); ++i) r[a.fieldName(i)] = a.fieldGet(i);
            out.push_back(r);
        }
        return out;
    }
    std::map<std::string, xb::Value> receivable(const std::string& nr) {
        for (auto& r : rows("FAKT", "ford.dbf"))
            if (xb::rtrim(r["RNR"].text()) == nr) return r;
        return {};
    }
    std::map<std::string, xb::Value> booking(const std::string& nr) {
        for (auto& r : rows("FAKT", "debit.dbf"))
            if (xb::rtrim(r["RNR"].text()) == nr) return r;
        return {};
    }
    xb::Date jobDate(int job) {
        for (auto& r : rows("STAMM", "vordat.dbf"))
            if (r["VORGANG"].number() == job) return r["RDAT"].date();
        return {};
    }
    // The hand-over, with the messages it shows taken as they come.
    bool handOver(int messages) {
        for (int i = 0; i < messages; ++i) s.message("").answer(true);
        const bool written = SORECH3() == Uebergabe::Geschrieben;
        EXPECT_TRUE(s.done()) << s.transcript();
        return written;
    }
    std::string lastMessage(std::size_t line = 0) const {
        return s.record().empty() ? "" : s.record().back().lines.at(line + 1);  // under the id line
    }

    // The bookings of DEBIT as "number amount mark", sorted.
    std::vector<std::string> bookings() {
        std::vector<std::string> got;
        for (auto& r : rows("FAKT", "debit.dbf"))
            got.push_back(xb::rtrim(xb::rtrim(r["RNR"].text()) + " " + xb::alltrim(xb::str(r["UMSATZ"].number(), 12, 2)) +
                                    " " + r["ERL"].text()));
        std::sort(got.begin(), got.end());
        return got;
    }
    // What the next run carries (the bookings not handed over) beside what batches
    // carried before (`carried`), in cents.
    long long carriedWith(long long carried) {
        for (auto& r : rows("FAKT", "debit.dbf"))
            if (xb::alltrim(r["ERL"].text()) != "J") carried += std::llround(r["UMSATZ"].number() * 100);
        return carried;
    }
    // Another workstation books the row `recno` of DEBIT off ("J"), as a run does.
    void bookedOffElsewhere(std::uint32_t recno) {
        dbf::Workspace elsewhere;
        dbf::WorkArea& a = elsewhere.select(1);
        a.open((inst_.folder("FAKT") / "debit.dbf").string(), "X", dbf::OpenMode::Shared);
        a.goTo(recno);
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string("J")));
        a.unlock();
    }
    static Row bookingRow(const char* nr, const char* art, const char* job, double amount, const char* mark) {
        return {{"RNR", nr}, {"ART", art}, {"VORGANG", job}, {"UMSATZ", xb::Value(amount, 2)}, {"ERL", mark},
                {"RDAT", xb::Value(xb::Date::fromYmd(2026, 12, 1))}};
    }
    // The bookings of a document handed over and corrected nine times, each correction
    // carried to the accountant: 100 and nine of 1.
    static std::vector<Row> correctedNineTimes(const char* nr, const char* art, const char* job) {
        std::vector<Row> rows = {bookingRow(nr, art, job, 100, "J")};
        for (int n = 1; n <= 9; ++n)
            rows.push_back(bookingRow((std::string(nr) + "/K" + std::to_string(n)).c_str(), art, job, 1, "J"));
        return rows;
    }

    test::Installation inst_;
    ui::headless::Script s;
};

TEST_F(HandOver, InvoiceWritesReceivableBookingImportAndJobDate) {
    ASSERT_TRUE(handOver(1));
    EXPECT_EQ(lastMessage(), "Umsatz: 119,00");
    auto f = receivable("R-2026/100");
    EXPECT_EQ(f["PERSNR"].text(), " 4711");
    EXPECT_EQ(xb::rtrim(f["FA"].text()), "Müller");
    EXPECT_EQ(xb::rtrim(f["VORGANG"].text()), "815");
    EXPECT_EQ(f["RBETRAG"].number(), 119);
    EXPECT_EQ(f["OPSUMME"].number(), 119);
    EXPECT_EQ(f["TRNR"].text(), "AR");
    EXPECT_EQ(f["RDAT"].date(), xb::Date::fromYmd(2026, 12, 18));
    EXPECT_EQ(f["REINDAT"].date(), xb::Date::fromYmd(2026, 12, 19));
    EXPECT_FALSE(f["ERL"].logical());

    auto b = booking("R-2026/100");
    EXPECT_EQ(b["UMSATZ"].number(), 119);
    EXPECT_EQ(b["GEGEN"].number(), 99999);  // 4711 without debtor accounts
    EXPECT_EQ(b["ART"].text(), "AR");
    EXPECT_EQ(xb::rtrim(b["BTEXT"].text()), "Müller GmbH");
    EXPECT_EQ(xb::rtrim(b["ERL"].text()), "");
    // The invoice books out the partial invoices of job 815, not those of job 8150.
    EXPECT_EQ(booking("T1")["ERL"].text(), "J");
    EXPECT_EQ(booking("T2")["ERL"].text(), "J");
    EXPECT_EQ(xb::rtrim(booking("T3")["ERL"].text()), "");

    auto imp = rows("LEDRA", "import.dbf");
    ASSERT_EQ(imp.size(), 1u);
    EXPECT_EQ(imp[0]["OPNUMMER"].number(), 2026100);
    EXPECT_EQ(imp[0]["KONTO"].text(), " 1400");
    EXPECT_EQ(imp[0]["GKONTO"].text(), " 4711");
    EXPECT_EQ(imp[0]["BETRAGN"].number(), 100);
    EXPECT_EQ(imp[0]["BETRAGS"].number(), 19);
    EXPECT_EQ(imp[0]["SKBETRAG"].number(), 2.38);
    EXPECT_EQ(imp[0]["BELEG"].text(), "20261219");
    EXPECT_EQ(jobDate(815), xb::Date::fromYmd(2026, 12, 18));
    EXPECT_EQ(dbf::workspace().selected(), area::DOCUMENT);
}

// A job of many partial invoices: they are booked out as one change, so that they add
// next to nothing to the hand-over's syncs, and killed at any write the hand-over leaves
// every partial invoice open or every one booked out.
TEST_F(HandOver, ManyPartialInvoicesAreBookedOutAsOneChange) {
    constexpr int kPartials = 600;
    const auto partials = [](int n) {
        std::vector<Row> debit;
        for (int k = 1; k <= n; ++k) debit.push_back({{"RNR", "T" + std::to_string(k)}, {"ART", "TR"}, {"VORGANG", "815"}});
        debit.push_back({{"RNR", "X1"}, {"ART", "TR"}, {"VORGANG", "8150"}});
        return debit;
    };
    // The receivables and bookings made anew, with what a killed run left removed.
    const fs::path folder = inst_.folder("FAKT");
    const auto fresh = [&](const std::vector<Row>& debit) {
        dbf::workspace().closeAll();
        for (const auto& e : fs::directory_iterator(folder))
            if (xb::upper(e.path().extension().string()) != ".DBF") fs::remove(e.path());
        test::makeCatalogueTable(folder, "FORD");
        test::makeCatalogueTable(folder, "DEBIT", debit);
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        invoice("R-2026/100", "AR", 119, 815);
    };
    const auto syncsOfHandOver = [&] {
        const std::uint64_t before = os::syncCount();
        EXPECT_TRUE(handOver(1));
        return os::syncCount() - before;
    };
    // The marks of the job's partial invoices, as the next opener finds them.
    const auto settled = [&] {
        dbf::workspace().closeAll();
        std::set<std::string> marks;
        for (auto& r : rows("FAKT", "debit.dbf"))
            if (xb::rtrim(r["VORGANG"].text()) == "815" && r["ART"].text() == "TR") marks.insert(r["ERL"].text());
        return marks;
    };
    const std::set<std::string> unsettled{" "}, bookedOut{"J"};

    fresh(partials(1));
    const std::uint64_t one = syncsOfHandOver();
    fresh(partials(kPartials));
    EXPECT_LE(syncsOfHandOver(), one + 10 + kPartials / 500);
    EXPECT_EQ(settled(), bookedOut);
    EXPECT_EQ(xb::rtrim(booking("X1")["ERL"].text()), "");

    int killed = 0;
    for (int at = 1;; at += 2) {
        fresh(partials(kPartials));
        const crashtest::WriterRun w = crashtest::runWriter([&](const crashtest::Committed&) { handOver(1); },
                                                            [at] { crashtest::killAtWrite(at); });
        const std::set<std::string> now = settled();
        EXPECT_TRUE(now == unsettled || now == bookedOut) << "killed at write " << at;
        if (!w.killed) break;
        ++killed;
    }
    EXPECT_GE(killed, 5);
}

TEST_F(HandOver, CreditNoteImmediateAndPartialInvoicesSettleNothing) {
    struct Case { const char* nr; const char* art; double gross; };
    for (const Case& c : {Case{"G1", "GR", -119}, Case{"S1", "SR", 50}, Case{"P1", "TR", 30}}) {
        SCOPED_TRACE(c.art);
        invoice(c.nr, c.art, c.gross, 815);
        ASSERT_TRUE(handOver(1));
        EXPECT_EQ(receivable(c.nr)["OPSUMME"].number(), c.gross);
        EXPECT_EQ(receivable(c.nr)["TRNR"].text(), c.art);
        EXPECT_EQ(booking(c.nr)["UMSATZ"].number(), c.gross);
        EXPECT_EQ(xb::rtrim(booking("T1")["ERL"].text()), "");
    }
    auto imp = rows("LEDRA", "import.dbf");
    ASSERT_EQ(imp.size(), 3u);
    EXPECT_EQ(imp[0]["BETRAGN"].number(), -100);
    EXPECT_EQ(imp[0]["SKBETRAG"].number(), -2.38);
}

TEST_F(HandOver, ReprintKeepsPaymentsAndImportsOnce) {
    ASSERT_TRUE(handOver(1));
    // Paid in full, then printed again.
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("FAKT") / "ford.dbf").string(), "X", dbf::OpenMode::Shared);
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(0.0, 2));
        a.fieldPut("ERL", xb::Value(true));
        a.unlock();
    }
    ASSERT_TRUE(handOver(1));
    EXPECT_EQ(rows("FAKT", "ford.dbf").size(), 1u);
    EXPECT_EQ(receivable("R-2026/100")["OPSUMME"].number(), 0);
    EXPECT_TRUE(receivable("R-2026/100")["ERL"].logical());
    EXPECT_EQ(rows("LEDRA", "import.dbf").size(), 1u);
}

// An invoice whose receivable the sibling program cleared (paid) printed again: with its
// amount unchanged nothing is written and the receivable stays cleared, whether its
// booking went to the accountant or not; with another amount only the difference is
// open, and the booking takes it as any reprint does. The outside program is never
// handed the invoice again.
TEST_F(HandOver, AReprintOfAnInvoiceWhoseReceivableWasClearedOpensNoPaidAmount) {
    const auto clear = [&] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("FAKT") / "ford.dbf").string(), "X", dbf::OpenMode::Shared);
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::rtrim(a.fieldGet("RNR").text()) == "R7" && !a.deleted()) {
                ASSERT_TRUE(a.lockRecord());
                a.deleteRecord();
                a.unlock();
            }
    };
    const auto open = [&] {
        std::vector<std::string> got;
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("FAKT") / "ford.dbf").string(), "X", dbf::OpenMode::Shared);
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted())
                got.push_back(xb::rtrim(a.fieldGet("RNR").text()) + " " +
                              xb::alltrim(xb::str(a.fieldGet("RBETRAG").number(), 12, 2)) + " " +
                              xb::alltrim(xb::str(a.fieldGet("OPSUMME").number(), 12, 2)));
        return got;
    };
    const auto handedOver = [&] {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("FAKT") / "debit.dbf").string(), "X", dbf::OpenMode::Shared);
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::left(a.fieldGet("RNR").text(), 2) == "R7") {
                ASSERT_TRUE(a.lockRecord());
                a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string("J")));
                a.unlock();
            }
    };
    const struct {
        bool handedOverFirst;
        double again;
        std::vector<std::string> receivables, bookings;
    } cases[] = {
        {false, 100, {}, {"R7 100.00"}},
        {true, 100, {}, {"R7 100.00 J"}},
        {false, 110, {"R7 110.00 10.00"}, {"R7 110.00"}},
        {true, 110, {"R7 110.00 10.00"}, {"R7 100.00 J", "R7/K1 10.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.handedOverFirst) + " " + std::to_string(c.again));
        TearDown();
        SetUp();
        invoice("R7", "AR", 100, 4444);
        g<Session>().persnrdf = 12345;
        ASSERT_TRUE(handOver(1));
        if (c.handedOverFirst) handedOver();
        clear();
        const std::size_t imported = rows("LEDRA", "import.dbf").size();
        invoice("R7", "AR", c.again, 4444);
        g<Session>().persnrdf = 12345;
        const bool correction = c.handedOverFirst && c.again != 100;
        ASSERT_TRUE(handOver(correction ? 2 : 1));
        EXPECT_EQ(open(), c.receivables) << "a paid amount is never open again";
        std::vector<std::string> got;
        for (const std::string& b : bookings())
            if (b.rfind("R7", 0) == 0) got.push_back(b);
        EXPECT_EQ(got, c.bookings);
        EXPECT_EQ(rows("LEDRA", "import.dbf").size(), imported) << "the outside program had it at its first print";
        if (c.receivables.empty()) {
            EXPECT_EQ(lastMessage(1), "sie wird nicht wieder eröffnet, der Betrag ist unverändert");
        }
    }
}

// A booking handed over to the accountant ("J") stays as it went when its invoice is
// printed again with another amount: the difference is one correcting booking, brought
// to each later reprint until a run carries it, then the next one begins. A booking not
// handed over takes the new amount itself. Over all bookings the invoice's last total.
TEST_F(HandOver, AReprintAfterTheHandOverBooksTheDifference) {
    const auto handedOver = [&](const std::string& nr) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("FAKT") / "debit.dbf").string(), "X", dbf::OpenMode::Shared);
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::rtrim(a.fieldGet("RNR").text()) == nr) {
                ASSERT_TRUE(a.lockRecord());
                a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string("J")));
                a.unlock();
            }
    };
    const auto total = [&] {
        double sum = 0;
        for (auto& r : rows("FAKT", "debit.dbf"))
            if (xb::left(r["RNR"].text(), 2) == "R7") sum += r["UMSATZ"].number();
        return std::round(sum * 100) / 100;
    };
    struct Step {
        double gross;
        const char* handedOverBefore;  // the booking a run carried before this print
        std::vector<std::string> bookings;
    };
    const std::vector<Step> steps = {
        {100, "", {"R7 100.00 "}},
        {110, "", {"R7 110.00 "}},  // not handed over: updated as it stands
        {120, "R7", {"R7 110.00 J", "R7/K1 10.00 "}},
        {105, "", {"R7 110.00 J", "R7/K1 -5.00 "}},
        {130, "R7/K1", {"R7 110.00 J", "R7/K1 -5.00 J", "R7/K2 25.00 "}},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.gross);
        if (*st.handedOverBefore) handedOver(st.handedOverBefore);
        invoice("R7", "AR", st.gross, 4444);
        g<Session>().persnrdf = 12345;
        const bool correction = st.bookings.size() > 1;
        ASSERT_TRUE(handOver(correction ? 2 : 1));
        if (correction) {
            const auto& said = s.record().at(s.record().size() - 2).lines;
            EXPECT_EQ(said.at(1), "Beleg R7 ist mit " + std::string(st.bookings.size() == 2 ? "110,00" : "105,00") +
                                      " an die Buchhaltung übergeben");
        }
        std::vector<std::string> got;
        for (auto& r : rows("FAKT", "debit.dbf"))
            if (xb::left(r["RNR"].text(), 2) == "R7")
                got.push_back(xb::rtrim(r["RNR"].text()) + " " + xb::alltrim(xb::str(r["UMSATZ"].number(), 12, 2)) + " " +
                          xb::rtrim(r["ERL"].text()));
        EXPECT_EQ(got, st.bookings);
        EXPECT_EQ(total(), st.gross) << "the bookings sum to the invoice's total";
    }
}

// Every booking carries its document's whole number. Where DEBIT's 15 characters would
// not hold one whole (a correction past "…/K9" of a 12-character number, the taking back
// of a partial invoice numbered longer before, a number longer than the field), the
// hand-over writes nothing and says which booking; an 11-character number takes its
// tenth correction whole, and a reprint that changes no amount needs no correction.
TEST_F(HandOver, ABookingTheBookingFileCantHoldWholeRefusesTheHandOver) {
    struct Case {
        const char* what;
        const char* nr;
        double job;
        double gross;
        std::vector<Row> debit;
        const char* refused;  // the booking named; blank: written
        const char* tenth;    // written: the tenth correction's amount; blank: none
        const char* settles = "Gutschrift";  // refused: what its message says settles it
    };
    const std::vector<Case> cases = {
        {"a tenth correction of 12 characters", "RE-26-000001", 4444, 90,
         correctedNineTimes("RE-26-000001", "AR", "4444"), "RE-26-000001/K10", ""},
        {"a tenth correction of 12 characters printed higher", "RE-26-000001", 4444, 120,
         correctedNineTimes("RE-26-000001", "AR", "4444"), "RE-26-000001/K10", "", "Rechnung"},
        {"a tenth correction of 11 characters", "RE-26-00001", 4444, 90, correctedNineTimes("RE-26-00001", "AR", "4444"),
         "", "-19.00"},
        {"an unchanged reprint after the ninth correction of 12 characters", "RE-26-000001", 4444, 109,
         correctedNineTimes("RE-26-000001", "AR", "4444"), "", ""},
        {"a partial invoice of 14 characters taken back", "R-2026/100", 815, 90,
         {bookingRow("RE-2026-000001", "TR", "815", 19, "J")}, "RE-2026-000001/S", ""},
        {"a number of 16 characters", "R2026-0000000001", 4444, 90, {}, "R2026-0000000001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD");
        test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", c.debit);
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        invoice(c.nr, "AR", c.gross, c.job);
        g<Session>().persnrdf = 12345;
        const std::vector<std::string> before = bookings();
        const std::string refused = c.refused, tenth = c.tenth;
        if (refused.empty()) {
            ASSERT_TRUE(handOver(tenth.empty() ? 1 : 2));
            std::vector<std::string> after = before;
            if (!tenth.empty()) after.push_back(std::string(c.nr) + "/K10 " + tenth);
            std::sort(after.begin(), after.end());
            EXPECT_EQ(bookings(), after) << "the tenth correction whole, where the amount changed";
            continue;
        }
        EXPECT_FALSE(handOver(1));
        EXPECT_EQ(lastMessage(0), "Beleg " + std::string(c.nr) +
                                      " wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
        EXPECT_EQ(lastMessage(1), "Seine Buchung " + refused + " hat " + std::to_string(refused.size()) +
                                      " Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens 15 ganz auf");
        EXPECT_EQ(lastMessage(2), "Bitte den Betrag mit einer " + std::string(c.settles) + " ausgleichen");
        EXPECT_EQ(bookings(), before) << "nothing booked";
        EXPECT_TRUE(rows("FAKT", "ford.dbf").empty()) << "no receivable";
    }
}

// Asked before the print, the hand-over's plan decides the same for every kind that is
// printed again: a document of 12 characters whose nine corrections went to the
// accountant is refused, named with what went, the correction it would need and what
// settles it (an invoice where it asks more of the customer, else a credit note), where
// its amount changed; unchanged, or with a number
// that leaves room for a tenth correction, or new, it passes. So is a final invoice
// whose partial invoice's taking back DEBIT would not hold whole. Nothing is written.
TEST_F(HandOver, APrintWhoseBookingsTheBookingFileCantHoldWholeIsRefusedBeforeItsPaper) {
    struct Case {
        const char* what;
        const char* nr;
        const char* art;
        double job;
        double gross;  // as the hand-over books it: a credit note's negative
        std::vector<Row> debit;
        std::vector<std::string> told;  // blank: passes
    };
    const auto tenthOf = [](const std::string& nr, const std::string& sent, const std::string& now,
                            const std::string& settles = "Gutschrift") {
        return std::vector<std::string>{
            "Beleg " + nr + " wird nicht gedruckt: nichts ist gedruckt oder geschrieben",
            "Er ist mit " + sent + " an die Buchhaltung übergeben, sein Unterschied zu " + now +
                " braucht eine weitere Berichtigung",
            "Seine Buchung " + nr + "/K10 hat 16 Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens 15 ganz auf",
            "Bitte den Betrag mit einer " + settles + " ausgleichen"};
    };
    std::vector<Row> creditNote = correctedNineTimes("GU-26-000001", "GR", "4444");
    for (Row& r : creditNote) r["UMSATZ"] = xb::Value(-r["UMSATZ"].number(), 2);
    const std::vector<Case> cases = {
        {"an invoice printed lower", "RE-26-000001", "AR", 4444, 90, correctedNineTimes("RE-26-000001", "AR", "4444"),
         tenthOf("RE-26-000001", "109,00", "90,00")},
        {"an invoice printed as it went", "RE-26-000001", "AR", 4444, 109,
         correctedNineTimes("RE-26-000001", "AR", "4444"), {}},
        {"an invoice of 11 characters printed lower", "RE-26-00001", "AR", 4444, 90,
         correctedNineTimes("RE-26-00001", "AR", "4444"), {}},
        {"a new invoice", "RE-26-000002", "AR", 4444, 90, correctedNineTimes("RE-26-000001", "AR", "4444"), {}},
        {"a credit note printed higher", "GU-26-000001", "GR", 4444, -120, creditNote,
         tenthOf("GU-26-000001", "-109,00", "-120,00")},
        {"a credit note printed lower", "GU-26-000001", "GR", 4444, -90, creditNote,
         tenthOf("GU-26-000001", "-109,00", "-90,00", "Rechnung")},
        {"an immediate invoice printed lower", "SR-26-000001", "SR", 99999, 50,
         correctedNineTimes("SR-26-000001", "SR", "99999"), tenthOf("SR-26-000001", "109,00", "50,00")},
        {"a partial invoice printed higher", "TR-26-000001", "TR", 4444, 200,
         correctedNineTimes("TR-26-000001", "TR", "4444"), tenthOf("TR-26-000001", "109,00", "200,00", "Rechnung")},
        {"a final invoice whose partial invoice was numbered with 14 characters", "R-2026/100", "AR", 815, 90,
         {bookingRow("RE-2026-000001", "TR", "815", 19, "J")},
         {"Beleg R-2026/100 wird nicht gedruckt: nichts ist gedruckt oder geschrieben",
          "Seine Buchung RE-2026-000001/S hat 16 Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens 15 ganz auf",
          "Bitte den Betrag mit einer Gutschrift ausgleichen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD");
        test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", c.debit);
        const std::vector<std::string> before = bookings();
        const std::size_t said = s.record().size();
        if (!c.told.empty()) s.message("");
        EXPECT_EQ(ganzBuchbar(c.nr, c.art, c.gross, c.job), c.told.empty());
        EXPECT_TRUE(s.done()) << s.transcript();
        if (!c.told.empty()) {
            ASSERT_EQ(s.record().size(), said + 1);
            const std::vector<std::string>& lines = s.record().back().lines;
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.told);
        }
        EXPECT_EQ(bookings(), before) << "nothing booked";
        EXPECT_TRUE(rows("FAKT", "ford.dbf").empty()) << "no receivable";
    }
}

// A final invoice killed at any write of its hand-over: its receivable, its booking, the
// taking back of its partial invoices and the settling of the one no batch carried are
// there all or none; what the next run carries beside the partial invoice a batch
// carried before is the job's amount once.
TEST_F(HandOver, AFinalInvoiceKilledAtAnyWriteBooksAllOrNothing) {
    const fs::path folder = inst_.folder("FAKT");
    const auto fresh = [&] {
        dbf::workspace().closeAll();
        for (const auto& e : fs::directory_iterator(folder))
            if (xb::upper(e.path().extension().string()) != ".DBF") fs::remove(e.path());
        test::makeCatalogueTable(folder, "FORD");
        test::makeCatalogueTable(folder, "DEBIT",
                                 {bookingRow("T1", "TR", "815", 100, " "), bookingRow("T2", "TR", "815", 19, "J")});
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        invoice("R-2026/100", "AR", 119, 815);
    };
    const std::vector<std::string> before = {"T1 100.00", "T2 19.00 J"};
    const std::vector<std::string> after = {"R-2026/100 119.00", "T1 100.00 J", "T1/S -100.00 J", "T2 19.00 J",
                                            "T2/S -19.00"};
    fresh();
    ASSERT_TRUE(handOver(1));
    ASSERT_EQ(bookings(), after);
    int killed = 0;
    bool sawBefore = false, sawAfter = false;
    for (int at = 1;; ++at) {
        fresh();
        const crashtest::WriterRun w = crashtest::runWriter([&](const crashtest::Committed&) { handOver(1); },
                                                            [at] { crashtest::killAtWrite(at); });
        dbf::workspace().closeAll();
        const std::vector<std::string> now = bookings();
        const bool none = now == before, all = now == after;
        EXPECT_TRUE(none || all) << "killed at write " << at << ": " << ::testing::PrintToString(now);
        EXPECT_EQ(receivable("R-2026/100").empty(), none) << "killed at write " << at;
        EXPECT_EQ(carriedWith(1900), 11900) << "killed at write " << at;
        sawBefore |= none;
        sawAfter |= all;
        if (!w.killed) break;
        ++killed;
    }
    EXPECT_GE(killed, 5);
    EXPECT_TRUE(sawBefore && sawAfter);
}

// A reprint that meets its booking held by a run, which books it off meanwhile: the
// reprint reads the booking again under the lock it then gets, and hands the difference
// over as a correcting booking; the booking stays as it went. The same for an open
// correction: it went, and the next one takes the difference.
TEST_F(HandOver, AReprintWaitingForARunsLockReadsTheBookingAgain) {
    struct Case {
        std::uint32_t held;
        std::vector<Row> debit;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {1, {bookingRow("R7", "AR", "4444", 100, " ")}, {"R7 100.00 J", "R7/K1 -10.00"}},
        {2,
         {bookingRow("R7", "AR", "4444", 100, "J"), bookingRow("R7/K1", "AR", "4444", 5, " ")},
         {"R7 100.00 J", "R7/K1 5.00 J", "R7/K2 -15.00"}},
    };
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", c.debit);
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        invoice("R7", "AR", 90, 4444);
        g<Session>().persnrdf = 12345;
        test::OtherWorkstation run(
            test::OtherWorkstation::locksRecord((inst_.folder("FAKT") / "debit.dbf").string(), c.held));
        ASSERT_TRUE(run.held());
        s.dialog("Netzzugriff gesperrt")
            .check([&](ui::Dialog&) {
                run.release();
                bookedOffElsewhere(c.held);
            })
            .type("zugriff", "J")
            .key(ui::key::Enter);
        ASSERT_TRUE(handOver(2));
        EXPECT_EQ(bookings(), c.after);
        EXPECT_EQ(carriedWith(c.held == 1 ? 10000 : 10500), 9000) << "the invoice's last total, once";
    }
}

// A final invoice that meets a partial invoice held by a run, which books it off
// meanwhile: the partial invoice is not settled with it (it went); its taking back goes
// with the final invoice, so that the job reaches the books once.
TEST_F(HandOver, AFinalInvoiceSettlesNoPartialInvoiceARunBookedOffMeanwhile) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", {bookingRow("T1", "TR", "815", 100, " ")});
    open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
    open(area::VORDAT, "VORDAT", {"VORDAT"});
    invoice("R-2026/100", "AR", 100, 815);
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    test::OtherWorkstation run(test::OtherWorkstation::locksRecord((inst_.folder("FAKT") / "debit.dbf").string(), 1));
    ASSERT_TRUE(run.held());
    s.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            run.release();
            bookedOffElsewhere(1);
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    ASSERT_TRUE(handOver(1));
    EXPECT_EQ(bookings(), (std::vector<std::string>{"R-2026/100 100.00", "T1 100.00 J", "T1/S -100.00"}));
    EXPECT_EQ(carriedWith(10000), 10000);
}

// The open amount is the gross less the payments on account; where they cover it
// exactly, the full amount (the sibling program clears an open amount of 0 as paid).
// Another workstation holds the booking table when the final invoice's hand-over has
// planned and comes to append its booking; while the user is asked, a third one books
// a partial invoice of the job. The hand-over decides again under the change locks
// from the rows as they stand then: the partial invoice is taken back with the final
// invoice, so that the job reaches the books once.
TEST_F(HandOver, APartialInvoiceBookedWhileTheHandOverWaitsIsTakenBackWithIt) {
    dbf::workspace().closeAll();
    const fs::path debit = inst_.folder("FAKT") / "debit.dbf";
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", {bookingRow("T3", "TR", "8150", 30, " ")});
    open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
    open(area::VORDAT, "VORDAT", {"VORDAT"});
    invoice("R-2026/100", "AR", 119, 815);
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    test::OtherWorkstation holder(test::OtherWorkstation::locksTable(debit.string()));
    ASSERT_TRUE(holder.held());
    std::unique_ptr<test::OtherWorkstation> partial;
    s.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            holder.release();
            partial = std::make_unique<test::OtherWorkstation>([debit] {
                dbf::Workspace elsewhere;
                dbf::WorkArea& a = elsewhere.select(1);
                if (!a.open(debit.string(), "DEBIT", dbf::OpenMode::Shared)) return false;
                for (const char* ix : {"debitd", "debitz", "debita", "debitk"})
                    a.addIndex((debit.parent_path() / (std::string(ix) + ".ntx")).string());
                if (!a.appendBlank()) return false;
                for (const auto& [field, value] : bookingRow("T9", "TR", "815", 50, " ")) a.fieldPut(field, value);
                a.commit();
                a.unlock();
                return true;
            });
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    ASSERT_TRUE(handOver(1));
    ASSERT_TRUE(partial && partial->held()) << "the partial invoice booked elsewhere";
    EXPECT_EQ(bookings(), (std::vector<std::string>{"R-2026/100 119.00", "T3 30.00", "T9 50.00 J", "T9/S -50.00 J"}));
    EXPECT_EQ(carriedWith(0), 11900 + 3000);
}

// Another workstation hands the same document over while this one waits at the lock
// question of the bookings, after it found no receivable: the change decides again under
// the tables' change locks and takes the receivable and booking written meanwhile, one
// of each under the number, with this print's amount.
TEST_F(HandOver, TwoHandOversOfOneDocumentAtOnceWriteOneReceivable) {
    const fs::path fakt = inst_.folder("FAKT");
    g<Network>().netdf = 1;
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    test::OtherWorkstation holder(test::OtherWorkstation::locksTable((fakt / "debit.dbf").string()));
    ASSERT_TRUE(holder.held());
    std::unique_ptr<test::OtherWorkstation> second;
    s.dialog("Netzzugriff gesperrt")
        .check([&](ui::Dialog&) {
            holder.release();
            second = std::make_unique<test::OtherWorkstation>([fakt] {
                const auto appended = [&](const char* name, std::vector<const char*> indexes, const Row& row) {
                    dbf::Workspace elsewhere;
                    dbf::WorkArea& a = elsewhere.select(1);
                    if (!a.open((fakt / (std::string(name) + ".dbf")).string(), name, dbf::OpenMode::Shared)) return false;
                    for (const char* ix : indexes) a.addIndex((fakt / (std::string(ix) + ".ntx")).string());
                    if (!a.appendBlank()) return false;
                    for (const auto& [field, value] : row) a.fieldPut(testsupport::fieldPass(), field, value);
                    a.commit();
                    a.unlock();
                    return true;
                };
                return appended("ford", {"ford", "fordfa", "fordfal", "forddat", "fordnr", "fordrnr", "fordpnr", "fordvor", "fordsort"},
                                {{"RNR", "R-2026/100"}, {"VORGANG", "815"}, {"TRNR", "AR"}, {"RBETRAG", xb::Value(100.0, 2)},
                                 {"OPSUMME", xb::Value(100.0, 2)}}) &&
                       appended("debit", {"debitd", "debitz", "debita", "debitk"},
                                bookingRow("R-2026/100", "AR", "815", 100, " "));
            });
        })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    ASSERT_TRUE(handOver(1));
    ASSERT_TRUE(second && second->held()) << "the same document handed over elsewhere";
    int receivables = 0;
    for (auto& r : rows("FAKT", "ford.dbf"))
        if (xb::rtrim(r["RNR"].text()) == "R-2026/100") ++receivables;
    EXPECT_EQ(receivables, 1);
    EXPECT_DOUBLE_EQ(receivable("R-2026/100")["RBETRAG"].number(), 119);
    EXPECT_DOUBLE_EQ(receivable("R-2026/100")["OPSUMME"].number(), 119) << "open by what this print changed";
    int booked = 0;
    for (auto& r : rows("FAKT", "debit.dbf"))
        if (xb::rtrim(r["RNR"].text()) == "R-2026/100") ++booked;
    EXPECT_EQ(booked, 1);
    EXPECT_DOUBLE_EQ(booking("R-2026/100")["UMSATZ"].number(), 119);
}

// A partial invoice's payment record goes with its receivable and booking: while another
// workstation holds TEILZAHL the hand-over asks and, given up, writes none of the three
// and says so; once TEILZAHL is free all three are written as one change.
TEST_F(HandOver, APartialInvoicesPaymentRecordGoesWithItsBooking) {
    g<Folders>().veqpfad = inst_.driveFolder("VEQ");
    test::makeCatalogueTable(inst_.folder("VEQ"), "TEILZAHL");
    const fs::path teilzahl = inst_.folder("VEQ") / "teilzahl.dbf";
    invoice("T7", "TR", 59.5, 815);
    const Teilzahlung t{815, xb::Date::fromYmd(2026, 12, 18), 59.5, 19, "1. Abschlag", "T7"};
    g<Network>().netdf = 1;
    g<Network>().abbart = "H";
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    {
        test::OtherWorkstation other(test::OtherWorkstation::locksTable(teilzahl.string()));
        ASSERT_TRUE(other.held());
        s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        s.message("H9010");
        s.message("");
        EXPECT_EQ(SORECH3(nullptr, &t), Uebergabe::Verweigert);
        EXPECT_TRUE(s.done()) << s.transcript();
    }
    EXPECT_EQ(lastMessage(1), "Die Teilzahlungsdatei TEILZAHL.DBF ist an einem anderen Arbeitsplatz gesperrt");
    EXPECT_TRUE(receivable("T7").empty());
    EXPECT_TRUE(booking("T7").empty());
    EXPECT_TRUE(rows("VEQ", "teilzahl.dbf").empty());
    s.message("");
    EXPECT_EQ(SORECH3(nullptr, &t), Uebergabe::Geschrieben);
    EXPECT_TRUE(s.done()) << s.transcript();
    EXPECT_DOUBLE_EQ(receivable("T7")["RBETRAG"].number(), 59.5);
    EXPECT_DOUBLE_EQ(booking("T7")["UMSATZ"].number(), 59.5);
    const auto records = rows("VEQ", "teilzahl.dbf");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(xb::rtrim(records[0].at("RNR").text()), "T7");
    EXPECT_DOUBLE_EQ(records[0].at("BETRAG").number(), 59.5);
    EXPECT_EQ(xb::rtrim(records[0].at("BEMERKUNG").text()), "1. Abschlag");
}

// A TEILZAHL the hand-over of a partial invoice can't open or write is called held only
// where another workstation holds it; damaged (an index file missing or the table's
// header broken at its open, its index broken where the record goes alone) the opener's
// or the reader's message names the damage and the refusal says it is damaged: no
// message claims it is held. Nothing is written.
TEST_F(HandOver, APaymentsTableThatDoesNotOpenIsCalledHeldOnlyWhereItIs) {
    g<Folders>().veqpfad = inst_.driveFolder("VEQ");
    g<Network>().netdf = 1;
    g<Network>().abbart = "H";
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const fs::path folder = inst_.folder("VEQ");
    struct Case {
        const char* what;
        std::function<void()> spoil;       // what keeps TEILZAHL closed
        std::function<void()> expectSaid;  // the messages before the refusal
        const char* why;
        bool held;
    };
    std::unique_ptr<test::OtherWorkstation> other;
    const Case cases[] = {
        {"held elsewhere",
         [&] {
             other = std::make_unique<test::OtherWorkstation>(
                 test::OtherWorkstation::opens((folder / "teilzahl.dbf").string(), dbf::OpenMode::Exclusive));
             ASSERT_TRUE(other->held());
         },
         [&] {
             s.message("H9010");
             s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
             s.message("H9010");
             s.message("H9010");
         },
         "Die Teilzahlungsdatei TEILZAHL.DBF ist an einem anderen Arbeitsplatz gesperrt", true},
        {"an index file missing", [&] { fs::remove(folder / "teilzahl2.ntx"); }, [&] { s.message("H9006"); },
         "Die Teilzahlungsdatei TEILZAHL.DBF ist beschädigt", false},
        {"its header broken",
         [&] {
             std::fstream f(folder / "teilzahl.dbf", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8);
             f.put('\x01').put('\x00');  // a header length shorter than the header
         },
         [&] { s.message(""); }, "Die Teilzahlungsdatei TEILZAHL.DBF ist beschädigt", false},
        // Open already, and no booking file: the record alone, its index found broken.
        {"its index broken on the record alone",
         [&] {
             fs::remove(inst_.folder("FAKT") / "debit.dbf");
             ASSERT_TRUE(teilzahlungenDa());
             std::fstream f(folder / "teilzahl2.ntx", std::ios::in | std::ios::out | std::ios::binary);
             const std::string garbage(4096, '\x7f');
             f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
         },
         [&] { s.message(""); }, "Die Teilzahlungsdatei TEILZAHL.DBF ist beschädigt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().area(area::TEILZAHL).close();
        fs::remove(folder / "teilzahl.dbf");
        test::makeCatalogueTable(folder, "TEILZAHL");
        c.spoil();
        invoice("T7", "TR", 59.5, 815);
        const Teilzahlung t{815, xb::Date::fromYmd(2026, 12, 18), 59.5, 19, "1. Abschlag", "T7"};
        const std::size_t before = s.record().size();
        c.expectSaid();
        s.message("");
        EXPECT_EQ(SORECH3(nullptr, &t), Uebergabe::Verweigert);
        EXPECT_TRUE(s.done()) << s.transcript();
        other.reset();
        EXPECT_EQ(lastMessage(1), c.why);
        for (std::size_t n = before; n < s.record().size(); ++n)
            for (const std::string& line : s.record()[n].lines)
                if (!c.held) {
                    EXPECT_EQ(line.find("gesperrt"), std::string::npos) << line;
                }
        EXPECT_TRUE(receivable("T7").empty());
        if (fs::exists(inst_.folder("FAKT") / "debit.dbf")) {
            EXPECT_TRUE(booking("T7").empty());
        }
        if (HasFailure()) return;
    }
}

// The same for the booking file at the hand-over: held elsewhere it is called held;
// damaged (an index file missing, its header broken) the opener names the damage and the
// refusal calls it damaged, not held. Nothing is written.
TEST_F(HandOver, ABookingFileThatDoesNotOpenIsCalledHeldOnlyWhereItIs) {
    g<Network>().netdf = 1;
    g<Network>().abbart = "H";
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    const fs::path folder = inst_.folder("FAKT");
    std::unique_ptr<test::OtherWorkstation> other;
    struct Case {
        const char* what;
        std::function<void()> spoil, expectSaid;
        const char* why;
    };
    const Case cases[] = {
        {"held elsewhere",
         [&] {
             other = std::make_unique<test::OtherWorkstation>(
                 test::OtherWorkstation::opens((folder / "debit.dbf").string(), dbf::OpenMode::Exclusive));
             ASSERT_TRUE(other->held());
         },
         [&] {
             s.message("H9010");
             s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
             s.message("H9010");
             s.message("H9010");
         },
         "Die Buchungsdatei DEBIT.DBF ist gesperrt"},
        {"an index file missing", [&] { fs::remove(folder / "debitk.ntx"); }, [&] { s.message("H9006"); },
         "Die Buchungsdatei DEBIT.DBF ist beschädigt"},
        {"its header broken",
         [&] {
             std::fstream f(folder / "debit.dbf", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8);
             f.put('\x01').put('\x00');  // a header length shorter than the header
         },
         [&] { s.message(""); }, "Die Buchungsdatei DEBIT.DBF ist beschädigt"},
        {"a second name at it", [&] { fs::create_hard_link(folder / "debit.dbf", folder / "debit.alt"); },
         [&] { s.message(""); }, "Die Buchungsdatei DEBIT.DBF lässt sich nicht öffnen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().area(area::DEBIT).close();
        dbf::workspace().area(area::FORD).close();
        fs::remove(folder / "debit.dbf");
        test::makeCatalogueTable(folder, "DEBIT");
        c.spoil();
        invoice("R7", "AR", 59.5, 815);
        const std::size_t before = s.record().size();
        c.expectSaid();
        s.message("");
        EXPECT_EQ(SORECH3(), Uebergabe::Verweigert);
        EXPECT_TRUE(s.done()) << s.transcript();
        other.reset();
        EXPECT_EQ(lastMessage(1), c.why);
        for (std::size_t n = before; n < s.record().size(); ++n)
            for (const std::string& line : s.record()[n].lines)
                if (std::string(c.what) != "held elsewhere") {
                    EXPECT_EQ(line.find("gesperrt"), std::string::npos) << line;
                }
        EXPECT_TRUE(receivable("R7").empty());
        if (HasFailure()) return;
    }
}

// The open amount is what the paper asks: the gross less the payments on account it
// deducts; where they cover it nothing is open and the receivable is settled, as a paid
// one is; where they exceed it the customer is owed the difference.
TEST_F(HandOver, TheOpenAmountIsWhatThePaymentsOnAccountLeave) {
    struct Case {
        const char* nr;
        double payments, open;
        bool settled;
    };
    for (const Case& c : {Case{"R1", 0, 119, false}, Case{"R2", 100, 19, false}, Case{"R3", 119, 0, true},
                          Case{"R4", 118.99, 0.01, false}, Case{"R5", 150, -31, false}}) {
        SCOPED_TRACE(c.nr);
        invoice(c.nr, "AR", 119, 8150);
        g<InvoiceHandOver>().al_vsumme = c.payments;
        ASSERT_TRUE(handOver(1));
        EXPECT_DOUBLE_EQ(receivable(c.nr)["OPSUMME"].number(), c.open);
        EXPECT_DOUBLE_EQ(receivable(c.nr)["RBETRAG"].number(), 119);
        EXPECT_EQ(receivable(c.nr)["ERL"].logical(), c.settled);
    }
}

// A final invoice its payments on account cover, printed again lower and then as
// before: its open amount moves by what its gross changed, settled only while nothing
// is open.
TEST_F(HandOver, AReprintOfACoveredInvoiceMovesItsOpenAmountByTheChange) {
    struct Step {
        double gross, open;
        bool settled;
    };
    for (const Step& st : {Step{119, 0, true}, Step{116.62, -2.38, false}, Step{119, 0, true}}) {
        SCOPED_TRACE(st.gross);
        invoice("R6", "AR", st.gross, 8150);
        g<InvoiceHandOver>().al_vsumme = 119;
        ASSERT_TRUE(handOver(1));
        EXPECT_DOUBLE_EQ(receivable("R6")["OPSUMME"].number(), st.open);
        EXPECT_EQ(receivable("R6")["ERL"].logical(), st.settled);
    }
    EXPECT_EQ(rows("FAKT", "ford.dbf").size(), 1u);
}

// A receivable as it stood before its invoice was printed again: left open with its
// gross, nothing paid (as covered invoices once were, or with nothing deducted then), it
// is opened with what the paper asks now; one partly paid keeps what was paid.
TEST_F(HandOver, AReprintOpensAnUnpaidReceivableWithWhatItsPaperAsks) {
    struct Case {
        const char* nr;
        double deducted;  // by the first print
        double open;      // then, as it stood (below 0: as written)
        double again;     // deducted by the reprint
        double after;
    };
    for (const Case& c : {Case{"R8", 119, 119, 119, 0}, Case{"R9", 0, 50, 0, 50}, Case{"R10", 0, -1, 119, 0}}) {
        SCOPED_TRACE(c.nr);
        invoice(c.nr, "AR", 119, 8150);
        g<InvoiceHandOver>().al_vsumme = c.deducted;
        ASSERT_TRUE(handOver(1));
        if (c.open >= 0) {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            a.open((inst_.folder("FAKT") / "ford.dbf").string(), "X", dbf::OpenMode::Shared);
            for (a.goTop(); !a.eof() && xb::rtrim(a.fieldGet("RNR").text()) != c.nr; a.skip()) {
            }
            ASSERT_TRUE(a.lockRecord());
            a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(c.open, 2));
            a.fieldPut("ERL", xb::Value(false));
            a.unlock();
        }
        invoice(c.nr, "AR", 119, 8150);
        g<InvoiceHandOver>().al_vsumme = c.again;
        ASSERT_TRUE(handOver(1));
        EXPECT_DOUBLE_EQ(receivable(c.nr)["OPSUMME"].number(), c.after);
        EXPECT_EQ(receivable(c.nr)["ERL"].logical(), c.after == 0);
    }
}

TEST_F(HandOver, MissingJobOrCustomer) {
    // No job: "99999" and the caller's customer number.
    invoice("R1", "AR", 10, 4444);
    g<Session>().persnrdf = 12345;
    ASSERT_TRUE(handOver(1));
    EXPECT_EQ(xb::rtrim(receivable("R1")["VORGANG"].text()), "99999");
    EXPECT_EQ(xb::rtrim(receivable("R1")["FA"].text()), "Schmidt");
    EXPECT_EQ(booking("R1")["GEGEN"].number(), 12345);

    // Job 77 of customer 42, who is missing.
    invoice("R2", "AR", 10, 77);
    ASSERT_TRUE(handOver(2));
    EXPECT_EQ(s.record()[1].lines[1], "Kundensatz zu KD-Nr. 42 nicht vorhanden ");
    EXPECT_EQ(xb::rtrim(receivable("R2")["SORTFELD"].text()), "Firma 42");
    EXPECT_EQ(receivable("R2")["PERSNR"].text(), "   42");
    EXPECT_EQ(xb::rtrim(receivable("R2")["FA"].text()), "");
    EXPECT_EQ(xb::rtrim(booking("R2")["PERSNR"].text()), "");
    EXPECT_EQ(rows("LEDRA", "import.dbf")[1]["GKONTO"].text(), "   42");
}

TEST_F(HandOver, RefusedHandOversWriteNothingAndSaySo) {
    struct Case {
        const char* name;
        double gross;
        bool removeDebit;
    };
    // 999999 is still written: only above it the outside programs can't hold the amount.
    ASSERT_TRUE([&] { invoice("R9", "AR", 999999, 815); return handOver(1); }());
    for (const Case& c : {Case{"too large", 999999.01, false}, Case{"no DEBIT", 50, true}}) {
        SCOPED_TRACE(c.name);
        dbf::workspace().closeAll();
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        if (c.removeDebit) std::filesystem::remove(inst_.folder("FAKT") / "debit.dbf");
        invoice("R10", "AR", c.gross, 8150);
        s.message("");
        EXPECT_EQ(SORECH3(), c.removeDebit ? Uebergabe::Keine : Uebergabe::Verweigert);
        EXPECT_TRUE(s.done()) << s.transcript();
        EXPECT_EQ(lastMessage(), c.removeDebit ? "Beleg R10 wurde nicht übergeben"
                                               : "Beleg R10 wurde nicht übergeben: weder die Forderung noch die "
                                                 "Buchung sind geschrieben");
        EXPECT_TRUE(receivable("R10").empty());
        EXPECT_TRUE(jobDate(8150).empty());
    }
    EXPECT_EQ(rows("LEDRA", "import.dbf").size(), 1u);
    s.message("").answer(false);
    EXPECT_FALSE(uebergabeBereit());
}

// The booking table held by another workstation: neither the receivable nor the booking
// is written, and the message says so and what to do.
TEST_F(HandOver, ALockedBookingTableIsReported) {
    test::OtherWorkstation other(
        test::OtherWorkstation::locksTable((inst_.folder("FAKT") / "debit.dbf").string()));
    ASSERT_TRUE(other.held());
    g<Network>().abbart = "H";
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    s.message("");
    EXPECT_EQ(SORECH3(), Uebergabe::Verweigert);
    EXPECT_TRUE(s.done()) << s.transcript();
    other.release();
    EXPECT_EQ(lastMessage(), "Beleg R-2026/100 wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
    EXPECT_EQ(lastMessage(1), "Die Buchungsdatei ist an einem anderen Arbeitsplatz gesperrt");
    EXPECT_EQ(lastMessage(2), "Bitte den Beleg erneut drucken, sobald sie frei ist");
    EXPECT_TRUE(receivable("R-2026/100").empty());
    EXPECT_TRUE(booking("R-2026/100").empty());
    EXPECT_EQ(xb::rtrim(booking("T1")["ERL"].text()), "");
}

TEST_F(HandOver, CreditNoteMayNotTakeAnInvoicesNumber) {
    ASSERT_TRUE(handOver(1));
    invoice("r-2026/100", "GR", -20, 815);
    EXPECT_FALSE(handOver(1));
    EXPECT_EQ(receivable("R-2026/100")["RBETRAG"].number(), 119);
    s.message("");
    EXPECT_FALSE(belegnummerFrei("R-2026/100", "GR"));
    EXPECT_TRUE(belegnummerFrei("R-2026/100", "AR"));
    EXPECT_TRUE(belegnummerFrei("R-2026/1000", "GR"));
}

TEST_F(HandOver, QuestionToTheSiblingProgram) {
    g<FirmSettings>().faktexe = true;
    g<PrintOptions>().ruebergabe = true;
    // "N": no receivable, no booking, no import record; the job still gets its date.
    s.dialog("Übergabe Rechnung").type("faktant", "N").press("OK");
    EXPECT_EQ(SORECH3(), Uebergabe::Keine);
    EXPECT_TRUE(receivable("R-2026/100").empty());
    EXPECT_TRUE(booking("R-2026/100").empty());
    EXPECT_TRUE(rows("LEDRA", "import.dbf").empty());
    EXPECT_EQ(jobDate(815), xb::Date::fromYmd(2026, 12, 18));
    // Cancelled: nothing, and it is said.
    g<JobContext>().datumdf = xb::Date::fromYmd(2026, 12, 30);
    s.dialog("Übergabe Rechnung").press("Abbruch");
    s.message("");
    EXPECT_EQ(SORECH3(), Uebergabe::Verweigert);
    EXPECT_TRUE(s.done()) << s.transcript();
    EXPECT_EQ(lastMessage(1), "Die Übergabe wurde abgebrochen");
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(jobDate(815), xb::Date::fromYmd(2026, 12, 18));
}

// A partial invoice is taken back by one invoice of its job: the first one booked, whose
// reprints deduct it again; a second invoice of the job deducts it no more, nor the payments
// on account typed for the job, and its hand-over takes nothing back again. A taking back
// that names no invoice (an earlier version's) is the first invoice's as well.
TEST_F(HandOver, APartialInvoiceTakenBackByOneInvoiceIsNotTakenBackByAnother) {
    const auto deducts = [](const char* beleg) {
        EXPECT_TRUE(debitDa());
        const Abzuege a = abzuegeDerRechnung(dbf::workspace().area(area::DEBIT), "815", beleg);
        std::string out;
        for (const Abschlag& t : a.teilrechnungen) out += t.rnr + (t.zurueck ? " taken back " : " ");
        return out + (a.anzahlungen ? "with payments" : "no payments");
    };
    struct Case {
        const char* what;
        std::vector<Row> debit;
    };
    const std::vector<Case> cases = {
        {"taken back by the first invoice's hand-over", {bookingRow("T1", "TR", "815", 119, " ")}},
        {"taken back by an earlier version, naming no invoice",
         {bookingRow("T1", "TR", "815", 119, "J"), bookingRow("R-2026/100", "AR", "815", 119, " "),
          [] {
              Row r = bookingRow("T1/S", "TR", "815", -119, "J");
              r["BTEXT"] = xb::Value("Verrechnung Teilrechnung T1");
              return r;
          }()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD");
        test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", c.debit);
        open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
        open(area::VORDAT, "VORDAT", {"VORDAT"});
        if (c.debit.size() == 1) {
            EXPECT_EQ(deducts("R-2026/100"), "T1 with payments");
            invoice("R-2026/100", "AR", 119, 815);
            ASSERT_TRUE(handOver(1));
        }
        EXPECT_EQ(deducts("R-2026/100"), "T1 taken back with payments");
        EXPECT_EQ(deducts("R-2026/101"), "no payments");
        EXPECT_EQ(deducts(""), "no payments");
        invoice("R-2026/101", "AR", 50, 815);
        ASSERT_TRUE(handOver(1));
        EXPECT_EQ(deducts("R-2026/101"), "no payments");
        EXPECT_EQ(deducts("R-2026/100"), "T1 taken back with payments");
        std::size_t takenBack = 0;
        for (const std::string& b : bookings()) takenBack += b.starts_with("T1/S");
        EXPECT_EQ(takenBack, 1u) << ::testing::PrintToString(bookings());
        EXPECT_EQ(carriedWith(0), 11900 + 5000);
    }
}

// A correction that brings an invoice handed over back to its amount comes to 0,00: it is
// marked handed over with its write, since no run hands a booking of nothing over.
TEST_F(HandOver, ACorrectionBackToTheAmountHandedOverIsMarkedHandedOver) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD");
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", {bookingRow("R-2026/100", "AR", "815", 119, "J")});
    open(area::PERSDAT, "PERSDAT", {"PERSDAT"});
    open(area::VORDAT, "VORDAT", {"VORDAT"});
    invoice("R-2026/100", "AR", 129, 815);
    ASSERT_TRUE(handOver(2));
    EXPECT_EQ(bookings(), (std::vector<std::string>{"R-2026/100 119.00 J", "R-2026/100/K1 10.00"}));
    invoice("R-2026/100", "AR", 119, 815);
    ASSERT_TRUE(handOver(1));
    EXPECT_EQ(bookings(), (std::vector<std::string>{"R-2026/100 119.00 J", "R-2026/100/K1 0.00 J"}));
    EXPECT_EQ(carriedWith(11900), 11900);
}

TEST(HandOverNumbers, OpenItemNumberAndCounterAccount) {
    struct Num { const char* rnr; double op; };
    for (const Num& n : {Num{"AB-1/C2x3", 123}, Num{"RE-ABC", 0}, Num{"123456789012", 1234567890}})
        EXPECT_EQ(opnummer(n.rnr), n.op) << n.rnr;
    struct Acc { double konto, gegen; };
    for (const Acc& a : {Acc{4711, 99999}, Acc{12345, 12345}, Acc{0, 0}, Acc{1, 99999}, Acc{10000, 10000}})
        EXPECT_EQ(gegenkonto(a.konto), a.gegen) << a.konto;
}

}  // namespace
}  // namespace veq
