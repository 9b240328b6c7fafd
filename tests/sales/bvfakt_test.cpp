// The monthly posting of the cash-sale turnover into the bookings DEBIT: the proposed
// month, day and month rows with their texts and signs, a sale after its month's posting
// posted once by the next, and the revenue account where the firm names none.
#include <memory>
#include <thread>
#include <tuple>

#include "data/workstation.h"
#include "dbf/tablechange.h"
#include "os/syncs.h"
#include "sales/bvfakt.h"
#include "sales_fixture.h"
#include "state/firm.h"
#include "ui/dialog.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

using Row = std::map<std::string, xb::Value>;

TEST(BvfaktVorschlag, TheMonthBeforeUntilThe28th) {
    const std::vector<std::tuple<xb::Date, std::string, std::string>> cases = {
        {tag(2024, 5, 27), "04", "24"}, {tag(2024, 5, 28), "05", "24"}, {tag(2025, 1, 10), "12", "24"},
        {tag(2025, 1, 31), "01", "25"}};
    for (const auto& [d, monat, jahr] : cases) {
        const Buchungsmonat m = bvfaktVorschlag(d);
        EXPECT_EQ(m.bvmonat, monat) << xb::dtoc(d, true);
        EXPECT_EQ(m.bvjahr, jahr) << xb::dtoc(d, true);
    }
}

class Bvfakt : public SalesTest {
protected:
    std::vector<Row> debit() const { return rows("DEBIT", g<Folders>().faktpfad); }
    void post(const std::string& monat, const std::string& jahr, const std::string& tage) {
        script.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).type("einsum", tage).press("OK");
    }
};

TEST_F(Bvfakt, DaysPostedWithTheirSignsAndTexts) {
    verkaeufe({{1, tag(2024, 5, 3), 100.00}, {2, tag(2024, 5, 3), 19.50}, {3, tag(2024, 5, 17), -40.00},
               {4, tag(2024, 5, 20), 30.00}, {5, tag(2024, 5, 20), -30.00}, {6, tag(2024, 6, 17), 7.00},
               {7, tag(2023, 5, 17), 9.00}});
    post("05", "24", "J");
    auto& erster = script.message("H3171");
    auto& zweiter = script.message("H3171");
    callAction("bvfakt");
    script.verify();
    EXPECT_EQ(erster.lines().at(1), "  Am 3.05.24               119.50 EUR");
    EXPECT_EQ(zweiter.lines().at(1), "  Am 17.05.24               -40.00 EUR");
    const std::vector<Row> r = debit();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("RNR").text(), xb::padr("Umsatz 3.05.24", 15));
    EXPECT_EQ(r[0].at("RDAT").date(), tag(2024, 5, 3));
    EXPECT_DOUBLE_EQ(r[0].at("UMSATZ").number(), 119.50);
    EXPECT_EQ(r[1].at("RNR").text(), xb::padr("Umsatz 17.05.24", 15));
    EXPECT_DOUBLE_EQ(r[1].at("UMSATZ").number(), -40.00);  // a return reaches the accounting
    for (const Row& row : r) {
        EXPECT_EQ(row.at("ART").text(), "BV");
        EXPECT_EQ(row.at("PERSNR").text(), "99999");
        EXPECT_EQ(row.at("WAEHRUNG").text(), "1");
        EXPECT_EQ(row.at("ERL").text(), "N");
        EXPECT_DOUBLE_EQ(row.at("GEGEN").number(), 4401);  // the firm names no revenue account
        EXPECT_DOUBLE_EQ(row.at("USTZ").number(), g<FirmSettings>().ustzdf);
    }
}

