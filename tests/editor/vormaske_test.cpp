// The editor window: header and browse, keys and requests, and what it leaves behind.
#include "editor/vormaske.h"

#include "common/workareas.h"
#include "data/workstation.h"
#include "editor/editorbrowse.h"
#include "editor/vorerf1.h"
#include "editor_fixture.h"
#include "os/syncs.h"
#include "ui/browse.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

using namespace ui::key;

// Collects the captions of the text items in dialog order. Buttons and entries are left out, so a
// match cannot come from them.
std::vector<std::string> texts(ui::Dialog& d) {
    std::vector<std::string> out;
    for (const auto& it : d.items())
        if (it.kind == ui::ItemKind::Text) out.push_back(it.caption);
    return out;
}

// Compares whole captions. Padding counts, which is why the expected header texts below keep their
// trailing blanks.
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(EditorTest, HeaderBrowseAndStartLine) {
    std::vector<Line> lines;
    // Position numbers run in steps of 100 while record numbers run from 1, so the two cannot be
    // confused in the start line check.
    for (int i = 1; i <= 30; ++i) lines.push_back(line(i * 100, "ART" + std::to_string(i)));
    offer(lines);
    EditorRequests r;
    std::vector<std::string> shown;
    std::vector<std::string> headers;
    long startRecord = 0;
    editor()
        .check([&](ui::Dialog& d) {
            // The dialog exists just while the window is open, so the check copies what the test
            // compares after vormaske returns.
            shown = texts(d);
            ui::Item* b = d.item("obrowse");
            ASSERT_NE(b, nullptr);
            for (const auto& c : b->source->columns) headers.push_back(c.header);
            startRecord = b->source->phyPos();
            EXPECT_EQ(d.focus(), b);
        })
        .key(Esc);
    vormaske(area::DOCUMENT, r);
    EXPECT_TRUE(contains(shown, "Angebot       1234      " + projektzeile() +
                                    "      vom: 01.03.2024         Änderung: 02.03.2024"));
    EXPECT_TRUE(contains(shown, "Bearbeitung des Auftrags A1234          "));
    EXPECT_TRUE(contains(shown, "Minuten einlesen       "));
    EXPECT_TRUE(contains(shown, "J   "));
    EXPECT_EQ(projektzeile(), "Projekt: " + xb::padr("Neubau Halle", 30) + std::string(10, ' ') + "Kunde: " +
                                  xb::padr("MUELLER", 15) + std::string(10, ' ') + "Tel.: 0711 123");
    EXPECT_EQ(headers, (std::vector<std::string>{"M", "Zeile", "Menge", "TL", "SA", "Art.schlüssel", "LI",
                                                 "Artikeltext 1", "Artikeltext 2", "Pos-Nr", "Min", "Lohn", "Preis",
                                                 "EK-Preis", "Min.faktor"}));
    // The window opens on record 5 and not on the first of the 30 lines, and einkopnr holds the
    // same record number afterwards.
    EXPECT_EQ(startRecord, 5);
    EXPECT_EQ(g<DocumentContext>().einkopnr, 5);
    EXPECT_EQ(g<DialogState>().titelzeile, "Bearbeitung des gewünschten Auftrags  ");
    EXPECT_EQ(g<DialogState>().wnr, "H1102    ");
    // The filter that hides deleted lines is still set on the document after the window has
    // closed.
    EXPECT_EQ(doc().filterText(), ".not. dele()");
    EXPECT_FALSE(ws.used(85));
}

TEST_F(EditorTest, MarkingFileShowsInTheComparisonColours) {
    g<Workstation>().color17 = 11;
    g<Workstation>().color18 = 12;
    document("M", {line(100, "A"), line(200, "B")});
    // Both stay empty if the check does not run, so the comparisons then fail instead of matching
    // a chance value.
    std::optional<int> odd, even;
    editor()
        .check([&](ui::Dialog& d) {
            odd = d.item("obrowse")->source->oddColour;
            even = d.item("obrowse")->source->evenColour;
        })
        .key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_EQ(odd, 11);
    EXPECT_EQ(even, 12);
}

