// Material captured from a job's document into an order of the year file of the clock's
// year (made when missing, with its three indexes): the lines the supplier's list would
// take, after the order's last line and as one change, the number booked once, the order
// registered with its total; a cancel writes nothing.
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "purchasing/bestellav.h"
#include "purchasing_fixture.h"
#include "data/workstation.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "support/scopedhook.h"
#include "ui/keys.h"
#include "xb/date.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class MaterialCapture : public PurchasingTest {
protected:
    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "7", "K-AB");
        lieferer("CD", "Delta Elektro", "8", "K-CD");
        artikel("K1", "AB", 100);
        g<FirmSettings>().bn = "J";
        dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
        ASSERT_TRUE(job.used());
        ASSERT_TRUE(job.appendBlank());
        job.fieldPut("VORGANG", xb::Value(10000.0, 0));
        job.fieldPut("PERSNR", xb::Value(std::string("00012")));
        job.fieldPut("KURZNAME", xb::Value(std::string("MEIER")));
        job.commit();
        job.unlock();
        dokument({
            {"TITELANFANG", "", "Keller", 0, 0},
            {"K1", "AB", "Kabel", 250, 12.00, "N", " ", "1", "", 100},  // 12.00 per 100
            {"R1", "CD", "Rohr", 5, 2.00},
            {"GRUPPENARTIKEL", "AB", "Verteiler", 3, 0, "G"},
            {"DOSE", "AB", "Dose", 2, 1.50, "J"},
            {"DECKEL", "AB", "Deckel", 5, 0.50, "J"},
            {"K2", "AB", "Gelöscht", 1, 9.00, "N", "*"},
            {"TITELENDE", "", "Keller", 0, 0},
        });
        dbf::workspace().area(area::DOCUMENT).close();
    }
    // The clock the capture is given: a year no processing date of the fixture has.
    static xb::Date heute() { return xb::Date::fromYmd(2031, 1, 2); }
    static std::string jahresdatei() { return os::native(g<Folders>().veqpfad + "BESTEL31.DBF"); }
    std::vector<std::map<std::string, std::string>> zeilen() const { return rows("BESTEL31", g<Folders>().veqpfad); }
    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
    // The capture dialog filled for job 10000 and supplier `lkz`, order number as proposed.
    void erfassen(const char* lkz, const char* titel = "N") {
        script.dialog("H1920").type("nummerdf", "10000").type("lieferer", lkz).type("komm", "Neubau")
            .type("dtitel", titel).press("OK");
    }
    void noch(const char* antwort) { script.dialog("H2751").type("antwort", antwort).key(ui::key::Enter); }
    void run(void (*capture)(const std::function<xb::Date()>&) = bestellv) {
        capture(heute);
        EXPECT_NO_THROW(script.verify()) << script.transcript();
        EXPECT_FALSE(g<DocumentContext>().matbestellung);
    }
};

TEST_F(MaterialCapture, TheSuppliersArticlesBecomeOrderLinesWithTheOrderRegisteredOnce) {
    erfassen("AB");
    noch("J");
    // A second list onto the same order: its lines follow the first ones.
    script.dialog("H1920").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "2") << "the counter moved on";
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "lieferer")->buffer), "AB");
    }).type("nummerdf", "10000").type("bestnrdf", "1").type("lieferer", "CD").type("dtitel", "J").press("OK");
    noch("N");
    run();
    const auto z = zeilen();
    std::vector<std::string> got;
    for (const auto& r : z)
        got.push_back(r.at("BESTNR") + "|" + r.at("APOS") + "|" + r.at("APOSSTR") + "|" + r.at("LKZ") + "|" + r.at("PERSNR") +
                      "|" + r.at("ARTSCH") + "|" + r.at("MENGE") + "|" + r.at("NPREIS") + "|" + r.at("PE") + "|" +
                      r.at("KOMMISSION"));
    EXPECT_EQ(got, (std::vector<std::string>{
                       "1|100|100|AB|7|K1|250.00|12.00|100|Neubau",
                       "1|200|200|AB|7|DOSE|6.00|1.50|1|Neubau",    // a member for all three groups, no head
                       "1|300|300|AB|7|DECKEL|15.00|0.50|1|Neubau",
                       "1|400|400|CD|8|TITELANFANG|0.00|0.00|1|",  // the commission of each list its own
                       "1|500|500|CD|8|R1|5.00|2.00|1|",
                       "1|600|600|CD|8|TITELENDE|0.00|0.00|1|",
                   }));
    const auto reg = rows("BESTELL", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].at("BESTNR"), "1");
    EXPECT_EQ(reg[0].at("LKZ"), "CD");
    EXPECT_EQ(reg[0].at("UMSATZ"), "56.50") << "30.00 + 9.00 + 7.50 + 10.00 at net prices per price unit";
    EXPECT_EQ(stand(), "2") << "the number booked once";
    for (const char* index : {"BESTEL31.NTX", "BESTEM31.NTX", "BESTEN31.NTX"})
        EXPECT_TRUE(fs::exists(os::native(g<Folders>().veqpfad + index))) << index;
    EXPECT_EQ(z.at(0).at("BESTDAT"), xb::dtos(g<Session>().arbdatum)) << "the line carries the processing date";
    EXPECT_TRUE(rows("BESTELL", g<Folders>().veqpfad).empty()) << "the order table is not written";
}