TEST_F(Bvfakt, TheMonthOnItsLastDay) {
    verkaeufe({{1, tag(2024, 2, 1), 50.00}, {2, tag(2024, 2, 29), 25.25}, {3, tag(2023, 2, 28), 1.00}});
    for (const auto& [jahr, letzter, summe] :
         std::vector<std::tuple<std::string, xb::Date, double>>{{"24", tag(2024, 2, 29), 75.25},
                                                                {"23", tag(2023, 2, 28), 1.00}}) {
        post("02", jahr, "N");
        script.message("H3171");
        callAction("bvfakt");
        script.verify();
        const Row r = debit().back();
        EXPECT_EQ(r.at("RNR").text(), xb::padr("Mo.umsatz 02." + jahr, 15));
        EXPECT_EQ(r.at("RDAT").date(), letzter);
        EXPECT_DOUBLE_EQ(r.at("UMSATZ").number(), summe);
    }
}

// The month and the year are read as a number field reads them: a typing that is no
// number is refused with the entry's message and the field waits for a new one; a month
// or a year typed with one digit is the month or year meant, and the rows name both with
// two digits.
TEST_F(Bvfakt, TheMonthAndYearTypedAreTheNumbersMeant) {
    verkaeufe({{1, tag(2007, 5, 3), 59.38}, {2, tag(2007, 5, 20), 118.76}, {3, tag(2007, 6, 1), 7.00}});
    auto& d = script.dialog("H3170");
    d.type("bvmonat", "5-").key(ui::key::Tab);
    auto& monat = script.message(ui::kRefusedEntry);
    d.expectFocus("bvmonat").type("bvmonat", "5").type("bvjahr", "7-").key(ui::key::Tab);
    auto& jahr = script.message(ui::kRefusedEntry);
    d.expectFocus("bvjahr").type("bvjahr", "7").type("einsum", "N").press("OK");
    auto& gesagt = script.message("H3171");
    callAction("bvfakt");
    script.verify();
    EXPECT_EQ(monat.lines().at(1), "In \"5-\" steht das Vorzeichen nicht vorn");
    EXPECT_EQ(jahr.lines().at(1), "In \"7-\" steht das Vorzeichen nicht vorn");
    EXPECT_EQ(gesagt.lines().at(1), "  Im Monat 05.07     178.14 EUR");
    const std::vector<Row> r = debit();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("RNR").text(), xb::padr("Mo.umsatz 05.07", 15));
    EXPECT_EQ(r[0].at("RDAT").date(), tag(2007, 5, 31));
    EXPECT_DOUBLE_EQ(r[0].at("UMSATZ").number(), 178.14);
}

