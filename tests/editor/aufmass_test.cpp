// Measurement lines of a position: entry, display, the sum in the quantity and the marks.
#include "editor/aufmass.h"

#include <map>

#include "editor/vorver.h"
#include "os/syncs.h"
#include "state/areas.h"
#include "ui/dialog.h"

#include "editor_fixture.h"

namespace veq::test {
namespace {

using namespace ui::key;
using Mass = testsupport::NamedRow;

// An empty lfdnr stands for the plain layout; the numbered tests pass it and need the index key
// that contains LFDNR.
Mass mass(const std::string& apos, const std::string& nr, double menge, const std::string& lfdnr = "",
          const std::string& text1 = "") {
    return {{"APOS", xb::Value(apos)},   {"NR", xb::Value(nr)},         {"LFDNR", xb::Value(lfdnr)},
            {"MENGE", xb::Value(menge, 2)}, {"MTEXT1", xb::Value(text1)}};
}

// The measurement windows of position 100, current in every case here.
const char* const kTitle = "Aufmaß zu Pos: 100";

// Each test prepares the table and the position, scripts the dialogs in the order they will open,
// and only then calls the editor function. Quantity and mark are read back from the document, the
// lines from area 27.
class AufmassTest : public EditorTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the state changed below belongs to the environment
        // it prepares. Tests start in the plain layout; those for numbered measurements raise the
        // switch themselves.
        EditorTest::SetUp();
        // The title a window before left: the measurement windows show their own.
        g<DialogState>().titelzeile = "Titel einfügen";
        g<FirmSettings>().massneu1 = false;
    }
    // The job's measurement table with these lines.
    void table(const std::vector<Mass>& rows, const std::string& key = "APOS+NR") {
        // The key has to suit the layout under test: APOS+NR for plain lines, APOS+LFDNR+NR for
        // numbered ones. It also fixes the order in which quantities() returns them.
        testsupport::makeTableByName(inst.folder("AUFMASS") / "m1234.dbf", MSATZAUF(40), rows, {{"m1234.ntx", key}});
    }
    // The position 100 with its quantity and mark, current in the document.
    void position(double menge, const std::string& m, const std::string& artsch = "KABEL") {
        // The second line, position 200, gives the document a neighbour; goTop makes 100 the
        // current one, which menge() and mark() then read.
        offer({line(100, artsch, m, "N", menge), line(200, "DOSE")});
        doc().goTop();
    }
    double menge() { return doc().fieldGet("MENGE").number(); }
    std::string mark() { return doc().fieldGet("M").text(); }
    // Walks area 27 in its current order and leaves it at the end of file, so a test that reads
    // fields afterwards must position it again.
    std::vector<double> quantities() {
        std::vector<double> out;
        dbf::WorkArea& m = ws.area(27);
        for (m.goTop(); !m.eof(); m.skip()) out.push_back(m.fieldGet("MENGE").number());
        return out;
    }
    // Number prompt and line dialog share one title, so only the order of scripting tells them
    // apart.
    ui::headless::DialogExpectation& prompt() { return script.dialog(kTitle); }
    // A line dialog that sets the quantity and the first text and is confirmed.
    void confirmLine(const std::string& qty, const std::string& text1 = {}) {
        // Without text1 the field is left untouched, so whatever the dialog proposed for MTEXT1 is
        // what gets saved. The carrying over of texts is tested this way.
        auto& d = script.dialog(kTitle).type("MENGE", qty);
        if (!text1.empty()) d.type("MTEXT1", text1);
        d.key(PgDn);
    }
};

TEST_F(AufmassTest, EntryCreatesTheTableSumsTheLinesAndCarriesTheTexts) {
    position(5, " ");
    std::string proposed;
    prompt().type("nrdf", "01").key(Enter);
    confirmLine("2.5", "Wand Nord");
    prompt().check([&](ui::Dialog&) { proposed = aufmass().nrdf; }).key(Enter);
    confirmLine("3");
    prompt().key(Esc);
    actaltm();
    // The table may be created under either spelling, which matters where file names are
    // case-sensitive.
    EXPECT_TRUE(fs::exists(inst.folder("AUFMASS") / "M1234.DBF") || fs::exists(inst.folder("AUFMASS") / "m1234.dbf"));
    EXPECT_EQ(proposed, "02");
    EXPECT_EQ(quantities(), (std::vector<double>{2.5, 3}));
    dbf::WorkArea& m = ws.area(27);
    m.goBottom();
    EXPECT_EQ(xb::rtrim(m.fieldGet("MTEXT1").text()), "Wand Nord");
    EXPECT_EQ(m.fieldGet("DATUM").date(), g<Session>().arbdatum);
    EXPECT_EQ(menge(), 5.5);
    EXPECT_EQ(mark(), "A");
    EXPECT_FALSE(g<DialogState>().esca);
}

