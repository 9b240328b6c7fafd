// The open-invoice picker and the account statement over a new installation's tables:
// which invoice an entry leads to, what the receivables' area looks like afterwards,
// and which items and totals a statement hands to its form.
#include <gtest/gtest.h>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "finance/debkr.h"
#include "finance/debtoraccounts.h"
#include "finance/dunning.h"
#include "finance/dunningtables.h"
#include "finance/rnrsuche.h"
#include "frame/frame_support.h"
#include "frame/install.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print_tables.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/files.h"
#include "support/mounted.h"
#include "support/pdftext.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

using test::printed;

struct Receivable { const char* rnr; int persnr; double open; int rdat, falldat; };

class Receivables : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ui::headless::Script user;
    const xb::Date today = xb::Date::today();

    Receivables() {
        actionTable() = programActions();
        varinit();
        table("PERSDAT", {{"1", "MUELLER", ""}, {"2", "MEIER", "Meier GmbH"}, {"3", "BEZAHLT", "x"}},
              [](dbf::WorkArea& a, const std::vector<std::string>& c) {
                  a.fieldPut("PERSNR", xb::Value(c[0]));
                  a.fieldPut("KURZNAME", xb::Value(c[1]));
                  a.fieldPut("ANREDE", xb::Value("Herrn"));
                  a.fieldPut("ADR1", xb::Value("Kunde " + c[0]));
                  a.fieldPut("ADR2", xb::Value(c[2]));
              });
        const std::vector<Receivable> rows = {{"10000", 1, 100.00, -40, -10}, {"10001", 1, 0, -35, -5},
                                              {"10002", 1, 200.00, -20, 10},  {"90000", 1, -50.00, -30, -5},
                                              {"R2400", 2, 300.00, -70, -40}, {"10003", 3, 0, -10, 5},
                                              {"10004", 7, 60.00, -40, -10}};  // a customer no longer on file
        std::vector<std::vector<std::string>> cells;
        for (const auto& r : rows) cells.push_back({r.rnr});
        table("FORD", cells, [&](dbf::WorkArea& a, const std::vector<std::string>& c) {
            const Receivable& r = *std::find_if(rows.begin(), rows.end(), [&](const Receivable& x) { return c[0] == x.rnr; });
            a.fieldPut("RNR", xb::Value(std::string(r.rnr)));
            a.fieldPut("PERSNR", xb::Value(std::to_string(r.persnr)));
            a.fieldPut("FA", xb::Value(r.persnr == 1 ? "Mueller" : r.persnr == 2 ? "MEIER" : r.persnr == 3 ? "BEZAHLT" : "NIEMAND"));
            a.fieldPut("RBETRAG", xb::Value(r.open == 0 ? 80.0 : r.open, 2));
            a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(r.open, 2));
            a.fieldPut("RDAT", xb::Value(today + r.rdat));
            a.fieldPut("FALLDAT", xb::Value(today + r.falldat));
        });
        EXPECT_TRUE(datopen("S"));
        EXPECT_TRUE(openReceivables());
    }

    template <typename Fill>
    void table(const char* name, const std::vector<std::vector<std::string>>& rows, Fill fill) {
        dbf::workspace().closeAll();
        const TableDef& def = *findTable(name);
        const std::string folder = folderOf(def.folder);
        dbf::WorkArea& a = dbf::workspace().select(250);
        a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
        for (const auto& r : rows) {
            a.appendBlank();
            fill(a, r);
        }
        for (const auto& ix : def.indexes)
            a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                          std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
        a.close();
    }
    // Whether a message of the run held `text` in one of its lines.
    bool told(const std::string& text) const {
        for (const auto& seen : user.record())
            for (const auto& l : seen.lines)
                if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The text of a PDF the run wrote, by its name without ".PDF", pages split by form feeds.
    std::string pdf(const std::string& name) const {
        for (const auto& e : std::filesystem::recursive_directory_iterator(inst.root()))
            if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name + ".PDF"))
                return testsupport::pdfLayoutText(e.path().string());
        ADD_FAILURE() << "no PDF " << name;
        return {};
    }
    // The single dunning letter's dialog with `entry` typed; a picker it opens is left
    // with Esc, which keeps the entry.
    void dun(const char* entry, bool picker) {
        user.dialog("H2960").type("m_rnr", entry).key(ui::key::Tab).press("OK");
        if (picker) user.dialog("H2961").key(ui::key::Esc);
    }
    std::string ford() const {
        return testsupport::readFile(os::native(netpath("FORD", g<Folders>().faktpfad) + ".DBF"));
    }
};

