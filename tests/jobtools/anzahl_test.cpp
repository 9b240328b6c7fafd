// Letter R: the job's partial payments edited and written as the remaining-payment block
// of the document, or a down payment from the invoicing program's payments.
#include <filesystem>
#include <memory>

#include "data/workstation.h"
#include "marker_fixture.h"
#include "print/restzahlung.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/network.h"
#include "support/files.h"
#include "support/scopedhook.h"
#include "support/fieldpass.h"

namespace veq::test {
namespace {

using namespace ui::key;
// Runs the command of letter R through scripted dialogs, then compares the RESTZAHLUNG lines of
// the document and the payment table on disk with what was typed. AnzahlTest feeds it the job's
// partial payments from TEILZAHL, DownPaymentTest the payments in FORDZAHL; both dialogs carry
// this one title. Dialogs and messages have to be queued before letter("keyR"), and
// script.verify() follows it. Tests that loop over several documents reset the scope and close the
// document before the next one is opened.
constexpr const char* kList = "Anzeige Teilzahlungen";
using testsupport::NamedRow;

// The amount is gross and the rate a percentage: 119 at 19 stands for 100 net.
NamedRow payment(const std::string& job, const char* date, double gross, double rate, const std::string& remark) {
    return {{"VORGANG", xb::Value(job)}, {"DATUM", xb::Value(xb::ctod(date))}, {"BETRAG", xb::Value(gross, 2)},
            {"UST", xb::Value(rate, 1)},  {"BEMERKUNG", xb::Value(remark)}};
}

// Fixture for the partial payments of job 1234. Payments of other jobs may be in the same table
// and must be neither listed nor booked.
class AnzahlTest : public MarkerTest {
protected:
    fs::path veq = driveF / "VEQ";
    void SetUp() override {
        MarkerTest::SetUp();
        g<JobContext>().vordf = 1234;
    }
    void payments(const std::vector<NamedRow>& rows) { makeCatalogueTable(veq, "TEILZAHL", rows); }
    struct Payment {
        std::string job, remark;
        double gross;
        bool operator==(const Payment&) const = default;
    };
    // Reads the table through a workspace of its own, so the result is what reached the file and
    // not what the command still holds in its areas. Deleted records are skipped, so a deleted
    // payment shows as a missing entry.
    std::vector<Payment> stored() {
        std::vector<Payment> out;
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open((veq / "teilzahl.dbf").string(), "T", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted())
                out.push_back({xb::alltrim(a.fieldGet("VORGANG").text()), xb::alltrim(a.fieldGet("BEMERKUNG").text()),
                               a.fieldGet("BETRAG").number()});
        return out;
    }
    // Collects every RESTZAHLUNG line of the document, including those of an older run the command
    // left alone.
    std::vector<Row> block() {
        std::vector<Row> out;
        for (const Row& r : rows())
            if (r.artsch == "RESTZAHLUNG") out.push_back(r);
        return out;
    }
};

TEST_F(AnzahlTest, EachPaymentOfTheJobGivesANetLineAtTheNextFreeHundred) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag"), payment("123", "03.02.2024", 50, 19, "fremd"),
              payment("1234", "05.03.2024", 100, 7, "2. Abschlag")});
    struct Case {
        std::vector<Line> lines;
        double first;
    };
    // The block starts at the first hundred at least 20 above the last line: 1280 gives 1300, but
    // 1281 would leave only 19 and gives 1400. An empty document starts at 100.
    const std::vector<Case> cases = {{{line(1280, "A")}, 1300},
                                     {{line(1281, "A")}, 1400},
                                     {{line(1300, "A")}, 1400},
                                     {{}, 100},
                                     // An old block at the end does not count as the last line.
                                     {{line(950, "A"), line(1000, "RESTZAHLUNG"), line(1002, "RESTZAHLUNG")}, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        open(c.lines);
        script.dialog(kList)
            .check([](ui::Dialog& d) {
                EXPECT_EQ(shownIn(d, "ttext2"), "2. Abschlag");  // job 123's is not listed
                EXPECT_EQ(shownIn(d, "ttext3"), "");
            })
            .press("OK");
        letter("keyR");
        const auto b = block();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].apos, c.first);
        // Lines of partial payments are 2 apart.
        EXPECT_EQ(b[1].apos, c.first + 2);
        EXPECT_EQ(b[0].text1, "1. Abschlag");
        EXPECT_EQ(b[0].text2, "01.02.2024");
        EXPECT_EQ(b[0].teil, "A");
        // BPREIS holds the net amount and LOHN the tax rate: 119 / 1.19 = 100.
        EXPECT_EQ(number(c.first, "BPREIS"), 100);
        EXPECT_EQ(number(c.first, "LOHN"), 19);
        // 100 gross at 7 % is 93.457..., rounded to 93.46.
        EXPECT_EQ(number(c.first + 2, "BPREIS"), 93.46);
        script.verify();
        scope.reset();
        doc().close();
    }
}

