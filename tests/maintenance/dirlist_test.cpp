// The list of job files: the job tables of a kind in the order of their names, other
// tables of the folder left out, each with its size and date, every entry seen however
// many there are.
#include <filesystem>
#include <fstream>

#include "maintenance/dirlist.h"
#include "reorg_fixture.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class DirlistTest : public ReorgTest {
protected:
    fs::path folder() const { return inst.root() / "KOPIE"; }
    void put(const std::string& name, std::size_t bytes) {
        fs::create_directories(folder());
        std::ofstream(folder() / name, std::ios::binary) << std::string(bytes, 'x');
        const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 3);
        fs::last_write_time(folder() / name, when);
    }
};

TEST_F(DirlistTest, TheJobTablesOfAKindInNameOrderWithSizeAndDate) {
    put("V7.DBF", 12345);
    put("V10.DBF", 10);
    put("v2.dbf", 2);
    put("VORDAT.DBF", 5);   // no job table
    put("A10.DBF", 5);      // another kind
    put("V10.NTX", 5);      // no table
    std::vector<std::string> names;
    for (const DirEntry& e : jobFiles(folder().string(), "V")) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"V10", "V2", "V7"}));
    const DirEntry seven = jobFiles(folder().string(), "V").back();
    const auto when = std::chrono::system_clock::now() - std::chrono::hours(24 * 3);
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    char day[16];
    std::strftime(day, sizeof day, "%d.%m.%Y", std::localtime(&t));
    EXPECT_EQ(seven.line(), std::string("V7          12345   ") + day);
    // A size of more digits than the column has is shown whole.
    EXPECT_EQ((DirEntry{"V1", 123456789, day}).line(), std::string("V1        123456789   ") + day);
}

TEST_F(DirlistTest, EveryEntryOfALongListIsShown) {
    for (int n = 1; n <= 40; ++n) put("V" + std::to_string(n) + ".DBF", 100);
    script.dialog("H3302").type("ausdruck", "N").press("OK");
    datzeige(folder().string(), "C:\\KOPIE\\", "V", "C");
    ASSERT_TRUE(script.done());
    const std::string& shown = script.record().back().dump;
    for (int n = 1; n <= 40; ++n)
        EXPECT_NE(shown.find(xb::padr("V" + std::to_string(n), 10) + "    100"), std::string::npos) << n << shown;
}

}  // namespace
}  // namespace veq::test
