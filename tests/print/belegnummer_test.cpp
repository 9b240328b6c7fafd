// The numbering of invoices and credit notes: counters of the circles, typed numbers,
// reprints, numbers of other documents, giving a number back, two workstations at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "print/belegbuch.h"
#include "print/belegdruck.h"
#include "print/belegnummer.h"
#include "print/buchungsnummer.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "tables/ledgerlayouts.h"
#include "ui/headless/script.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

class Numbering : public ::testing::Test {
protected:
    void SetUp() override {
        g<Folders>().stpfad = inst_.driveFolder("STAMM");
        g<Folders>().faktpfad = inst_.driveFolder("FAKT");
        g<Folders>().veqpfad = inst_.driveFolder("STAMM");  // the kept numbers beside the tables
        g<DialogState>().wnr = "H0001";
        counters("1000");
        test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT",
                                 {{{"VORGANG", xb::Value(815)}, {"RNR", "0500"}},
                                  {{"VORGANG", xb::Value(816)}, {"GNR", "G0007"}}});
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                                 {{{"RNR", "0998"}, {"TRNR", "AR"}, {"VORGANG", "815"}},
                                  {{"RNR", "0997"}, {"TRNR", "AR"}, {"VORGANG", "900"}},
                                  {{"RNR", "1200"}, {"TRNR", "GR"}, {"VORGANG", "815"}}});
    }
    void TearDown() override { dbf::workspace().closeAll(); }

    void counters(const char* r, const char* r1 = "A1", const char* r2 = "B1", const char* gn = "G0010") {
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1",
                                 {{{"RNUMMER", r}, {"RNUMMER1", r1}, {"RNUMMER2", r2}, {"GNUMMER", gn}}});
    }
    void openJobsAndReceivables() {
        dbf::workspace().select(area::VORDAT);
        ASSERT_TRUE(netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"}));
        dbf::workspace().select(area::FORD);
        ASSERT_TRUE(netopen("FORD", "S", 6, 0, g<Folders>().faktpfad,
                            {"FORD", "FORDFA", "FORDFAL", "FORDDAT", "FORDNR", "FORDRNR"}));
    }
    // An immediate invoice of customer 1 for 50,00 typed under the number 0990: its number
    // drawn and, where that is granted, the invoice written back; the tables closed after.
    GezogeneNummer immediateInvoiceUnder0990() {
        openJobsAndReceivables();
        s.tolerateMessages("H0001");
        Beleg b;
        b.trnr = "SR";
        b.annummer = "0990";
        b.kunde = "1";
        b.vorgang = 0;
        b.datum = g<Session>().arbdatum;
        const GezogeneNummer n = belegVorbereiten(b, 50);
        if (n.ok) {
            g<Session>().persnrdf = 1;
            PassVars totals;
            totals.al_sbrutto = totals.msumme = 50;
            belegZurueckschreiben(b, n, totals);
        }
        dbf::workspace().closeAll();
        return n;
    }
    std::string counter(const char* field) {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        a.open((inst_.folder("STAMM") / "fikonst1.dbf").string(), "X", dbf::OpenMode::Shared);
        a.goTop();
        return xb::alltrim(a.fieldGet(field).text());
    }

    test::Installation inst_;
    ui::headless::Script s;
};

// The list of numbers given out and not booked: "R 0999-1000", "G G0007: <its carrier>".
using Gaps = std::vector<std::string>;
Gaps gaps() {
    Gaps out;
    for (const Nummernluecke& l : ungebuchteNummern())
        out.push_back(std::string(l.gutschrift ? "G " : "R ") + l.von + (l.bis == l.von ? "" : "-" + l.bis) +
                      (l.traeger.empty() ? "" : ": " + l.traeger));
    return out;
}

TEST(NumberOrder, TextBeforeTheDigitsFirstThenTheirValue) {
    struct Case { const char* a; const char* b; int order; };
    for (const Case& c : {Case{"R998", "R1000", -1}, Case{"R1000", "R999", 1}, Case{"0998", "1000", -1},
                          Case{"R2024-0099/", "R2024-0099", 0}, Case{"A5", "B1", -1}, Case{"", "1", -1},
                          Case{"r10", "R010", 0}})
        EXPECT_EQ(belegnummernVergleich(c.a, c.b), c.order) << c.a << " : " << c.b;
    struct Circle { Belegart art; int kreis; const char* feld; };
    for (const Circle& c : {Circle{Belegart::Rechnung, 0, "RNUMMER"}, Circle{Belegart::Rechnung, 1, "RNUMMER"},
                            Circle{Belegart::Rechnung, 2, "RNUMMER1"}, Circle{Belegart::Rechnung, 3, "RNUMMER2"},
                            Circle{Belegart::Rechnung, 7, "RNUMMER"}, Circle{Belegart::Gutschrift, 2, "GNUMMER"}})
        EXPECT_EQ(zaehlerfeld(c.art, c.kreis), c.feld);
}

