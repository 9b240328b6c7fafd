// What a new office types on its first day is what it meant: an article's price typed
// with the decimal comma is stored as that price, a letter in a number and a dunning
// date that is no day are refused with a message while the field waits, a switch saved
// in "Schalterstellungen" is in force for the next customer of the same session, and
// the first job of a new installation has the counter's first number, and a customer's
// number typed with its thousands point is that customer's.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/workstation.h"
#include "road/immediate_invoice.h"
#include "ui/dialog.h"

namespace veq {
namespace {

class TypingRoad : public road::ImmediateInvoiceRoad {
protected:
    const std::vector<std::string> articles = {"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"};
    const std::vector<std::string> customers = {"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"};
    const std::vector<std::string> jobs = {"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"};
    const std::vector<std::string> counters = {"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"};
    const std::vector<std::string> switches = {"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"};

    // The number the job master proposes for a new job, its window left with Esc.
    std::string proposedJob() {
        std::string proposed;
        user.dialog("H0700").check([&proposed](ui::Dialog& d) {
            proposed = xb::alltrim(ui::headless::findItem(d, "vordf")->buffer);
        }).key(ui::key::Esc);
        choose(jobs);
        return proposed;
    }
};

TEST_F(TypingRoad, AnArticlesPriceTypedWithTheDecimalCommaIsThatPrice) {
    const ui::headless::MessageExpectation* letter = nullptr;
    drive([&] {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        auto& master = user.dialog("Bearbeitung eines Artikeldatensatzes");
        master.type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "12a5").key(ui::key::Enter);
        letter = &user.message(ui::kRefusedEntry);
        master.expectFocus("LPREIS").type("LPREIS", "12,50").type("npreisdf", "1.234,56").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose(articles);
    });
    ASSERT_NE(letter, nullptr);
    if (user.done()) {
        EXPECT_EQ(letter->lines().at(1), "In \"12a5\" steht \"a\", das in keine Zahl gehört");
    }
    const auto stored = rows("ARTIKEL");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("LPREIS"), "12.50") << "typed 12,50";
    EXPECT_EQ(stored[0].at("NPREIS"), "1234.56") << "typed 1.234,56";
}

// Typed as a user types at the screen (over what the field shows, no field emptied
// first): the invoice date with its four-digit year is the day on the paper and in the
// receivable; a VAT rate with a minus is refused with a message and the rate typed next
// is the one billed; a price typed with the thousands point is fifteen hundred.
TEST_F(TypingRoad, AnInvoiceDateTypedWithItsYearIsItsDayOnThePaperAndInTheBooks) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customerMeier();
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .keys("LPREIS", "1.500").keys("npreisdf", "12,50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose(articles);
        immediateInvoice({}, {}, {}, [&](ui::headless::DialogExpectation& header) {
            header.keys("datumdf", "31.12.2026").keys("ustzdf", "-7").key(ui::key::Enter);
            refused = &user.message(ui::kRefusedEntry);
            header.expectFocus("ustzdf").keys("ustzdf", "19");
        });
    });
    ASSERT_NE(refused, nullptr);
    if (user.done()) {
        EXPECT_EQ(refused->lines().at(1), "\"-7\" hat ein Minus, das hier nichts bedeutet: das Feld nimmt nur Zahlen ab 0");
    }
    EXPECT_EQ(rows("ARTIKEL").at(0).at("LPREIS"), "1500.00") << "typed 1.500";
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables[0].at("RDAT"), "20261231");
    // 10 metres at 1.500,00 and 15 minutes each at the firm's minute price, with 19 % VAT.
    EXPECT_EQ(receivables[0].at("RBETRAG"), "18028.50");
    expectIn(pdf("R10000"), {"Datum: 31.12.2026", "zzgl. 19,0 % MwSt.", "1.500,00", "18.028,50"});
}

TEST_F(TypingRoad, ADunningDateThatIsNoDayIsRefusedAndTheLetterGoesOutDated) {
    drive([&] { invoice(); });
    const xb::Date dunned = xb::Date::today() + 1;
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        auto& d = user.dialog("H2960").type("m_rnr", "10000").key(ui::key::Tab).type("m_mahndat", "31.02.27")
                      .key(ui::key::Enter);
        refused = &user.message(ui::kRefusedEntry);
        d.expectFocus("m_mahndat").type("m_mahndat", xb::dtoc(dunned, false))
            .type("m_zahlbis", xb::dtoc(dunned + 14, false)).press("OK");
        printed("Mahnung 1 vom " + today());
        choose({"~Ausdrucke", "~Hauptauswahl Formulare", "Einzel~mahnung"});
    });
    ASSERT_NE(refused, nullptr);
    if (user.done()) {
        EXPECT_EQ(refused->lines().at(1), "Das Datum \"31.02.27\" gibt es nicht");
    }
    const std::string letter = pdf("Mahnung1");
    expectIn(letter, {"Mahnung zur Rechnung 10000", "Bitte zahlen Sie bis zum " + xb::dtoc(dunned + 14, true)});
    EXPECT_EQ(letter.find("Datum: . ."), std::string::npos) << letter;
}

