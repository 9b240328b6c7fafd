// Key Z: a new surcharge over a range of lines with its wording lines, and the marker
// line edited in place.
#include <sys/stat.h>

#include <filesystem>

#include "dbf/error.h"
#include "dbf/filelock.h"
#include "marker_fixture.h"

namespace veq::test {
namespace {

using namespace ui::key;

constexpr const char* kNew = "Zulage auf eine Position";

class ZulageTest : public MarkerTest {
protected:
    void SetUp() override {
        MarkerTest::SetUp();
        wording("ZUMAT1", "Materialzuschlag", "laut Vereinbarung");
        wording("ZUMAT2", "Zuschlag B", "");
        wording("ZUMAT3", "Zuschlag C", "");
        wording("ZULOHN1", "Lohnzuschlag", "");
        wording("LOHNZUMATAB1", "Lohn rauf", "Material runter");
    }
    // The creating dialog with the range typed in; `more` adds what else the user does.
    ui::headless::DialogExpectation& surcharge(const char* first, const char* last, const char* material = "5") {
        return script.dialog(kNew).type("aposver1", first).type("aposver2", last).type("zumat", material);
    }
};

Line withTeil(double apos, const std::string& artsch, const std::string& teil) {
    Line l = line(apos, artsch);
    l["TEIL"] = xb::Value(teil);
    return l;
}

TEST_F(ZulageTest, RefusedWhereASurchargeFollowsTheLineDirectlyOrBehindItsTexts) {
    for (const std::vector<Line>& lines : {std::vector<Line>{line(100, "A"), line(102, "ZULAGE")},
                                           std::vector<Line>{line(100, "A"), line(101, "TEXTZEILE"), line(102, "ZULAGE")}}) {
        open(lines);
        const auto before = rows();
        auto& m = script.message("H10-36");
        letter("keyZ");
        EXPECT_NE(said(m).find("Bestehende Zulage zuerst löschen"), std::string::npos) << said(m);
        EXPECT_EQ(rows(), before);
        scope.reset();
        doc().close();
    }
    script.verify();
}

TEST_F(ZulageTest, BlockNumbersFollowTheProposalInStepsOfTwoOrOneAndNeverReachTheNextLine) {
    struct Case {
        double next;                  // the line after the cursor line 1000
        const char* placement;        // "V" puts the optional texts before the marker
        std::vector<double> numbers;  // of the lines written; empty: refused
    };
    const Case cases[] = {
        {1100, "N", {1004, 1006, 1008, 1010, 1012}},                    // marker, three wordings, closing line
        {1100, "V", {1004, 1006, 1008, 1010, 1012, 1014, 1016}},        // the optional texts first
        {1010, "V", {1003, 1004, 1005, 1006, 1007, 1008, 1009}},        // steps of 2 would reach 1010
        {1006, "V", {}},                                                // no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        open({line(1000, "A"), line(c.next, "B")});
        const bool optional = std::string(c.placement) == "V";
        auto& d = surcharge("1000", "1000").type("zulagen1", "Eigener Zuschlag").type("zuort", c.placement);
        if (optional) d.type("zulagen9", "Optional 1").type("zulagen11", "Optional 2");
        if (c.numbers.empty()) {
            d.press("OK");
            script.message("H10-17").answer(true);
            script.dialog(kNew).press("Abbruch");
        } else {
            d.press("OK");
        }
        letter("keyZ");
        std::vector<double> written;
        for (const Row& r : rows())
            if (r.apos != 1000 && r.apos != c.next) written.push_back(r.apos);
        EXPECT_EQ(written, c.numbers);
        script.verify();
        scope.reset();
        doc().close();
    }
}

TEST_F(ZulageTest, TheMarkerLineCarriesRangeAndPercentagesAndItsTitleComesFromTheRange) {
    open({withTeil(1000, "A", "2"), withTeil(1010, "B", "3"), withTeil(1100, "C", "3")});
    surcharge("1000", "1010", "12.25").type("zulohn", "12.25").type("epos", "7.1").press("OK");
    at(1010);
    letter("keyZ");
    at(1014);
    EXPECT_EQ(text(1014, "ARTSCH"), "ZULAGE");
    EXPECT_EQ(number(1014, "BPREIS"), 1000);
    EXPECT_EQ(number(1014, "LOHN"), 1010);
    EXPECT_EQ(number(1014, "MIN"), 12.25);
    EXPECT_EQ(number(1014, "MIN2"), 12.3);
    EXPECT_EQ(text(1014, "TEIL"), "2");  // the range's first line, not the cursor's
    EXPECT_EQ(text(1014, "ARTTEXT1"), "Materialzuschlag");  // no own text: the first wording
    EXPECT_EQ(text(1010, "EPOS"), "7.1");
    EXPECT_EQ(text(1000, "EPOS"), "");
    script.verify();
}

TEST_F(ZulageTest, AChangedKindBringsItsOwnWordingsAndBlanksThoseOfTheEarlierKind) {
    open({line(1000, "A"), line(1100, "B")});
    surcharge("1000", "1000", "5")
        .focus("zulagen1")
        .check([](ui::Dialog& d) { EXPECT_EQ(shownIn(d, "zulagen5"), "Zuschlag B"); })
        .type("zumat", "0")
        .type("zulohn", "10")
        .type("zumat", "0")  // the wording follows the material field, as before
        .type("zulagen1", "Eigener Text")
        .press("OK");
    letter("keyZ");
    std::vector<std::string> texts;
    for (const Row& r : rows())
        if (r.artsch == "TEXTZEILE" && !r.text1.empty()) texts.push_back(r.text1);
    EXPECT_EQ(texts, (std::vector<std::string>{"Lohnzuschlag"}));
    script.verify();
}

TEST_F(ZulageTest, RangesThatAreNoLinesAreRefusedAndTheBrowsePicksANearLine) {
    open({line(100, "A"), line(200, "B"), line(300, "C")});
    // 150 lies between two lines: the browse opens on 200 and takes it.
    surcharge("100", "150").press("OK");
    script.dialog("Auswahl der Zeilennummer").key(Enter);
    letter("keyZ");
    EXPECT_EQ(number(104, "LOHN"), 200);
    scope.reset();
    doc().close();

    // First after last, and a last line never left (0), are refused at OK.
    for (const char* last : std::initializer_list<const char*>{"100", nullptr}) {
        open({line(100, "A"), line(110, "B"), line(200, "C")});
        const auto before = rows();
        auto& d = script.dialog(kNew).type("aposver1", "110");
        if (last) d.type("aposver2", last);
        d.press("OK");
        script.message("H10-17");
        script.dialog(kNew).press("Abbruch");
        letter("keyZ");
        EXPECT_EQ(rows(), before);
        script.verify();
        scope.reset();
        doc().close();
    }
}

TEST_F(ZulageTest, AProposalThatDoesNotFitIsRefusedAtOK) {
    g<FirmSettings>().zufiko = 0;  // proposes -100 %
    open({line(1000, "A"), line(1100, "B")});
    script.dialog(kNew).type("aposver1", "1000").type("aposver2", "1000").press("OK");
    script.message("H10-17");
    script.dialog(kNew).type("zumat", "-50").press("OK");
    letter("keyZ");
    EXPECT_EQ(number(1004, "MIN2"), -50);
    EXPECT_EQ(number(1004, "MIN"), -100);
    script.verify();
}

TEST_F(ZulageTest, AMaterialPercentageThatDoesNotFitIsRefusedAtItsField) {
    open({line(1000, "A"), line(1100, "B")});
    // 999,99 fits the field's picture, but not MIN2's one decimal (1000,0).
    surcharge("1000", "1000", "999,99").key(Tab).expectFocus("zumat").type("zumat", "999,9").press("OK");
    script.message("H10-17");
    letter("keyZ");
    EXPECT_EQ(number(1004, "MIN2"), 999.9);
    script.verify();
}

TEST_F(ZulageTest, CancelAfterEveryFieldChangesNothingNotEvenThePositionNumber) {
    open({line(1000, "A"), line(1100, "B")});
    const auto before = rows();
    surcharge("1000", "1000").type("epos", "9").type("zulagen1", "Text").type("zuort", "N").press("Abbruch");
    letter("keyZ");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(text(1000, "EPOS"), "");
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

// A disk that fills up as the document grows: every write that would lengthen the offer's
// table fails.
struct FullDocumentDisk : dbf::testing::FileWatch {
    FullDocumentDisk() { dbf::testing::watch = this; }
    ~FullDocumentDisk() override { dbf::testing::watch = nullptr; }
    void write(int fd, std::uint64_t off, const void*, std::size_t len) override {
        const std::string name =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).filename().string();
        struct stat st {};
        if (xb::upper(name) == "A1234.DBF" && ::fstat(fd, &st) == 0 && off + len > static_cast<std::uint64_t>(st.st_size))
            throw dbf::Error(name, "Auf dem Datenträger ist kein Platz mehr");
    }
    void resize(int, std::uint64_t) override {}
    void synced(int) override {}
};

// The position number typed in the dialog belongs to the block's change: the block not
// written keeps the cursor line's number as well.
TEST_F(ZulageTest, ThePositionNumberIsWrittenWithTheBlockOrNotAtAll) {
    open({line(1000, "A"), line(1100, "B")});
    const auto before = rows();
    surcharge("1000", "1000").type("epos", "9").press("OK");
    auto& notWritten = script.message("H10-17");
    {
        const FullDocumentDisk full;
        letter("keyZ");
    }
    EXPECT_NE(said(notWritten).find("das Dokument bleibt unverändert"), std::string::npos) << said(notWritten);
    // What the table holds, read afresh.
    doc().close();
    vorerf1();
    ws.select(area::DOCUMENT);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(text(1000, "EPOS"), "");
    script.verify();
}

Line marker(double apos, double first, double last) {
    Line l = line(apos, "ZULAGE");
    l["BPREIS"] = xb::Value(first, 2);
    l["LOHN"] = xb::Value(last, 2);
    l["MIN"] = xb::Value(10.0, 3);
    return l;
}

TEST_F(ZulageTest, ZOnAMarkerLineEditsItInPlaceAndRefusesANumberAnotherLineCarries) {
    open({line(100, "A"), line(110, "B"), marker(120, 100, 110), line(130, "TEXTZEILE"), line(200, "C")});
    at(120);
    const std::string title = g<DialogState>().titelzeile;
    script.dialog(title).type("neupos1", "130").press("OK");
    script.message("").answer(true);
    script.dialog(title).type("neupos1", "150").type("zumat", "2.5").type("zulagen1", "Neu").press("OK");
    letter("keyZ");
    EXPECT_EQ(text(150, "ARTSCH"), "ZULAGE");
    EXPECT_EQ(number(150, "MIN2"), 2.5);
    EXPECT_EQ(number(150, "MIN"), 10);
    EXPECT_EQ(text(150, "ARTTEXT1"), "Neu");
    EXPECT_EQ(rows().size(), 5u);
    script.verify();
}

}  // namespace
}  // namespace veq::test