TEST_F(Numbering, TypedAndKeptNumbersMoveTheCounter) {
    struct Case {
        const char* counterBefore;
        const char* typed;
        bool kept;
        const char* number;
        const char* counterAfter;
    };
    for (const Case& c : {Case{"1000", "1000", false, "1000", "1001"}, Case{"1000", "1500", false, "1500", "1501"},
                          Case{"R999", "R999", false, "R999", "R1000"},
                          Case{"R2024-0099", "R2024-0099/", false, "R2024-0099/", "R2024-0100"},
                          // A kept proposal takes the counter as it stands at print time.
                          Case{"R1005", "R1000", true, "R1005", "R1006"},
                          // A counter that never numbered starts from its start number.
                          Case{"", "", true, "10000", "10001"}}) {
        SCOPED_TRACE(c.typed);
        counters(c.counterBefore);
        const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, c.typed, c.kept, 815, "AR");
        ASSERT_TRUE(n.ok);
        EXPECT_EQ(n.nummer, c.number);
        EXPECT_EQ(counter("RNUMMER"), c.counterAfter);
    }
    counters("1000");
    ASSERT_TRUE(belegnummerZiehen(Belegart::Gutschrift, 1, "", true, 815, "GR").ok);
    EXPECT_EQ(counter("GNUMMER"), "G0011");
    ASSERT_TRUE(belegnummerZiehen(Belegart::Rechnung, 3, "", true, 815, "AR").ok);
    EXPECT_EQ(counter("RNUMMER2"), "B2");
    EXPECT_EQ(counter("RNUMMER"), "1000");
    counters("1000", "A1", "B1", "");
    const GezogeneNummer credit = belegnummerZiehen(Belegart::Gutschrift, 1, "", true, 815, "GR");
    ASSERT_TRUE(credit.ok);
    EXPECT_EQ(credit.nummer, "90000") << "credit notes in a range of their own";
}

// A number given out that no receivable carries is named: one a printout drew and never
// booked (killed after the draw), and those a typed number above the counter left below
// it; each counter within its own circle; a number a job holds without a booking is
// named with its job.
TEST_F(Numbering, NumbersGivenOutThatNoReceivableCarriesAreNamed) {
    const std::string jobs[] = {"R 0500: Rechnung 0500 von Auftrag 815 (im Auftrag vermerkt)",
                                "G G0007: Gutschrift G0007 von Auftrag 816 (im Auftrag vermerkt)"};
    EXPECT_EQ(gaps(), (Gaps{"R 0999", jobs[0], jobs[1]})) << "below the counter 1000: 0997 and 0998 booked";

    ASSERT_TRUE(belegnummerZiehen(Belegart::Rechnung, 1, "", true, 815, "AR").ok);  // its print killed
    EXPECT_EQ(gaps(), (Gaps{"R 0999-1000", jobs[0], jobs[1]}));

    dbf::workspace().closeAll();
    counters("1010", "A5", "1003", "G0010");
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                             {{{"RNR", "1000"}, {"TRNR", "AR"}}, {{"RNR", "1002"}, {"TRNR", "AR"}},
                              {{"RNR", "1004"}, {"TRNR", "TR"}}, {{"RNR", "A3"}, {"TRNR", "AR"}},
                              {{"RNR", "A4"}, {"TRNR", "AR"}}, {{"RNR", "G0007"}, {"TRNR", "GR"}},
                              {{"RNR", "1001"}, {"TRNR", "GR"}}});
    // RNUMMER2 (1003) ends the circle below it; RNUMMER (1010) begins at it. The credit
    // note 1001 books its number; G0007 is booked now.
    EXPECT_EQ(gaps(), (Gaps{"R 1005-1009", "G G0008-G0009", jobs[0]}));
}

// Each number is one counter's: a number that would move a counter into another
// counter's range is refused, typed or proposed, and the message names that range and
// the counter's own; the counter stays. Within its range, up to its last number, it moves.
TEST_F(Numbering, ANumberOfAnotherCountersRangeIsRefused) {
    struct Case {
        Belegart art;
        int kreis;
        const char* typed;  // empty: the proposal kept
        const char* feld;
        const char* before;
        const char* after;
        std::vector<std::string> told;  // the refusal; none where the draw is done
    };
    const std::string circle1 = "Der Nummernkreis 1 der Rechnungen reicht von 10000 bis 19999; bitte eine Nummer darin wählen";
    for (const Case& c :
         {Case{Belegart::Rechnung, 1, "20005", "RNUMMER", "10003", "10003",
               {"Die Nummer 20005 gehört zum Nummernkreis 2 der Rechnungen (ab 20000)", circle1}},
          Case{Belegart::Rechnung, 1, "90001", "RNUMMER", "10003", "10003",
               {"Die Nummer 90001 gehört zum Nummernkreis der Gutschriften (ab 90000)", circle1}},
          Case{Belegart::Rechnung, 3, "90000", "RNUMMER2", "30000", "30000",
               {"Die Nummer 90000 gehört zum Nummernkreis der Gutschriften (ab 90000)",
                "Der Nummernkreis 3 der Rechnungen reicht von 30000 bis 89999; bitte eine Nummer darin wählen"}},
          Case{Belegart::Rechnung, 1, "15000", "RNUMMER", "10003", "15001", {}},
          Case{Belegart::Rechnung, 2, "29999", "RNUMMER1", "20001", "30000", {}},
          Case{Belegart::Rechnung, 2, "", "RNUMMER1", "30000", "30000",
               {"Die Nummer 30000 gehört zum Nummernkreis 3 der Rechnungen (ab 30000)",
                "Der Zähler RNUMMER1 ist am Ende seines Nummernkreises; bitte ihn in den Firmenkonstanten neu setzen"}},
          Case{Belegart::Gutschrift, 1, "95000", "GNUMMER", "90002", "95001", {}}}) {
        SCOPED_TRACE(std::string(c.feld) + " " + c.typed);
        dbf::workspace().closeAll();
        test::Row fikonst1 = {{"RNUMMER", "10003"}, {"RNUMMERAB", "10000"}, {"RNUMMER1", "20001"},
                              {"RNUMMER1AB", "20000"}, {"RNUMMER2", "30000"}, {"RNUMMER2AB", "30000"},
                              {"GNUMMER", "90002"}, {"GNUMMERAB", "90000"}};
        fikonst1[c.feld] = c.before;
        test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1", {fikonst1});
        ui::headless::MessageExpectation* told = c.told.empty() ? nullptr : &s.message("");
        const GezogeneNummer n = belegnummerZiehen(c.art, c.kreis, c.typed, c.typed == std::string_view(""), 815,
                                                   c.art == Belegart::Gutschrift ? "GR" : "AR");
        EXPECT_EQ(n.ok, c.told.empty());
        EXPECT_TRUE(s.done()) << s.transcript();
        if (told) {
            EXPECT_EQ(std::vector<std::string>(told->lines().begin() + 1, told->lines().end()), c.told);  // after the help id
        }
        dbf::workspace().closeAll();
        EXPECT_EQ(counter(c.feld), c.after);
    }
}

