// The road of a cash sale from a new installation: an article entered, two of it sold
// over the counter with the receipt printed as the firm's invoice, the day's turnover
// listed, and the month posted into the bookings once; and two workstations selling at
// once, one of them killed between its printed receipt and its booking.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "road/road.h"
#include "state/areas.h"

namespace veq {
namespace {

using road::Road;

class SalesRoad : public Road {
protected:
    void customer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR4", "hans@meier.de")
            .type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    void article() {
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "12.50");
    }
    // Two of the article sold to customer 1 up to the header dialog.
    ui::headless::DialogExpectation& upToTheHeader() {
        user.dialog("H1600").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').press("OK");
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").press("OK");  // the value mask of the line
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        return user.dialog("H1601");
    }
    static std::function<void(ui::Dialog&)> proposes(std::string number) {
        return [number](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bvnr")->buffer), number); };
    }
    // The receipt put out; `afterwards` runs once it exists, before the booking.
    void printed(const std::function<void(ui::Dialog&)>& afterwards = [](ui::Dialog&) {}) {
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check(afterwards).type("mailversand", "N").press("OK");
    }
    // The sale, the number and date as proposed.
    void sale() {
        upToTheHeader().check(proposes("1")).press("OK");
        printed();
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
    }
};

TEST_F(SalesRoad, ASaleIsPrintedListedAndPostedOnce) {
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    drive([&] {
        customer();
        article();
        sale();
        user.dialog("H2700").press("OK");
        user.message("H9001");
        user.preview("BV-Umsatz").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Ausdrucke", "~Umsatz Barverkäufe"});
        for (int n = 0; n < 2; ++n) {
            user.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
            user.message("H3171");  // posted, then: every sale posted already, nothing again
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
        }
    });
    const std::string receipt = pdf("BV1");
    expectFirm(receipt);
    expectIn(receipt, {"Barverkauf Nr. 1", "Hans Meier", "Bahnhofstraße 5", "10115 Berlin", today(),
                       "Mantelleitung NYM 3x1,5", "2,00", "12,50", "25,00", "Nettobetrag", "zzgl. 19,0 % MwSt.",
                       "4,75", "29,75 EUR", "Betrag bar erhalten", "Seite 1 von 1"});
    expectOneDateFormat(receipt);
    expectSoundPrint(receipt);
    // The window holds the postal address; the e-mail stands beside it.
    const auto name = wordAt("BV1", "Hans"), street = wordAt("BV1", "Bahnhofstraße"), mail = wordAt("BV1", "hans@meier.de");
    ASSERT_TRUE(name && street && mail);
    EXPECT_LT(street->second - name->second, 5.0);
    EXPECT_GE(mail->first, 120.0);

    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 1u);
    EXPECT_EQ(turnover[0].at("BVNR"), "1");
    EXPECT_EQ(turnover[0].at("PERSNR"), "1");
    EXPECT_EQ(turnover[0].at("UMSATZ"), "29.75");
    EXPECT_EQ(turnover[0].at("ART"), "1");
    EXPECT_EQ(rows("FIKONST1").at(0).at("BVNR"), "1") << "the counter holds the number issued";

    expectIn(pdf("BV-Umsatz"), {"Umsatz vom " + today(), "29,75"});
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 1u) << "posted once";
    EXPECT_EQ(bookings[0].at("ART"), "BV");
    EXPECT_EQ(bookings[0].at("UMSATZ"), "29.75");
    EXPECT_EQ(bookings[0].at("RNR"), "Mo.umsatz " + monat + "." + jahr);
}