TEST_F(MaterialCapture, ACancelOrAListWithoutArticlesWritesNothing) {
    script.dialog("H1920").key(ui::key::Esc);
    run();
    // The offer of the job has none of the supplier's articles.
    const std::string angebot = netpath("A10000", g<Folders>().angpfad);
    fs::copy_file(os::native(netpath("V10000", g<Folders>().vorpfad) + ".DBF"), os::native(angebot + ".DBF"));
    lieferer("EF", "Epsilon Licht", "9", "");
    erfassen("EF");
    script.message("");  // "Keine Inhalte für diesen Lieferer"
    noch("J");
    script.dialog("H1920").key(ui::key::Esc);
    run(bestella);
    EXPECT_TRUE(zeilen().empty());
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
    EXPECT_EQ(stand(), "");
}

TEST_F(MaterialCapture, AYearFileOrCounterHeldElsewhereIsToldAndNothingIsCapturedOrSpent) {
    script.dialog("H1920").key(ui::key::Esc);
    run();
    ASSERT_TRUE(fs::exists(jahresdatei())) << "made before the dialog";
    {
        // Open elsewhere: waited for as a table lock is, and given up at the question.
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        OtherWorkstation other(OtherWorkstation::opens(jahresdatei(), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        auto& meldung = script.message("H9010");
        run();
        std::string text;
        for (const auto& z : meldung.lines()) text += z + "\n";
        EXPECT_NE(text.find("BESTEL31"), std::string::npos) << "the message names the year file\n" << text;
    }
    const std::string zaehler = os::native(g<Folders>().stpfad + "FIKONST9.DBF");
    OtherWorkstation other(OtherWorkstation::locksRecord(zaehler, 1));
    ASSERT_TRUE(other.held());
    erfassen("AB");
    script.message("");  // the counter in use elsewhere
    noch("N");
    run();
    EXPECT_TRUE(zeilen().empty()) << "the lines taken back with the number";
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
    other.release();
    EXPECT_EQ(stand(), "");
}

TEST_F(MaterialCapture, WithoutNewOrderNumbersTheCounterStaysAndTheOrderIsRegistered) {
    g<FirmSettings>().bn = "N";
    script.dialog("H1920").type("nummerdf", "10000").type("bestnrdf", "7").type("lieferer", "CD").press("OK");
    noch("N");
    run();
    ASSERT_EQ(zeilen().size(), 1u);
    EXPECT_EQ(zeilen()[0].at("ARTSCH"), "R1");
    const auto reg = rows("BESTELL", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].at("BESTNR"), "7");
    EXPECT_EQ(reg[0].at("UMSATZ"), "10.00");
    EXPECT_EQ(stand(), "");
}

TEST_F(MaterialCapture, AFullDiskIsToldAndNothingIsCapturedOrSpent) {
    script.dialog("H1920").key(ui::key::Esc);
    run();
    const auto vorher = fs::file_size(jahresdatei());
    struct Voll {
        static void schreiben() { throw dbf::Error("BESTELL.DBF", "No space left on device"); }
    };
    // The disk fills once the job's document is open and the dialog confirmed.
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, nullptr);
    script.dialog("H1920").type("nummerdf", "10000").type("lieferer", "AB").check([](ui::Dialog&) {
        dbf::testing::beforeWrite = &Voll::schreiben;
    }).press("OK");
    auto& meldung = script.message("");
    run();
    dbf::testing::beforeWrite = nullptr;
    ASSERT_FALSE(meldung.lines().empty());
    std::string text;
    for (const auto& z : meldung.lines()) text += z + "\n";
    EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
    EXPECT_NE(text.find("BESTEL31"), std::string::npos) << "the message names the year file\n" << text;
    EXPECT_TRUE(zeilen().empty());
    EXPECT_EQ(fs::file_size(jahresdatei()), vorher);
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
    EXPECT_EQ(stand(), "");
}

}  // namespace
}  // namespace veq::test