TEST_F(Receivables, ThePickerLeadsEachEntryToItsInvoice) {
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    ford.setOrder(4);
    ford.setFilter("rbetrag>0");
    struct Case { const char* entry; std::vector<int> keys; const char* rnr; const char* fa; };
    for (const Case& c : {Case{"10000", {}, "10000", "Mueller"},                     // exact: no window
                          Case{"MUE", {ui::key::Enter}, "10000", "Mueller"},         // the name view, oldest first
                          Case{"MUE", {ui::key::Down, 'e'}, "10002", "Mueller"},
                          Case{"10001", {ui::key::Enter}, "10002", "Mueller"},       // paid: the next open number
                          Case{"", {ui::key::Enter}, "10000", "Mueller"},
                          Case{"R24", {ui::key::Enter}, "R2400", "MEIER"},           // no name "R24...": a number
                          Case{"90000", {ui::key::Enter}, "R2400", "MEIER"},         // a credit note is no open invoice
                          Case{"ZZZ9", {ui::key::Enter}, "", ""},                    // past every number: no choice
                          Case{"MUE", {ui::key::Esc}, "MUE", "vorher"},              // a cancel keeps the entry
                          Case{"", {ui::key::F4, ui::key::Enter}, "R2400", "MEIER"}, // by due date
                          Case{"", {ui::key::fn(2), ui::key::Enter}, "R2400", "MEIER"},  // by short name
                          Case{"1", {ui::key::fn(4), ui::key::fn(3), ui::key::Enter}, "10000", "Mueller"},
                          Case{"10002", {}, "10002", "Mueller"}}) {  // after the name view: exact again
        SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
        if (!c.keys.empty()) {
            auto& d = user.dialog("H2961");
            for (int k : c.keys) d.key(k);
        }
        DunningEntry e;
        e.m_rnr = xb::padr(c.entry, 16);
        e.m_fa = "vorher";
        EXPECT_TRUE(rnrsuche(e));
        user.verify();
        EXPECT_EQ(xb::rtrim(e.m_rnr), std::string(c.rnr).empty() ? xb::rtrim(std::string(c.entry)) : c.rnr);
        if (std::string(c.rnr).empty()) EXPECT_EQ(e.m_fa, "vorher");
        else EXPECT_EQ(xb::rtrim(e.m_fa), c.fa);
        EXPECT_EQ(ford.order(), 4) << "the area's order put back";
        EXPECT_EQ(ford.filterText(), "rbetrag>0") << "the area's filter put back";
    }
}