// One OK covers a changed amount, a deletion by zero, an old payment that stays in the table
// without a line, and a new row typed below the existing ones.
TEST_F(AnzahlTest, ConfirmedRowsAreStoredTypedOnesAddedAndZeroDeletes) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag"), payment("1234", "05.03.2024", 100, 7, "2. Abschlag"),
              payment("1234", "06.03.2024", 50, 19, "alt")});
    open({line(100, "A")});
    script.dialog(kList)
        .type("tbetrag1", "238")
        .type("tbetrag2", "0")
        .type("tdatum3", "01.01.2001")  // kept, but gives no line
        .type("tdatum4", "10.04.2024")
        .type("tust4", "19")
        .type("tbetrag4", "59.50")
        .type("ttext4", "3. Abschlag")
        .press("OK");
    letter("keyR");
    EXPECT_EQ(stored(), (std::vector<Payment>{{"1234", "1. Abschlag", 238}, {"1234", "alt", 50}, {"1234", "3. Abschlag", 59.5}}));
    const auto b = block();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].text1, "1. Abschlag");
    // 238 / 1.19 = 200. The last line is 100, so the block starts at 200 and its second line is
    // 202.
    EXPECT_EQ(number(200, "BPREIS"), 200);
    EXPECT_EQ(b[1].text1, "3. Abschlag");
    // The new payment is converted like a stored one: 59.50 / 1.19 = 50.
    EXPECT_EQ(number(202, "BPREIS"), 50);
    script.verify();
}

TEST_F(AnzahlTest, OnlyTheFirstRunIsReplacedAndASecondRunApartStays) {
    payments({payment("1234", "01.02.2024", 119, 19, "neu")});
    open({line(100, "RESTZAHLUNG"), line(102, "RESTZAHLUNG"), line(200, "A"), line(300, "RESTZAHLUNG")});
    script.dialog(kList).press("OK");
    letter("keyR");
    std::vector<double> numbers;
    for (const Row& r : block()) numbers.push_back(r.apos);
    // The run at 100 and 102 is gone. The one at 300 stays and counts as the last line, so the new
    // line gets 400.
    EXPECT_EQ(numbers, (std::vector<double>{300, 400}));
    script.verify();
}

TEST_F(AnzahlTest, MorePaymentsThanOnePageAreAllListed) {
    std::vector<NamedRow> many;
    // The amounts start at 1, since a row with amount zero would be deleted on OK.
    for (int i = 1; i <= 25; ++i) many.push_back(payment("1234", "01.02.2024", i, 0, "Rate " + std::to_string(i)));
    payments(many);
    open({line(100, "A")});
    script.dialog(kList).check([](ui::Dialog& d) { EXPECT_EQ(shownIn(d, "ttext25"), "Rate 25"); }).press("OK");
    letter("keyR");
    EXPECT_EQ(block().size(), 25u);
    EXPECT_EQ(stored().size(), 25u);
    script.verify();
}