TEST_F(EditorTest, CashSaleRunsOnItsWorkTableAndPrintsWithF5) {
    testsupport::makeTableByName(inst.folder("ANG") / "bv.dbf", SATZAUF(40),
                                 {line(100, "KABEL", "*"), line(200, "DOSE")});
    // The cash sale works on its own table in area 20, and the same number goes to vormaske. The
    // area has to be selected before netopen, which opens the table in the current one.
    ws.select(20);
    ASSERT_TRUE(netopen("BV", "E", 0, 0, g<Session>().uverz));
    g<DocumentContext>().bvt = true;
    g<DocumentContext>().vor = "B";
    std::vector<std::string> captions;
    editor()
        .check([&](ui::Dialog& d) {
            // Buttons are picked by their row, 2.5 above the lower window edge. The value is a
            // multiple of one half, so comparing it exactly as a floating-point number works.
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Button && it.row == g<Workstation>().wrow - 2.5) captions.push_back(it.caption);
        })
        .key(fn(8))
        .key(fn(5));
    vormaske(20);
    EXPECT_EQ(captions, (std::vector<std::string>{"OK", "F1 Hilfe", "F5 Druck", "F10 Kürzel"}));
    EXPECT_TRUE(g<DocumentContext>().adruck);
    EXPECT_EQ(ws.selected(), 20);
    // The print request dropped the marked line and left the table on its first line.
    EXPECT_EQ(ws.area(20).fieldGet("APOS").number(), 200);
}

TEST_F(EditorTest, TitleFormsByKind) {
    offer({line(100, "X")});
    ws.select(area::DOCUMENT);
    struct Case {
        const char* vor;
        bool sof;
        std::string expected;
    };
    const std::string dates = "      vom: 01.03.2024         Änderung: 02.03.2024";
    const std::string customer = "Kunde: " + xb::padr("MUELLER", 15) + std::string(10, ' ') + "Tel.: 0711 123";
    // A plain S shows the customer and the dates, while S with sof set drops the dates. A kind
    // without its own title, such as X, leaves just the dates with their leading blanks.
    const std::vector<Case> cases = {
        {"R", false, "Angebot       1234      " + projektzeile() + dates},
        {"S", false, "Angebot    " + customer + dates},
        {"S", true, "Angebot    " + customer},
        {"M", false, "Angebot     Markierungsdatei" + dates},
        {"X", false, dates},
    };
    for (const Case& c : cases) {
        g<DocumentContext>().vor = c.vor;
        g<DocumentContext>().sof = c.sof;
        EXPECT_EQ(browsetitel(projektzeile()), c.expected) << c.vor;
    }
}

TEST_F(EditorTest, ColumnsLeaveOutMissingFieldsAndArticleTextWidthFollowsTheField) {
    dbf::Structure s;
    // The structure lacks M and LIEFERER, so two of the fifteen columns fall away. The article key
    // moves up to index 4 and the first article text to index 5, with no gap left behind.
    for (const auto& f : SATZAUF(40))
        if (f.name != "M" && f.name != "LIEFERER") s.push_back(f);
    offer({{{"APOS", xb::Value(100.0, 0)}}}, s);
    ws.select(area::DOCUMENT);
    EditorRequests r;
    // The columns are built from a Vormaske object without opening the window, so no dialog is
    // scripted.
    Vormaske v(area::DOCUMENT, r);
    const auto cols = editorColumns(v);
    ASSERT_EQ(cols.size(), 13u);
    EXPECT_EQ(cols.front().header, "Zeile");
    EXPECT_EQ(cols[4].header, "Art.schlüssel");
    EXPECT_EQ(cols[5].header, "Artikeltext 1");
    // The pairs sit on the edges of the width steps. Within a step the column grows by one for
    // each character, as from 41/24 to 45/28, and it falls back at the next step: 46 gives 25 and
    // 51 gives 24.
    const std::vector<std::pair<int, int>> widths = {{40, 27}, {41, 24}, {45, 28}, {46, 25}, {50, 29},
                                                     {51, 24}, {55, 28}, {56, 25}, {60, 29}};
    for (auto [field, column] : widths) EXPECT_EQ(artikeltextBreite(field), column) << field;
}