// A sale made after its month was posted is posted by the next posting, once, by day or
// by month, whatever the earlier posting's kind; a month posted in full posts nothing and
// says so. Each posting says what was posted before.
TEST_F(Bvfakt, ASaleAfterItsMonthWasPostedIsPostedOnceByTheNextPosting) {
    struct Fall {
        std::string erst, dann;   // the kinds of the two postings
        int tag;                  // the day of the sale between them
        std::vector<std::tuple<std::string, xb::Date, double>> zweite;  // the second's rows
        std::string meldung;      // its first message's third line
    };
    const std::vector<Fall> faelle = {
        {"N", "N", 20, {{"Mo.umsatz 05.24", tag(2024, 5, 31), 118.76}},
         "  Schon eingebucht waren 59.38 EUR von 178.14 EUR im Monat"},
        {"J", "J", 20, {{"Umsatz 20.05.24", tag(2024, 5, 20), 118.76}}, ""},
        {"J", "J", 3, {{"Umsatz 3.05.24", tag(2024, 5, 3), 118.76}},
         "  Schon eingebucht waren 59.38 EUR von 178.14 EUR am Tag"},
        {"J", "N", 20, {{"Mo.umsatz 05.24", tag(2024, 5, 31), 118.76}},
         "  Schon eingebucht waren 59.38 EUR von 178.14 EUR im Monat"},
        {"N", "J", 20, {{"Mo.umsatz 05.24", tag(2024, 5, 31), 118.76}},
         "  Der Monat war als Monatsumsatz eingebucht: der Rest ebenso"},
    };
    double nr = 0;
    int jahr = 2024;
    for (const Fall& f : faelle) {
        const std::string was = f.erst + " dann " + f.dann;
        // Each case in a May of its own.
        const std::string jj = std::to_string(jahr % 100);
        const auto umJahr = [&](xb::Date d) { return tag(jahr, d.month(), d.day()); };
        const std::size_t vorher = debit().size();
        verkaeufe({{++nr, tag(jahr, 5, 3), 59.38}});
        post("05", jj, f.erst);
        script.message("H3171");
        callAction("bvfakt");
        script.verify();
        verkaeufe({{++nr, tag(jahr, 5, f.tag), 118.76}});
        post("05", jj, f.dann);
        auto& gesagt = script.message("H3171");
        callAction("bvfakt");
        script.verify();
        const std::vector<Row> r = debit();
        ASSERT_EQ(r.size(), vorher + 1 + f.zweite.size()) << was;
        double summe = 0;
        for (std::size_t i = vorher; i < r.size(); ++i) summe += r[i].at("UMSATZ").number();
        EXPECT_NEAR(summe, 178.14, 0.001) << was << ": every sale once";
        for (std::size_t i = 0; i < f.zweite.size(); ++i) {
            const auto& [rnr, rdat, umsatz] = f.zweite[i];
            const Row& row = r[vorher + 1 + i];
            std::string text = rnr;
            text.replace(text.size() - 2, 2, jj);
            EXPECT_EQ(row.at("RNR").text(), xb::padr(text, 15)) << was;
            EXPECT_EQ(row.at("RDAT").date(), umJahr(rdat)) << was;
            EXPECT_DOUBLE_EQ(row.at("UMSATZ").number(), umsatz) << was;
        }
        if (!f.meldung.empty()) {
            EXPECT_EQ(gesagt.lines().at(3), f.meldung) << was;
        }
        // Posted again: nothing is left to post.
        post("05", jj, f.dann);
        auto& nichts = script.message("H3171");
        callAction("bvfakt");
        script.verify();
        EXPECT_EQ(debit().size(), r.size()) << was;
        EXPECT_EQ(nichts.lines().at(1), "  Im Monat 05." + jj + " ist jeder Barverkauf schon eingebucht") << was;
        EXPECT_EQ(nichts.lines().at(2), "  178.14 EUR, es wurde nichts eingebucht") << was;
        ++jahr;
    }
}

// Two workstations post the month at one moment: the other's posting of the first sale
// is under way (its change not yet committed) when this one starts. This one waits for
// the other's change and posts what the month then lacks: each sale once.
TEST_F(Bvfakt, TwoWorkstationsPostingAMonthAtOnceBookEachSaleOnce) {
    verkaeufe({{1, tag(2024, 5, 3), 59.38}, {2, tag(2024, 5, 20), 118.76}});
    const std::string folder = g<Folders>().faktpfad;
    const std::string file = os::native(netpath("DEBIT", folder) + ".DBF");
    std::vector<std::string> indexes;
    for (const char* index : {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"})
        indexes.push_back(os::native(netpath(index, folder) + ".NTX"));
    static std::unique_ptr<dbf::Workspace> w;
    static std::unique_ptr<dbf::TableChange> change;
    OtherWorkstation other(
        [file, indexes] {
            w = std::make_unique<dbf::Workspace>();
            dbf::WorkArea& a = w->select(1);
            if (!a.open(file, "DEBIT")) return false;
            for (const std::string& index : indexes) a.addIndex(index);
            change = std::make_unique<dbf::TableChange>(a);
            if (!a.appendBlank()) return false;
            a.fieldPut("RNR", xb::Value(std::string("Mo.umsatz 05.24")));
            a.fieldPut("RDAT", xb::Value(tag(2024, 5, 31)));
            a.fieldPut("UMSATZ", xb::Value(59.38, 2));
            a.fieldPut("ART", xb::Value(std::string("BV")));
            a.fieldPut("PERSNR", xb::Value(std::string("99999")));
            return true;
        },
        [] {
            change.reset();
            w->area(1).unlock();
        });
    ASSERT_TRUE(other.held());
    bool waited = false;
    std::jthread letGo([&] {
        waited = OtherWorkstation::untilALockIsAwaited(file);
        other.release();
    });
    post("05", "24", "N");
    auto& gesagt = script.message("H3171");
    callAction("bvfakt");
    letGo.join();
    script.verify();
    EXPECT_TRUE(waited) << "the posting waited for the other's change";
    const std::vector<Row> r = debit();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].at("UMSATZ").number() + r[1].at("UMSATZ").number(), 178.14) << "each sale once";
    EXPECT_EQ(gesagt.lines().at(3), "  Schon eingebucht waren 59.38 EUR von 178.14 EUR im Monat");
}