// Each counter's numbers are read from its own range: a counter moved into another's
// range (by a number typed before the draw refused that) names the numbers it passed in
// its own range and none of the ranges above, and the counters above name theirs.
TEST_F(Numbering, EachCountersNumbersAreReadFromItsOwnRange) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(815)}}});
    dbf::workspace().closeAll();
    test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1",
                             {{{"RNUMMER", "90002"}, {"RNUMMERAB", "10000"}, {"RNUMMER1", "20002"},
                               {"RNUMMER1AB", "20000"}, {"RNUMMER2", "30000"}, {"RNUMMER2AB", "30000"},
                               {"GNUMMER", "90001"}, {"GNUMMERAB", "90000"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                             {{{"RNR", "10000"}, {"TRNR", "AR"}}, {{"RNR", "10001"}, {"TRNR", "AR"}},
                              {{"RNR", "19999"}, {"TRNR", "AR"}}, {{"RNR", "20000"}, {"TRNR", "AR"}},
                              {{"RNR", "90001"}, {"TRNR", "AR"}}});
    // 90000: a credit note's print killed after its draw.
    EXPECT_EQ(gaps(), (Gaps{"R 10002-19998", "R 20001", "G 90000"}));
}

// A workstation killed inside its print after it drew a number: a child process that
// draws and is killed before anything books the number.
void killedAfterDraw(Belegart art, int kreis, const char* trnr) {
    dbf::workspace().closeAll();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!belegnummerZiehen(art, kreis, "", true, 815, trnr).ok) std::_Exit(1);
        ::kill(::getpid(), SIGKILL);
        std::_Exit(2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// Where the record keeps where each counter's drawing began, every number drawn from
// there and never booked is named: one of a print killed below every booked number, one
// with nothing booked in its circle; nothing below the beginning but what lies between
// two booked numbers, so a counter set by hand names none of the numbers it passed over.
TEST_F(Numbering, EveryNumberDrawnSinceTheCounterBeganAndNeverBookedIsNamed) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(815)}}});
    struct Case {
        const char* what;
        Belegart art;
        int kreis;
        const char* trnr;
        std::vector<const char*> booked;  // invoices, each booked after the killed print
        Gaps named;
    };
    for (const Case& c : {Case{"below every booked number", Belegart::Rechnung, 1, "AR", {"1001", "1002"}, {"R 1000"}},
                          Case{"nothing booked", Belegart::Rechnung, 1, "AR", {}, {"R 1000"}},
                          Case{"circle 2, nothing booked", Belegart::Rechnung, 2, "AR", {}, {"R A5"}},
                          Case{"a credit note", Belegart::Gutschrift, 1, "GR", {"1000"}, {"G G0010"}},
                          // The counter set by hand from 0990 to 1000 after 0980 to 0989
                          // were booked, 0985 spent: 0990 to 0999 were never drawn.
                          Case{"set by hand", Belegart::Rechnung, 1, "AR", {}, {"R 0985", "R 1000"}}}) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1",
                                 {{{"RNUMMER", "1000"}, {"RNUMMERAB", "1000"}, {"RNUMMER1", "A5"},
                                   {"RNUMMER1AB", "A5"}, {"RNUMMER2", "B1"}, {"RNUMMER2AB", "B1"},
                                   {"GNUMMER", "G0010"}, {"GNUMMERAB", "G0010"}}});
        std::vector<test::Row> ford;
        if (std::string_view(c.what) == "set by hand")
            for (int n = 980; n < 990; ++n)
                if (n != 985) ford.push_back({{"RNR", "0" + std::to_string(n)}, {"TRNR", "AR"}});
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD", ford);
        killedAfterDraw(c.art, c.kreis, c.trnr);
        EXPECT_EQ(gaps(), c.named) << "spent, nothing booked yet";
        if (c.booked.empty()) continue;
        dbf::workspace().closeAll();
        for (const char* rnr : c.booked) {
            ASSERT_TRUE(belegnummerZiehen(Belegart::Rechnung, 1, "", true, 815, "AR").ok);
            ford.push_back({{"RNR", rnr}, {"TRNR", "AR"}});
            dbf::workspace().closeAll();
        }
        test::makeCatalogueTable(inst_.folder("FAKT"), "FORD", ford);
        EXPECT_EQ(gaps(), c.named) << "booked above it";
    }
}

