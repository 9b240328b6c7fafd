#pragma once
// A new installation made by the installation tool with the program's functions
// registered and the master set open; cash-sale turnover rows written by code.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "sales/bvumsatztable.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/session.h"
#include "ui/headless/script.h"

namespace veq::test {

struct Verkauf {
    double bvnr;
    xb::Date datum;
    double umsatz;
    std::string art = "1", persnr = "";
};

class SalesTest : public ::testing::Test {
protected:
    FrameInstallation inst;
    ActionTable saved = actionTable();
    ui::headless::Script script;

    SalesTest() {
        actionTable() = programActions();
        varinit();
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 5, 28);
        EXPECT_TRUE(datopen("S")) << script.transcript();
    }
    ~SalesTest() override { actionTable() = saved; }

    static void verkaeufe(const std::vector<Verkauf>& v) {
        ASSERT_TRUE(openBvumsatz());
        dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
        for (const Verkauf& s : v) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("BVNR", xb::Value(s.bvnr, 0));
            a.fieldPut("DATUM", xb::Value(s.datum));
            a.fieldPut("UMSATZ", xb::Value(s.umsatz, 2));
            a.fieldPut("ART", xb::Value(s.art));
            a.fieldPut("PERSNR", xb::Value(s.persnr));
            a.unlock();
        }
        a.commit();
    }

    // The stored records of a table of `folder`, deleted ones left out.
    static std::vector<std::map<std::string, xb::Value>> rows(const char* table, const std::string& folder) {
        std::vector<std::map<std::string, xb::Value>> out;
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        if (!a.open(os::native(netpath(table, folder) + ".DBF"), table, dbf::OpenMode::ReadOnly)) return out;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (a.deleted()) continue;
            std::map<std::string, xb::Value> r;
            for (const auto& f : a.structure()) r[f.name] = a.fieldGet(f.name);
            out.push_back(r);
        }
        return out;
    }
};

inline xb::Date tag(int y, int m, int d) { return xb::Date::fromYmd(y, m, d); }

}  // namespace veq::test
