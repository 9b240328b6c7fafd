// The evaluations' road: the road invoice booked, then its month on screen in
// "~Umsatzanzeige Ausgangsrechnung", the invoice number list and the overviews of
// receivables and turnover, each printed to PDF and read back.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/menubar.h"
#include "frame/varinit.h"
#include "road/immediate_invoice.h"
#include "state/folders.h"
#include "ui/dialog.h"
#include "xb/date.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class TurnoverRoad : public road::ImmediateInvoiceRoad {
protected:
    const std::vector<std::string> invoicing = {"~Bearbeitung", "~Rechnungserstellung",
                                                "~Umsatzanzeige Ausgangsrechnung"};
    const std::vector<std::string> overview = {"~Ausdrucke", "~Übersicht Forderungen/Umsatz"};
    const std::vector<std::string> invoiceList = {"~Ausdrucke", "~Hauptauswahl Formulare", "~Rechnungsliste"};
    // A list's preview closed, which writes its PDF; no mail.
    void listed(const std::string& title) {
        user.message("H9001");
        user.preview(title).close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
    }
    static std::string caption(ui::Dialog& d, const std::string& id) {
        const ui::Item* item = ui::headless::findItem(d, id);
        return item ? xb::alltrim(item->caption) : std::string("(no " + id + ")");
    }
};

TEST_F(TurnoverRoad, TheInvoicesMonthShownListedAndInTheOverviews) {
    drive([&] { invoice(); });
    const int month = xb::Date::today().month();
    const std::string m = std::to_string(month);
    drive([&] {
        user.dialog("H1090").check([](ui::Dialog& d) {
            const xb::Date today = xb::Date::today();
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datum1")->buffer),
                      xb::dtoc(xb::Date::fromYmd(today.year(), 1, 1), false));
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "reart")->buffer), "G");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "qdatei")->buffer), "U");
        }).press("OK");
        // 327.25 at 19 %: 275.00 net, 52.25 VAT.
        user.dialog("H1091").check([m](ui::Dialog& d) {
            EXPECT_EQ(caption(d, "brutto" + m), "327.25 EUR");
            EXPECT_EQ(caption(d, "netto" + m), "275.00 EUR");
            EXPECT_EQ(caption(d, "ust" + m), "52.25 EUR");
            EXPECT_EQ(caption(d, "gesumsatz"), "327.25 EUR");
        }).press("OK");
        choose(invoicing);

        user.dialog("H1090").type("qdatei", "O").press("OK");
        user.dialog("H1091").check([m](ui::Dialog& d) { EXPECT_EQ(caption(d, "brutto" + m), "327.25 EUR"); })
            .press("OK");
        choose(invoicing);

        user.dialog("H2981").press("OK");
        user.dialog("H2981").press("OK");
        listed("Rechnungsliste");
        choose(invoiceList);

        user.dialog("H2850").press("OK");
        listed("Rechnungsübersicht");
        choose(overview);
    });
    const std::string list = pdf("Rechnungsliste");
    const std::string year = std::to_string(xb::Date::today().year());
    expectIn(list, {firm.name, "Rechnungsliste", "01.01." + year + " bis " + today(), "Kunden: alle Kunden",
                    "Sortierung: Rechnungsnummer", "10000", "MEIER", "275,00", "327,25",
                    "Summe aller Rechnungen", "Seite 1 von 1"});
    expectOneDateFormat(list);
    const std::string receivables = pdf("Rechnungsübersicht");
    expectIn(receivables, {firm.name, "Übersicht Forderungen", "Kunden: alle Kunden", "10000", "MEIER",
                           "275,00", "52,25", "327,25", "Summen ohne Teilrechnungen", "Seite 1 von 1"});
    expectOneDateFormat(receivables);

    drive([&] {
        user.dialog("H2850").type("rechart", "U").type("auswahl", "F").press("OK");
        listed("Rechnungsübersicht");
        choose(overview);
    });
    const std::string turnover = pdf("Rechnungsübersicht");
    expectIn(turnover, {"Übersicht Umsatz", "Sortierung: Kunde", "10000", "MEIER", "275,00", "52,25", "327,25",
                        "Forderungen des Zeitraums", "Seite 1 von 1"});
}

// The lines of the invoice list that name a number given out and never booked.
std::vector<std::string> unbookedLines(const std::string& list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);)
        if (line.find("gebucht") != std::string::npos) out.push_back(xb::alltrim(line));
    return out;
}

