// The editor's comparison view: another document of the job beside the offer, its marked
// lines copied after the editor's line or after the last one.
#include "copy_fixture.h"
#include "jobtools/avergleich.h"
#include "marker_fixture.h"
#include "lookup/registration.h"

namespace veq::test {
namespace {

using namespace ui::key;

// Drives avergleich() through scripted dialogs and compares the offer's line numbers, the view's
// marks and the shown messages afterwards. A test writes the other document with other(), lets
// view() open the offer and queue the answers, then adds its own keys to the expectation it gets
// back. All expectations must be queued before avergleich() is called, because that call runs the
// whole dialog; script.verify() and the reading of the offer's rows follow it.
class ViewTest : public MarkerTest {
protected:
    void SetUp() override {
        MarkerTest::SetUp();
        // The view's keys are handled through the action table, so the lookup actions must be in
        // it before a dialog runs.
        registerLookupActions(actionTable());
        g<Folders>().vorpfad = inst.driveFolder("VOR");
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        g<FirmSettings>().markzeichen = "X";
    }
    void other(const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40)) {
        testsupport::makeTableByName(inst.folder("VOR") / "V1234.dbf", s, lines, {{"V1234.ntx", "APOS"}});
    }
    // The offer open with the cursor on line `at`, the view opened on the job list V1234.
    ui::headless::DialogExpectation& view(const std::vector<Line>& lines, double at, dbf::Structure s = SATZAUF(40)) {
        // The offer is opened first, then the cursor is set and the answer to H10030 queued. The
        // returned expectation belongs to the view itself, so the caller's keys go there and not
        // to H10030. The parameter `at` hides the method of that name, hence this->at below.
        open(lines, std::move(s));
        v.calias1 = "A1234";
        this->at(at);
        script.dialog("H10030").type("art", "V").type("nummer2df", "1234").press("OK");
        return script.dialog("Ansicht des Auftrags V1234");
    }
    // The mark of each line of the view, in line order.
    std::string marks() {
        // Works only while the view has its table open in area 73, so it is called from within a
        // check of the view's dialog. The loop ends behind the last line; the record number is
        // kept and restored so that the view's cursor stays where it was.
        dbf::WorkArea& view = ws.area(73);
        const auto here = view.recno();
        std::string out;
        for (view.goTop(); !view.eof(); view.skip()) out += view.fieldGet("M").text();
        view.goTo(static_cast<std::uint32_t>(here));
        return out;
    }
};

TEST_F(ViewTest, TheDocumentBeingEditedIsRefusedAndAMissingOneNamed) {
    struct Case {
        const char* art;
        const char* job;
        const char* helpId;
        const char* text;
    };
    // A1234 is the document set as calias1, so it is refused under H10030 itself; R1234 is a
    // different document but was never made, so the message comes under H1087.
    const Case cases[] = {{"A", "1234", "H10030", "Aufruf gleicher Auftrag nicht möglich"},
                          {"R", "1234", "H1087", "R1234 noch nicht erstellt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art);
        open({line(1000, "A")});
        v.calias1 = "A1234";
        script.dialog("H10030").type("art", c.art).type("nummer2df", c.job).press("OK");
        auto& m = script.message(c.helpId);
        avergleich();
        script.verify();
        // said() ends every message line with "|", so the expected text has to stand within one
        // line of the message.
        EXPECT_NE(said(m).find(c.text), std::string::npos) << said(m);
        scope.reset();
        doc().close();
    }
}

TEST_F(ViewTest, TheKindIsAJobListOfferOrInvoice) {
    open({line(1000, "A")});
    // The unknown kind X keeps the focus in "art"; R lets it move on to the job number, where Esc
    // leaves without a document being chosen.
    script.dialog("H10030").type("art", "X").key(Enter).expectFocus("art").type("art", "R").key(Enter)
        .expectFocus("nummer2df").key(Esc);
    avergleich();
    script.verify();
}

TEST_F(ViewTest, MarkedLinesGoBetweenTheEditorsLineAndTheNextOrAreRefusedWhenTheyDoNotFit) {
    struct Case {
        int marked;
        std::vector<double> numbers;  // of the offer afterwards
    };
    // Between 1000 and 1004 there are three free whole numbers, 1001 to 1003. Three marked lines
    // just fit; five do not, and the offer keeps its two lines.
    const Case cases[] = {
        {3, {1000, 1001, 1002, 1003, 1004}},
        {5, {1000, 1004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        other({line(10, "A"), line(20, "B"), line(30, "C"), line(40, "D"), line(50, "E")});
        auto& w = view({line(1000, "X1"), line(1004, "X2")}, 1000);
        for (int n = 0; n < c.marked; ++n) w.key('y').key(Down);
        w.key(U'Ü');
        script.dialog("H10033")
            .check([&](ui::Dialog& d) {
                EXPECT_NE(d.dump().find(std::to_string(c.marked) + " Sätze werden eingelesen"), std::string::npos);
            })
            .type("znueber", "A")
            .press("OK");
        if (c.marked == 5) script.message("H10033");
        // The view stays open behind H10033 after a transfer as well as after a refusal, so its
        // script goes on here and has to close it.
        w.press("Ende");
        avergleich();
        script.verify();
        std::vector<double> numbers;
        for (const Row& r : rows()) numbers.push_back(r.apos);
        EXPECT_EQ(numbers, c.numbers);
        scope.reset();
        doc().close();
    }
}

// The marks the view shows after a transfer: a line written into the offer is unmarked, so
// that it goes again only when marked again; a refused transfer keeps every mark.
TEST_F(ViewTest, AWrittenLineLosesItsMarkAndARefusedTransferKeepsThem) {
    struct Case {
        std::vector<int> marked;  // rows of the view, from the top
        const char* numbering;
        bool refused;
        const char* marksAfter;  // of the lines 10 to 50
        std::vector<double> numbers;  // of the offer afterwards
    };
    // N numbers on after the last line in steps of 100: 1004 gives 1104 and 1204. J keeps the
    // lines' own numbers, so rows 1 and 4 arrive as 20 and 50, ahead of 1000. A needs five numbers
    // between 1000 and 1004 and is refused.
    const Case cases[] = {
        {{0, 2}, "N", false, "     ", {1000, 1004, 1104, 1204}},
        {{1, 4}, "J", false, "     ", {20, 50, 1000, 1004}},
        {{0, 1, 2, 3, 4}, "A", true, "XXXXX", {1000, 1004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbering);
        other({line(10, "A"), line(20, "B"), line(30, "C"), line(40, "D"), line(50, "E")});
        auto& w = view({line(1000, "X1"), line(1004, "X2")}, 1000);
        for (int row = 0, next = 0; row < 5; ++row) {
            if (next < static_cast<int>(c.marked.size()) && c.marked[static_cast<std::size_t>(next)] == row) {
                w.key('y');
                ++next;
            }
            w.key(Down);
        }
        w.key(U'Ü');
        script.dialog("H10033").type("znueber", c.numbering).press("OK");
        if (c.refused) script.message("H10033");
        // Runs after H10033 and a possible refusal have been answered but before "Ende", while
        // area 73 is still open. Unmarked lines yield a blank, so five spaces mean that no mark is
        // left.
        w.check([&](ui::Dialog&) { EXPECT_EQ(marks(), c.marksAfter); });
        w.press("Ende");
        avergleich();
        script.verify();
        std::vector<double> numbers;
        for (const Row& r : rows()) numbers.push_back(r.apos);
        EXPECT_EQ(numbers, c.numbers);
        scope.reset();
        doc().close();
    }
}

TEST_F(ViewTest, ACancelledTransferKeepsTheMarksAndACopiedLineItsVatRate) {
    dbf::Structure withVat = SATZAUF(40);
    withVat.push_back({"LSDATUM", 'D', 8, 0});
    withVat.push_back({"LUSTZ", 'N', 5, 2});
    other({with(line(10, "A"), {{"LUSTZ", xb::Value(7.0, 2)}})}, withVat);
    auto& w = view({line(1000, "X1")}, 1000, withVat);
    w.key('y').key(U'Ü');
    script.dialog("H10033")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("1 Satz wird eingelesen"), std::string::npos); })
        .press("Abbruch");
    w.check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("X"), std::string::npos) << d.dump(); });
    // No 'y' is pressed again: this second transfer works from the mark that outlived "Abbruch".
    w.key(U'Ü');
    script.dialog("H10033").type("znueber", "N").press("OK");
    w.press("Ende");
    avergleich();
    script.verify();
    // The offer ends at 1000, so N gives the copied line the number 1100. Its rate of 7 can be
    // found there because both documents were made with the LUSTZ field.
    EXPECT_EQ(number(1100, "LUSTZ"), 7);
    EXPECT_EQ(text(1100, "TEIL"), "0");
}

}  // namespace
}  // namespace veq::test