TEST_F(EditorTest, BrowseHidesDeletedLinesShowsMarksInCapitalsAndWritesOnlyChanges) {
    offer({line(100, "kabel", "*", "n"), line(200, "WEG"), line(300, "DOSE")});
    doc().goTo(2);
    // Record 2 is only flagged as deleted and still lies in the table. The browse has to skip it,
    // so asking for five rows returns two.
    doc().deleteRecord();
    g<DocumentContext>().einkopnr = 0;
    std::vector<std::vector<std::string>> rows;
    editor()
        .check([&](ui::Dialog& d) {
            ui::Item* b = d.item("obrowse");
            b->source->goTop();
            rows = b->source->rows(5);
        })
        .key(Esc);
    vormaske(area::DOCUMENT);
    ASSERT_EQ(rows.size(), 2u);
    // Column 0 is the mark, 4 the line kind and 5 the article key. The line was stored with "n"
    // and "kabel", so the capitals come from the display.
    EXPECT_EQ(rows[0][0], "*");
    EXPECT_EQ(rows[0][4], "N");
    EXPECT_EQ(xb::rtrim(rows[0][5]), "KABEL");
}

TEST_F(EditorTest, LettersRunTheirCommandsAndFunctionKeysNeverCountAsLetters) {
    offer({line(100, "A")});
    // In the Windows virtual-key codes F1, F6, F8, F9 and F10 have the same numbers as the letters
    // p, u, w, x and y. Those letter commands are recorded so that a function key mistaken for a
    // letter shows up in calls.
    record({"keyA", "keyU", "keyW", "keyX", "keyY", "keyP", "office", "mail", "purl", "vorein"});
    editor()
        .key('a')
        .key('A')
        .key(shift(fn(6)))
        .key(shift(fn(8)))
        .key(shift(fn(9)))
        .key('e')
        .key(fn(10))
        .key(fn(1) + ShiftMod)
        .key(Esc);
    // F10 opens this list of abbreviations as a dialog of its own, which needs its own answer
    // before the editor goes on with the next key.
    script.dialog("Kürzel für die Auftragsbearbeitung").press("OK");
    vormaske(area::DOCUMENT);
    EXPECT_EQ(calls, (std::vector<std::string>{"keyA", "keyA", "office", "mail", "purl", "vorein"}));
}

TEST_F(EditorTest, LineCorrectionPreparesTheEntryAndMarksTheDocumentChanged) {
    offer({line(100, "A")});
    bool kor = false;
    std::string teil;
    // The action stands in for the line entry and reads the state the editor prepared. It copies
    // the values because currentEditor() refers to the running window.
    registerAction("vorein", [&] {
        kor = currentEditor()->kor;
        teil = currentEditor()->teildf;
    });
    editor().key(Enter).key('o').key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_TRUE(kor);
    EXPECT_EQ(xb::rtrim(teil), "1");
    // The job got the processing date as its last change.
    ws.select(area::VORDAT);
    ws.current().seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    EXPECT_EQ(ws.current().fieldGet("UPDATE").date(), g<Session>().arbdatum);
}

TEST_F(EditorTest, BlankLineUnderTheCursorStaysAfterAMarkerCommand) {
    // The marker commands write on OK only: a blank line is the user's own, never theirs.
    offer({line(100, ""), line(200, "B")});
    // The commands are registered empty, so a line that vanished would have been removed by the
    // editor's own handling around them.
    registerAction("insgemei", [] {});
    registerAction("keyP", [] {});
    registerAction("keyO", [] {});
    editor().key('i').key('p').key('o').key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100, 200}));
}

TEST_F(EditorTest, RequestsAreServedOnePerEventInTheirOrder) {
    offer({line(100, "A"), line(200, "B")});
    // The action sets vzielsumme first, but vteilsumme is served first. The order is the editor's
    // own and does not depend on which request was raised earlier.
    registerAction("keyJ", [] {
        currentEditor()->requests.vzielsumme = true;
        currentEditor()->requests.vteilsumme = true;
    });
    registerAction("vteilsumme1", [this] {
        calls.push_back("vteilsumme1");
        // The handler clears its own request. The next event can then go on to the other one
        // instead of finding this one still open.
        currentEditor()->requests.vteilsumme = false;
    });
    registerAction("vzielsumme1", [this] {
        calls.push_back("vzielsumme1");
        currentEditor()->requests.vzielsumme = false;
    });
    std::vector<std::size_t> counts;
    auto count = [&](ui::Dialog&) { counts.push_back(calls.size()); };
    // The h has no action here and just supplies an event. The counts 0, 1, 2 show that j itself
    // serves nothing and that each following event serves one request.
    editor().key('j').check(count).key('h').check(count).key('h').check(count).key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(calls, (std::vector<std::string>{"vteilsumme1", "vzielsumme1"}));
}