// A counter set by hand (the firm constants write the counter and its begin field) into
// the range of another counter that has given out a number nothing books yet: that number
// stays given out. It is still named, and the counter set by hand does not draw it again.
TEST_F(Numbering, ACounterSetByHandIntoAnotherRangeNeitherHidesNorRedrawsItsNumbers) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(815)}}});
    dbf::workspace().closeAll();
    test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1",
                             {{{"RNUMMER", "10003"}, {"RNUMMERAB", "10000"}, {"RNUMMER1", "20001"},
                               {"RNUMMER1AB", "20000"}, {"RNUMMER2", "30000"}, {"RNUMMER2AB", "30000"},
                               {"GNUMMER", "90000"}, {"GNUMMERAB", "90000"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                             {{{"RNR", "10000"}, {"TRNR", "AR"}}, {{"RNR", "10001"}, {"TRNR", "AR"}},
                              {{"RNR", "10002"}, {"TRNR", "AR"}}, {{"RNR", "20000"}, {"TRNR", "AR"}}});
    killedAfterDraw(Belegart::Rechnung, 2, "AR");  // 20001 spent by circle 2
    ASSERT_EQ(gaps(), (Gaps{"R 20001"}));
    {
        // Circle 1 set by hand to 20001, as the firm constants store it.
        dbf::workspace().closeAll();
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open((inst_.folder("STAMM") / "fikonst1.dbf").string(), "X", dbf::OpenMode::Shared));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(testsupport::fieldPass(), "RNUMMER", xb::Value("20001"));
        a.fieldPut(testsupport::fieldPass(), "RNUMMERAB", xb::Value("20001"));
        a.unlock();
    }
    EXPECT_EQ(gaps(), (Gaps{"R 20001"})) << "circle 2's spent number vanishes from the list";
    s.tolerateMessages("H0001");
    const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, "", true, 815, "AR");
    EXPECT_FALSE(n.ok && n.nummer == "20001") << "circle 1 gives out 20001, which circle 2 gave out before";
}

// A master backup restored from before circle 1 was set by hand from 10003 to 15000: the
// restore holds the counter at 15003, above the numbers drawn since, and the numbers the
// hand passed over (10003 to 14999) were never given out, so none is named.
TEST_F(Numbering, ACounterHeldAtARestoreNamesNoNumberItsSettingByHandPassedOver) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(815)}}});
    dbf::workspace().closeAll();
    // The backup's record: before the setting by hand.
    test::makeCatalogueTable(inst_.folder("STAMM"), "FIKONST1",
                             {{{"RNUMMER", "10003"}, {"RNUMMERAB", "10000"}, {"RNUMMER1", "20000"},
                               {"RNUMMER1AB", "20000"}, {"RNUMMER2", "30000"}, {"RNUMMER2AB", "30000"},
                               {"GNUMMER", "90000"}, {"GNUMMERAB", "90000"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                             {{{"RNR", "10000"}, {"TRNR", "AR"}}, {{"RNR", "10001"}, {"TRNR", "AR"}},
                              {{"RNR", "10002"}, {"TRNR", "AR"}}, {{"RNR", "15000"}, {"TRNR", "AR"}},
                              {{"RNR", "15001"}, {"TRNR", "AR"}}, {{"RNR", "15002"}, {"TRNR", "AR"}}});
    const std::vector<Zaehlerhebung> gehoben = belegzaehlerHalten({{"RNUMMER", "15003"}, {"RNUMMER1", "20000"},
                                                                   {"RNUMMER2", "30000"}, {"GNUMMER", "90000"}},
                                                                  {});
    ASSERT_EQ(gehoben.size(), 1u);
    EXPECT_EQ(gehoben[0].auf, "15003");
    dbf::workspace().closeAll();
    EXPECT_EQ(gaps(), Gaps{}) << "10003 to 14999 named as given out and never booked";
}

// A document number is no longer than its bookings leave room for in DEBIT's 15
// characters up to its ninth correction ("…/K9"): 12. A longer one, typed or the
// counter's own, is refused before the counter moves, with or without the booking file,
// and the message names its length and the longest allowed; the firm constants refuse
// such a counter the same way.
TEST_F(Numbering, ANumberLongerThanItsBookingsHoldIsRefused) {
    struct Case {
        const char* number;
        bool ok;
    };
    const Case cases[] = {{"RE-26-000001", true},    {"000000009999", true},     {"RE-2026-00001", false},
                          {"RE-2026-000001", false}, {"R2026-000000001", false}, {"R2026-0000000001", false}};
    for (const bool debit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.number) + (debit ? " with DEBIT.DBF" : " without DEBIT.DBF"));
            const std::string length = std::to_string(std::string(c.number).size());
            for (const bool kept : {false, true}) {
                counters(kept ? c.number : "1000");
                if (debit) test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", {});
                const ui::headless::MessageExpectation* said = c.ok ? nullptr : &s.message("");
                const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, c.number, kept, 815, "AR");
                EXPECT_EQ(n.ok, c.ok);
                if (c.ok) continue;
                EXPECT_TRUE(s.done()) << "the refusal is said";
                EXPECT_EQ(counter("RNUMMER"), kept ? c.number : "1000");
                ASSERT_GE(said->lines().size(), 3u);
                EXPECT_EQ(said->lines().at(1).rfind("Die Nummer " + std::string(c.number) + " hat " + length +
                                                        " Zeichen, eine Belegnummer höchstens 12",
                                                    0),
                          0u)
                    << said->lines().at(1);
            }
            counters("1000");
            std::string warum;
            {
                dbf::Workspace ws;
                dbf::WorkArea& fikonst1 = ws.select(1);
                ASSERT_TRUE(fikonst1.open((inst_.folder("STAMM") / "fikonst1.dbf").string(), "X",
                                          dbf::OpenMode::Shared));
                fikonst1.goTop();
                ASSERT_TRUE(fikonst1.lockRecord());
                warum = belegzaehlerSetzen(fikonst1, "RNUMMER", c.number);
                fikonst1.unlock();
            }
            EXPECT_EQ(warum.empty(), c.ok) << warum;
            if (!c.ok) {
                EXPECT_EQ(warum.rfind("hat " + length + " Zeichen, eine Belegnummer höchstens 12", 0), 0u) << warum;
            }
            EXPECT_EQ(counter("RNUMMER"), c.ok ? c.number : "1000");
        }
    }
}

