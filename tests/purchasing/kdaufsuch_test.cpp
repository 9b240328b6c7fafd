// The customer-service orders of an object: the order field takes a number as typed or
// offers the object's orders, deletes nothing of the service data, and the next free
// order number stops at the key's three digits.
#include "purchasing/kdaufsuch.h"
#include "purchasing_fixture.h"
#include "state/dialogstate.h"
#include "state/pickers.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// The keys tie the tables together: customer 10001 and object 001 give OBNR "10001001", and order
// 002 of that object has the OBAUF "10001001-002". These are 8 + 1 + 3 characters, which fill the
// 12 of the field.
class ServiceOrders : public PurchasingTest {
protected:
    void SetUp() override {
        table("KDOBJEKT", g<Folders>().kdpfad,
              {{"OBNR", 'C', 8, 0}, {"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}, {"OBBEZ", 'C', 30, 0},
               {"OBADR1", 'C', 30, 0}, {"OBORT", 'C', 30, 0}, {"WARTDAT", 'D', 8, 0}, {"HART", 'C', 2, 0},
               {"FORMULAR1", 'C', 8, 0}, {"FORMULAR2", 'C', 8, 0}},
              {{{"OBNR", "10001001"}, {"PERSNR", "10001"}, {"OBBEZ", "Halle"}}}, "obnr");
        // PERSKD starts without a record, so a link record found later was written by the code
        // under test.
        table("PERSKD", g<Folders>().kdpfad, {{"PERSNR", 'C', 5, 0}}, {}, "persnr");
    }
    // Replaces the whole order table and its index. A test that has the table open must close it
    // before calling this a second time.
    void auftraege(const std::vector<std::string>& keys) {
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (const auto& k : keys) rows.push_back({{"OBAUF", k}, {"OBAUFOB", "Wartung"}});
        table("KDAUFDAT", g<Folders>().kdaufpfad,
              {{"OBAUF", 'C', 12, 0}, {"DATUM", 'D', 8, 0}, {"OBAUFOB", 'C', 30, 0}, {"AUFBEMERK", 'C', 80, 0},
               {"MK", 'C', 5, 0}, {"ERL", 'C', 1, 0}},
              rows, "obauf");
    }
    static void table(const std::string& name, const std::string& folder, const dbf::Structure& s,
                      const std::vector<std::vector<std::pair<std::string, std::string>>>& rows, const char* key) {
        const std::string file = os::native(folder + name + ".DBF");
        // The folder is made if need be, as creating a table there relies on it.
        fs::create_directories(fs::path(file).parent_path());
        dbf::Table::create(file, s);
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(file, name, dbf::OpenMode::Exclusive));
        for (const auto& r : rows) {
            ASSERT_TRUE(a.appendBlank());
            // Values are put as texts, so the rows name character fields alone; fields not named,
            // such as the dates, stay blank.
            for (const auto& [f, v] : r) a.fieldPut(f, xb::Value(v));
        }
        a.createIndex(os::native(folder + name + ".NTX"), key);
        a.close();
    }
    // kdaufsuch gets just the order field as argument, so the object is set up around it: the
    // KDOBJEKT area on its record, the customer number in the session and the object number in the
    // picker state.
    void aufObjekt() {
        ASSERT_TRUE(kundendienstTabelle(area::KDOBJEKT, "kdobjekt", g<Folders>().kdpfad, "kdobjekt"));
        dbf::workspace().area(area::KDOBJEKT).seek(xb::Value(std::string("10001001")));
        g<Session>().persnrdf = 10001;
        g<PickerState>().obnrdf = "001";
    }
};

