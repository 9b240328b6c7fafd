// The detail window of a job: its texts, the customer's address and what it leaves.
#include <gtest/gtest.h>

#include "jobs/vdetail.h"
#include "job_fixture.h"
#include "ui/keys.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"

namespace veq {
namespace {

using test::day;

class Vdetail : public test::JobFixture {
protected:
    ui::headless::Script script;
    void SetUp() override {
        makeJobs({{1234, "00017", "MEIER", "Dach", day(5, 3, 2024), "D"}, {10002, "00099", "ABEL", "", day(1, 1, 2024)}},
                 {{{"PERSNR", xb::Value("00004")}},
                  {{"PERSNR", xb::Value("00017")}, {"ADR1", xb::Value("Meier GmbH")}, {"ADR3", xb::Value("Hauptstr. 1")},
                   {"PLZ", xb::Value("12345")}, {"ORT", xb::Value("Berlin")}, {"TELEFON", xb::Value("030 1234")}}});
        jobs().goTop();
        jobs().lockRecord();
        jobs().fieldPut("FAKTOR2", xb::Value(1.2345, 4));
        jobs().fieldPut("FAKTOR1", xb::Value(1.5, 2));
        jobs().fieldPut("PROJEKT2", xb::Value("Nord"));
        jobs().unlock();
        g<DocumentContext>().wnr2 = "H1102   ";
    }
    static std::string textAt(ui::Dialog& d, double row, double col) {
        for (const ui::Item& it : d.items())
            if (it.kind == ui::ItemKind::Text && it.row == row && it.col == col) return it.caption;
        return "<none>";
    }
};

TEST_F(Vdetail, ShowsTheJobWithItsCustomer) {
    customers().setOrder(2);
    script.dialog("Detailansicht des Auftrags  1234").check([&](ui::Dialog& d) {
        EXPECT_EQ(textAt(d, 3, 20), " 1234    vom: " + xb::dtoc(day(5, 3, 2024)) + "      ");
        EXPECT_EQ(textAt(d, 1, 60), "H1102" + std::string(14, ' '));
        EXPECT_EQ(textAt(d, 11, 62), "      1.23       \u00A0");
        EXPECT_EQ(textAt(d, 10, 62), "      1.50       \u00A0");
        EXPECT_EQ(textAt(d, 5, 7), xb::padr("Meier GmbH    Hauptstr. 1     ", 47) + xb::padr("Nord", 30) + "    ");
        EXPECT_EQ(textAt(d, 6, 7), xb::padr("12345", 8) + xb::padr("Berlin", 35) + "     " + xb::padr("030 1234", 16) + "    ");
        EXPECT_EQ(textAt(d, 10, 20), "D  ");
        EXPECT_EQ(textAt(d, 13, 7), "Lieferschein:\u00A0\u00A0");
    }).key(ui::key::Esc);
    EXPECT_TRUE(vdetail());
    EXPECT_EQ(g<Session>().persnrdf, 17);
    EXPECT_EQ(g<DialogState>().titelzeile, "Detailansicht des Auftrags  1234");
    EXPECT_EQ(customers().order(), 2);
    EXPECT_EQ(customers().fieldGet("PERSNR"), xb::Value("00017"));
    EXPECT_EQ(ws.selected(), area::VORDAT);
    EXPECT_EQ(current(), 1234);
    script.verify();
}

TEST_F(Vdetail, AMissingCustomerShowsEmptyAddressLines) {
    jobs().skip(1);
    script.dialog("Detailansicht des Auftrags 10002").check([&](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(textAt(d, 6, 7)), "");
        EXPECT_EQ(xb::alltrim(textAt(d, 5, 7)), "");
    }).press("OK");
    EXPECT_TRUE(vdetail());
    EXPECT_EQ(g<Session>().persnrdf, 99);
    EXPECT_TRUE(customers().eof());
    EXPECT_EQ(current(), 10002);
}

}  // namespace
}  // namespace veq
