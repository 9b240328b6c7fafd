// Copying and moving lines of a document, with the measurement lines and the surcharge
// lines' references that follow them.
#include "common/priceunit.h"
#include "editor/vorkop.h"
#include "editor/vorver.h"
#include "editor_fixture.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "tables/stamsatz.h"

namespace veq::test {
namespace {

// Copies or moves a range of document lines and checks the numbers, fields and measurement rows
// that result. A test builds lines with kind, opens them as a document with offer, and calls
// copyLines or moveLines with first line, last line, first new number and step; both return how
// many lines they handled. The checks read through the document's current record, so a check of
// where the copy left that record runs before the loops that walk the lines.
Line kind(double apos, const std::string& artsch, const std::string& ga, const std::string& m = " ") {
    return line(apos, artsch, m, ga);
}

class LineCopyTest : public EditorTest {
protected:
    // Leaves the document at its end, so the record that was current before the call is lost.
    std::vector<std::string> texts(const std::string& name) {
        std::vector<std::string> out;
        for (doc().goTop(); !doc().eof(); doc().skip()) out.push_back(xb::rtrim(field(area::DOCUMENT, name)));
        return out;
    }
};

TEST_F(LineCopyTest, CopyKeepsKindsSkipsDeletedAndNumbersBySteps) {
    struct Case {
        std::string gruppe;
        std::vector<std::string> kinds;
    };
    // The line marked "*" is skipped and uses up no number, so the four copies run 1000, 1005,
    // 1010, 1015. With "N" the kind R becomes N while J and A stay; with "J" both A and R become
    // J. G stays in both cases.
    for (const Case& c : std::vector<Case>{{"N", {"G", "J", "A", "N"}}, {"J", {"G", "J", "J", "J"}}}) {
        offer({kind(100, "GRUPPENARTIKEL", "G"), kind(110, "KABEL", "J"), kind(120, "ALT", "A"),
               kind(130, "AUS", "R"), kind(140, "WEG", "N", "*")});
        EXPECT_EQ(copyLines({100, 140, 1000, 5}, "3", c.gruppe), 4u);
        EXPECT_DOUBLE_EQ(doc().fieldGet("APOS").number(), 1000);
        EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 110, 120, 130, 140, 1000, 1005, 1010, 1015}));
        std::vector<std::string> kinds = texts("GA");
        // The first five entries are the source lines, the marked one included, so the copies
        // begin at index 5.
        EXPECT_EQ(std::vector<std::string>(kinds.begin() + 5, kinds.end()), c.kinds) << c.gruppe;
        doc().close();
    }
}

// A line priced per 100 m copied with its price unit: 33 m at 74,375 per 100 m bill 24,54
// in the copy as in the line, never 33 times the cent of one metre. A line whose sales
// price of one metre was typed over (0,80) keeps its net price of 59,50 per 100 m in the
// copy as well: the job's costs of the copy are the line's (19,64, not 33 × 0,60).
TEST_F(LineCopyTest, CopyKeepsThePriceUnit) {
    using V = xb::Value;
    struct Case {
        double bpreis;
        double billed, net;
    };
    // 74,375 / 100 rounds to 0,74, so the first case agrees with its price unit and bills 24,54,
    // where 33 × 0,74 would give 24,42. The typed 0,80 does not agree and bills 33 × 0,80 = 26,40.
    for (const Case& c : std::vector<Case>{{0.74, 24.54, 19.64}, {0.80, 26.40, 19.64}}) {
        Line cable = line(100, "KABEL", " ", "N", 33);
        for (const auto& [f, v] : std::vector<std::pair<const char*, V>>{{"BPREIS", V(c.bpreis, 2)},
                                                                         {"NPREIS", V(0.60, 2)},
                                                                         {"PE2", V(100.0, 2)},
                                                                         {"BPREIS2", V(74.375, 4)},
                                                                         {"NPREIS2", V(59.5, 4)}})
            cable[f] = v;
        offer({cable});
        EXPECT_EQ(copyLines({100, 100, 1000, 10}, "1", "N"), 1u);
        WalkInput in;
        in.lz = "N";
        std::vector<double> billed, net;
        for (const DocLine& l : readDocument(doc()).lines) billed.push_back(positionAmount(in, l).amount);
        for (doc().goTop(); !doc().eof(); doc().skip()) net.push_back(priceAmount(lineNetPrice(doc()), 33));
        EXPECT_EQ(billed, (std::vector<double>{c.billed, c.billed})) << c.bpreis;
        EXPECT_EQ(net, (std::vector<double>{c.net, c.net})) << c.bpreis;
        doc().close();
    }
}