// The letter dunns the number in its field, exactly, among the open invoices: a number
// that only begins one, an empty entry, a credit note and an invoice whose customer is
// gone are refused with a message and print nothing.
TEST_F(Receivables, TheLetterDunnsOnlyAnOpenInvoiceOfAKnownCustomer) {
    struct Case { const char* entry; bool picker; const char* message; };
    for (const Case& c : {Case{"1000", true, "Keine offene Rechnung mit der Nummer 1000"},
                          Case{"", true, "Bitte eine Rechnungsnummer eingeben"},
                          Case{"90000", true, "Keine offene Rechnung mit der Nummer 90000"},
                          Case{"10001", true, "Keine offene Rechnung mit der Nummer 10001"},  // paid
                          Case{"10004", false, "Kein Kunde 7 zur Rechnung 10004 - keine Mahnung"}}) {
        SCOPED_TRACE(c.entry);
        dun(c.entry, c.picker);
        auto& m = user.message("");
        EXPECT_FALSE(emahnung());
        user.verify();  // no printout was asked for
        EXPECT_NE(m.lines().back().find(c.message), std::string::npos) << m.lines().back();
    }
    // The exact number: its letter, with the open amount, interest and fee of its own row.
    dun("10000", false);
    user.message("H9001");
    user.preview("Mahnung1").close();
    EXPECT_TRUE(emahnung());
    user.verify();
    EXPECT_EQ(printed("PSMAHN", {"RNR", "OFFEN", "MAHNGEB"}), (std::vector<std::string>{"10000 100.00 5.00"}));
}

// A statement for no customer (number 0, or one not on file) is refused; the receivables
// keep the order and filter another action left on them.
TEST_F(Receivables, TheStatementNeedsACustomerAndKeepsTheReceivablesPlace) {
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    ford.setOrder(2);
    ford.setFilter("persnr=\"    2\"");
    user.dialog("H2970").type("persnrsuch", "").key(ui::key::Tab).press("OK");
    user.dialog("H0502").key(ui::key::Esc);  // the customer picker, left
    user.message("");
    user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
    user.message("H9001");
    user.preview("KA1").close();
    user.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
    kauszug();
    user.verify();
    EXPECT_TRUE(told("Bitte Kunden wählen"));
    EXPECT_EQ(printed("PFORD", {"RNR"}), (std::vector<std::string>{"10000", "10002", "90000"}))
        << "customer 1's items, whatever the filter of area 14";
    EXPECT_EQ(ford.order(), 2);
    EXPECT_EQ(ford.filterText(), "persnr=\"    2\"");
}

// A damaged receivables table ends the letter and the statement with a message naming
// it; the file is left as it was.
TEST_F(Receivables, ADamagedReceivablesTableIsToldAndLeftAsItWas) {
    dbf::workspace().closeAll();
    const std::string path = os::native(netpath("FORD", g<Folders>().faktpfad) + ".DBF");
    {
        // The header counts more records than the file holds.
        std::string bytes = testsupport::readFile(path);
        bytes[4] = static_cast<char>(bytes[4] + 20);
        testsupport::writeFile(path, bytes);
    }
    const std::string before = ford();
    EXPECT_TRUE(datopen("S"));
    auto failure = [](auto run) {
        try {
            run();
        } catch (const std::exception& e) {
            return std::string(e.what());  // told and logged by the frame of every menu action
        }
        return std::string();
    };
    const std::string letter = failure([] { emahnung(); });
    user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).press("OK");
    const std::string statement = failure([] { kauszug(); });
    for (const std::string& what : {letter, statement})
        EXPECT_NE(xb::upper(what).find("FORD"), std::string::npos) << "the damaged table named: " << what;
    EXPECT_EQ(ford(), before);
}

// The print work tables on a full disk: the statement ends with the engine's message,
// no receivable changes.
TEST_F(Receivables, AFullDiskUnderThePrintTablesChangesNoReceivable) {
    const std::string before = ford();
    const std::filesystem::path lists = os::native(g<Folders>().alpfad);
    const std::filesystem::path saved = inst.root() / "saved-lists";
    std::filesystem::copy(lists, saved, std::filesystem::copy_options::recursive);
    dbf::workspace().closeAll();
    testsupport::Mounted disk(lists.string(), "size=2m");
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs to mount";
    std::filesystem::copy(saved, lists, std::filesystem::copy_options::recursive);
    EXPECT_TRUE(datopen("S"));
    EXPECT_TRUE(openReceivables());
    disk.fill();
    user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
    std::string what;
    try {
        kauszug();
    } catch (const std::exception& e) {
        what = e.what();
    }
    EXPECT_FALSE(what.empty()) << "a print table on a full disk is no success";
    dbf::workspace().closeAll();
    EXPECT_EQ(ford(), before);
}