TEST_F(EditorTest, TotalRequestTellsWhetherTitlesExist) {
    offer({line(100, "A"), line(200, "TITELANFANG"), line(300, "B")});
    std::vector<bool> seen;
    // The action is registered under the full text of the call, arguments included, so the name
    // must match character for character.
    registerAction("summzeige(\"ooj\",istitel,\"f6\",lzabfrage,.T.)",
                   [&] { seen.push_back(currentEditor()->istitel); });
    long record = 0;
    editor()
        .key(Down)
        .key(fn(6))
        .check([&](ui::Dialog& d) { record = d.item("obrowse")->source->phyPos(); })
        .key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    // Down was pressed before F6, so record 1 shows that the request for the total puts the browse
    // back on the first line.
    EXPECT_EQ(record, 1);
    EXPECT_EQ(g<PrintOptions>().vvar, "AL");
}

TEST_F(EditorTest, ButtonsOfMissingCommandsCannotBePressed) {
    offer({line(100, "A")});
    record({"pauschaufschlag"});
    std::map<std::string, bool> enabled;
    editor()
        .check([&](ui::Dialog& d) {
            // A button without a when condition counts as enabled. The later at() lookups throw on
            // an unknown caption, so they also prove that each of these buttons exists.
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Button) enabled[it.caption] = !it.when || it.when();
        })
        .key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_TRUE(enabled.at("F9 Pauschalaufschlag"));
    // Office and Bestg. are off because no action is registered for them in this test. F3 and F10
    // have none either but stay on.
    EXPECT_FALSE(enabled.at("SH F6 Office"));
    EXPECT_FALSE(enabled.at("CTRL B Bestg."));
    EXPECT_TRUE(enabled.at("F3 Rechnung"));
    EXPECT_TRUE(enabled.at("F10 Kürzel"));
}

TEST_F(EditorTest, MaterialOrderPutsTheDocumentContextBack) {
    offer({line(100, "A")});
    registerAction("bestell", [] {
        g<DocumentContext>().vor = "V";
        g<Session>().faktart = "L";
        g<Session>().nummerdf = 7;
        g<Session>().uverz = "F:\\VOR\\";
        dbf::workspace().select(area::VORDAT);
    });
    const std::string uverz = g<Session>().uverz;
    // The work area is checked while the window is still open, since the next key already has to
    // work on the document again.
    editor().key(ctrl('B')).check([&](ui::Dialog&) { EXPECT_EQ(ws.selected(), area::DOCUMENT); }).key(Esc);
    vormaske(area::DOCUMENT);
    EXPECT_EQ(g<DocumentContext>().vor, "A");
    EXPECT_EQ(g<Session>().faktart, "K");
    EXPECT_EQ(g<Session>().nummerdf, 1234);
    EXPECT_EQ(g<Session>().uverz, uverz);
}

// --- the end of the window ------------------------------------------------------------

struct Ending {
    const char* name;
    std::function<void(ui::headless::DialogExpectation&)> how;
    bool esca;
    std::vector<double> lines;  // left in the document
};

TEST_F(EditorTest, WhatTheEndsOfTheWindowLeaveBehind) {
    const std::vector<Ending> endings = {
        {"Esc", [](auto& e) { e.key(Esc); }, true, {200}},
        {"Abbruch", [](auto& e) { e.press("Abbruch"); }, true, {200}},
        {"OK", [](auto& e) { e.press("OK"); }, false, {100, 200, 300}},
        {"OK after a cancelled sub-dialog", [](auto& e) { e.key('j').press("OK"); }, false, {100, 200, 300}},
        {"F4 to a bill of quantities", [](auto& e) { e.key(fn(4)); }, false, {100, 200, 300}},
        {"F5 print", [](auto& e) { e.key(fn(5)); }, false, {200}},
        {"F5 button", [](auto& e) { e.press("F5 Druck"); }, false, {200}},
    };
    for (const Ending& end : endings) {
        SCOPED_TRACE(end.name);
        // The document is offered afresh in each pass because some endings remove lines. The area
        // is closed at the end of the pass so that the table can be built again.
        offer({line(100, "A", "*"), line(200, "B"), line(300, "C", "*")});
        registerAction("keyJ", [] { g<DialogState>().esca = true; });
        auto& e = editor();
        end.how(e);
        EditorRequests r;
        vormaske(area::DOCUMENT, r);
        EXPECT_EQ(g<DialogState>().esca, end.esca);
        EXPECT_EQ(lineNumbers(), end.lines);
        EXPECT_EQ(ws.selected(), area::DOCUMENT);
        ws.area(area::DOCUMENT).close();
    }
}

