// One copied line: its number, its minute price from wage and minutes, its supplier and
// the optional columns both tables have; and a pass killed half way.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "copy_fixture.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "jobtools/copypass.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

dbf::Structure without(dbf::Structure s, std::initializer_list<const char*> names) {
    for (const char* n : names) std::erase_if(s, [n](const dbf::FieldDef& f) { return f.name == n; });
    return s;
}

class PassTest : public CopyTest {
public:
    void SetUp() override {
        CopyTest::SetUp();
        g<DocumentContext>().m_ausschluss =
            xb::padr("INSGEMEIN", 15) + xb::padr("DIMTEXT", 15) + xb::padr("TEXTZEILE", 15);
        g<DialogState>().wnr = "H1090";
    }
    // Target A1234 open exclusive in area 8 in line order, source V1234 in area 85.
    void open(const std::vector<Line>& targetLines, const std::vector<Line>& sourceLines,
              dbf::Structure sourceLayout = SATZAUF(40), dbf::Structure targetLayout = SATZAUF(40)) {
        ws.closeAll();
        const fs::path dir = inst.folder("ANG");
        testsupport::makeTableByName(dir / "A1234.dbf", targetLayout, targetLines, {{"A1234.ntx", "APOS"}});
        const fs::path src = source("V", 1234, sourceLines, std::move(sourceLayout));
        ASSERT_TRUE(ws.area(area::DOCUMENT).open((dir / "A1234.dbf").string(), "", dbf::OpenMode::Exclusive));
        ws.area(area::DOCUMENT).addIndex((dir / "A1234.ntx").string());
        ASSERT_TRUE(ws.area(85).open(src.string(), "", dbf::OpenMode::ReadOnly));
    }
    dbf::WorkArea& src() { return ws.area(85); }
    // Every line of the source into one pass.
    bool copyAll(copy::Numbering n, const std::string& lkz = "AB") {
        copy::Pass pass(doc(), n, copy::compareColumns(src(), doc()), lkz);
        for (src().goTop(); !src().eof(); src().skip()) pass.take(src());
        return pass.write();
    }
};

TEST_F(PassTest, LinesTakeTheRunningNumberPlusTheStepOrKeepTheirOwn) {
    struct Case {
        copy::Numbering n;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {{900, 100, false}, {1000, 1100, 1200}},
        {{900, 100, true}, {10, 20, 30}},
        {{999699, 100, false}, {999799, 999899, 999999}},  // the last number there is
        {{999800, 100, false}, {}},  // the third would pass 999999: refused whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n.aposneu);
        open({}, {line(10, "A"), line(20, "B"), line(30, "C")});
        if (c.numbers.empty()) script.message("H1090");
        EXPECT_EQ(copyAll(c.n), !c.numbers.empty());
        std::vector<double> numbers;
        for (const Row& r : targetRows()) numbers.push_back(r.apos);
        EXPECT_EQ(numbers, c.numbers);
        script.verify();
    }
}

// The check beside the copy answers true and leaves source and target as they stand.
TEST_F(PassTest, TheCheckBesideTheCopyAnswersTrueAndTouchesNothing) {
    open({line(10, "A")}, {line(10, "B"), line(20, "C")});
    const auto before = targetRows();
    open({line(10, "A")}, {line(10, "B"), line(20, "C")});
    src().goTo(2);
    ws.select(85);
    EXPECT_TRUE(copy::verzpruef());
    EXPECT_EQ(src().recno(), 2u);
    EXPECT_EQ(doc().recCount(), 1u);
    EXPECT_EQ(ws.selected(), 85);
    EXPECT_EQ(targetRows(), before);
}

TEST_F(PassTest, MinutePriceComesFromWageAndMinutesWherePlausibleAndOneListNamesTheRest) {
    open({}, {with(line(10, "A"), {{"LOHN", xb::Value(50.0, 2)}, {"MIN", xb::Value(10.0, 3)}}),
              with(line(20, "B"), {{"LOHN", xb::Value(120.0, 2)}, {"MIN", xb::Value(10.0, 3)}}),
              with(line(30, "C"), {{"LOHN", xb::Value(-50.0, 2)}, {"MIN", xb::Value(10.0, 3)}}),
              with(line(40, "D"), {{"LOHN", xb::Value(-20.0, 2)}, {"MIN", xb::Value(10.0, 3)}})},
         without(SATZAUF(40), {"PMIN"}));
    auto& m = script.message("H1090");
    EXPECT_TRUE(copyAll({0, 100, false}));
    script.verify();
    EXPECT_EQ(targetField(100, "PMIN").number(), 5);
    EXPECT_EQ(targetField(200, "PMIN").number(), 0);
    EXPECT_EQ(targetField(300, "PMIN").number(), 0);
    EXPECT_NE(said(m).find("Zeile 300  C"), std::string::npos) << said(m);
    EXPECT_NE(said(m).find("Zeile 400  D"), std::string::npos) << said(m);
}