// The list of debtor accounts in account order, whatever order they were entered and
// named in, with the title and the headings on every page.
TEST_F(Receivables, TheAccountListInAccountOrderWithItsHeadingsOnEachPage) {
    std::vector<std::vector<std::string>> accounts;
    for (int i = 0; i < 90; ++i) {
        const int n = (i * 37) % 90;  // entered out of order
        accounts.push_back({std::to_string(10000 + n * 10), "Konto " + std::string(1, static_cast<char>('Z' - n % 26))});
    }
    makeTable(*findTable("DEBKR"));
    table("DEBKR", accounts, [](dbf::WorkArea& a, const std::vector<std::string>& c) {
        a.fieldPut("KONTO", xb::Value(c[0]));
        a.fieldPut("KTOBEZ", xb::Value(c[1]));
    });
    user.message("H9001");
    user.preview("Debitorenkonten").close();
    EXPECT_TRUE(debdru([] { return false; }));
    user.verify();
    const std::string text = pdf("Debitorenkonten");
    std::vector<std::string> pages;
    for (std::size_t at = 0, ff; at < text.size(); at = ff + 1) {
        ff = text.find('\f', at);
        if (ff == std::string::npos) ff = text.size();
        if (text.find_first_not_of(" \n", at) < ff) pages.push_back(text.substr(at, ff - at));
    }
    ASSERT_GE(pages.size(), 2u) << text;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        for (const std::string& part : {std::string("Debitorenkonten"),
                                        std::string("Kontobezeichnung"),
                                        "Seite " + std::to_string(p + 1) + " von " + std::to_string(pages.size())})
            EXPECT_NE(pages[p].find(part), std::string::npos) << part << " in:\n" << pages[p];
    }
    std::vector<int> listed;
    for (std::size_t at = text.find("100"); at != std::string::npos; at = text.find("1", at + 5))
        if (at + 5 <= text.size() && text.find_first_not_of("0123456789", at) == at + 5 &&
            (at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))))
            listed.push_back(std::stoi(text.substr(at, 5)));
    std::vector<int> expected;
    for (int n = 0; n < 90; ++n) expected.push_back(10000 + n * 10);
    EXPECT_EQ(listed, expected) << "every account once, in account order";
    EXPECT_NE(text.find("Anzahl Debitorenkonten: 90"), std::string::npos);
}

TEST_F(Receivables, TheStatementHandsItsFormTheOpenItemsAndTotals) {
    const std::vector<const char*> line = {"RNR", "OPSUMME", "FAELLIG"};
    const std::vector<const char*> head = {"PERSNR", "ANREDE", "ADR1", "ADR2", "SUMOFFEN", "SUMFAELL"};
    std::vector<std::string> dueLines, dueHead, allLines, allHead;
    auto pass = [&](const char* persnr, const char* fallop, std::vector<std::string>* lines,
                    std::vector<std::string>* header, const char* next) {
        user.dialog("H2970").type("persnrsuch", persnr).key(ui::key::Tab).type("fallop", fallop).press("OK");
        if (lines) {
            user.message("H9001");
            user.preview("KA" + std::string(persnr)).close();
        } else {
            user.message("H2970");
        }
        user.dialog("H2971").check([&, lines, header](ui::Dialog&) {
            if (lines) *lines = printed("PFORD", line);
            if (header) *header = printed("PSMAHN", head);
        }).type("antwort", next).key(ui::key::Enter);
    };
    pass("1", "J", &dueLines, &dueHead, "J");
    pass("1", "N", &allLines, &allHead, "J");
    pass("3", "N", nullptr, nullptr, "N");  // all paid
    kauszug();
    user.verify();
    EXPECT_EQ(dueLines, (std::vector<std::string>{"10000 100.00 T", "90000 -50.00 F"})) << "due only, the credit note too";
    EXPECT_EQ(allLines, (std::vector<std::string>{"10000 100.00 T", "10002 200.00 F", "90000 -50.00 F"}));
    // The blank second address line: the salutation moves down into the first.
    EXPECT_EQ(dueHead, (std::vector<std::string>{"1  Herrn Kunde 1 50.00 50.00"}));
    EXPECT_EQ(allHead, (std::vector<std::string>{"1  Herrn Kunde 1 250.00 50.00"}));
    bool told = false;
    for (const auto& s : user.record())
        for (const auto& l : s.lines) told = told || l.find("Keine offenen Posten für: 3") != std::string::npos;
    EXPECT_TRUE(told) << "the customer whose items are all paid";
}