TEST_F(AnzahlTest, EscapeChangesNeitherPaymentsNorDocument) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    open({line(100, "A"), line(300, "RESTZAHLUNG")});
    const auto before = rows();
    const std::string file = (veq / "teilzahl.dbf").string();
    const auto bytes = testsupport::readFile(file);
    // With OK this zero would delete the payment, so an unchanged file shows that Escape leaves
    // before anything is stored.
    script.dialog(kList).type("tbetrag1", "0").key(Esc);
    letter("keyR");
    EXPECT_EQ(rows(), before);
    // Comparing the bytes also catches a record rewritten with other contents in fields that
    // stored() doesn't read.
    EXPECT_EQ(testsupport::readFile(file), bytes);
    script.verify();
}

// Another workstation has the payments open (a partial invoice printing, its own list):
// each books under its own record locks, and the typed payment is stored.
TEST_F(AnzahlTest, APaymentIsStoredWhileAnotherWorkstationHasThePaymentsOpen) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    open({line(100, "A")});
    g<Network>().netz = true;
    // Has to live until the command has run, because its open handle is what the test is about.
    OtherWorkstation other(OtherWorkstation::opens((veq / "teilzahl.dbf").string(), dbf::OpenMode::Shared));
    // Without this check the test could pass although nobody else had the table open.
    ASSERT_TRUE(other.held());
    script.dialog(kList)
        .type("tbetrag1", "238")
        .type("tdatum2", "10.04.2024")
        .type("tust2", "19")
        .type("tbetrag2", "59.50")
        .type("ttext2", "2. Abschlag")
        .press("OK");
    letter("keyR");
    EXPECT_EQ(stored(), (std::vector<Payment>{{"1234", "1. Abschlag", 238}, {"1234", "2. Abschlag", 59.5}}));
    EXPECT_EQ(block().size(), 2u);
    script.verify();
}

// The record of a changed row is locked at another workstation beyond the retries: nothing
// is stored, the message names the payment and what to do, and the list comes back with
// what was typed, which a later OK stores.
TEST_F(AnzahlTest, ARecordLockedElsewhereKeepsTheTypedRowsForTheNextOk) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    open({line(100, "A"), line(300, "RESTZAHLUNG")});
    const auto before = rows();
    const std::string file = (veq / "teilzahl.dbf").string();
    const auto bytes = testsupport::readFile(file);
    g<Network>().netz = true;
    // Cuts the wait for a lock to one millisecond, so the retries run out without slowing the
    // test.
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    // Held by pointer so that the lock can be released in the middle of the command. Record 1 is
    // the one that the change to tbetrag1 has to write.
    auto other = std::make_unique<OtherWorkstation>(OtherWorkstation::locksRecord(file, 1));
    ASSERT_TRUE(other->held());
    script.dialog(kList)
        .type("tbetrag1", "238")
        .type("tdatum2", "10.04.2024")
        .type("tust2", "19")
        .type("tbetrag2", "59.50")
        .type("ttext2", "2. Abschlag")
        .press("OK");
    // "N" gives up waiting for the lock; the two messages follow, and then the list opens again.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
    script.message("H9010");
    // The reference is kept because the text can be examined only after the command has run.
    auto& m = script.message("");
    script.dialog(kList)
        .check([&](ui::Dialog& d) {
            // This runs when the list has come back, after the failed save and before the second
            // OK, so it sees the state the failure left behind.
            EXPECT_EQ(testsupport::readFile(file), bytes);
            EXPECT_EQ(rows(), before);
            EXPECT_EQ(shownIn(d, "tbetrag1"), "238,00");
            // Only the 11 characters of "2. Abschlag" are compared; whatever the field shows after
            // them doesn't matter.
            EXPECT_EQ(shownIn(d, "ttext2").substr(0, 11), "2. Abschlag");
            // Frees the record, so the OK that follows can store the rows.
            other.reset();
        })
        .press("OK");
    letter("keyR");
    EXPECT_NE(said(m).find("Die Teilzahlung vom 01.02.2024 über 119.00 wird an einem anderen Arbeitsplatz bearbeitet"),
              std::string::npos) << said(m);
    EXPECT_NE(said(m).find("es wurde nichts gespeichert"), std::string::npos) << said(m);
    EXPECT_NE(said(m).find("OK speichert sie erneut"), std::string::npos) << said(m);
    // The added payment appears once: the first attempt left no copy of it behind.
    EXPECT_EQ(stored(), (std::vector<Payment>{{"1234", "1. Abschlag", 238}, {"1234", "2. Abschlag", 59.5}}));
    EXPECT_EQ(block().size(), 2u);
    script.verify();
}