TEST_F(Bvfakt, TheRevenueAccountOfTheFirmAndWhereItNamesNone) {
    verkaeufe({{1, tag(2024, 5, 3), 10.00}});
    const std::string faktfik3 = os::native(netpath("FAKTFIK3", g<Folders>().faktpfad) + ".DBF");
    for (const auto& [opos1, konto] : std::vector<std::pair<std::string, double>>{{"8400", 8400}, {"    ", 4401}}) {
        dbf::Table::create(faktfik3, {{"OPOS1", 'C', 4, 0}});
        {
            dbf::Workspace writer;
            dbf::WorkArea& a = writer.select(1);
            ASSERT_TRUE(a.open(faktfik3, "FAKTFIK3", dbf::OpenMode::Exclusive));
            a.appendBlank();
            a.fieldPut("OPOS1", xb::Value(opos1));
            a.commit();
        }
        verkaeufe({{konto, tag(2024, 5, 4), 1.00}});  // a sale of its own for each posting
        post("05", "24", "N");
        script.message("H3171");
        callAction("bvfakt");
        script.verify();
        EXPECT_DOUBLE_EQ(debit().back().at("GEGEN").number(), konto) << "OPOS1 '" << opos1 << "'";
    }
}

// The days of a month posted as one change, its syncs as few as for one row; a sale still
// pending at another workstation is not posted; DEBIT locked by another workstation
// posts no day at all and says so, so that posting again later posts each day once.
TEST_F(Bvfakt, AMonthPostedAsOneChangeOrNotAtAll) {
    std::vector<Verkauf> mai;
    for (int d = 1; d <= 31; ++d) mai.push_back({double(d), tag(2024, 5, d), 10.0 * d});
    verkaeufe(mai);
    {
        dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BVNR", xb::Value(32.0, 0));
        a.fieldPut("UMSATZ", xb::Value(1000.0, 2));
        a.fieldPut("DATUM", xb::Value(tag(2024, 5, 31)));
        a.deleteRecord();
        a.unlock();
    }
    OtherWorkstation printing(OtherWorkstation::locksRecord(
        os::native(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF"), 32));  // its receipt
    ASSERT_TRUE(printing.held());
    const std::string debitFile = os::native(netpath("DEBIT", g<Folders>().faktpfad) + ".DBF");
    {
        OtherWorkstation other(OtherWorkstation::locksTable(debitFile));
        ASSERT_TRUE(other.held());
        post("05", "24", "J");
        auto& refused = script.message("H3171");
        callAction("bvfakt");
        script.verify();
        EXPECT_EQ(refused.lines().at(1), "  Die Umsatzdatei DEBIT ist an einem anderen Platz gesperrt");
        EXPECT_TRUE(debit().empty()) << "no day posted";
    }
    post("05", "24", "J");
    for (int d = 1; d <= 31; ++d) script.message("H3171");
    const std::uint64_t before = os::syncCount();
    callAction("bvfakt");
    const std::uint64_t syncs = os::syncCount() - before;
    script.verify();
    const std::vector<Row> r = debit();
    ASSERT_EQ(r.size(), 31u);
    EXPECT_DOUBLE_EQ(r.back().at("UMSATZ").number(), 310.0) << "the pending sale left out";
    EXPECT_LE(syncs, 10u + 31u / 500u);
}

// What DEBIT holds of a month beyond its sales in BVUMSATZ (a sale posted and handed over,
// whose row the restore of an older set took from BVUMSATZ again) is no refund: the
// customer holds the receipt and paid. The posting books it out never, by day or by
// month, names it, and still posts the other days' new sales. A return sold after the
// posting is a sale below zero, and is posted.
TEST_F(Bvfakt, SalesPostedThatTheTurnoverTableLostAreNeverBookedOut) {
    struct Fall {
        std::string kind;
        bool verloren;    // BVUMSATZ lost the sale of the 20th after the posting
        double danach;    // the sale of the 25th, after the posting
        std::vector<std::pair<std::string, double>> neu;  // the second posting's rows
        std::string ueberhang;                            // the line naming what is beyond
    };
    const std::vector<Fall> faelle = {
        {"J", true, 10.00, {{"Umsatz 25.05.", 10.00}}, "  Am 20.05.JJ sind 118.76 EUR mehr eingebucht als verkauft"},
        {"N", true, 10.00, {}, "  Im Monat 05.JJ sind 108.76 EUR mehr eingebucht als verkauft"},
        {"J", false, -20.00, {{"Umsatz 25.05.", -20.00}}, ""},
        {"N", false, -20.00, {{"Mo.umsatz 05.", -20.00}}, ""}};
    double nr = 0;
    int jahr = 2024;
    for (const Fall& f : faelle) {
        const std::string jj = std::to_string(jahr % 100);
        const auto mitJahr = [&](std::string text) {
            if (const auto at = text.find("JJ"); at != std::string::npos) text.replace(at, 2, jj);
            return text;
        };
        verkaeufe({{++nr, tag(jahr, 5, 3), 59.38}, {++nr, tag(jahr, 5, 20), 118.76}});
        post("05", jj, f.kind);
        script.message("H3171");
        if (f.kind == "J") script.message("H3171");
        callAction("bvfakt");
        script.verify();
        const std::size_t vorher = debit().size();
        // BVUMSATZ as the older set gives it back: without the sale of the 20th (its row
        // an empty one, as a void row is).
        dbf::WorkArea& bvu = dbf::workspace().area(area::BVUMSATZ);
        for (bvu.goTop(); f.verloren && !bvu.eof(); bvu.skip(1))
            if (bvu.fieldGet("BVNR").number() == nr) {
                ASSERT_TRUE(bvu.lockRecord());
                bvu.fieldPut("BVNR", xb::Value(0.0, 0));
                bvu.fieldPut("UMSATZ", xb::Value(0.0, 2));
                bvu.deleteRecord();
                bvu.unlock();
                break;
            }
        bvu.commit();
        verkaeufe({{++nr, tag(jahr, 5, 25), f.danach}});
        post("05", jj, f.kind);
        for (std::size_t i = 0; i < f.neu.size(); ++i) script.message("H3171");
        auto* gesagt = f.ueberhang.empty() ? nullptr : &script.message("H3171");
        callAction("bvfakt");
        script.verify();
        const std::vector<Row> r = debit();
        ASSERT_EQ(r.size(), vorher + f.neu.size()) << f.kind << ": nothing booked out";
        for (std::size_t i = 0; i < f.neu.size(); ++i) {
            EXPECT_EQ(r[vorher + i].at("RNR").text(), xb::padr(f.neu[i].first + jj, 15)) << f.kind;
            EXPECT_DOUBLE_EQ(r[vorher + i].at("UMSATZ").number(), f.neu[i].second) << f.kind;
        }
        if (gesagt) {
            ASSERT_GE(gesagt->lines().size(), 2u) << f.kind;
            EXPECT_EQ(gesagt->lines().at(1), mitJahr(f.ueberhang)) << f.kind;
        }
        ++jahr;
    }
}

TEST_F(Bvfakt, AMonthWithoutTurnoverIsSaidAndPostsNothing) {
    verkaeufe({{1, tag(2024, 4, 30), 10.00}});
    post("05", "24", "N");
    auto& told = script.message("H3171");
    callAction("bvfakt");
    script.verify();
    EXPECT_EQ(told.lines().at(1), "  Im Monat 05.24");
    EXPECT_EQ(told.lines().at(2), "  keine Barverkaufsumsätze vorhanden");
    EXPECT_TRUE(debit().empty());
}

}  // namespace
}  // namespace veq::test
