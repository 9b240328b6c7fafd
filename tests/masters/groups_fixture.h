/*
 * Tests set up their data through the program's own open work areas and check results by reading
 * the table files again in a separate workspace. The constructor prepares the global state in a
 * fixed order, ending with the opening of the master set, so the record helpers can be used from
 * the first line of a test. The action table is global and is put back when the fixture is
 * destroyed.
 */
#pragma once
// The groups on a new installation made by the installation tool: the program's state
// read from it, the master set open, the program's functions registered, and articles
// and groups written by code.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "registration.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq::test {

// The defaults form a usable article, so a test names just the fields it cares about; a price unit
// of 1 makes the prices apply to a single piece.
struct ArticleRow {
    std::string artsch, lieferer = "EI", rg = "EI9999", kg = "EI9999", wg = "999";
    double lpreis = 0, npreis = 0, pe = 1;
};

class GroupsTest : public ::testing::Test {
protected:
    FrameInstallation inst;
    // Copied while the members are initialised, before the constructor body replaces the global
    // table; the destructor needs this earlier state.
    ActionTable saved = actionTable();
    ui::headless::Script script;

    GroupsTest() {
        actionTable() = programActions();
        varinit();
        // A constant working date keeps results independent of the day the test runs.
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        EXPECT_TRUE(datopen("S")) << script.transcript();
    }
    ~GroupsTest() override { actionTable() = saved; }

    // Shares its name with the namespace of area numbers; area::RG still works because name lookup
    // before :: ignores functions.
    static dbf::WorkArea& area(int n) { return dbf::workspace().area(n); }

    // A failed append ends only this helper, not the calling test, which runs on with the failure
    // recorded. The unlock releases the new record so that the code under test can lock it.
    static void put(dbf::WorkArea& a, const std::map<std::string, xb::Value>& fields) {
        ASSERT_TRUE(a.appendBlank());
        testsupport::detail::put(a, fields);
        a.unlock();
    }
    static void article(const ArticleRow& r) {
        put(area(area::ARTIKEL), {{"ARTSCH", xb::Value(r.artsch)}, {"LIEFERER", xb::Value(r.lieferer)},
                                  {"RG", xb::Value(r.rg)}, {"KG", xb::Value(r.kg)}, {"WG", xb::Value(r.wg)},
                                  {"TKZ1", xb::Value(std::string("A"))}, {"LPREIS", xb::Value(r.lpreis, 2)},
                                  {"NPREIS", xb::Value(r.npreis, 2)}, {"PE", xb::Value(r.pe, 0)}});
    }
    static void discountGroup(const std::string& code, double factor, const std::string& bez = {}) {
        put(area(area::RG), {{"RG", xb::Value(code)}, {"RGSATZ", xb::Value(factor, 4)}, {"RGBEZ", xb::Value(bez)}});
    }
    static void calculationGroup(const std::string& code, double factor, const std::string& bez = {}) {
        put(area(area::KG), {{"KG", xb::Value(code)}, {"KGSATZ", xb::Value(factor, 4)}, {"KGBEZ", xb::Value(bez)}});
    }
    // The supplier is the first two characters of the key: "EI100" is stored whole in WG and gives
    // LIEFERER "EI".
    static void productGroup(const std::string& key, const std::string& bez) {
        put(area(area::WG), {{"WG", xb::Value(key)}, {"WGBEZ", xb::Value(bez)}, {"LIEFERER", xb::Value(key.substr(0, 2))}});
    }
    static void dimText(const std::string& lieferer, const std::string& artsch) {
        put(area(area::DIMTEXT), {{"LIEFERER", xb::Value(lieferer)}, {"ARTSCH", xb::Value(artsch)}});
    }
    static void matchCode(const std::string& lieferer, const std::string& artsch) {
        put(area(area::ARTIKELB), {{"LIEFERER", xb::Value(lieferer)}, {"ARTSCH", xb::Value(artsch)}});
    }

    // The stored records of a table by code: field values by name, deleted ones left out.
    static std::map<std::string, std::map<std::string, xb::Value>> rows(const char* table, const char* key) {
        std::map<std::string, std::map<std::string, xb::Value>> out;
        // A workspace of its own leaves the position and order of the program's areas untouched.
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        a.open(os::native(netpath(table, g<Folders>().pfad) + ".DBF"), table, dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted()) continue;
            // Codes are trimmed, so a stored "G7    " is found as "G7". Records sharing a code
            // fall into one row, where the later one's values remain.
            auto& row = out[xb::rtrim(a.fieldGet(key).text())];
            for (const auto& f : a.structure()) row[f.name] = a.fieldGet(f.name);
        }
        return out;
    }
    // Reads the whole table on each call, so it sees the price as stored at that moment. The
    // article number must be unique in the table, since rows keeps one record per number. With no
    // match the test is marked failed and -1 comes back.
    static double netPriceOf(const std::string& artsch, const std::string& lieferer = "EI") {
        for (const auto& [k, r] : rows("ARTIKEL", "ARTSCH"))
            if (k == artsch && xb::rtrim(r.at("LIEFERER").text()) == lieferer) return r.at("NPREIS").number();
        ADD_FAILURE() << "no article " << artsch;
        return -1;
    }
};

}  // namespace veq::test