// A record another workstation changed since the list read it is not overwritten: the
// user is told, the list shows the user's values again, and the next OK stores them.
TEST_F(AnzahlTest, ARecordChangedElsewhereSinceTheListIsNotOverwrittenUnseen) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    open({line(100, "A")});
    const std::string file = (veq / "teilzahl.dbf").string();
    // The check is queued ahead of the typing, so the other workstation's change falls between the
    // reading of the list and the OK.
    auto& list = script.dialog(kList).check([&](ui::Dialog&) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open(file, "T", dbf::OpenMode::Shared);
        a.goTo(1);
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut(testsupport::fieldPass(), "BETRAG", xb::Value(150.0, 2));
        // The lock is given back, so it is the changed amount and not a lock that stops the first
        // OK.
        a.unlock();
    });
    list.type("tbetrag1", "238").press("OK");
    auto& m = script.message("");
    script.dialog(kList).check([](ui::Dialog& d) { EXPECT_EQ(shownIn(d, "tbetrag1"), "238,00"); }).press("OK");
    letter("keyR");
    EXPECT_NE(said(m).find("wurde inzwischen an einem anderen Arbeitsplatz geändert"), std::string::npos) << said(m);
    // The second OK is the user's informed decision, and 238 replaces the other workstation's 150.
    EXPECT_EQ(stored(), (std::vector<Payment>{{"1234", "1. Abschlag", 238}}));
    script.verify();
}

// The document's block can't be written (a full disk): the payments are not stored
// either, and the command says so.
TEST_F(AnzahlTest, AFailedBlockStoresNoPayment) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    open({line(100, "A"), line(300, "RESTZAHLUNG")});
    const auto before = rows();
    // Stands in for the full disk by throwing as soon as a record has been appended.
    struct Full : dbf::Observer {
        void notify(dbf::WorkArea&, dbf::Notice what) override {
            if (what == dbf::Notice::Appended) throw std::runtime_error("Datenträger voll");
        }
    } full;
    // Attached to the document alone, so the payment table itself could still be written.
    doc().addObserver(&full);
    script.dialog(kList).type("tbetrag1", "238").press("OK");
    auto& m = script.message("");
    letter("keyR");
    // The observer is a local object and must be detached before it goes out of scope.
    doc().removeObserver(&full);
    EXPECT_NE(said(m).find("Die Zeilen konnten nicht geschrieben werden,"), std::string::npos) << said(m);
    EXPECT_NE(said(m).find("Datenträger voll"), std::string::npos) << said(m);
    EXPECT_EQ(stored(), (std::vector<Payment>{{"1234", "1. Abschlag", 119}}));
    // The old line at 300 is still there too, so a failed block doesn't cost the document its
    // previous one.
    EXPECT_EQ(rows(), before);
    script.verify();
}

