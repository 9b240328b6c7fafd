// A document made empty anew, position numbers blanked, and the fitter tables opened.
#include "documents_fixture.h"

#include "jobs/eposdel.h"
#include "jobs/montex.h"
#include "jobs/vorneu.h"
#include "state/fitters.h"

namespace veq {
namespace {

using test::line;
using test::makeCatalogueTable;
using namespace ui::key;

// Runs three operations on whole tables: making a job's document empty anew, blanking its position
// numbers, and opening the fitter tables. SetUp fills the document context for an invoice, and the
// tests for position numbers switch it to an offer. Dialog answers are scripted before the
// operation starts, since it runs through them in one call. Afterwards the work areas are closed
// and the results are read back from the tables on disk.
class Recreate : public test::DocumentsTest {
public:
    void SetUp() override {
        // Overriding SetUp replaces the base's, so it has to be called here by hand.
        DocumentsTest::SetUp();
        DocumentContext& d = g<DocumentContext>();
        d.vor = d.vor1 = "R";
        d.suchpfad = g<Folders>().recpfad;
        d.wiedertxt1 = "die Rechnung ";
        d.wiedertxt2 = "Rechnung ";
        d.wnr0 = "H1080";
        d.wnr1 = "H1081";
        // No job counts as chosen yet; successful runs are expected to set this to true.
        d.num = false;
    }
    // Only queues the answers; the dialog comes up when vorneu runs, so this has to be called
    // first, and before any dialog that follows it.
    void mainDialog(const std::string& nr) {
        script.dialog("Neu-/Wiederanlage eines Auftrags").type("nummerdf", nr).type("minschalter", "N").press("OK");
    }
};

TEST_F(Recreate, AJobWithoutTheDocumentGetsAnEmptyOneInTheEditor) {
    openMasters();
    mainDialog("1234");
    script.dialog("Auswahl Auftrag    ").press("OK");  // "Rechnungsdatei 1234 noch nicht erstellt"
    // All entries hold the same filler before the run, so the "H10-07" that the editor check finds
    // at index 7 must have been set by vorneu.
    g<DocumentContext>().vwnr.assign(37, "VWNR");  // as the program starts
    editor().check([](ui::Dialog&) {
        EXPECT_EQ(g<DocumentContext>().vwnr[7], "H10-07") << "the editor's windows have their own help (B)";
    }).press("OK");
    vorneu();
    script.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    // The shared work areas are released before the document and the job are read back.
    ws.closeAll();
    EXPECT_EQ(articles("R"), std::vector<std::string>{});
    EXPECT_EQ(jobField("R"), "J");
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmindf, 1.0);
    EXPECT_EQ(g<FirmSettings>().minschalter, "N");
}

// What must be left after each answer: the article lines of the document and the job's status
// letter for it.
struct Answer {
    const char* antwort;
    std::vector<std::string> lines;
    const char* status;
};

// "J" empties the document and turns the status from "D" to "J"; "N" leaves ALT1, ALT2 and "D" and
// counts as a cancel.
TEST_F(Recreate, AnExistingDocumentIsReplacedOnlyAfterJ) {
    const std::vector<Answer> answers = {{"J", {}, "J"}, {"N", {"ALT1", "ALT2"}, "D"}};
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.antwort);
        // Document and job are made anew for each answer, because the "J" round has emptied them.
        document("R", {line(100, "ALT1"), line(200, "ALT2")});
        jobs({job(1234, "17", {{"R", xb::Value("D")}, {"RNR", xb::Value("R-77")}, {"PMIN", xb::Value(1.1, 4)}})});
        openMasters();
        mainDialog("1234");
        script.dialog("Auftrag überschreiben")
            .check([](ui::Dialog&) {})
            .type("antwort", a.antwort)
            .key(Enter);
        // After "N" the run ends at the question, so an editor is scripted for "J" alone.
        if (std::string(a.antwort) == "J") editor().press("OK");
        vorneu();
        script.verify();
        EXPECT_EQ(g<DialogState>().esca, std::string(a.antwort) == "N");
        ws.closeAll();
        EXPECT_EQ(articles("R"), a.lines);
        EXPECT_EQ(jobField("R"), a.status);
        // The invoice number outlives both answers, even when the document itself is replaced.
        EXPECT_EQ(jobField("RNR"), "R-77");
    }
    // The job's own minute price of 1.1 is taken up here, where the job of the test before led to
    // 1.0.
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmindf, 1.1);
}

// The first line carries a quantity, minutes and a marker besides its position number, so a
// blanking that reached too far would show.
TEST_F(Recreate, PositionNumbersAreBlankedAndNothingElse) {
    g<DocumentContext>().vor = "A";
    g<DocumentContext>().wnr0 = "H1050";
    g<DocumentContext>().wnr1 = "H1051";
    document("A", {line(100, "KABEL", "N", 3, 2, 1, "*"), line(200, "DOSE", "N", 4)});
    openMasters();
    script.dialog("Löschung aller Eingabepositionen (EPOS)    ").type("nummerdf", "1234").press("OK");
    auto& done = script.message("H1051   ");
    eposdel();
    script.verify();
    EXPECT_EQ(test::DocumentsTest::bytes(documentFile("A")).empty(), false);
    EXPECT_EQ(done.lines().back(), "Löschung aller Positionsnummer wurde durchgeführt     ");
    ws.closeAll();
    EXPECT_EQ(articles("A"), (std::vector<std::string>{"KABEL", "DOSE"}));
    EXPECT_EQ(numbers("A", "MENGE"), (std::vector<double>{3, 4}));
    // A workspace of its own reads the file without touching the program's work areas.
    dbf::Workspace own;
    dbf::WorkArea& a = own.select(1);
    a.open(documentFile("A").string(), "LOOK", dbf::OpenMode::ReadOnly);
    // The loop would pass on an empty table; the two articles found above make sure there are
    // lines to check.
    for (a.goTop(); !a.eof(); a.skip()) EXPECT_EQ(xb::rtrim(a.fieldGet("EPOS").text()), "");
    EXPECT_TRUE(g<DocumentContext>().num);
}

