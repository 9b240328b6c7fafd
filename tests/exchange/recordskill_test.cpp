// One file that writes every table of the import, its writers killed at chosen writes:
// the next opener finds every table as it was or every table with the whole file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dbf/filelock.h"
#include "exchange/datanorm_fixture.h"
#include "state/areas.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

constexpr const char* kTables[] = {"ARTIKEL", "ARTIKELB", "LANGTEXT", "DIMTEXT", "WG", "RG", "KG", "DATPROT"};

std::string everyTable() {
    std::string h = "V 010224EI Elektro Testdaten";
    h.resize(123, ' ');
    std::string f = h + "04EUR\r\n";
    f += "S;;WG1;Schalter;;;\r\nR;;RG1;1;3000;Schalter;\r\n";
    for (int i = 1; i <= 20; ++i) {
        const std::string n = "K" + std::to_string(i);
        f += "A;N;" + n + ";00;Artikel " + n + ";;1;0;St;1000;RG1;WG1;LT" + n + ";\r\n";
        f += "B;N;" + n + ";M" + n + ";;;;;;;;;;;;;\r\n";
        f += "T;N;LT" + n + ";;1;;Zeile eins;2;;Zeile zwei;\r\n";
        f += "D;N;" + n + ";1;D;;Masse;;;;;\r\n";
    }
    f += "A;N;NEU;00;Mit neuer Gruppe;;1;0;St;500;RG2;WG2;;\r\n";
    return f;
}

class RecordsKilled : public DatanormImport {
protected:
    static std::map<std::string, std::size_t> counts() {
        std::map<std::string, std::size_t> out;
        for (const char* t : kTables) out[t] = rows(t).size();
        return out;
    }
    std::map<std::string, std::size_t> killedUntilWhole(const std::string& name, const std::vector<int>& points);
};

// Kills the import of `name` at each of the writes `points` until a run gets the file
// in whole; answers the tables' rows then.
std::map<std::string, std::size_t> RecordsKilled::killedUntilWhole(const std::string& name,
                                                                   const std::vector<int>& points) {
    const auto before = counts();
    std::map<std::string, std::size_t> whole;
    bool sawNone = false, sawAll = false;
    for (int n : points) {
        dbf::workspace().closeAll();
        pid_t pid = ::fork();
        if (pid == 0) {
            static int left;
            left = n;
            dbf::testing::beforeWrite = [] {
                if (--left == 0) ::kill(::getpid(), SIGKILL);
            };
            upToOptions(name, {{"dt", "J"}});
            script.dialog("H4011").press("OK");  // the calculation factor of the discount records
            summaryAndEnd();
            try {
                d4tein2();
                script.verify();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer: %s\n", e.what());
                std::_Exit(1);
            }
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        dbf::workspace().closeAll();
        const auto got = counts();  // the openers settle the journals
        if (got == before) {
            sawNone = true;
        } else {
            if (whole.empty()) whole = got;
            EXPECT_EQ(got, whole) << "killed at write " << n;
            sawAll = true;
            break;  // the file is in: a further run would write over it
        }
        datopen("S");
    }
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawAll);
    return whole;
}

TEST_F(RecordsKilled, AllTablesOldOrAllNew) {
    const std::string name = put("DATANORM.001", everyTable());
    const auto before = counts();
    auto whole = killedUntilWhole(name, {1, 10, 40, 120, 300, 100000});
    EXPECT_EQ(whole["ARTIKEL"], before.at("ARTIKEL") + 21);
    EXPECT_EQ(whole["LANGTEXT"], before.at("LANGTEXT") + 40);
}

// The stored lines the file's texts replace are marked deleted in the same change: a
// kill takes the marks back with everything else.
TEST_F(RecordsKilled, ReplacedTextLinesOldOrAllNew) {
    for (int i = 1; i <= 20; ++i)
        add(area::LANGTEXT, {{"LIEFERER", xb::Value("EI")}, {"LTNR", xb::Value("LTK" + std::to_string(i))},
                             {"ZNR", xb::Value("01")}, {"LTEXT", xb::Value("Alt")}});
    const std::string name = put("DATANORM.001", everyTable());
    const auto before = counts();
    std::vector<int> points;  // every third write, the writes of the commit among them
    for (int n = 1; n < 400; n += 3) points.push_back(n);
    auto whole = killedUntilWhole(name, points);
    EXPECT_EQ(whole["LANGTEXT"], before.at("LANGTEXT") + 20);
}

}  // namespace
}  // namespace veq::test