TEST_F(AnzahlTest, ADamagedPaymentTableEndsTheCommandWithAMessageAndChangesNothing) {
    payments({payment("1234", "01.02.2024", 119, 19, "1. Abschlag")});
    // Overwrites the table after it was made, so the file exists but can't be read as one. No list
    // is queued, as the command must end before showing it.
    testsupport::writeFile(veq / "teilzahl.dbf", "kein dBASE");
    open({line(100, "A")});
    const auto before = rows();
    auto& m = script.message("");
    letter("keyR");
    EXPECT_NE(said(m).find("teilzahl"), std::string::npos) << said(m);
    EXPECT_EQ(rows(), before);
    script.verify();
}

// Fixture for the down payment dialog, where inssatz is the gross amount and lohndf the tax rate.
// The customer of job 1234 is number 17, so payments under 18 must stay out even with the right
// job number.
class DownPaymentTest : public MarkerTest {
protected:
    fs::path fakt = inst.folder("FAKT");
    void SetUp() override {
        MarkerTest::SetUp();
        g<JobContext>().vordf = 1234;
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        g<DocumentContext>().rustdf = 250;
        wording("RESTZAHLUNG1", "Abzüglich Anzahlung", "vom 01.02.2024");
    }
    // The invoicing program's payments: customer, job, kind, amount.
    void fordzahl(const std::vector<std::tuple<const char*, const char*, const char*, double>>& rows) {
        const dbf::Structure s = {{"PERSNR", 'C', 5, 0}, {"VORGANG", 'C', 5, 0}, {"ZAHLART", 'C', 2, 0}, {"BETRAG", 'N', 12, 2}};
        std::vector<NamedRow> named;
        for (const auto& [p, v, k, b] : rows)
            named.push_back({{"PERSNR", xb::Value(p)}, {"VORGANG", xb::Value(v)}, {"ZAHLART", xb::Value(k)}, {"BETRAG", xb::Value(b, 2)}});
        // Each call builds the table and its index anew, which lets a loop give every case its own
        // payments.
        testsupport::makeTableByName(fakt / "FORDZAHL.DBF", s, named, {{"FORDZAHL.NTX", "PERSNR+VORGANG"}});
    }
};

TEST_F(DownPaymentTest, TheJobsDownPaymentsAreProposedAtTheFirmsRateAndWrittenAsTwoLines) {
    // Only the first two rows count, 200 + 19 = 219. Each of the others differs in one point: the
    // kind, the job or the customer.
    fordzahl({{"17", "1234", "AZ", 200}, {"17", "1234", "AZ", 19}, {"17", "1234", "A", 1000}, {"17", "1234", "Z", 1000},
              {"17", "123", "AZ", 1000}, {"18", "1234", "AZ", 1000}});
    const auto bytes = testsupport::readFile((fakt / "FORDZAHL.DBF").string());
    open({line(1280, "A")});
    script.dialog(kList)
        .check([](ui::Dialog& d) {
            EXPECT_EQ(shownIn(d, "inssatz"), "219,00");
            EXPECT_EQ(shownIn(d, "lohndf"), "19,0");
        })
        .press("OK");
    letter("keyR");
    // 219 / 1.19 = 184.03.
    EXPECT_EQ(number(1300, "BPREIS"), 184.03);
    EXPECT_EQ(number(1300, "LOHN"), 19);
    EXPECT_EQ(text(1300, "ARTTEXT1"), "Abzüglich Anzahlung");
    // The second line follows 5 after the first, not 2 as in a block of partial payments, and has
    // no price.
    EXPECT_EQ(text(1305, "ARTSCH"), "RESTZAHLUNG");
    EXPECT_EQ(number(1305, "BPREIS"), 0);
    EXPECT_EQ(testsupport::readFile((fakt / "FORDZAHL.DBF").string()), bytes);
    script.verify();
}