// Workstation 2 prints receipt 1 and is killed before it books it; workstation 1, selling
// meanwhile, is refused number 1 and gets 2. Every number is issued once, and each
// receipt's turnover is listed and posted once: the killed workstation's row is booked
// by the next opener, which says so.
TEST_F(SalesRoad, TwoWorkstationsOneKilledBetweenPrintAndBooking) {
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    drive([&] {
        customer();
        article();
    });
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    std::fflush(nullptr);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(up[0]);
        ::close(down[1]);
        drive([&] {
            upToTheHeader().press("OK");
            printed([&](ui::Dialog&) {
                (void)!::write(up[1], "P", 1);  // receipt 1 exists, its booking to come
                char c;
                (void)!::read(down[0], &c, 1);
                dbf::testing::beforeWrite = [] { ::kill(::getpid(), SIGKILL); };
            });
            choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
        });
        ::_exit(1);  // not killed
    }
    ::close(up[1]);
    ::close(down[0]);
    char printedElsewhere = 0;
    ASSERT_EQ(::read(up[0], &printedElsewhere, 1), 1) << "the other workstation ended before its receipt";
    drive(
        [&] {
            upToTheHeader().check(proposes("2")).type("bvnr", "1").press("OK");
            user.message("H1601");  // "schon vergeben"
            user.dialog("H1601").check(proposes("2")).press("OK");
            printed();
            user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
            choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
        },
        true);
    (void)!::write(down[1], "G", 1);
    int status = 0;
    ::waitpid(other, &status, 0);
    ::close(down[1]);
    ::close(up[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the other workstation was killed";
    drive([&] {
        auto& booked = user.message("H1606");
        user.dialog("H2700").press("OK");
        user.message("H9001");
        user.preview("BV-Umsatz").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Ausdrucke", "~Umsatz Barverkäufe"});
        EXPECT_EQ(booked.lines().at(1), "Barverkauf Nr. 1 wurde nach dem Druck nicht zu Ende gebucht");
        user.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
        user.message("H3171");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
    });
    expectIn(pdf("BV1"), {"Barverkauf Nr. 1", "29,75 EUR"});
    expectIn(pdf("BV2"), {"Barverkauf Nr. 2", "29,75 EUR"});
    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 2u);
    EXPECT_EQ(turnover[0].at("BVNR") + " " + turnover[1].at("BVNR"), "1 2");
    EXPECT_EQ(turnover[0].at("UMSATZ") + " " + turnover[1].at("UMSATZ"), "29.75 29.75");
    EXPECT_EQ(rows("FIKONST1").at(0).at("BVNR"), "2");
    expectIn(pdf("BV-Umsatz"), {"Umsatz vom " + today(), "59,50"});
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0].at("UMSATZ"), "59.50");
}

// A workstation killed after it drew number 1 and before its receipt existed: the
// customer holds nothing, so the next opener books no turnover for it but keeps the
// number issued, says so and lists it as cancelled; the next sale gets 2, and only its
// turnover is listed and posted.
TEST_F(SalesRoad, AWorkstationKilledBeforeItsReceiptExistsBooksNothing) {
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    drive([&] {
        customer();
        article();
    });
    std::fflush(nullptr);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        drive([&] {
            // Killed at the first write of the receipt's print tables: the number and
            // the pending row are written, the receipt is not.
            upToTheHeader()
                .check([](ui::Dialog&) {
                    dbf::testing::beforeWrite = [] {
                        const dbf::WorkArea& kopf = dbf::workspace().area(area::PRINT_HEADER);
                        if (kopf.used() && xb::upper(kopf.alias()) == "PSBV") ::kill(::getpid(), SIGKILL);
                    };
                })
                .press("OK");
            printed();
            choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
        });
        ::_exit(1);  // not killed
    }
    int status = 0;
    ::waitpid(other, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the other workstation was killed";
    ASSERT_TRUE(pdfFile("BV1").empty()) << "killed before its receipt";
    ASSERT_EQ(rows("FIKONST1").at(0).at("BVNR"), "1") << "number 1 was drawn";
    drive([&] {
        auto& cancelled = user.message("H1606");
        upToTheHeader().check(proposes("2")).press("OK");
        printed();
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
        EXPECT_EQ(cancelled.lines().at(1), "Barverkauf Nr. 1 wurde abgebrochen, bevor sein Beleg vorlag");
        EXPECT_EQ(cancelled.lines().at(2), "Die Nummer ist ohne Verkauf vergeben und in der Umsatzliste storniert");
        user.dialog("H2700").press("OK");
        user.message("H9001");
        user.preview("BV-Umsatz").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Ausdrucke", "~Umsatz Barverkäufe"});
        user.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
        user.message("H3171");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
    });
    EXPECT_TRUE(pdfFile("BV1").empty());
    expectIn(pdf("BV2"), {"Barverkauf Nr. 2", "29,75 EUR"});
    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 2u);
    EXPECT_EQ(turnover[0].at("BVNR") + " " + turnover[1].at("BVNR"), "1 2");
    EXPECT_EQ(turnover[0].at("UMSATZ") + " " + turnover[1].at("UMSATZ"), "0.00 29.75");
    EXPECT_EQ(turnover[0].at("PERSNR"), "STORN") << "no customer bought anything";
    const std::string liste = pdf("BV-Umsatz");
    expectIn(liste, {"storniert: Nummer ohne Verkauf", "Umsatz vom " + today(), "29,75"});
    EXPECT_EQ(liste.find("59,50"), std::string::npos) << liste;
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0].at("UMSATZ"), "29.75");
}

}  // namespace
}  // namespace veq