// A counter whose own number passes but whose later numbers, counted on within its width,
// have the form of another's booking ("RE/K01" gives "RE/K10", the tenth correction of
// "RE") is refused when set, with the first such number named: the draw would refuse each
// of them. A counter whose numbers never take such a form is set.
TEST_F(Numbering, ACounterThatWouldGiveANumberOfAnothersBookingFormIsRefused) {
    struct Case {
        const char* counter;
        const char* later;  // blank: set
    };
    const Case cases[] = {{"RE/K01", "RE/K10"}, {"RE/K0001", "RE/K1000"}, {"RE/K0", "RE/K1"},
                          {"RE/S01", ""},       {"RE-K01", ""},           {"10000", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        counters("1000");
        std::string warum;
        {
            dbf::Workspace ws;
            dbf::WorkArea& fikonst1 = ws.select(1);
            ASSERT_TRUE(fikonst1.open((inst_.folder("STAMM") / "fikonst1.dbf").string(), "X", dbf::OpenMode::Shared));
            fikonst1.goTop();
            ASSERT_TRUE(fikonst1.lockRecord());
            warum = belegzaehlerSetzen(fikonst1, "RNUMMER", c.counter);
            fikonst1.unlock();
        }
        const std::string later = c.later;
        if (later.empty()) {
            EXPECT_EQ(warum, "");
            EXPECT_EQ(counter("RNUMMER"), c.counter);
            continue;
        }
        EXPECT_EQ(warum, "gibt später die Nummer " + later + " aus: sie " + belegnummerFehler(later));
        EXPECT_EQ(counter("RNUMMER"), "1000");
    }
}

// The reader of a booking's number is the maker's inverse over every document number the
// counters, the draw and a typed number accept: drawn of every width up to the longest
// allowed, of the letters a number is made of and those of the endings, each accepted one's
// bookings (its own, its taking back, each correction up to the last it takes) fit DEBIT
// whole and read back as that document's; every refused one is refused for its length or
// because it reads as another's booking.
TEST(BookingNumbers, TheReaderIsTheMakersInverseOverEveryAcceptedNumber) {
    long bookingText = 0;
    for (const auto& f : debitstruct())
        if (f.name == "BTEXT") bookingText = f.len;
    ASSERT_GT(bookingText, 0);
    std::mt19937 draw(145);
    const std::string letters = "0123456789RESGK/-.";
    std::size_t accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t width = 1 + draw() % (laengsteBelegnummer() + 1);
        std::string nummer;
        for (std::size_t c = 0; c < width; ++c) nummer += letters[draw() % letters.size()];
        const std::string fehler = belegnummerFehler(nummer);
        const Buchung eigen = buchungVon(nummer);
        if (!fehler.empty()) {
            EXPECT_TRUE(width > laengsteBelegnummer() || eigen.art != Buchungsart::Beleg) << nummer << ": " << fehler;
            continue;
        }
        ++accepted;
        ASSERT_EQ(eigen, (Buchung{nummer, Buchungsart::Beleg, 0})) << nummer;
        ASSERT_EQ(buchungVon(buchungsnummer(nummer, Buchungsart::Verrechnung)),
                  (Buchung{nummer, Buchungsart::Verrechnung, 0}))
            << nummer;
        ASSERT_TRUE(passtInBuchungsdatei(buchungsnummer(nummer, Buchungsart::Verrechnung))) << nummer;
        // The taking back's booking text names the final invoice whole, with room to spare.
        const std::string text = verrechnungstext(nummer);
        ASSERT_LT(static_cast<long>(xb::len(text)), bookingText) << text;
        ASSERT_EQ(verrechnendeRechnung(text), nummer) << text;
        for (int n = 1; n <= kHoechsteBerichtigung; ++n) {
            const std::string k = buchungsnummer(nummer, Buchungsart::Berichtigung, n);
            ASSERT_EQ(buchungVon(k), (Buchung{nummer, Buchungsart::Berichtigung, n})) << k;
            ASSERT_TRUE(passtInBuchungsdatei(k)) << k;
        }
    }
    EXPECT_GT(accepted, 1000u) << "the draw reached accepted numbers";
}