TEST_F(EditorTest, ConversionRequestsNoteTheirSource) {
    document("V", {line(100, "A", "*")});
    // Both source flags start with the opposite of the expected values, so the conversion must set
    // the one and clear the other.
    g<DocumentContext>().vortorech = false;
    g<DocumentContext>().antorech = true;
    EditorRequests r;
    editor().key(fn(3));
    vormaske(area::DOCUMENT, r);
    EXPECT_TRUE(r.vtor);
    EXPECT_FALSE(r.vtoa || r.vtol);
    EXPECT_TRUE(g<DocumentContext>().vortorech);
    EXPECT_FALSE(g<DocumentContext>().antorech);
    EXPECT_EQ(g<DocumentContext>().aufnummer, 1234);
    EXPECT_TRUE(g<FrameState>().xcopex);
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
    EXPECT_FALSE(g<DialogState>().esca);
    // The line is marked and yet survives: a conversion request keeps marked lines, unlike Esc or
    // a print.
    EXPECT_EQ(lineNumbers(), (std::vector<double>{100}));
    doc().close();

    // An offer asked from an offer-side document forgets an earlier source.
    document("R", {line(100, "A")});
    // vortorech is still true from the first half, so this also shows that asking for an offer
    // clears it.
    editor().key(fn(2));
    vormaske(area::DOCUMENT, r);
    EXPECT_TRUE(r.vtoa);
    EXPECT_FALSE(g<DocumentContext>().vortorech || g<DocumentContext>().antorech);
}

TEST_F(EditorTest, MinutesRuleLZeroesMinutesAndWageButNotOnWageAndMarkerLines) {
    // The line comes in by value, so the helper fills in a copy and returns it.
    auto withMinutes = [](Line l) {
        l["MIN"] = xb::Value(12.5, 3);
        l["LOHN"] = xb::Value(30.0, 2);
        return l;
    };
    // KABEL is an ordinary line and loses its minutes and wage. The next three keep theirs,
    // MONTAGE by its kind L and the other two by their article keys. DOSE is marked and disappears
    // with Esc, so four pairs remain.
    offer({withMinutes(line(100, "KABEL")), withMinutes(line(200, "MONTAGE", " ", "L")),
           withMinutes(line(300, "ZULAGE")), withMinutes(line(400, "RESTZAHLUNG1")),
           withMinutes(line(500, "DOSE", "*"))});
    g<FirmSettings>().minschalter = "L";
    editor().key(Esc);
    vormaske(area::DOCUMENT);
    // The record number is read before the loop below moves the document.
    EXPECT_EQ(doc().recno(), 1);
    std::vector<std::pair<double, double>> left;
    for (doc().goTop(); !doc().eof(); doc().skip())
        left.emplace_back(doc().fieldGet("MIN").number(), doc().fieldGet("LOHN").number());
    EXPECT_EQ(left, (std::vector<std::pair<double, double>>{{0, 0}, {12.5, 30}, {12.5, 30}, {12.5, 30}}));
}

TEST_F(EditorTest, LastChangeGoesToTheJobEvenWhenCommandsMovedTheJobMaster) {
    offer({line(100, "A")});
    // The command leaves the job master on job 99. The closing step has to find job 1234 again
    // before it writes the date, or the wrong job would be dated.
    registerAction("keyS", [this] {
        dbf::WorkArea& v = ws.select(area::VORDAT);
        v.seek(testsupport::seekPass(), xb::Value(99.0, 0));
    });
    editor().key('s').press("OK");
    vormaske(area::DOCUMENT);
    dbf::WorkArea& v = ws.area(area::VORDAT);
    v.seek(testsupport::seekPass(), xb::Value(99.0, 0));
    EXPECT_TRUE(v.fieldGet("UPDATE").date().empty());
    v.seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    EXPECT_EQ(v.fieldGet("UPDATE").date(), g<Session>().arbdatum);
    EXPECT_EQ(ws.area(area::PERSDAT).fieldGet("KURZNAME").text().substr(0, 7), "MUELLER");
}

