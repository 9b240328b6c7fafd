// The editor's small operations: the protected empty line, the frame texts, the title
// number text, the source of a conversion, the key overview and the letter to the customer.
#include "editor/requests.h"

#include "editor/actalto.h"
#include "editor/detailansicht.h"
#include "editor_fixture.h"
#include "os/launcher.h"

#include <fstream>
#include <map>

namespace veq::test {
namespace {

using namespace ui::key;

TEST_F(EditorTest, ProtectedEmptyLineTakesTheNextFreeNumber) {
    struct Case {
        std::vector<Line> lines;
        std::vector<double> after;
    };
    // The line the cursor stands on has a blank GA, yet the inserted line must come out with GA N,
    // so the value cannot be a copy from its neighbour.
    auto blankGa = line(300, "KABEL", " ", " ");
    const std::vector<Case> cases = {
        {{blankGa, line(400, "DOSE")}, {300, 302, 400}},
        {{blankGa, line(302, "DOSE")}, {300, 301, 302}},
        {{blankGa, line(301, "X"), line(302, "DOSE")}, {300, 301, 302}},
    };
    for (const Case& c : cases) {
        offer(c.lines);
        doc().goTop();
        EditorRequests r;
        Vormaske v(area::DOCUMENT, r);
        // Equal counts before and after mark the case without a free number; there the refusal is
        // shown as a message, which has to be scripted before actaltL runs.
        if (c.after.size() == c.lines.size()) script.message("");
        actaltL(v);
        EXPECT_EQ(lineNumbers(), c.after);
        if (c.after.size() > c.lines.size()) {
            EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "ARTSCH")), "LEERZEILE");
            EXPECT_EQ(field(area::DOCUMENT, "GA"), "N");
            EXPECT_EQ(xb::rtrim(field(area::DOCUMENT, "TEIL")), "1");
        }
        // The area is closed so that the next case can build its own document in it.
        doc().close();
    }
}

// Without an index the walk follows the order of the records. The new line is appended last, so
// its number 301 is listed behind 302 although it is the smaller one.
TEST_F(EditorTest, ProtectedEmptyLineInAWorkTableWithoutIndex) {
    testsupport::makeTableByName(inst.folder("ANG") / "bv.dbf", SATZAUF(40), {line(300, "KABEL"), line(302, "DOSE")});
    ws.select(area::DOCUMENT);
    ASSERT_TRUE(netopen("BV", "E", 0, 0, g<Session>().uverz));
    doc().goTop();
    EditorRequests r;
    Vormaske v(area::DOCUMENT, r);
    actaltL(v);
    EXPECT_EQ(lineNumbers(), (std::vector<double>{300, 302, 301}));
}

TEST_F(EditorTest, FrameTextsTitleNumbersAndConversionSource) {
    g<DocumentContext>().vor = "L";
    vortitel();
    EXPECT_EQ(g<Workstation>().w_rahmtext1, "Bearbeitung Leistungsverzeichnis - Anzeige Auftragsnummern    ");
    g<DocumentContext>().vor = "X";
    vortitel();
    EXPECT_EQ(g<Workstation>().w_rahmtext1, "Bearbeitung Leistungsverzeichnis - Anzeige Auftragsnummern    ");

    // Blanks inside the number are dropped first, then the rest is brought to five characters: "1
    // 2 3" becomes "123" and two blanks, six digits lose the last one, and an empty text becomes
    // five blanks.
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"12", "12   "}, {"1 2 3", "123  "}, {"1 2 3 4 5 6", "12345"}, {"", "     "}};
    for (auto [in, out] : titles) {
        // teiltrim changes its argument in place, so it works on a copy and the input stays
        // readable for the failure text.
        std::string t = in;
        teiltrim(t);
        EXPECT_EQ(t, out) << in;
    }

    document("V", {line(100, "A")});
    ws.current().close();
    // The number 99999 occurs nowhere but in the name of this table, which has no lines. aufpruef
    // therefore has to take aufnummer from the name of the open table, and it sets vortorech as
    // well.
    testsupport::makeTableByName(inst.folder("ANG") / "v99999.dbf", SATZAUF(40), {}, {});
    ws.select(area::DOCUMENT);
    ASSERT_TRUE(netopen("V99999", "E", 0, 0, g<Session>().uverz));
    aufpruef();
    EXPECT_EQ(g<DocumentContext>().aufnummer, 99999);
    EXPECT_TRUE(g<DocumentContext>().vortorech);
}

