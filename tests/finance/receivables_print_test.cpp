// The open-invoice picker and the account statement over a new installation's tables:
// which invoice an entry leads to, what the receivables' area looks like afterwards,
// and which items and totals a statement hands to its form.
#include <gtest/gtest.h>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "finance/dunning.h"
#include "finance/dunningtables.h"
#include "finance/rnrsuche.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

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
                                              {"R2400", 2, 300.00, -70, -40}, {"10003", 3, 0, -10, 5}};
        std::vector<std::vector<std::string>> cells;
        for (const auto& r : rows) cells.push_back({r.rnr});
        table("FORD", cells, [&](dbf::WorkArea& a, const std::vector<std::string>& c) {
            const Receivable& r = *std::find_if(rows.begin(), rows.end(), [&](const Receivable& x) { return c[0] == x.rnr; });
            a.fieldPut("RNR", xb::Value(std::string(r.rnr)));
            a.fieldPut("PERSNR", xb::Value(std::to_string(r.persnr)));
            a.fieldPut("FA", xb::Value(r.persnr == 1 ? "Mueller" : r.persnr == 2 ? "MEIER" : "BEZAHLT"));
            a.fieldPut("RBETRAG", xb::Value(r.open == 0 ? 80.0 : r.open, 2));
            a.fieldPut("OPSUMME", xb::Value(r.open, 2));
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
    // A print work table of the list folder, each record as "FIELD=value" of `fields`.
    std::vector<std::string> printed(const char* name, const std::vector<const char*>& fields) const {
        auto t = dbf::Table::tryOpen(os::native(netpath(name, g<Folders>().alpfad) + ".DBF"), dbf::OpenMode::ReadOnly);
        std::vector<std::string> out;
        if (!t) return out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            t->readRecord(r, rec.data());
            std::string line;
            for (const char* f : fields)
                line += (line.empty() ? "" : " ") + xb::alltrim(std::string(t->rawField(rec.data(), t->fieldIndex(f))));
            out.push_back(line);
        }
        return out;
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

}  // namespace
}  // namespace veq