TEST_F(EditorTest, BrowsingAloneKeepsTheLastChange) {
    offer({line(100, "A"), line(200, "B")});
    // Moving through the lines and asking for the total change nothing. Even with OK the job keeps
    // its earlier date of 02.03.2024.
    editor().key(Down).key(PgDn).key(withCtrl(PgUp)).key(fn(6)).press("OK");
    vormaske(area::DOCUMENT);
    dbf::WorkArea& v = ws.area(area::VORDAT);
    v.seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    EXPECT_EQ(v.fieldGet("UPDATE").date(), xb::ctod("02.03.2024"));
}

TEST_F(EditorTest, VorerfOpensPackedAndReportsAMissingDocument) {
    const fs::path dir = inst.folder("ANG");
    testsupport::makeTableByName(dir / "a1234.dbf", SATZAUF(40), {line(300, "C"), line(100, "A"), line(200, "B")},
                                 {{"a1234.ntx", "APOS"}});
    {
        // A separate workspace flags the record as deleted, so the work areas under test stay
        // untouched. It closes the table again because the open is exclusive.
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open((dir / "a1234.dbf").string(), "A1234", dbf::OpenMode::Exclusive);
        // Record 2 holds position 100, as the lines were written in the order 300, 100, 200.
        a.goTo(2);
        a.deleteRecord();
        a.close();
    }
    ws.select(area::DOCUMENT);
    // The document area is occupied beforehand under another alias. vorerf1 has to give it up and
    // open the document there as A1234.
    ws.current().open((dir / "a1234.dbf").string(), "LEFTOVER");
    vorerf1();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(ws.selected(), area::PERSDAT);
    EXPECT_EQ(doc().alias(), "A1234");
    EXPECT_EQ(doc().recCount(), 2u);
    EXPECT_EQ(doc().fieldGet("APOS").number(), 200);
    EXPECT_EQ(ws.area(area::VORDAT).fieldGet("VORGANG").number(), 1234);
    EXPECT_EQ(xb::rtrim(field(area::PERSDAT, "KURZNAME")), "MUELLER");

    // No document exists for job 555. vorerf1 reports this in a dialog, ends as cancelled and
    // leaves the area closed.
    g<Session>().nummerdf = 555;
    script.dialog("").check([](ui::Dialog& d) {
        EXPECT_EQ(d.helpId(), "H10014    ");
    }).press("OK");
    vorerf1();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(doc().used());
    // Both spellings are checked because a file system may distinguish upper and lower case.
    // Asking for a missing document must not create an empty one.
    EXPECT_FALSE(fs::exists(dir / "A555.DBF") || fs::exists(dir / "a555.dbf"));
}


// Opening a document rewrites it once (the pack builds its index), and a new job's
// empty document not at all: the user waits for each sync.
TEST_F(EditorTest, VorerfRewritesADocumentOnceAndAnEmptyOneNotAtAll) {
    const fs::path dir = inst.folder("ANG");
    // The counter is not reset, so the helper measures a step as the difference before and after
    // it.
    const auto syncsOf = [](const std::function<void()>& step) {
        const std::uint64_t before = os::syncCount();
        step();
        return os::syncCount() - before;
    };
    testsupport::makeTableByName(dir / "a1234.dbf", SATZAUF(40), {line(300, "C"), line(100, "A")},
                                 {{"a1234.ntx", "APOS"}});
    const std::uint64_t opening = syncsOf([] { vorerf1(); });
    ASSERT_FALSE(g<DialogState>().esca);
    // The area has to be free before the next step opens the same file exclusively.
    doc().close();
    // This carries out one pack with its index by hand and gives the yardstick. Comparing with it
    // avoids a fixed number of syncs, which would depend on how the pack works inside.
    const std::uint64_t onePack = syncsOf([&] {
        dbf::Workspace other;
        dbf::WorkArea& a = other.select(1);
        a.open((dir / "a1234.dbf").string(), "A1234", dbf::OpenMode::Exclusive);
        a.addIndex((dir / "a1234.ntx").string());
        a.pack();
    });
    // Without this check two zeros would be equal and the comparison below would prove nothing.
    EXPECT_GT(onePack, 0u);
    EXPECT_EQ(opening, onePack) << "the document rewritten more than once";

    testsupport::makeTableByName(dir / "a1234.dbf", SATZAUF(40), {}, {{"a1234.ntx", "APOS"}});
    // The time is taken after the table has been made, so a later value could come only from the
    // opening.
    const auto written = fs::last_write_time(dir / "a1234.dbf");
    EXPECT_EQ(syncsOf([] { vorerf1(); }), 0u);
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(doc().recCount(), 0u);
    EXPECT_EQ(fs::last_write_time(dir / "a1234.dbf"), written) << "the empty document rewritten";
}


