// Title blocks over documents made by code: new, reopened and narrowed titles, the
// numbers of their head and end lines, and the ranges refused.
#include "editor/vorblock.h"
#include "editor_fixture.h"
#include "support/titleshapes.h"

namespace veq::test {
namespace {

// The tests write through writeTitle() or vorblock() and compare the whole document read back by
// rows(). writeTitle() returns false when the title was written and true when it was refused.
class TitleBlockTest : public EditorTest {
protected:
    struct Row {
        double apos;
        std::string artsch, teil;
        bool operator==(const Row&) const = default;
    };
    // Walks to the end of the table, so the current line is lost; a test that needs to stand on a
    // line calls recordOf() afterwards.
    std::vector<Row> rows() {
        std::vector<Row> out;
        for (doc().goTop(); !doc().eof(); doc().skip())
            out.push_back({doc().fieldGet("APOS").number(), xb::rtrim(field(area::DOCUMENT, "ARTSCH")),
                           xb::rtrim(field(area::DOCUMENT, "TEIL"))});
        return out;
    }
    TitleBlock title(double first, double last, const std::string& teil) {
        TitleBlock t;
        t.first = first;
        t.last = last;
        t.teil = teil;
        t.text1 = "Rohbau";
        return t;
    }
    // Finds the line by its number in order 1 and leaves the document standing on it. The number
    // must belong to an existing line, as the result of the seek is not looked at.
    std::uint32_t recordOf(double apos) {
        doc().setOrder(1);
        doc().seek(xb::Value(apos, 0));
        return static_cast<std::uint32_t>(doc().recno());
    }
};

// The title number is blanked so that a number found later on a line can only come from the title
// block.
Line untitled(double apos, const std::string& artsch) {
    Line l = line(apos, artsch);
    l["TEIL"] = xb::Value("");
    return l;
}

TEST_F(TitleBlockTest, NewTitleHeadAndEndAroundTheRange) {
    offer({untitled(100, "A"), untitled(110, "B"), untitled(200, "C")});
    ASSERT_FALSE(writeTitle(title(100, 110, "1")));
    EXPECT_EQ(rows(), (std::vector<Row>{{90, "TITELANFANG", "1"}, {100, "A", "1"}, {110, "B", "1"},
                                        {114, "TITELENDE", "1"}, {200, "C", ""}}));
}

// The usual 90 and 114 would jump over the neighbours 95 and 112, so the head takes 97 and the end
// 111. Between 99 and 100 no whole number is free, and the title is refused.
TEST_F(TitleBlockTest, NeighboursCloseByGetANumberInTheGap) {
    offer({untitled(95, "X"), untitled(100, "A"), untitled(110, "B"), untitled(112, "Y")});
    ASSERT_FALSE(writeTitle(title(100, 110, "1")));
    EXPECT_EQ(rows(), (std::vector<Row>{{95, "X", ""}, {97, "TITELANFANG", "1"}, {100, "A", "1"}, {110, "B", "1"},
                                        {111, "TITELENDE", "1"}, {112, "Y", ""}}));
    doc().close();
    offer({untitled(99, "X"), untitled(100, "A")});
    EXPECT_TRUE(writeTitle(title(100, 100, "1")));
}

TEST_F(TitleBlockTest, ReopenedTitleNarrowedReleasesTheDroppedLines) {
    offer({untitled(100, "A"), untitled(110, "B"), untitled(120, "C")});
    ASSERT_FALSE(writeTitle(title(100, 120, "1")));
    // C++ leaves open which recordOf() runs first. That does no harm here, because each hands over
    // a record number and not the position it leaves.
    ASSERT_FALSE(writeTitle(title(100, 110, "2"), recordOf(90), recordOf(124)));
    EXPECT_EQ(rows(), (std::vector<Row>{{90, "TITELANFANG", "2"}, {100, "A", "2"}, {110, "B", "2"},
                                        {114, "TITELENDE", "2"}, {120, "C", ""}}));
}

// A title after the range is no title inside it: a title goes in front of an existing
// one, and the first of two is reopened.
TEST_F(TitleBlockTest, ATitleBeforeAnotherIsNoTitleInTheRange) {
    offer({untitled(100, "A"), untitled(110, "B"), untitled(200, "C"), untitled(210, "D")});
    ASSERT_FALSE(writeTitle(title(200, 210, "2")));
    ASSERT_FALSE(writeTitle(title(100, 110, "1")));
    EXPECT_EQ(rows(), (std::vector<Row>{{90, "TITELANFANG", "1"}, {100, "A", "1"}, {110, "B", "1"},
                                        {114, "TITELENDE", "1"}, {190, "TITELANFANG", "2"}, {200, "C", "2"},
                                        {210, "D", "2"}, {214, "TITELENDE", "2"}}));
    ASSERT_FALSE(writeTitle(title(100, 100, "3"), recordOf(90), recordOf(114)));
    EXPECT_EQ(rows(), (std::vector<Row>{{90, "TITELANFANG", "3"}, {100, "A", "3"}, {104, "TITELENDE", "3"},
                                        {110, "B", ""}, {190, "TITELANFANG", "2"}, {200, "C", "2"},
                                        {210, "D", "2"}, {214, "TITELENDE", "2"}}));
}

TEST_F(TitleBlockTest, RefusedRanges) {
    offer({untitled(100, "A"), untitled(110, "B"), untitled(200, "C"), untitled(210, "D")});
    ASSERT_FALSE(writeTitle(title(200, 210, "2")));
    // Taken after the title 200 to 210 exists, so the comparison at the end shows that no refused
    // call changed a line.
    const auto before = rows();
    EXPECT_TRUE(writeTitle(title(110, 100, "1")));   // last above first
    EXPECT_TRUE(writeTitle(title(100, 0, "1")));     // last left at 0
    EXPECT_TRUE(writeTitle(title(100, 210, "1")));   // another title inside
    EXPECT_TRUE(writeTitle(title(100, 110, "   ")));  // no title number
    EXPECT_EQ(rows(), before);
}

// The title block of a head reaches its own end line at every nesting: the title is
// written anew around its lines, a whole title inside stays its sub-title with its own
// number; a title left open is refused.
TEST_F(TitleBlockTest, ATitlesBlockReachesItsOwnEndAtEveryNesting) {
    for (const test::TitleShape& shape : test::titleShapes()) {
        SCOPED_TRACE(shape.name);
        std::vector<Line> lines;
        for (const test::ShapeLine& l : shape.lines) {
            Line d = untitled(l.apos, l.artsch);
            d["TEIL"] = xb::Value(l.teil);
            d["GA"] = xb::Value(l.ga);
            lines.push_back(d);
        }
        if (doc().used()) doc().close();
        offer(lines);
        const auto before = rows();
        // vorblock() takes no argument and works from the line the document stands on, so this
        // must follow rows(), which ends behind the last line.
        recordOf(shape.lines[shape.head].apos);
        // An empty headEnd marks a title left open: the message appears and the document stays as
        // it was.
        if (!shape.headEnd) {
            auto& refused = script.message("");
            vorblock();
            EXPECT_EQ(refused.lines().back(), "Titelende nicht vorhanden");
            EXPECT_EQ(rows(), before);
            continue;
        }
        script.dialog("").type("neupos1", "9").press("OK");
        vorblock();
        // The head's own lines take the new number; a sub-title's keep theirs.
        std::vector<Row> expected;
        // Head and end are left out because they may come back under other line numbers; they are
        // checked by position below.
        for (std::size_t i = 0; i < shape.lines.size(); ++i) {
            const test::ShapeLine& l = shape.lines[i];
            if (i != shape.head && i != *shape.headEnd)
                expected.push_back({l.apos, l.artsch, test::ownLineOfHead(shape, i) ? "9" : l.teil});
        }
        std::vector<Row> after;
        double headAt = -1, endAt = -1;
        for (const Row& r : rows()) {
            if (r.teil == "9" && r.artsch == "TITELANFANG") headAt = r.apos;
            else if (r.teil == "9" && r.artsch == "TITELENDE") endAt = r.apos;
            else after.push_back(r);
        }
        EXPECT_EQ(after, expected);
        // The exact numbers are free, but the head must come before the first line of the title,
        // and the end between the title's last line and the line after it. Where no line follows,
        // 1e9 serves as the upper limit.
        EXPECT_LT(headAt, shape.lines[shape.head + 1].apos);
        EXPECT_GT(endAt, shape.lines[*shape.headEnd - 1].apos);
        EXPECT_LT(endAt, *shape.headEnd + 1 < shape.lines.size() ? shape.lines[*shape.headEnd + 1].apos : 1e9);
    }
    EXPECT_TRUE(script.done());
}

// The blank first end text takes "Rohbau" from the title, while "Ende" is kept and not replaced by
// "Keller".
TEST_F(TitleBlockTest, EndTextsTakeTheTitleTextsWhereBlank) {
    TitleBlock t;
    t.text1 = "Rohbau";
    t.text2 = "Keller";
    t.etext2 = "Ende";
    titeltexte(t);
    EXPECT_EQ(t.etext1, "Rohbau");
    EXPECT_EQ(t.etext2, "Ende");
}

}  // namespace
}  // namespace veq::test