// A credit note is nothing the customer owes: the only open item a credit note, nothing
// of it is due.
TEST_F(Receivables, AStatementWhoseOnlyOpenItemIsACreditNoteShowsNothingDue) {
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    ASSERT_TRUE(ford.appendBlank());
    ford.fieldPut("RNR", xb::Value(std::string("90001")));
    ford.fieldPut("PERSNR", xb::Value(std::string("3")));
    ford.fieldPut("FA", xb::Value(std::string("BEZAHLT")));
    ford.fieldPut("TRNR", xb::Value(std::string("GR")));
    ford.fieldPut("RBETRAG", xb::Value(-9.76, 2));
    ford.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(-9.76, 2));
    ford.fieldPut("RDAT", xb::Value(today - 20));
    ford.fieldPut("FALLDAT", xb::Value(today - 5));
    ford.commit();
    ford.unlock();
    std::vector<std::string> header;
    user.dialog("H2970").type("persnrsuch", "3").key(ui::key::Tab).type("fallop", "N").press("OK");
    user.message("H9001");
    user.preview("KA3").close();
    user.dialog("H2971").check([&](ui::Dialog&) { header = printed("PSMAHN", {"SUMOFFEN", "SUMFAELL"}); })
        .type("antwort", "N").key(ui::key::Enter);
    kauszug();
    user.verify();
    EXPECT_EQ(header, (std::vector<std::string>{"-9.76 0.00"}));
}

// His receivables whatever form each writes his number in ("00001", " 01  " beside "1"),
// in the order of their invoice numbers, and none of customer 10's or 11's.
TEST_F(Receivables, TheStatementHoldsEveryFormOfHisNumberInTheOrderOfTheInvoices) {
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    const std::pair<const char*, const char*> added[] = {
        {"10001A", "00001"}, {"10000A", " 01  "}, {"10005", "10"}, {"10006", "00011"}};
    for (const auto& [rnr, persnr] : added) {
        ASSERT_TRUE(ford.appendBlank());
        ford.fieldPut("RNR", xb::Value(std::string(rnr)));
        ford.fieldPut("PERSNR", xb::Value(std::string(persnr)));
        ford.fieldPut("RBETRAG", xb::Value(10.0, 2));
        ford.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(10.0, 2));
        ford.fieldPut("RDAT", xb::Value(today - 20));
        ford.fieldPut("FALLDAT", xb::Value(today + 5));
        ford.commit();
        ford.unlock();
    }
    std::vector<std::string> lines;
    user.dialog("H2970").type("persnrsuch", "1").key(ui::key::Tab).type("fallop", "N").press("OK");
    user.message("H9001");
    user.preview("KA1").close();
    user.dialog("H2971").check([&](ui::Dialog&) { lines = printed("PFORD", {"RNR", "OPSUMME"}); })
        .type("antwort", "N").key(ui::key::Enter);
    kauszug();
    user.verify();
    EXPECT_EQ(lines, (std::vector<std::string>{"10000 100.00", "10000A 10.00", "10001A 10.00", "10002 200.00",
                                               "90000 -50.00"}));
}

}  // namespace
}  // namespace veq