TEST_F(LineCopyTest, CopyHasNoCapAndRefusesNumbersPastTheEnd) {
    std::vector<Line> lines;
    for (int i = 1; i <= 150; ++i) lines.push_back(kind(i * 10, "KABEL", "N"));
    offer(lines);
    EXPECT_EQ(copyLines({10, 1500, 5000, 10}, " ", "N"), 150u);
    doc().close();
    offer({kind(100, "A", "N"), kind(110, "B", "N"), kind(120, "C", "N")});
    script.message("H9003");
    // The copies would need 999990, 1000000 and 1000010. The whole copy is refused, so not even
    // the first of them is written.
    EXPECT_EQ(copyLines({100, 120, 999990, 10}, " ", "N"), 0u);
    EXPECT_EQ(lineNumbers().size(), 3u);
}

TEST_F(LineCopyTest, CopiedSurchargeNamesTheCopiedLines) {
    // In this line BPREIS and LOHN hold the first and last line number the surcharge refers to,
    // not amounts.
    Line zulage = kind(130, "ZULAGE", "N");
    zulage["BPREIS"] = xb::Value(100.0, 2);
    zulage["LOHN"] = xb::Value(120.0, 2);
    offer({kind(100, "A", "N"), kind(110, "B", "N"), kind(120, "C", "N"), zulage});
    copyLines({100, 130, 1000, 10}, " ", "N");
    EXPECT_DOUBLE_EQ(doc().fieldGet("APOS").number(), 1000);
    doc().seek(xb::Value(1030.0, 0));
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 1000);
    EXPECT_DOUBLE_EQ(doc().fieldGet("LOHN").number(), 1020);
    doc().seek(xb::Value(130.0, 0));
    EXPECT_DOUBLE_EQ(doc().fieldGet("BPREIS").number(), 100);
}

TEST_F(LineCopyTest, MoveShiftsInPlaceAndCarriesEveryMeasurementLine) {
    offer({kind(100, "A", "N", "A"), kind(110, "B", "N", "X"), kind(120, "C", "N", "A"), kind(200, "D", "N", "A")});
    const fs::path mfile = inst.folder("AUFMASS") / "M1234.DBF";
    auto m = [](const char* apos, const char* nr) {
        return testsupport::NamedRow{{"APOS", xb::Value(apos)}, {"NR", xb::Value(nr)}, {"LFDNR", xb::Value("1")}};
    };
    testsupport::makeTableByName(mfile, MSATZAUF(40), {m("100", "1"), m("110", "1"), m("120", "1"), m("120", "2"),
                                                       m("200", "1")});
    g<DocumentContext>().mvor = "M1234";
    EXPECT_EQ(moveLines({100, 120, 110, 10}), 3u);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{110, 120, 130, 200}));
    EXPECT_EQ(texts("ARTSCH"), (std::vector<std::string>{"A", "B", "C", "D"}));
    dbf::WorkArea& mass = ws.area(area::MEASUREMENT);
    ASSERT_TRUE(mass.used());
    std::vector<std::string> numbers;
    for (mass.goTop(); !mass.eof(); mass.skip()) numbers.push_back(xb::rtrim(mass.fieldGet("APOS").text()));
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"110", "120", "130", "130", "200"}));
}

}  // namespace
}  // namespace veq::test