// Job 1234 has a "V" table but no offer, and that table already lies open in the document area.
// eposdel has to notice that the offer is absent and not blank whatever is open there.
TEST_F(Recreate, BlankingNeedsTheJobsOwnDocument) {
    g<DocumentContext>().vor = "A";
    document("V", {line(100, "KABEL")});
    openMasters();
    ws.select(area::DOCUMENT);
    ASSERT_TRUE(netopen("V1234", "E", 1, 0, g<Folders>().vorpfad, {"V1234"}));  // another table in area 8
    ws.select(area::VORDAT);
    // OK on the number brings the note that the offer does not exist; Esc then leaves the number
    // dialog.
    script.dialog("Löschung aller Eingabepositionen (EPOS)    ").type("nummerdf", "1234").press("OK").key(Esc);
    script.dialog("Auswahl Auftrag    ").press("OK");  // "Angebotsdatei 1234 noch nicht erstellt"
    eposdel();
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    ws.closeAll();
    dbf::Workspace own;
    dbf::WorkArea& v = own.select(1);
    v.open(documentFile("V").string(), "LOOK", dbf::OpenMode::ReadOnly);
    // The position number 1.1 is still there, so the wrong table was left alone.
    EXPECT_EQ(xb::rtrim(v.fieldGet("EPOS").text()), "1.1");
}

TEST_F(Recreate, TheFitterTablesOpenWithTheirRelationAndTheWageGroups) {
    g<Folders>().montpfad = inst.driveFolder("MONTAGE");
    g<Folders>().stpfad = "F:\\STAMM\\";
    testsupport::makeTableByName(inst.folder("MONTAGE") / "montname.dbf", {{"MONTNAME", 'C', 10, 0}},
                                 {{{"MONTNAME", xb::Value("MUELLER")}}}, {{"montname.ntx", "montname"}});
    ws.select(area::ARTIKEL);
    // The name table exists, but the hours and settings tables do not. The call must fail as a
    // whole and leave MONTNAME closed too.
    EXPECT_FALSE(montex());  // no hours table, no settings: nothing opened
    EXPECT_FALSE(ws.used(area::MONTNAME));

    const dbf::Structure hours = {{"NR", 'N', 6, 0},     {"VORGANG", 'C', 5, 0}, {"MONTNAME", 'C', 10, 0},
                                  {"DATUM", 'D', 8, 0}};
    // The row has no date; the six indexes are the ones counted at the end.
    testsupport::makeTableByName(inst.folder("MONTAGE") / "monteur.dbf", hours,
                                 {{{"NR", xb::Value(1.0, 0)}, {"VORGANG", xb::Value("1234")}, {"MONTNAME", xb::Value("MUELLER")}}},
                                 {{"montauf.ntx", "val(vorgang)"},
                                  {"montdat.ntx", "dtos(datum)+montname"},
                                  {"montmont.ntx", "montname+dtos(datum)"},
                                  {"monteur.ntx", "nr"},
                                  {"montvn.ntx", "vorgang+montname+dtos(datum)"},
                                  {"montazk.ntx", "vorgang+dtos(datum)"}});
    dbf::Structure settings;
    for (int i = 1; i <= 6; ++i) {
        settings.push_back({"LGRUPPE" + std::to_string(i), 'N', 6, 2});
        settings.push_back({"LKOSTEN" + std::to_string(i), 'N', 6, 2});
    }
    // Each rate differs, so a mixed-up group would show: group i gets 40 + i and its cost 30 + i.
    testsupport::NamedRow rates;
    for (int i = 1; i <= 6; ++i) {
        rates["LGRUPPE" + std::to_string(i)] = xb::Value(40.0 + i, 2);
        rates["LKOSTEN" + std::to_string(i)] = xb::Value(30.0 + i, 2);
    }
    testsupport::makeTableByName(inst.folder("STAMM") / "montfik1.dbf", settings, {rates});
    // The second call meets tables that are already open and must give the same result, with six
    // orders and not twelve.
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        ws.select(area::ARTIKEL);
        EXPECT_TRUE(montex());
        EXPECT_EQ(ws.selected(), area::ARTIKEL);
        EXPECT_FALSE(ws.used(area::MONTFIK1));
        // The arrays count from 0: dgruppe[5] is LGRUPPE6, 40 + 6 = 46, and dkosten[0] is
        // LKOSTEN1, 30 + 1 = 31.
        EXPECT_DOUBLE_EQ(g<Fitters>().dgruppe[5], 46);
        EXPECT_DOUBLE_EQ(g<Fitters>().dkosten[0], 31);
        // Only the hours table is moved here; the fitter's name is then read from MONTNAME without
        // a seek of its own.
        dbf::WorkArea& h = ws.area(area::MONTEUR);
        h.goTop();
        EXPECT_EQ(xb::rtrim(ws.area(area::MONTNAME).fieldGet("MONTNAME").text()), "MUELLER");
        EXPECT_EQ(h.orderCount(), 6);
    }
}

}  // namespace
}  // namespace veq