TEST_F(PassTest, ASourceWithoutSupplierGivesItsCodeOwnWorkEiAndTextLinesNone) {
    open({}, {line(10, "DOSE"), line(20, "TEXTZEILE"), with(line(30, "KABEL"), {{"GA", xb::Value("L")}}), line(40, "E")},
         without(SATZAUF(40), {"LIEFERER"}));
    EXPECT_TRUE(copyAll({0, 100, false}));
    EXPECT_EQ(xb::rtrim(targetField(100, "LIEFERER").text()), "AB");
    EXPECT_EQ(xb::rtrim(targetField(200, "LIEFERER").text()), "");
    EXPECT_EQ(xb::rtrim(targetField(300, "LIEFERER").text()), "EI");
    EXPECT_EQ(xb::rtrim(targetField(400, "LIEFERER").text()), "EI");
}

TEST_F(PassTest, OptionalColumnsComeOnlyWhereBothTablesHaveThemAndMarksNever) {
    const auto full = with(line(10, "DOSE", "X"), {{"NPREIS", xb::Value(7.0, 2)}, {"KF", xb::Value(1.5, 4)},
                                                    {"WAEHRUNG", xb::Value("EUR")}, {"LIEFERER", xb::Value("SO")},
                                                    {"LPREIS", xb::Value(9.0, 2)}, {"PMIN", xb::Value(1.25, 4)}});
    struct Case {
        const char* name;
        dbf::Structure source, target;
        double npreis, lpreis, pmin;
        const char* currency;
        const char* supplier;
    };
    const Case cases[] = {
        {"both whole", SATZAUF(40), SATZAUF(40), 7, 9, 1.25, "EUR", "SO"},
        {"source without KF", without(SATZAUF(40), {"KF"}), SATZAUF(40), 0, 9, 1.25, "EUR", "SO"},
        {"target without currency and supplier", SATZAUF(40), without(SATZAUF(40), {"WAEHRUNG", "LIEFERER"}), 7, 9,
         1.25, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line row = full;
        std::erase_if(row, [&](const auto& f) {
            return std::none_of(c.source.begin(), c.source.end(), [&](const dbf::FieldDef& d) { return d.name == f.first; });
        });
        open({}, {row}, c.source, c.target);
        EXPECT_TRUE(copyAll({0, 100, false}, "AB"));
        EXPECT_EQ(targetField(100, "NPREIS").number(), c.npreis);
        EXPECT_EQ(targetField(100, "LPREIS").number(), c.lpreis);
        EXPECT_EQ(targetField(100, "PMIN").number(), c.pmin);
        EXPECT_EQ(xb::rtrim(targetField(100, "M").text()), "");
        if (*c.currency) { EXPECT_EQ(xb::rtrim(targetField(100, "WAEHRUNG").text()), c.currency); }
        if (*c.supplier) { EXPECT_EQ(xb::rtrim(targetField(100, "LIEFERER").text()), c.supplier); }
    }
}

// A line priced per 100 m or per 1000 screws is copied with its price unit, taken whole
// or from the comparison view: the copy bills what the source bills (33 m at 74,375 per
// 100 m: 24,54; 1000 screws at 10,7975 per 1000: 10,80), its net price kept as well. A
// target of an older layout without the unit's fields keeps the price of one unit.
TEST_F(PassTest, ALinesPricesTravelWithTheirPriceUnit) {
    using V = xb::Value;
    const Line cable = with(line(10, "KABEL"), {{"MENGE", V(33.0, 2)}, {"BPREIS", V(0.74, 2)}, {"NPREIS", V(0.60, 2)},
                                                {"KF", V(1.25, 4)}, {"PE2", V(100.0, 2)}, {"BPREIS2", V(74.375, 4)},
                                                {"NPREIS2", V(59.5, 4)}});
    const Line screws = with(line(20, "SCHRAUBE"), {{"MENGE", V(1000.0, 2)}, {"BPREIS", V(0.01, 2)},
                                                    {"NPREIS", V(0.01, 2)}, {"KF", V(1.25, 4)}, {"PE2", V(1000.0, 2)},
                                                    {"BPREIS2", V(10.7975, 4)}, {"NPREIS2", V(8.638, 4)}});
    struct Case {
        const char* name;
        bool compared;
        dbf::Structure target;
        std::vector<double> billed;
        double cableNet2;
    };
    const Case cases[] = {
        {"taken", false, SATZAUF(40), {24.54, 10.80}, 59.5},
        {"from the comparison view", true, SATZAUF(40), {24.54, 10.80}, 59.5},
        {"into an older layout", false, without(SATZAUF(40), {"PE2", "BPREIS2", "NPREIS2"}), {24.42, 10.00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({}, {cable, screws}, SATZAUF(40), c.target);
        copy::Pass pass(doc(), {0, 100, false}, copy::compareColumns(src(), doc()), "AB");
        for (src().goTop(); !src().eof(); src().skip()) c.compared ? pass.takeCompared(src(), "1") : pass.take(src());
        ASSERT_TRUE(pass.write());
        WalkInput in;
        in.lz = "N";
        std::vector<double> billed;
        for (const DocLine& l : readDocument(doc()).lines) billed.push_back(positionAmount(in, l).amount);
        EXPECT_EQ(billed, c.billed);
        if (doc().hasField("NPREIS2")) {
            EXPECT_DOUBLE_EQ(targetField(100, "NPREIS2").number(), c.cableNet2);
        }
        EXPECT_DOUBLE_EQ(targetField(100, "NPREIS").number(), 0.60);
    }
}

TEST_F(PassTest, AWriteThatFailsOnTheWayLeavesTheTargetAsItWasAndSaysSo) {
    std::vector<Line> lines;
    for (int n = 1; n <= 50; ++n) lines.push_back(line(n, "ART" + std::to_string(n)));
    open({line(1, "ALT")}, lines);
    static int writes = 0;
    writes = 0;
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] {
        if (++writes == 5) {
            dbf::testing::beforeWrite = nullptr;
            throw dbf::Error("A1234.dbf", "no space left on device");
        }
    });
    auto& m = script.message("H1090");
    EXPECT_FALSE(copyAll({1000, 1, false}));
    writeHook.restore();
    script.verify();
    EXPECT_NE(said(m).find("das Dokument bleibt unverändert"), std::string::npos) << said(m);
    ws.closeAll();
    EXPECT_EQ(targetRows(), (std::vector<Row>{{1, "ALT"}}));
}

// The pass in another process, which ends at the engine's write number `killAt` (0:
// never); answers the writes the pass made when it ran to its end.
int passInChild(PassTest& t, int killAt, const fs::path& countFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        static int writes = 0;
        static int limit = 0;
        limit = killAt;
        dbf::testing::beforeWrite = [] {
            if (++writes == limit) ::_exit(0);
        };
        const bool written = t.copyAll({1000, 1, false});
        std::ofstream(countFile) << writes;
        ::_exit(written ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
}

TEST_F(PassTest, APassKilledHalfWayLeavesTheTargetAsItWas) {
    std::vector<Line> many;
    for (int n = 1; n <= 6000; ++n) many.push_back(line(n, "ART" + std::to_string(n)));
    const fs::path countFile = inst.root() / "writes";
    open({line(1, "ALT")}, many);
    ASSERT_EQ(passInChild(*this, 0, countFile), 1);
    ws.closeAll();
    const std::vector<Row> after = targetRows();
    int total = 0;
    std::ifstream(countFile) >> total;
    // The pass is one change of the target, whose writes wait for its commit: killed at
    // any of them (the journal's frame and count, the records and index pages, the
    // journal's mark), the next opener finds the target as it was, or (killed once the
    // change had landed whole, before its done mark) as the pass leaves it.
    ASSERT_GT(total, 4);
    for (int killAt = 1; killAt <= total; ++killAt) {
        SCOPED_TRACE(killAt);
        open({line(1, "ALT")}, many);
        EXPECT_EQ(passInChild(*this, killAt, countFile), 0);  // killed on the way
        ws.closeAll();
        const std::vector<Row> now = targetRows();
        EXPECT_TRUE(now == (std::vector<Row>{{1, "ALT"}}) || now == after) << now.size() << " rows";
    }
}

}  // namespace
}  // namespace veq::test
