// The turnover table: a new installation brings it with its orders and the list's form,
// and an installation that lacks it gets it made at its first use.
#include <filesystem>

#include "os/filetools.h"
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

}  // namespace
}  // namespace veq::test
