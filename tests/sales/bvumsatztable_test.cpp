// The turnover table: a new installation brings it with its orders and the list's form,
// and an installation that lacks it gets it made at its first use.
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/guards.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "sales/bvumsatztable.h"
#include "sales_fixture.h"
#include "state/printoptions.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class BvumsatzTable : public SalesTest {
protected:
    static std::string file(const std::string& name, const char* ext) {
        return os::native(netpath(name, g<Folders>().veqpfad) + ext);
    }
};

TEST_F(BvumsatzTable, ANewInstallationBringsItAndTheListsForm) {
    for (const char* ix : {"BVUMSATZ", "BVUMSART", "BVUMSDAT"}) EXPECT_TRUE(fs::is_regular_file(file(ix, ".NTX"))) << ix;
    EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "BVUMSATZ.rrw")));
}

TEST_F(BvumsatzTable, MadeWhenMissingAndOrderedByNumberGroupAndDate) {
    dbf::workspace().area(area::BVUMSATZ).close();
    for (const char* ix : {"BVUMSATZ", "BVUMSART", "BVUMSDAT"}) fs::remove(file(ix, ".NTX"));
    fs::remove(file("BVUMSATZ", ".DBF"));
    verkaeufe({{2, tag(2024, 5, 9), 1.00, "2"}, {1, tag(2024, 5, 10), 2.00, "1"}, {3, tag(2024, 5, 8), 3.00, "2"}});
    dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
    ASSERT_EQ(a.structure().size(), 5u);
    EXPECT_EQ(a.structure()[2].len, 10);  // a sale of 100,000 or more is kept whole
    const std::vector<std::pair<int, std::vector<double>>> orders = {{1, {1, 2, 3}}, {2, {1, 3, 2}}, {3, {3, 2, 1}}};
    for (const auto& [order, numbers] : orders) {
        a.setOrder(order);
        std::vector<double> seen;
        for (a.goTop(); !a.eof(); a.skip(1)) seen.push_back(a.fieldGet("BVNR").number());
        EXPECT_EQ(seen, numbers) << "order " << order;
    }
}

// Rows a killed workstation left pending are settled by the next opener: booked where the
// receipt's PDF was written (in the mail or the PDF folder), cancelled where it was not,
// the number kept issued with no customer and no amount; both said, and only the booked
// one's turnover counted.
TEST_F(BvumsatzTable, PendingRowsAreBookedWithTheirReceiptAndCancelledWithout) {
    ASSERT_TRUE(openBvumsatz());
    struct Fall {
        const char* nummer;
        std::string ordner;  // where its receipt's PDF lies; blank: nowhere
    };
    const std::vector<Fall> faelle = {
        {"4", g<PrintOptions>().mailpfad}, {"5", ""}, {"6", g<PrintOptions>().pdfpfad}, {"7", ""}};
    for (const Fall& f : faelle) {
        ASSERT_NE(umsatzVormerken({f.nummer, "12", "1", 10.0, tag(2024, 5, 28)}), 0u);
        dbf::workspace().area(area::BVUMSATZ).unlock();  // its workstation ends here
        if (!f.ordner.empty()) {
            fs::create_directories(os::native(f.ordner));
            std::ofstream(os::native(f.ordner + "BV" + f.nummer + ".PDF")) << "%PDF-";
        }
    }
    dbf::workspace().area(area::BVUMSATZ).close();
    auto& gebucht = script.message("H1606");
    auto& storniert = script.message("H1606");
    ASSERT_TRUE(openBvumsatz());
    script.verify();
    EXPECT_EQ(gebucht.lines().at(1), "Barverkauf Nr. 4, 6 wurde nach dem Druck nicht zu Ende gebucht");
    EXPECT_EQ(storniert.lines().at(1), "Barverkauf Nr. 5, 7 wurde abgebrochen, bevor sein Beleg vorlag");
    std::vector<std::string> zeilen;
    for (const auto& r : rows("BVUMSATZ", g<Folders>().veqpfad))
        zeilen.push_back(xb::alltrim(xb::str(r.at("BVNR").number(), 7, 0)) + " " + xb::rtrim(r.at("PERSNR").text()) +
                         " " + xb::alltrim(xb::str(r.at("UMSATZ").number(), 10, 2)));
    EXPECT_EQ(zeilen, (std::vector<std::string>{"4 12 10.00", "5 STORN 0.00", "6 12 10.00", "7 STORN 0.00"}));
}

// A workstation that books or voids its sale while another one opens the table: the
// opener read the rows before (a scan reads ahead), and the row, once it holds its lock,
// is seen as it is now, not left behind: it stays as its workstation left it, neither
// booked again nor cancelled for want of a PDF on the opener's side.
TEST_F(BvumsatzTable, ARowSettledWhileTheOpenerReadsIsNotTakenAsLeftBehind) {
    struct Fall {
        const char* was;
        std::function<void(dbf::WorkArea&)> abschluss;  // on the reserved row, in a change
        std::vector<std::string> danach;                  // the booked rows after
    };
    const std::vector<Fall> faelle = {
        {"booked", [](dbf::WorkArea& b) { b.recall(); }, {"2 12 20.00"}},
        {"voided",
         [](dbf::WorkArea& b) {
             b.fieldPut("BVNR", xb::Value(0.0, 0));
             b.fieldPut("PERSNR", xb::Value(""));
             b.fieldPut("UMSATZ", xb::Value(0.0, 2));
         },
         {}},
    };
    for (const Fall& f : faelle) {
        dbf::workspace().area(area::BVUMSATZ).close();
        fs::remove(file("BVUMSATZ", ".DBF"));
        ASSERT_TRUE(openBvumsatz()) << f.was;
        dbf::Workspace andere;
        dbf::WorkArea& b = andere.select(1);
        ASSERT_TRUE(b.open(file("BVUMSATZ", ".DBF"), "BVUMSATZ", dbf::OpenMode::Shared)) << f.was;
        {
            const dbf::TableChange change(b);
            ASSERT_TRUE(b.appendBlank());
            b.fieldPut("BVNR", xb::Value(2.0, 0));
            b.fieldPut("PERSNR", xb::Value("12"));
            b.fieldPut("UMSATZ", xb::Value(20.0, 2));
            b.deleteRecord();
        }
        dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
        {
            const AllRecords alle(a);
            a.setOrder(0);
            for (a.goTop(); !a.eof(); a.skip(1)) EXPECT_TRUE(a.deleted()) << f.was;  // seen pending
        }
        {
            const dbf::TableChange change(b);
            b.goTo(1);
            f.abschluss(b);
        }
        b.unlock();
        std::vector<std::string> gefragt;
        const Geklaert geklaert = verwaisteUmsaetzeKlaeren([&](const std::string& nummer) {
            gefragt.push_back(nummer);
            return false;
        });
        EXPECT_TRUE(gefragt.empty()) << f.was;
        EXPECT_TRUE(geklaert.storniert.empty()) << f.was;
        EXPECT_TRUE(geklaert.gebucht.empty()) << f.was;
        std::vector<std::string> zeilen;
        for (const auto& r : rows("BVUMSATZ", g<Folders>().veqpfad))
            zeilen.push_back(xb::alltrim(xb::str(r.at("BVNR").number(), 7, 0)) + " " +
                             xb::rtrim(r.at("PERSNR").text()) + " " + xb::alltrim(xb::str(r.at("UMSATZ").number(), 10, 2)));
        EXPECT_EQ(zeilen, f.danach) << f.was;
    }
}

}  // namespace
}  // namespace veq::test
