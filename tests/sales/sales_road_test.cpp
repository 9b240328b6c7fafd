// The cash sales' turnover from a new installation, through the menus only: the
// receipt's firm constants entered, the day's turnover listed and read back from its
// PDF, and the month posted into the bookings once, a second posting declined.
// The turnover rows are written by code, as the cash-sale entry would leave them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/script_shell.h"
#include "frame/veqmenu.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::ScriptShell;

class SalesRoad : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();
        resetMainWindow();
    }
    void TearDown() override {
        actionTable() = saved;
        resetMainWindow();
    }
    static std::string file(const char* folder, const char* name, const char* ext) {
        return os::native(std::string("C:\\VEQ\\") + folder + "\\" + name + ext);
    }
    // Two sales of today in the installation's turnover table, its three orders kept.
    static void todaysSales() {
        dbf::Workspace writer;
        dbf::WorkArea& a = writer.select(1);
        ASSERT_TRUE(a.open(file("VEQ", "BVUMSATZ", ".DBF"), "BVUMSATZ", dbf::OpenMode::Exclusive));
        for (const char* ix : {"BVUMSATZ", "BVUMSART", "BVUMSDAT"}) a.addIndex(file("VEQ", ix, ".NTX"));
        for (const auto& [nr, umsatz] : std::vector<std::pair<double, double>>{{1, 119.00}, {2, 23.80}}) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("BVNR", xb::Value(nr, 0));
            a.fieldPut("UMSATZ", xb::Value(umsatz, 2));
            a.fieldPut("ART", xb::Value(std::string("1")));
            a.fieldPut("DATUM", xb::Value(xb::Date::today()));
        }
        a.commit();
    }
    static std::vector<std::string> bookings() {
        std::vector<std::string> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        if (!a.open(file("FAKT", "DEBIT", ".DBF"), "DEBIT", dbf::OpenMode::ReadOnly)) return out;
        for (a.goTop(); !a.eof(); a.skip(1))
            out.push_back(xb::rtrim(a.fieldGet("ART").text()) + " " + xb::rtrim(a.fieldGet("RNR").text()) + " " +
                          xb::str(a.fieldGet("UMSATZ").number(), 10, 2));
        return out;
    }
};

TEST_F(SalesRoad, TheDaysTurnoverListedAndTheMonthPostedOnce) {
    todaysSales();
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    ui::headless::Script s;
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    s.dialog("H0440").type("NT1", "Vielen Dank für Ihren Einkauf").press("OK");
    s.dialog("H2700").press("OK");
    s.message("H9001");
    s.preview("BV-Umsatz").close();
    s.dialog("H9111").key(ui::key::Esc);  // no mail
    s.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
    auto& posted = s.message("H3171");
    s.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
    auto& nichts = s.message("H3171");  // every sale posted already: nothing again
    ScriptShell shell;
    const std::vector<std::string> posting = {"~Dienstprogramme", "~Sicherungen/ Rücksicherungen",
                                              "~BV-Umsätze einbuchen "};
    shell.choose = {{"~Stammdaten", "~Firmenkonstanten", "~Barverkauf - Formular"},
                    {"~Ausdrucke", "~Umsatz Barverkäufe"},
                    posting,
                    posting,
                    {"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    s.verify();
    const fs::path pdf = fs::path(os::native(g<PrintOptions>().pdfpfad)) / "BV-Umsatz.PDF";
    ASSERT_TRUE(fs::is_regular_file(pdf)) << pdf;
    const std::string text = testsupport::pdfText(pdf.string());
    for (const std::string& t : {std::string("Umsatz Barverkäufe"), "Umsatz vom " + xb::dtoc(heute, true),
                                std::string("142,80"), std::string("Seite 1 von 1")})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(posted.lines().at(1), "  Im Monat " + monat + "." + jahr + "     142.80 EUR");
    EXPECT_EQ(bookings(), std::vector<std::string>{"BV Mo.umsatz " + monat + "." + jahr + "     142.80"});
    EXPECT_EQ(nichts.lines().at(1), "  Im Monat " + monat + "." + jahr + " ist jeder Barverkauf schon eingebucht");
}

// A damaged turnover table: the list and the cash sale say which file it is; nothing
// is printed and no number spent.
TEST_F(SalesRoad, ADamagedTurnoverTableIsNamed) {
    {
        std::fstream f(file("VEQ", "BVUMSATZ", ".DBF"), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f.is_open());
        f.seekp(8);
        const char bad[4] = {'\x01', '\0', '\x01', '\0'};  // header and record length that don't fit the fields
        f.write(bad, 4);
    }
    ui::headless::Script s;
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    auto& told = s.message("H9999");
    auto& toldSale = s.message("H9999");
    ScriptShell shell;
    shell.choose = {{"~Ausdrucke", "~Umsatz Barverkäufe"}, {"~Bearbeitung", "~Direktverkauf (Barverkauf)"},
                    {"~Ende", "~Beenden"}};
    MAIN("", shell);
    s.verify();
    for (const auto* m : {&told, &toldSale}) {
        std::string all;
        for (const auto& l : m->lines()) all += l + "\n";
        EXPECT_NE(all.find("BVUMSATZ.DBF"), std::string::npos) << all;
    }
    EXPECT_FALSE(fs::exists(fs::path(os::native(g<PrintOptions>().pdfpfad)) / "BV1.PDF"));
    EXPECT_FALSE(fs::exists(fs::path(os::native(g<PrintOptions>().pdfpfad)) / "BV-Umsatz.PDF"));
}

}  // namespace
}  // namespace veq