// A document number of the form of another's booking is refused, the form named; the
// forms of a number that only resembles one pass.
TEST(BookingNumbers, ANumberOfTheFormOfAnothersBookingIsRefused) {
    struct Case {
        const char* nummer;
        const char* fehler;  // blank: accepted
    };
    const Case cases[] = {
        {"10000/K1", "hat die Form der 1. Berichtigung von Beleg 10000 (…/K1), eine Belegnummer endet nie auf /K mit einer Zahl"},
        {"RE/K1000", "hat die Form der 1000. Berichtigung von Beleg RE (…/K1000), eine Belegnummer endet nie auf /K mit einer Zahl"},
        {"10000/s", "hat die Form der Verrechnung von Teilrechnung 10000 (…/S), eine Belegnummer endet nie so"},
        {"R7/K2/S", "hat die Form der Verrechnung von Teilrechnung R7 (…/S), eine Belegnummer endet nie so"},
        {"RE/K01", ""},
        {"RE/K", ""},
        {"/S", ""},
        {"/K1", ""},
        {"10000/KA", ""},
        {"RE-26-000001", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(belegnummerFehler(c.nummer), c.fehler) << c.nummer;
    EXPECT_EQ(buchungVon("R7/K2/S"), (Buchung{"R7", Buchungsart::Verrechnung, 2})) << "an earlier version's";
}

TEST_F(Numbering, NumbersBelowTheCounterOrOfOtherDocuments) {
    openJobsAndReceivables();
    struct Case {
        const char* typed;
        double job;
        const char* trnr;
        bool ok;
    };
    for (const Case& c : {Case{"0998", 815, "AR", true},    // this job's receivable printed again
                          Case{"0500", 815, "AR", true},   // this job's invoice number
                          Case{"0998", 816, "AR", false},   // another job's receivable
                          Case{"0997", 815, "AR", false},   // below the counter, not this job's
                          Case{"0996", 815, "AR", false},   // below the counter, nobody's
                          Case{"1200", 815, "AR", false},   // a credit note carries it
                          Case{"0500", 816, "AR", false},  // another job's invoice
                          Case{"G0007", 815, "GR", false}}) {
        SCOPED_TRACE(c.typed);
        if (!c.ok) s.message("");
        const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, c.typed, false, c.job, c.trnr);
        EXPECT_EQ(n.ok, c.ok);
        EXPECT_FALSE(n.vorgerueckt);
        EXPECT_TRUE(s.done()) << s.transcript();
    }
    EXPECT_EQ(counter("RNUMMER"), "1000");
    EXPECT_EQ(dbf::workspace().area(area::FORD).order(), 1);  // as it stood
}

// An immediate invoice has no job: the bookings of a customer's earlier immediate
// invoices stay after their receivables were paid and cleared. A booking written while
// its customer was not on file keeps no customer number: it can't show the document is
// the asker's, and its number is another document's for every customer (typed for an
// immediate invoice it is refused, the counter stays). A booking under the customer's
// number is his own (his reprint; the number is given to no other customer while a
// booking carries it).
TEST_F(Numbering, AnImmediateInvoicesBookedNumberIsOnlyItsCustomersReprint) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT",
                             {{{"PERSNR", "    1"}, {"KURZNAME", "SCHMIDT"}, {"ADR1", "Karl Schmidt"}},
                              {{"PERSNR", "    2"}, {"KURZNAME", "MEIER"}, {"ADR1", "Muster GmbH"}}});
    // Booked and handed over; their receivables paid and cleared from FORD.
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT",
                             {{{"RNR", "0990"}, {"ART", "SR"}, {"PERSNR", "    1"}, {"VORGANG", "99999"},
                               {"UMSATZ", xb::Value(119.0, 2)}, {"ERL", "J"}},
                              {{"RNR", "0991"}, {"ART", "SR"}, {"VORGANG", "99999"},
                               {"UMSATZ", xb::Value(238.0, 2)}, {"ERL", "J"}}});
    struct Case {
        const char* what;
        const char* typed;
        const char* kunde;
        const char* kundenname;  // PERSDAT's ADR1 of that number now
        bool own;
    };
    for (const Case& c : {Case{"the customer it was booked for", "0990", "1", "Karl Schmidt", true},
                          Case{"another customer", "0990", "2", "Muster GmbH", false},
                          Case{"a booking that keeps no customer, for customer 2", "0991", "2", "Muster GmbH", false},
                          Case{"a booking that keeps no customer, for customer 1", "0991", "1", "Karl Schmidt", false}}) {
        SCOPED_TRACE(c.what);
        dbf::workspace().closeAll();
        ASSERT_EQ(kundenkennung(c.kunde), c.kundenname);
        const Belegbesitz b = belegbesitz(c.typed, {"SR", 0, c.kunde, c.kundenname});
        EXPECT_EQ(b.eigen, c.own);
        EXPECT_EQ(b.fremd.has_value(), !c.own);
        if (c.own) continue;
        ui::headless::Script told;
        told.message("");
        const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, c.typed, false, 0, "SR", {}, c.kunde);
        EXPECT_FALSE(n.ok) << "taken as a reprint: the hand-over rewrites the booking of another customer's invoice";
        EXPECT_TRUE(told.done()) << told.transcript();
    }
    EXPECT_EQ(counter("RNUMMER"), "1000");
}