// A workstation killed inside the print of the office's first invoice, after its number
// 10000 was drawn: the list names it "nicht gebucht" before any invoice is booked, and
// still when the next invoice, 10001 typed over the 10000 it proposes, is booked above it.
TEST_F(TurnoverRoad, TheNumberOfAPrintKilledBelowEveryBookedNumberIsListedUnbooked) {
    drive([&] { masters(); });
    std::fflush(nullptr);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        drive([&] { immediateInvoice([] { ::kill(::getpid(), SIGKILL); }); });
        ::_exit(1);  // not killed
    }
    int status = 0;
    ::waitpid(killed, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed inside the print";
    ASSERT_TRUE(rows("FORD").empty()) << "nothing booked";
    // The list of the numbers 10000 to 10001: a range with nothing booked lists its gaps.
    const auto list = [&] {
        user.dialog("H2981").type("selektionsart", "r").press("OK");
        user.dialog("H2981").type("abrechnr", "10000").type("bisrechnr", "10001").press("OK");
        listed("Rechnungsliste");
        choose(invoiceList);
    };
    drive([&] { list(); });
    std::vector<std::string> lines = unbookedLines(pdf("Rechnungsliste"));
    ASSERT_EQ(lines.size(), 1u) << pdf("Rechnungsliste");
    expectIn(lines[0], {"10000", "nicht gebucht"});
    drive([&] {
        immediateInvoice({}, "10001");
        list();
    });
    const std::string withBooked = pdf("Rechnungsliste");
    expectIn(withBooked, {"10001", "MEIER", "327,25"});
    lines = unbookedLines(withBooked);
    ASSERT_EQ(lines.size(), 1u) << withBooked;
    expectIn(lines[0], {"10000", "nicht gebucht"});
}

// The counter set by hand from 10001 to 10005 after invoice 10000: the numbers it passed
// over were never given out, and the list names none of them.
TEST_F(TurnoverRoad, ACounterSetByHandListsNoNumberItPassedOver) {
    drive([&] {
        invoice();
        user.dialog("H0400").type("rnummer", "10005").press("OK");
        user.dialog("H0401").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
        immediateInvoice();
        user.dialog("H2981").press("OK");
        user.dialog("H2981").press("OK");
        listed("Rechnungsliste");
        choose(invoiceList);
    });
    EXPECT_EQ(rows("FORD").size(), 2u);
    const std::string list = pdf("Rechnungsliste");
    expectIn(list, {"10000", "10005", "MEIER"});
    EXPECT_TRUE(unbookedLines(list).empty()) << list;
}

// A damaged booking or receivables table: each list ends with a message naming it and
// the program goes on. The error log is written on purpose, which a journey's drive()
// takes for a fault, so this runs the menu items by themselves.
TEST(TurnoverRoadDamaged, ADamagedTableEndsEachListWithAMessage) {
    test::FrameInstallation inst;
    ui::headless::Script script;
    const ActionTable saved = actionTable();
    varinit();
    clearProgramEnd();  // a journey before, in this binary, ended its program
    actionTable() = programActions();
    resetMainWindow();
    erzeugeMenuSystem(mainWindow());
    auto itemId = [](const std::vector<std::string>& path) {
        for (const auto& top : mainWindow().menus())
            for (const auto& sub : top.items) {
                if (top.caption == path[0] && sub.caption == path[1] && path.size() == 2) return sub.id;
                for (const auto& item : sub.items)
                    if (top.caption == path[0] && sub.caption == path[1] && item.caption == path[2]) return item.id;
            }
        return std::string();
    };
    struct Case { const char* table; std::vector<std::string> item; };
    for (const Case& c : {Case{"FORD", {"~Ausdrucke", "~Übersicht Forderungen/Umsatz"}},
                          Case{"DEBIT", {"~Bearbeitung", "~Rechnungserstellung", "~Umsatzanzeige Ausgangsrechnung"}},
                          Case{"DEBIT", {"~Ausdrucke", "~Hauptauswahl Formulare", "~Rechnungsliste"}},
                          Case{"DEBIT", {"~Ausdrucke", "~Übersicht Forderungen/Umsatz"}}}) {
        SCOPED_TRACE(c.table + (" " + c.item.back()));
        const std::string file = os::native(g<Folders>().faktpfad + c.table + ".DBF");
        const auto size = fs::file_size(file);
        std::string kept(static_cast<std::size_t>(size), '\0');
        {
            std::ifstream in(file, std::ios::binary);
            in.read(kept.data(), static_cast<std::streamsize>(size));
        }
        fs::resize_file(file, 40);  // the header cut off in its fields
        const auto& told = script.message("H9999");
        const std::string id = itemId(c.item);
        ASSERT_FALSE(id.empty());
        EXPECT_TRUE(mainWindow().invoke(id));
        script.verify();
        EXPECT_NE(told.lines().at(1).find(c.table), std::string::npos) << told.lines().at(1);
        EXPECT_FALSE(programEndRequested());
        EXPECT_TRUE(mainWindow().menusEnabled());
        std::ofstream(file, std::ios::binary) << kept;  // mended for the next case
    }
    actionTable() = saved;
    resetMainWindow();
}

}  // namespace
}  // namespace veq