// The invoicing program writes a job's and a customer's number in any form its fields take
// ("01234", " 1234"): each is the job's down payment, as every carrier of the number is read.
TEST_F(DownPaymentTest, ThePaymentsOfEveryFormOfTheJobsNumberAreProposed) {
    // "12340" begins with the job's digits but is another number, so its 1000 must not be added.
    fordzahl({{"00017", "01234", "AZ", 200}, {"17", " 1234", "AZ", 19}, {"17", "12340", "AZ", 1000},
              {"18", "01234", "AZ", 1000}});
    open({line(1280, "A")});
    script.dialog(kList).check([](ui::Dialog& d) { EXPECT_EQ(shownIn(d, "inssatz"), "219,00"); }).press("OK");
    letter("keyR");
    EXPECT_EQ(number(1300, "BPREIS"), 184.03);
    script.verify();
}

TEST_F(DownPaymentTest, SmallAmountsAreCheckedButTheTypedRateIsKept) {
    struct Case {
        double proposal;
        bool hint;
    };
    // With rustdf at 250, a proposal of 290 brings the hint while 250 and 300 don't.
    for (const Case& c : {Case{290, true}, Case{300, false}, Case{250, false}}) {
        SCOPED_TRACE(c.proposal);
        fordzahl({{"17", "1234", "AZ", c.proposal}});
        open({line(100, "A")});
        if (c.hint) script.message("H10-08");
        // The amount is typed again after the rate, so the amount field is left a second time with
        // the rate already set.
        script.dialog(kList).type("inssatz", "10").type("lohndf", "0").type("inssatz", "10").press("OK");
        letter("keyR");
        EXPECT_EQ(number(200, "BPREIS"), 10);  // no VAT: the typed rate survives the amount field
        EXPECT_EQ(number(200, "LOHN"), 0);
        script.verify();
        scope.reset();
        doc().close();
    }
}

// A typed gross down payment is what the paper deducts, to the cent: its net cut to the cent
// and taxed again would come back a cent off (1.234,56 at 19 % as 1.234,57).
TEST_F(DownPaymentTest, ATypedGrossIsDeductedToTheCent) {
    struct Case {
        const char* typed;
        const char* rate;
        double gross;
        double net;
    };
    // 1234.56 / 1.19 is 1037.4454, stored in BPREIS as 1037.45. At 7 %, 1153.79 leads back to
    // 1234.56 by itself, as 16.80 does to 19.99 at 19 %.
    for (const Case& c : {Case{"1234,56", "19", 1234.56, 1037.45}, Case{"1234,56", "7", 1234.56, 1153.79},
                          Case{"19,99", "19", 19.99, 16.80}}) {
        SCOPED_TRACE(c.typed + std::string(" at ") + c.rate);
        open({line(100, "A")});
        script.dialog(kList).type("inssatz", c.typed).type("lohndf", c.rate).press("OK");
        letter("keyR");
        EXPECT_EQ(number(200, "BPREIS"), c.net);
        // PE2 and BPREIS2 go in as well, because the rounded BPREIS alone can't give back the cent
        // in the first case.
        EXPECT_EQ(restzahlungsbrutto(number(200, "BPREIS"), number(200, "PE2"), number(200, "BPREIS2"),
                                     number(200, "LOHN")),
                  c.gross);
        script.verify();
        scope.reset();
        doc().close();
    }
}

TEST_F(DownPaymentTest, WithoutThePaymentsTableNothingIsProposed) {
    open({});
    script.dialog(kList)
        .check([](ui::Dialog& d) { EXPECT_EQ(shownIn(d, "inssatz"), "0,00"); })
        .type("inssatz", "10")
        .press("OK");
    letter("keyR");
    // The rate wasn't typed, so the proposed 19 % applies even without the table: 10 / 1.19 =
    // 8.40.
    EXPECT_EQ(number(100, "BPREIS"), 8.40);
    EXPECT_EQ(text(105, "ARTSCH"), "RESTZAHLUNG");
    script.verify();
}

}  // namespace
}  // namespace veq::test