// Positions moved up take their measurement lines along, all of them in one change.
TEST_F(AufmassTest, RenumberedPositionsTakeTheirMeasurementLinesInOneChange) {
    std::vector<Mass> rows;
    // Odd numbers go to position 100 and even ones to 200, 300 lines each, interleaved so that
    // neither position forms one block in the file.
    for (int n = 1; n <= 600; ++n) rows.push_back(mass(n % 2 ? "100" : "200", std::to_string(n), 1));
    table(rows);
    position(5, "A");
    // No measurement window is opened here, so the table's name has to be set by hand before the
    // call.
    g<DocumentContext>().mvor = "M1234";
    const std::uint64_t before = os::syncCount();
    EXPECT_TRUE(aufmasspruef({{100, 110}, {200, 210}}));
    // The bound is 10 + 600 / 500 = 11 in whole numbers. A sync for each line would need 600, so
    // the changes must be written in bundles.
    EXPECT_LE(os::syncCount() - before, 10u + 600 / 500);
    ASSERT_TRUE(amassex());
    dbf::WorkArea& m = ws.area(area::MEASUREMENT);
    std::map<std::string, int> byPosition;
    for (m.goTop(); !m.eof(); m.skip()) ++byPosition[xb::alltrim(m.fieldGet("APOS").text())];
    EXPECT_EQ(byPosition, (std::map<std::string, int>{{"110", 300}, {"210", 300}}));
}

TEST_F(AufmassTest, MarksAfterTheWindowByTheSum) {
    struct Case {
        const char* before;
        std::vector<Mass> lines;
        double mengeAfter;
        const char* markAfter;
    };
    // A positive sum replaces the quantity and turns blank into A and B into X, while * stays.
    // With no lines, or with 2 - 3 = -1, the quantity stays 5 and the mark falls back, A to blank
    // and X to B. A sum of 9000 + 1000 = 10000 is not written and leaves A standing. The 7 of
    // position 200 does not count for 100.
    const std::vector<Case> cases = {
        {" ", {mass("100", "01", 2), mass("100", "02", 1)}, 3, "A"},
        {"B", {mass("100", "01", 2)}, 2, "X"},
        {"*", {mass("100", "01", 2)}, 2, "*"},
        {"A", {}, 5, " "},
        {"X", {}, 5, "B"},
        {"A", {mass("100", "01", 2), mass("100", "02", -3)}, 5, " "},
        {"A", {mass("100", "01", 9000), mass("100", "02", 1000)}, 5, "A"},
        {" ", {mass("200", "01", 7)}, 5, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Area 27 still holds the table of the previous case; it is closed before the file is made
        // anew under the same name.
        ws.area(27).close();
        table(c.lines);
        position(5, c.before);
        prompt().key(Esc);
        // Quantity 5 together with mark A occurs just in the case with the sum of 10000, the one
        // that brings up a message.
        if (c.mengeAfter == 5 && std::string(c.markAfter) == "A") script.message("");
        actaltm();
        EXPECT_EQ(menge(), c.mengeAfter);
        EXPECT_EQ(xb::rtrim(mark()), xb::rtrim(c.markAfter));
        doc().close();
    }
}

TEST_F(AufmassTest, NegativeQuantitiesAreListedAndZeroDeletesALine) {
    table({mass("100", "01", 4, "", "Decke"), mass("100", "02", -1.5, "", "Abzug")});
    position(5, " ");
    std::vector<std::string> listed;
    prompt()
        .check([&](ui::Dialog& d) {
            // Row 6 and below at column 30 is where the list shows the lines' texts; the filter
            // leaves out headings and other columns.
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Text && it.row >= 6 && it.col == 30) listed.push_back(xb::rtrim(it.caption));
        })
        .type("nrdf", "01")
        .key(Enter);
    confirmLine("0");
    prompt().key(Esc);
    actaltm();
    EXPECT_EQ(listed, (std::vector<std::string>{"Decke", "Abzug"}));
    EXPECT_EQ(quantities(), (std::vector<double>{-1.5}));
    EXPECT_EQ(menge(), 5);
    EXPECT_EQ(xb::rtrim(mark()), "");
}

TEST_F(AufmassTest, ACancelledLineDialogDropsTheLineItAppended) {
    table({mass("100", "01", 2)});
    position(5, " ");
    prompt().type("nrdf", "02").key(Enter);
    script.dialog(kTitle).type("MENGE", "7").key(Esc);
    actaltm();
    EXPECT_EQ(quantities(), (std::vector<double>{2}));
    EXPECT_EQ(menge(), 2);
    EXPECT_TRUE(g<DialogState>().esca);
}