TEST_F(EditorTest, HotKeysRunOnceAndAKeyWithoutHotKeyInThisKindDoesNothing) {
    offer({line(300, "KABEL"), line(400, "DOSE")});
    // keyU and keyL are recorded as well: if Alt or Ctrl with a letter also ran the plain letter
    // command, it would appear in calls.
    record({"actaltU", "memozeig4(ovar,substr(calias1,2,5))", "keyU", "keyL"});
    std::string notesJob;
    registerAction("avergleich", [this, &notesJob] {
        calls.push_back("avergleich");
        // The action names position 400 as the place to return to and then moves the document to
        // its top. The ausgangapos action seeks that position again, so the browse ends on record
        // 2.
        currentEditor()->ausgangapos = 400;
        notesJob = currentEditor()->calias1.substr(1);
        doc().goTop();
    });
    registerAction("ausgangapos", [this] { doc().seek(xb::Value(currentEditor()->ausgangapos, 0)); });
    long back = 0;
    editor()
        .key(withCtrl(PgDn))
        .key(alt(vk('U')))
        .key(ctrl('U'))
        .key(alt(fn(6)))
        .key(fn(2))
        .key(shift(fn(12)))
        .check([&](ui::Dialog& d) { back = d.item("obrowse")->source->phyPos(); })
        .key(withCtrl(PgUp))
        .key(alt(vk('L')))
        .press("OK");
    vormaske(area::DOCUMENT);
    EXPECT_EQ(calls, (std::vector<std::string>{"actaltU", "actaltU", "memozeig4(ovar,substr(calias1,2,5))",
                                               "avergleich"}));
    EXPECT_EQ(notesJob, "1234");
    EXPECT_EQ(back, 2);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{300, 302, 400}));
    // The empty line changed the document: the job records the day.
    dbf::WorkArea& v = ws.area(area::VORDAT);
    v.seek(testsupport::seekPass(), xb::Value(1234.0, 0));
    EXPECT_EQ(v.fieldGet("UPDATE").date(), g<Session>().arbdatum);
}


TEST_F(EditorTest, LabelListRequestTakesTheArticleOfTheCurrentLine) {
    testsupport::makeTableByName(inst.folder("VEQ") / "arteti.dbf", {{"ARTSCH", 'C', 15, 0}, {"STATUS", 'C', 1, 0}},
                                 {}, {{"arteti.ntx", "ARTSCH"}});
    offer({line(100, "KABEL"), line(200, "DOSE")});
    std::string article;
    // The j command merely raises the request. The h after it supplies the event on which the
    // editor serves it.
    registerAction("keyJ", [] { currentEditor()->requests.varteti = true; });
    registerAction("artetierf", [&] { article = currentEditor()->artetis; });
    editor().key(ui::key::Down).key('j').key('h').key(ui::key::Esc);
    vormaske(area::DOCUMENT);
    // Down moved to the second line before the request, so DOSE shows that the article comes from
    // the current line and not from the first.
    EXPECT_EQ(xb::rtrim(article), "DOSE");
    EXPECT_EQ(script.tones().size(), 6u);
}


TEST_F(EditorTest, ADocumentAnotherWorkstationEditsIsNotOpened) {
    const fs::path dir = inst.folder("ANG");
    testsupport::makeTableByName(dir / "a1234.dbf", SATZAUF(40), {line(100, "A")}, {{"a1234.ntx", "APOS"}});
    OtherWorkstation other(OtherWorkstation::opens((dir / "a1234.dbf").string(), dbf::OpenMode::Exclusive));
    // The test means something only while the other side really holds the file, so it stops here
    // if the exclusive open failed.
    ASSERT_TRUE(other.held());
    // The steps are scripted in the order they appear: a message, the question whether to try
    // again, answered with N, and then two more messages. After that vorerf1 gives up, sets esca
    // and leaves the area closed.
    g<Network>().netdf = 1;
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    vorerf1();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(doc().used());
}

}  // namespace
}  // namespace veq::test