// A customer deleted (his immediate invoice booked, handed to DATEV and paid, so nothing
// refuses the deletion; the booking keeps his name in BTEXT) and his number given to a
// new customer: the new customer's
// immediate invoice typed under the old one's number is refused, and the booking stays
// as the accountant got it.
TEST_F(Numbering, AnImmediateInvoiceOfANewCustomerUnderADeletedOnesNumberNeverCorrectsHisBooking) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT",
                             {{{"PERSNR", "    1"}, {"KURZNAME", "NEU"}, {"ADR1", "Anna Neu"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT",
                             {{{"RNR", "0990"}, {"ART", "SR"}, {"PERSNR", "    1"}, {"VORGANG", "99999"},
                               {"UMSATZ", xb::Value(119.0, 2)}, {"ERL", "J"}, {"BTEXT", "Karl Schmidt"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD", {});
    g<Folders>().veqpfad = inst_.driveFolder("STAMM");
    const GezogeneNummer n = immediateInvoiceUnder0990();
    dbf::Workspace ws;
    dbf::WorkArea& debit = ws.select(1);
    ASSERT_TRUE(debit.open((inst_.folder("FAKT") / "debit.dbf").string(), "D", dbf::OpenMode::Shared));
    std::vector<std::string> rows;
    for (debit.goTop(); !debit.eof(); debit.skip())
        rows.push_back(xb::alltrim(debit.fieldGet("RNR").text()) + " " + xb::alltrim(debit.fieldGet("PERSNR").text()) +
                       " " + xb::alltrim(xb::str(debit.fieldGet("UMSATZ").number(), 10, 2)));
    EXPECT_FALSE(n.ok) << "Karl's booked invoice 0990 taken as Anna's reprint";
    EXPECT_EQ(rows, (std::vector<std::string>{"0990 1 119.00"})) << "the booking as the accountant got it";
}

// The same on the whole road: an immediate invoice typed under the number of a booking
// that keeps no customer is refused, and that booking stays as the accountant got it:
// the new invoice's amount never reaches the books as a correction of another's.
TEST_F(Numbering, AnImmediateInvoiceNeverCorrectsABookingOfNoKnownCustomer) {
    test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT",
                             {{{"PERSNR", "    1"}, {"KURZNAME", "SCHMIDT"}, {"ADR1", "Karl Schmidt"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT",
                             {{{"RNR", "0990"}, {"ART", "SR"}, {"VORGANG", "99999"},
                               {"UMSATZ", xb::Value(119.0, 2)}, {"ERL", "J"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD", {});
    g<Folders>().veqpfad = inst_.driveFolder("STAMM");  // the kept numbers beside the tables
    const GezogeneNummer n = immediateInvoiceUnder0990();
    dbf::Workspace ws;
    dbf::WorkArea& debit = ws.select(1);
    ASSERT_TRUE(debit.open((inst_.folder("FAKT") / "debit.dbf").string(), "D", dbf::OpenMode::Shared));
    std::vector<std::string> rows;
    for (debit.goTop(); !debit.eof(); debit.skip())
        rows.push_back(xb::alltrim(debit.fieldGet("RNR").text()) + " " +
                       xb::alltrim(xb::str(debit.fieldGet("UMSATZ").number(), 10, 2)));
    EXPECT_FALSE(n.ok) << "the number is another document's";
    EXPECT_EQ(rows, (std::vector<std::string>{"0990 119.00"})) << "the booking as the accountant got it";
}

// A credit note of 12 characters whose nine corrections went to the accountant, printed
// again: as its bookings hold it (-109,00, the credit note's amounts negative) it is
// drawn; with another amount its tenth correction would not fit whole, and it is refused
// before its number is drawn, nothing written.
TEST_F(Numbering, ACreditNotePrintedAgainIsAskedWithItsNegativeAmount) {
    dbf::workspace().closeAll();
    counters("1000", "A1", "B1", "GU-26-000010");
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT", {{{"VORGANG", xb::Value(816)}, {"GNR", "GU-26-000007"}}});
    test::makeCatalogueTable(inst_.folder("FAKT"), "FORD",
                             {{{"RNR", "GU-26-000007"}, {"TRNR", "GR"}, {"VORGANG", "816"}}});
    const auto booking = [](const std::string& nr, double amount) {
        return test::Row{{"RNR", nr}, {"ART", "GR"}, {"VORGANG", "816"}, {"UMSATZ", xb::Value(amount, 2)}, {"ERL", "J"}};
    };
    std::vector<test::Row> debit = {booking("GU-26-000007", -100)};
    for (int n = 1; n <= 9; ++n) debit.push_back(booking("GU-26-000007/K" + std::to_string(n), -1));
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT", debit);
    openJobsAndReceivables();
    Beleg b;
    b.art = Belegart::Gutschrift;
    b.trnr = "GR";
    b.annummer = "GU-26-000007";
    b.vorgang = 816;
    b.statusFeld = "G", b.nummerFeld = "GNR", b.datumFeld = "GDAT";
    b.datum = g<Session>().arbdatum;
    b.negiert = true;
    struct Case {
        double gross;  // as the print pass finds it, before the credit note's sign
        bool drawn;
    };
    for (const Case c : {Case{109, true}, Case{120, false}}) {
        SCOPED_TRACE(c.gross);
        if (!c.drawn) s.message("");
        const GezogeneNummer n = belegVorbereiten(b, c.gross);
        EXPECT_EQ(n.ok, c.drawn);
        EXPECT_TRUE(s.done()) << s.transcript();
        if (!c.drawn) {
            EXPECT_EQ(s.record().back().lines.at(1),
                      "Beleg GU-26-000007 wird nicht gedruckt: nichts ist gedruckt oder geschrieben");
        }
        EXPECT_EQ(counter("GNUMMER"), "GU-26-000010");
    }
}

TEST_F(Numbering, GivenBackOnlyWhenNobodyDrewAfter) {
    GezogeneNummer a = belegnummerZiehen(Belegart::Rechnung, 1, "", true, 815, "AR");
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(belegnummerZurueckgeben(a));
    EXPECT_EQ(counter("RNUMMER"), "1000");
    a = belegnummerZiehen(Belegart::Rechnung, 1, "", true, 815, "AR");
    const GezogeneNummer b = belegnummerZiehen(Belegart::Rechnung, 1, "", true, 816, "AR");
    EXPECT_EQ(b.nummer, "1001");
    EXPECT_FALSE(belegnummerZurueckgeben(a));
    EXPECT_EQ(counter("RNUMMER"), "1002");
}

TEST_F(Numbering, TwoWorkstationsDrawDistinctNumbersFromOneProposal) {
    const auto numbers = inst_.folder("FAKT") / "numbers.txt";
    for (int run = 0; run < 20; ++run) {
        dbf::workspace().closeAll();
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::fflush(nullptr);
        std::vector<pid_t> pids;
        for (int station = 0; station < 2; ++station) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                char c;
                if (::read(go[0], &c, 1) != 0) std::_Exit(3);  // released when the pipe closes
                const GezogeneNummer n = belegnummerZiehen(Belegart::Rechnung, 1, "1000", true, 815, "AR");
                std::ofstream(numbers, std::ios::app) << n.nummer << "\n";
                std::_Exit(n.ok ? 0 : 1);
            }
            pids.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    std::ifstream in(numbers);
    std::set<std::string> drawn;
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) drawn.insert(line);
    EXPECT_EQ(count, 40);
    EXPECT_EQ(drawn.size(), 40u);
    EXPECT_EQ(counter("RNUMMER"), "1040");
}

// The whole road of two workstations at once, from one proposal: distinct numbers, the
// counter up by two per run, one receivable per number; two invoices, or an immediate
// and a partial invoice of the same circle.
TEST_F(Numbering, TwoWorkstationsHandOverDistinctInvoicesFromOneProposal) {
    test::makeCatalogueTable(inst_.folder("FAKT"), "DEBIT");
    // Jobs that hold no unbooked number: each run's invoices are new documents.
    test::makeCatalogueTable(inst_.folder("STAMM"), "VORDAT",
                             {{{"VORGANG", xb::Value(815)}}, {{"VORGANG", xb::Value(816)}, {"GNR", "G0007"}}});
    const char* kinds[2][2] = {{"AR", "AR"}, {"SR", "TR"}};
    for (int run = 0; run < 40; ++run) {
        const auto& kind = kinds[run / 20];
        dbf::workspace().closeAll();
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::fflush(nullptr);
        std::vector<pid_t> pids;
        for (int station = 0; station < 2; ++station) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                openJobsAndReceivables();
                s.message("H0001");  // the customer is not in this installation
                s.message("H0001");  // the amount handed over
                Beleg b;
                b.trnr = kind[station];
                b.annummer = "1000";
                b.vorschlagBehalten = true;
                b.vorgang = station == 0 ? 815 : 816;
                b.statusFeld = "R", b.nummerFeld = "RNR", b.datumFeld = "RDAT";
                b.datum = g<Session>().arbdatum;
                char c;
                if (::read(go[0], &c, 1) != 0) std::_Exit(3);  // released when the pipe closes
                const GezogeneNummer n = belegVorbereiten(b, 119);
                if (!n.ok) std::_Exit(1);
                PassVars totals;
                totals.al_sbrutto = totals.msumme = 119;
                belegZurueckschreiben(b, n, totals);
                std::_Exit(s.done() ? 0 : 2);
            }
            pids.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run;
        }
    }
    EXPECT_EQ(counter("RNUMMER"), "1080");
    dbf::Workspace ws;
    dbf::WorkArea& ford = ws.select(1);
    ASSERT_TRUE(ford.open((inst_.folder("FAKT") / "ford.dbf").string(), "F", dbf::OpenMode::Shared));
    std::set<std::string> numbers;
    int handedOver = 0;
    for (ford.goTop(); !ford.eof(); ford.skip()) {
        if (ford.fieldGet("RBETRAG").number() != 119) continue;
        ++handedOver;
        numbers.insert(xb::alltrim(ford.fieldGet("RNR").text()));
    }
    EXPECT_EQ(handedOver, 80);
    EXPECT_EQ(numbers.size(), 80u);
}

}  // namespace
}  // namespace veq