// The line's number is read as a number field reads it: a typing that is no number is
// refused with the entry's message and the field waits; "1" is line 01, edited, not a
// line of its own.
TEST_F(AufmassTest, TheLineNumberTypedIsTheLineMeant) {
    table({mass("100", "01", 2), mass("100", "02", 1)});
    position(5, " ");
    // The reference is kept because the refusal does not close the prompt: the message is scripted
    // in between, then the same dialog goes on with the corrected number.
    auto& p = prompt();
    p.type("nrdf", "1-").key(Enter);
    auto& refused = script.message(ui::kRefusedEntry);
    p.expectFocus("nrdf").type("nrdf", "1").key(Enter);
    // The point before three digits groups thousands here, so 1.500 is 1500 and the sum 1501.
    confirmLine("1.500");
    prompt().key(Esc);
    actaltm();
    EXPECT_EQ(refused.lines().at(1), "In \"1-\" steht das Vorzeichen nicht vorn");
    EXPECT_EQ(quantities(), (std::vector<double>{1500, 1}));
    EXPECT_EQ(menge(), 1501);
}

TEST_F(AufmassTest, KeyWordLinesAreRefused) {
    // Mark X falls back to B as it does for a position without lines, and no dialog is scripted
    // because none may open.
    position(5, "X", "TITELANFANG");
    script.message("H10-09B     ");
    actaltm();
    EXPECT_EQ(mark(), "B");
    EXPECT_EQ(menge(), 5);
    EXPECT_TRUE(aufmassZeile("LEERZEILE"));
    EXPECT_TRUE(aufmassZeile(""));
    EXPECT_FALSE(aufmassZeile("LOHN"));
}

TEST_F(AufmassTest, NumberedMeasurementsSumAllFirstThenTheOneWorkedOn) {
    g<FirmSettings>().massneu1 = true;
    // Line number 01 occurs in both measurements, so only LFDNR and NR together identify a line.
    table({mass("100", "01", 2, "01"), mass("100", "01", 3, "02"), mass("100", "02", 4, "02")}, "APOS+LFDNR+NR");
    position(1, " ");
    std::string measurement, nr;
    prompt()
        .check([&](ui::Dialog&) {
            measurement = aufmass().alfdnrdf;
            nr = aufmass().nrdf;
        })
        .key(Esc);
    actaltm();
    // The prompt proposes the latest measurement, 02, and the number after its last line, 03. Left
    // at once, it writes the sum of all three lines, 2 + 3 + 4 = 9.
    EXPECT_EQ(measurement, "02");
    EXPECT_EQ(nr, "03");
    EXPECT_EQ(menge(), 9);

    prompt().type("alfdnrdf", "02").type("nrdf", "01").key(Enter);
    confirmLine("5");
    prompt().key(Esc);
    actaltm();
    // All three lines would now give 2 + 5 + 4 = 11, so the 9 shows that measurement 01 was left
    // out.
    EXPECT_EQ(menge(), 9);  // 5 + 4, measurement 02 alone
    EXPECT_EQ(quantities(), (std::vector<double>{2, 5, 4}));
}

TEST_F(AufmassTest, DisplayWritesAPlainSumButLeavesTheMark) {
    table({mass("100", "01", 2), mass("100", "02", 1.25)});
    position(5, "B");
    std::string sum;
    script.dialog(kTitle)
        .check([&](ui::Dialog& d) {
            for (const auto& it : d.items())
                if (it.caption == " Summe:     ") sum = "found";
        })
        .press("OK");
    actaltz();
    EXPECT_EQ(sum, "found");
    // 2 + 1.25 = 3.25 is written, but B does not become X as it would after actaltm().
    EXPECT_EQ(menge(), 3.25);
    EXPECT_EQ(mark(), "B");

    // The numbered layout only shows.
    doc().close();
    // Both tables are closed before their files are created again.
    ws.area(27).close();
    g<Network>().massneu = true;
    table({mass("100", "01", 2, "01")}, "APOS+LFDNR+NR");
    position(5, " ");
    script.dialog(kTitle).press("OK");
    actaltz();
    EXPECT_EQ(menge(), 5);
}

TEST_F(AufmassTest, OpenerRebuildsTheIndexAndLowersTheNumberedSwitchForOldTables) {
    dbf::Structure old;
    // An old table lacks LFDNR. It is also created without an index, so the opener has to build
    // one itself.
    for (const auto& f : MSATZAUF(40))
        if (f.name != "LFDNR") old.push_back(f);
    testsupport::makeTableByName(inst.folder("AUFMASS") / "m1234.dbf", old,
                                 {{{"APOS", xb::Value("200")}, {"NR", xb::Value("01")}},
                                  {{"APOS", xb::Value("100")}, {"NR", xb::Value("02")}},
                                  {{"APOS", xb::Value("100")}, {"NR", xb::Value("01")}}});
    g<Network>().massneu = true;
    g<DocumentContext>().mvor = "M1234";
    // The document area is selected beforehand to prove that opening the measurements restores the
    // selection.
    ws.select(area::DOCUMENT);
    amassex();
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    EXPECT_FALSE(g<Network>().massneu);
    EXPECT_TRUE(editorGlobals().mopen);
    dbf::WorkArea& m = ws.area(27);
    EXPECT_EQ(xb::lower(m.orderInfo(1).keyExpr), "apos+nr");
    EXPECT_EQ(m.fieldGet("APOS").text() + m.fieldGet("NR").text(), "100   01");
}

}  // namespace
}  // namespace veq::test
