// Closing a subtitle block of the editor's offer: its end line behind its last line, the
// enclosing title's behind that where a higher title follows, and nothing where the
// subtitle has no lines, runs to the end or leaves no room.
#include "exchange/exchangeactions.h"
#include "exchange/untertitel.h"
#include "gaeb_editor_fixture.h"

namespace veq::test {
namespace {

Line titled(double apos, const std::string& artsch, const std::string& teil, const std::string& text1 = "",
            const std::string& epos = "") {
    Line l = line(apos, artsch);
    l["TEIL"] = xb::Value(teil);
    l["ARTTEXT1"] = xb::Value(text1);
    l["EPOS"] = xb::Value(epos);
    return l;
}

class UntertitelTest : public GaebEditorTest {
protected:
    void SetUp() override {
        GaebEditorTest::SetUp();
        registerExchangeActions(actionTable());
        g<DialogState>().wnr = "H10-33";
    }
    // The offer with these lines instead, open in the editor, in line order.
    void open(const std::vector<Line>& lines) {
        scope.reset();
        doc().close();
        offer(lines);
        scope = std::make_unique<EditorScope>(v);
        doc().setOrder(1);
    }
    void at(double apos) { ASSERT_TRUE(doc().seek(xb::Value(apos, 0))) << apos; }
    struct Row {
        double apos;
        std::string artsch, teil, text1, epos;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows() {
        std::vector<Row> out;
        const auto here = doc().recno();
        for (doc().goTop(); !doc().eof(); doc().skip())
            out.push_back({doc().fieldGet("APOS").number(), xb::rtrim(field(area::DOCUMENT, "ARTSCH")),
                           xb::rtrim(field(area::DOCUMENT, "TEIL")), xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")),
                           xb::rtrim(field(area::DOCUMENT, "EPOS"))});
        doc().goTo(static_cast<std::uint32_t>(here));
        return out;
    }
};

const std::vector<Line> kRohbau = {titled(100, "TITELANFANG", "01", "Rohbau", "01"),
                                   titled(120, "TITELANFANG", "0101", "Elektro", "01.01"),
                                   titled(140, "GAEB", "0101"), titled(160, "GAEB", "0101")};

TEST_F(UntertitelTest, TheEndLinesFollowTheSubtitlesLastLine) {
    const struct {
        const char* what;
        Line next;                 // the line after the subtitle's lines
        std::vector<Row> written;  // the lines it adds
        double current;            // afterwards
    } cases[] = {
        {"a higher title follows", titled(300, "TITELANFANG", "02", "Dach", "02"),
         {{180, "TITELENDE", "0101", "Elektro", "01.01"}, {190, "TITELENDE", "01", "Rohbau", "01"}}, 300},
        {"a subtitle of the same title follows", titled(300, "TITELANFANG", "0102", "Sanitär", "01.02"),
         {{180, "TITELENDE", "0101", "Elektro", "01.01"}}, 180},
        // No title start to the title model, as on paper: the subtitle runs to the end of
        // the document and stays open.
        {"a key word beginning with the title start", titled(300, "TITELANFANGX", "0102"), {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Line> lines = kRohbau;
        lines.push_back(c.next);
        open(lines);
        std::vector<Row> want = rows();
        want.insert(want.begin() + 4, c.written.begin(), c.written.end());
        at(100);
        ASSERT_TRUE(callAction("untertitel"));
        EXPECT_EQ(doc().fieldGet("APOS").number(), c.current);
        EXPECT_EQ(rows(), want);
        EXPECT_EQ(v.satzneu, !c.written.empty()) << "the editor shows what was written";
        v.satzneu = false;
    }
    script.verify();
}

// A first-level title closed before the next one: its own end line, and no second one
// without number or text for a title around it that does not exist.
TEST_F(UntertitelTest, AFirstLevelTitleGetsItsOwnEndLineOnly) {
    open({titled(100, "GAEB", "00"), titled(120, "TITELANFANG", "01", "Rohbau", "01"), titled(140, "GAEB", "01"),
          titled(300, "TITELANFANG", "02", "Dach", "02")});
    std::vector<Row> want = rows();
    want.insert(want.begin() + 3, Row{160, "TITELENDE", "01", "Rohbau", "01"});
    at(100);
    ASSERT_TRUE(callAction("untertitel"));
    EXPECT_EQ(rows(), want);
    EXPECT_TRUE(v.satzneu);
    script.verify();
}

TEST_F(UntertitelTest, NothingWhereThereIsNothingToCloseOrNoRoom) {
    const struct {
        const char* what;
        std::vector<Line> lines;
        double from;
        bool message;
    } cases[] = {
        {"the subtitle runs to the end", kRohbau, 100, false},
        {"no lines in the subtitle",
         {titled(100, "TITELANFANG", "01"), titled(120, "TITELANFANG", "0101"), titled(140, "TITELANFANG", "02")}, 100,
         false},
        {"no title start after the line", {titled(100, "GAEB", "01"), titled(120, "GAEB", "01"), titled(140, "TITELANFANG", "02")},
         100, false},
        {"the next title leaves no room",
         {titled(100, "TITELANFANG", "01"), titled(120, "TITELANFANG", "0101"), titled(140, "GAEB", "0101"),
          titled(170, "TITELANFANG", "02")},
         100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.lines);
        const std::vector<Row> before = rows();
        at(c.from);
        const auto cursor = doc().recno();
        if (c.message) script.message("H10-33");
        ASSERT_TRUE(callAction("untertitel"));
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(doc().recno(), cursor);
        EXPECT_FALSE(v.satzneu);
        EXPECT_TRUE(script.done()) << script.transcript();
    }
}

// The caller's own enclosing title and the title number handed back.
TEST_F(UntertitelTest, TheCallersEnclosingTitleAndTheTitleHandedBack) {
    std::vector<Line> lines = kRohbau;
    lines.push_back(titled(300, "TITELANFANG", "03", "Dach", "03"));
    open(lines);
    at(100);
    gaeb::Untertitel u{"99", "Von aussen", "9", 7, false};
    ASSERT_TRUE(gaeb::untertitel(doc(), u));
    EXPECT_TRUE(u.endtitel);
    EXPECT_EQ(u.nobteil1, 3);
    at(190);
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "TEIL")), "99");
    EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTTEXT1")), "Von aussen");
    EXPECT_EQ(gaeb::titleOf(" 2"), 2);
    EXPECT_EQ(gaeb::titleOf("  01"), 0);
    EXPECT_EQ(gaeb::titleOf("1201"), 12);
}

}  // namespace
}  // namespace veq::test