TEST_F(EditorTest, KeyOverviewTextsByKindAndItsCancelFlag) {
    // Each kind gets three entries, so the rows of the overview keep their places. A conversion
    // that a kind does not offer leaves the bare key name: V offers all three, A loses F2, R loses
    // F2 and F3, and L and G have none.
    EXPECT_EQ(konvertierungstexte("V"), (std::vector<std::string>{"F2   = Übergabe an Angebot", "F3   = Übergabe an Rechnung",
                                                                  "F4   = Übergabe an LVZ"}));
    EXPECT_EQ(konvertierungstexte("A"),
              (std::vector<std::string>{"F2", "F3   = Übergabe an Rechnung", "F4   = Übergabe an LVZ"}));
    EXPECT_EQ(konvertierungstexte("R"), (std::vector<std::string>{"F2", "F3", "F4   = Übergabe an LVZ"}));
    for (const char* k : {"L", "G"}) EXPECT_EQ(konvertierungstexte(k), (std::vector<std::string>{"F2", "F3", "F4"}));

    g<DocumentContext>().vor = "A";
    std::map<double, std::string> left;
    // The captions are collected by row while the dialog is open. A row without a text in column 1
    // later reads as an empty string, because operator[] of the map creates the entry.
    script.dialog("Kürzel für die Auftragsbearbeitung")
        .check([&](ui::Dialog& d) {
            for (const auto& it : d.items())
                if (it.kind == ui::ItemKind::Text && it.col == 1) left[it.row] = it.caption;
        })
        .key(Esc);
    detailansicht();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(left[5], "F2");
    EXPECT_EQ(left[6], "F3   = Übergabe an Rechnung");
    EXPECT_EQ(left[21], "");
    EXPECT_EQ(left[28], "ALT+243   = ¾");
    EXPECT_EQ(g<DialogState>().titelzeile, "Kürzel für die Auftragsbearbeitung");

    // The flag still stands from the run left with Esc, so it is cleared before the run that ends
    // with OK.
    g<DialogState>().esca = false;
    script.dialog("Kürzel für die Auftragsbearbeitung").press("OK");
    detailansicht();
    EXPECT_FALSE(g<DialogState>().esca);
}

TEST_F(EditorTest, LetterHandsTheCustomerToTheOfficeProgram) {
    g<Folders>().localpfad = inst.driveFolder("LOCAL");
    g<Folders>().vorlagenpfad = inst.driveFolder("VORLAGEN");
    g<Session>().officepfad = inst.driveFolder("OFFICE");
    g<Session>().progtyp = "O1";
    g<Session>().progpfad = "/usr/bin/office";
    g<Session>().progendung = ".odt";
    g<Messages>().wz = 1;
    std::ofstream(inst.folder("VORLAGEN") / "brief.doc") << "Vorlage";
    offer({line(100, "A")});
    // The launcher records the calls, and the count is compared after each of the three letters:
    // it reaches 1 with the first and has to stay there for the two refused ones.
    os::ScopedRecordingLauncher launcher;
    g<FirmSettings>().docvor = "J";
    script.dialog("").type("dokdatei", "brief").key(Enter);
    script.message("");  // 1 Adresse(n) übergeben
    script.message("");  // Übergabe der Datei
    actaltO();
    ASSERT_EQ((*launcher).calls().size(), 1u);
    EXPECT_NE((*launcher).calls().front().args.back().find("K17-20240515.odt"), std::string::npos);
    // The hand-over reads the customer from another area, and the editor goes on working in the
    // selected one, so the document must be selected again.
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    EXPECT_TRUE(fs::exists(inst.folder("LOCAL") / "brief.dbf") || fs::exists(inst.folder("LOCAL") / "BRIEF.DBF"));

    // Without the job's customer nothing is handed over, and no other address instead.
    ws.area(area::PERSDAT).goBottom();
    // Skipping from the last record leaves the area at its end: the address table still has
    // records, but none is current.
    ws.area(area::PERSDAT).skip();
    // With docvor N no template dialog is scripted, so the message about the missing address is
    // the one thing expected on the screen.
    g<FirmSettings>().docvor = "N";
    script.message("");
    actaltO();
    EXPECT_EQ((*launcher).calls().size(), 1u);
    EXPECT_EQ(script.record().back().lines.back(), "Keine Adressensätze in der Adressdatenbank");

    // A blank template name is refused.
    ws.area(area::PERSDAT).goTop();
    g<FirmSettings>().docvor = "J";
    script.dialog("").type("dokdatei", "").key(Enter);
    script.message("");
    actaltO();
    EXPECT_EQ((*launcher).calls().size(), 1u);
    EXPECT_EQ(script.record().back().lines.back(), "Keine Vorlagedatei angegeben");
}

}  // namespace
}  // namespace veq::test
