// The debtor account of a customer: the lookup on the short name and the account made
// after the customer dialog.
#include <gtest/gtest.h>

#include "dbf/workspace.h"
#include "masters/debtoraccounts.h"
#include "state/areas.h"
#include "state/firm.h"
#include "state/folders.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

// Both functions under test are handed only the text buffer ktobezdf, so the customer reaches them
// through the PERSDAT work area that customer() prepares. A test therefore calls customer() first,
// then debkrsuche or debkonto1, and reads the result from the buffer, from DEBKTO or from the
// DEBKR table.
class DebtorAccounts : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM"), fakt = inst.folder("FAKT");
    ui::headless::Script script;
    // Forty blanks, the width of KTOBEZ in the table below.
    std::string ktobezdf = std::string(40, ' ');

    DebtorAccounts() {
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().faktpfad = "F:\\FAKT\\";
        g<FirmSettings>().debkrex = "J";
        std::vector<test::Row> rows;
        for (const auto& [konto, name] : std::vector<std::pair<const char*, const char*>>{
                 {"90001", "SCH - Diverse"}, {"90002", "ST - Diverse"}, {"90003", "M - Diverse Nord"},
                 {"90004", " - Diverse"}, {"12", "Eigenes Konto Krause"}})
            rows.push_back({{"KONTO", xb::Value(std::string(konto))}, {"KTOBEZ", xb::Value(std::string(name))}});
        // The order of the index files counts: the first is on the account number, which the seek
        // under order 1 in the last test needs; the second is on the name.
        testsupport::makeTableByName(fakt / "debkr.dbf", {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 40, 0}}, rows,
                                     {{"debkr.ntx", "konto"}, {"debkrn.ntx", "ktobez"}});
    }
    // Closes every table before PERSDAT is made anew, then leaves it selected on its single record
    // with the lock held, so that DEBKTO can be written. A table an earlier call left open is
    // closed as well.
    dbf::WorkArea& customer(const std::string& persnr, const std::string& kurzname, const std::string& debkto) {
        dbf::workspace().closeAll();
        test::makeCatalogueTable(stamm, "PERSDAT",
                                 {{{"PERSNR", xb::Value(persnr)}, {"KURZNAME", xb::Value(kurzname)},
                                   {"DEBKTO", xb::Value(debkto)}}},
                                 false);
        dbf::WorkArea& p = dbf::workspace().select(area::PERSDAT);
        p.open((stamm / "persdat.dbf").string(), "PERSDAT");
        p.goTop();
        EXPECT_TRUE(p.lockRecord());
        return p;
    }
    // Counts the records in the DEBKR area as debkonto1 leaves it; it opens nothing itself.
    int accounts() {
        dbf::WorkArea& a = dbf::workspace().area(area::DEBKR);
        return static_cast<int>(a.recCount());
    }
};

// The groups run from three letters down to one: SCHULZ is met by "SCH", STADTWERKE by "ST", Meier
// by "M". A number already in DEBKTO (55555) stays and no name is shown. Customer 12 has an
// account under his own number: its name is shown, yet DEBKTO stays empty.
TEST_F(DebtorAccounts, TheShortNameFindsTheOwnOrTheCollectiveAccount) {
    struct Case { const char* persnr; const char* kurzname; const char* before; const char* shown; const char* after; };
    for (const Case& c : {Case{"1", "Schulz", "", "", ""},  // exact case: "Sch" is no "SCH"
                          Case{"1", "SCHULZ", "", "SCH - Diverse", "90001"},
                          Case{"1", "STADTWERKE", "", "ST - Diverse", "90002"},
                          Case{"1", "Meier", "", "M - Diverse Nord", "90003"},
                          Case{"1", " Stein", "", "", ""},  // a leading blank: the one-letter group "S"
                          Case{"1", "", "", " - Diverse", "90004"},
                          Case{"1", "MEIER", "55555", "", "55555"},
                          Case{"12", "KRAUSE", "", "Eigenes Konto Krause", ""}}) {
        dbf::WorkArea& p = customer(c.persnr, c.kurzname, c.before);
        // The buffer outlives the round; without the reset a name found for the case before could
        // pass for this one's.
        ktobezdf = std::string(40, ' ');
        debkrsuche(ktobezdf);
        EXPECT_EQ(xb::rtrim(ktobezdf), c.shown) << c.kurzname;
        EXPECT_EQ(xb::rtrim(p.fieldGet("DEBKTO").text()), c.after) << c.kurzname;
    }
    // With the setting off, the same SCHULZ who got 90001 above gets no account.
    g<FirmSettings>().debkrex = "N";
    dbf::WorkArea& p = customer("1", "SCHULZ", "");
    debkrsuche(ktobezdf);
    EXPECT_EQ(xb::rtrim(p.fieldGet("DEBKTO").text()), "");
    EXPECT_TRUE(script.record().empty());
}

TEST_F(DebtorAccounts, ANewNumberBecomesAnAccountOnceAndOnlyWhenNamed) {
    customer("1", "Becker", "77777");
    script.dialog("").key(ui::key::Esc);
    debkonto1(ktobezdf);
    script.verify();
    EXPECT_EQ(accounts(), 5);  // cancelled: none
    // The name is typed with a small first letter and expected on file as "Becker privat", so the
    // capital is part of what is tested.
    script.dialog("").type("ktobezdf", "becker privat").key(ui::key::Enter);
    debkonto1(ktobezdf);
    script.verify();
    EXPECT_EQ(accounts(), 6);
    debkonto1(ktobezdf);  // the account is there now: no question, no second one
    customer("1", "Becker", "");
    debkonto1(ktobezdf);  // no number: nothing
    script.verify();
    dbf::WorkArea& a = dbf::workspace().area(area::DEBKR);
    EXPECT_EQ(accounts(), 6);
    a.setOrder(1);
    ASSERT_TRUE(a.seek(xb::Value(std::string("77777"))));
    EXPECT_EQ(xb::rtrim(a.fieldGet("KTOBEZ").text()), "Becker privat");
    // The account work must hand back the selection: PERSDAT is current again afterwards.
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

}  // namespace
}  // namespace veq