TEST_F(ServiceOrders, AnOrderNumberIsTakenOrPickedAndNothingDeleted) {
    auftraege({"10001001-001", "10001001-002"});
    aufObjekt();
    // The service data's own tables of an order "000" stay where they are.
    const fs::path stale = fs::path(os::native(g<Folders>().kdaufpfad)) / "10001001-000.dbf";
    { std::ofstream(stale) << "service data"; }
    // Order 005 is in neither key, so it is kept as typed without a window, and the seek in the
    // order table ends without a hit.
    std::string obaufdf = "005";
    EXPECT_TRUE(kdaufsuch(obaufdf, 'E'));
    EXPECT_EQ(obaufdf, "005") << "a number is taken as typed";
    EXPECT_FALSE(dbf::workspace().area(area::KDAUFDAT).found());
    // "000" asks for the list. Down moves from the first order, 001, to the second, and Enter
    // takes 002.
    obaufdf = "000";
    script.dialog("S0201").key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(kdaufsuch(obaufdf, 'E'));
    EXPECT_EQ(obaufdf, "002");
    EXPECT_TRUE(fs::exists(stale));
    EXPECT_TRUE(script.done()) << script.transcript();
}

TEST_F(ServiceOrders, TheNextFreeOrderNumberStopsAtTheKeysDigits) {
    // The next number follows the highest one, 009 + 1 = 010; the gap from 002 to 008 is not
    // filled.
    auftraege({"10001001-001", "10001001-009"});
    ObjektWahl w = xobsuch1(10001, "001", 2);
    EXPECT_EQ(w.obaufdf2, "010");
    EXPECT_EQ(rows("PERSKD", g<Folders>().kdpfad).size(), 1u) << "the customer gets his link record";
    // The first call may have left the tables open, and they are about to be replaced.
    dbf::workspace().closeAll();
    // 999 + 1 would be 1000, a digit more than the key has room for, so a message comes and the
    // number stays empty.
    auftraege({"10001001-998", "10001001-999"});
    script.message("S0204");
    w = xobsuch1(10001, "001", 2);
    EXPECT_EQ(w.obaufdf2, "") << "no fourth digit";
    EXPECT_TRUE(script.done()) << script.transcript();
}

// Customer 124 (fewer than five digits) with object 001: the order picked is his, not
// customer 12400's, and the next free order number counts his orders, so that no order
// number is given twice; customer 1240's object 010 ("1240010-…") is not his.
TEST_F(ServiceOrders, AShortCustomerNumbersOrdersArePickedAndCountedAsHis) {
    dbf::workspace().closeAll();
    table("KDOBJEKT", g<Folders>().kdpfad,
          {{"OBNR", 'C', 8, 0}, {"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0}, {"OBBEZ", 'C', 30, 0},
           {"OBADR1", 'C', 30, 0}, {"OBORT", 'C', 30, 0}, {"WARTDAT", 'D', 8, 0}, {"HART", 'C', 2, 0},
           {"FORMULAR1", 'C', 8, 0}, {"FORMULAR2", 'C', 8, 0}},
          {{{"OBNR", "124001"}, {"PERSNR", "124"}, {"OBBEZ", "Halle"}}}, "obnr");
    // All three keys begin with "124001", so a comparison of that start alone would take in the
    // third, which is customer 1240 with object 010. The hyphen after the object number tells them
    // apart. It also sorts before the digits, so the two orders of customer 124 come first.
    auftraege({"124001-001", "124001-002", "1240010-007"});
    ASSERT_TRUE(kundendienstTabelle(area::KDOBJEKT, "kdobjekt", g<Folders>().kdpfad, "kdobjekt"));
    dbf::workspace().area(area::KDOBJEKT).seek(xb::Value(std::string("124001")));
    g<Session>().persnrdf = 124;
    g<PickerState>().obnrdf = "001";
    std::string obaufdf = "000";
    script.dialog("S0201").key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(kdaufsuch(obaufdf, 'E'));
    EXPECT_EQ(obaufdf, "002");
    // Cutting a fixed five digits off "124001-002" would give 12400; the customer number has to
    // stay 124.
    EXPECT_EQ(g<Session>().persnrdf, 124) << "the customer of the order picked";
    EXPECT_EQ(g<PickerState>().obnrdf, "001");
    EXPECT_TRUE(script.done()) << script.transcript();
    dbf::workspace().closeAll();
    // His highest order is 002, hence 003. Had "1240010-007" been counted, the answer would be
    // 008.
    EXPECT_EQ(xobsuch1(124, "001", 2).obaufdf2, "003") << "after his last order";
}

}  // namespace
}  // namespace veq::test