// A period of days and a rate with a minus are refused in the firm's constants with a
// message, the field waiting; the numbers typed next are saved.
TEST_F(TypingRoad, APeriodOrARateWithAMinusIsRefusedInTheFirmsConstants) {
    std::vector<const ui::headless::MessageExpectation*> refused;
    drive([&] {
        auto& constants = user.dialog("H0400");
        for (const auto& [field, meant] : {std::pair{"fz", "30"}, {"sk1", "10"}, {"ustzdf", "19"}}) {
            constants.keys(field, "-5").key(ui::key::Enter);
            refused.push_back(&user.message(ui::kRefusedEntry));
            constants.expectFocus(field).keys(field, meant);
        }
        constants.press("OK");
        user.dialog("H0401").press("OK");
        choose(counters);
    });
    ASSERT_EQ(refused.size(), 3u);
    if (user.done()) {
        for (const auto* m : refused)
            EXPECT_EQ(m->lines().at(1), "\"-5\" hat ein Minus, das hier nichts bedeutet: das Feld nimmt nur Zahlen ab 0");
    }
    const auto stored = rows("FIKONST1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("FZ"), "30");
    EXPECT_EQ(stored[0].at("SK1"), "10");
}

TEST_F(TypingRoad, CashDiscountSwitchedOnIsProposedForTheNextCustomerAtOnce) {
    drive([&] {
        user.dialog("H0460").type("sk", "J").press("OK");
        choose(switches);
        customerMeier();
    });
    const auto stored = rows("PERSDAT");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("SK"), "J") << "saved in the same session";
}

// A colleague's workstation, a process of its own started with this one, saves
// "Ausdruck gerundet" E and a VAT rate of 7 % while this one runs: this workstation's next
// immediate invoice is rounded and taxed as saved (280,00 net where 275,00 was unrounded,
// 299,60 with 7 %; 327,25 as the start read the settings), and its next new customer
// takes the rate saved.
TEST_F(TypingRoad, ASettingAColleagueSavedIsInForceAtTheNextAction) {
    std::unique_ptr<test::OtherWorkstation> colleague;
    drive([&] {
        masters();
        colleague = std::make_unique<test::OtherWorkstation>([this] {
            user.dialog("H0460").type("rund", "E").press("OK");
            callAction("fikosch");
            user.dialog("H0400").type("ustzdf", "7").press("OK");
            user.message("H0400");  // the rate reaches the customers on file
            user.dialog("H0401").press("Abbruch");
            callAction("fikoerf");
            return user.done();
        });
        ASSERT_TRUE(colleague->held()) << "the colleague saved";
        immediateInvoice();
        user.dialog("H0500").type("persnrsuch", "2").press("OK");
        user.dialog("H0501").type("KURZNAME", "SCHULZ").type("ADR1", "Eva Schulz").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose(customers);
    });
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables[0].at("RBETRAG"), "299.60") << "rounded and taxed as the colleague saved";
    expectIn(pdf("R10000"), {"280,00", "zzgl. 7,0 % MwSt.", "299,60"});
    const auto stored = rows("PERSDAT");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].at("USTZ"), "7.0") << "the rate the colleague saved";
}

// The date of an immediate invoice emptied in its header: the invoice is refused with the
// field named, and no paper, number or booking comes of it.
TEST_F(TypingRoad, AnImmediateInvoiceWhoseDateWasEmptiedIsRefusedNamingTheField) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        masters();
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").type("datumdf", "").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        refused = &user.message("H1057");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    });
    ASSERT_NE(refused, nullptr);
    if (user.done()) {
        EXPECT_EQ(refused->lines().at(1), "Das Feld \"Rechnungsdatum\" ist leer");
    }
    EXPECT_TRUE(rows("FORD").empty()) << "nothing booked";
    EXPECT_TRUE(rows("DEBIT").empty());
    EXPECT_TRUE(pdfFile("R10000").empty()) << "no paper";
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000") << "no number taken";
}

// A customer's number typed with its thousands point is that number: "1.000" in the
// customer entry makes customer 1000 beside customer 1 (whom it never opens), and the
// job entry takes it as his.
TEST_F(TypingRoad, ACustomerNumberTypedWithItsThousandsPointIsThatCustomer) {
    drive([&] {
        customerMeier();
        user.dialog("H0500").type("persnrsuch", "1.000").press("OK");
        user.dialog("H0501").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "KURZNAME")->buffer), "") << "a new customer, not Meier";
        }).type("KURZNAME", "SCHULZ").type("ADR1", "Eva Schulz").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose(customers);
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1.000").press("OK");
        user.dialog("H0703").type("PROJEKT", "Umbau Schulz").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose(jobs);
    });
    const auto people = rows("PERSDAT");
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].at("KURZNAME"), "MEIER");
    EXPECT_EQ(xb::alltrim(people[1].at("PERSNR")), "1000");
    EXPECT_EQ(people[1].at("KURZNAME"), "SCHULZ");
    const auto job = rows("VORDAT");
    ASSERT_EQ(job.size(), 1u);
    EXPECT_EQ(xb::alltrim(job[0].at("PERSNR")), "1000");
}

TEST_F(TypingRoad, TheFirstJobOfANewInstallationIsTheCountersFirst) {
    std::string first, afterCounters, afterSwitches;
    drive([&] {
        first = proposedJob();
        user.dialog("H0400").press("OK");
        user.dialog("H0401").press("OK");
        choose(counters);
        afterCounters = proposedJob();
        user.dialog("H0460").press("OK");
        choose(switches);
        afterSwitches = proposedJob();
    });
    EXPECT_EQ(first, "10000");
    EXPECT_EQ(afterCounters, "10000") << "the counters confirmed unchanged";
    EXPECT_EQ(afterSwitches, "10000") << "the switches confirmed unchanged";
}

}  // namespace
}  // namespace veq
