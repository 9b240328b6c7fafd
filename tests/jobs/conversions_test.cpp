// Every way one kind of a job's document is made from another, and every refusal that
// must leave the target and the job master as they were.
#include "documents_fixture.h"

#include <functional>

#include "data/workstation.h"
#include "jobs/auflese.h"
#include "jobs/copyup.h"
#include "jobs/vorsuch.h"
#include "os/syncs.h"
#include "registration.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::line;
using namespace ui::key;

class Conversions : public test::DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        fresh();
    }
    // Every kind's document as each case starts from it.
    void fresh() {
        document("V", {line(100, "JOBLIST1"), line(200, "JOBLIST2")});
        document("A", {line(100, "OFFER1")});
        document("R", {line(100, "INVOICE1")});
        document("L", {line(100, "BILL1")});
        document("G", {line(100, "CREDIT1")});
    }
    void clearTarget(const std::string& kind) { fs::remove(documentFile(kind)); }
};

// A line of a document of an older layout, without most of today's fields.
test::Line oldLine(double apos, const std::string& artsch, const std::string& ga, double min, double lohn) {
    return {{"APOS", xb::Value(apos, 0)}, {"ARTSCH", xb::Value(artsch)}, {"GA", xb::Value(ga)},
            {"MIN", xb::Value(min, 3)}, {"LOHN", xb::Value(lohn, 2)}};
}

struct EditorCase {
    const char* edited;
    void (*entry)();
    int key;
    const char* target;
    std::vector<std::string> lines;
};

TEST_F(Conversions, TheEditorsConversionKeysMakeTheOtherKindFromTheRightSource) {
    const std::vector<std::string> joblist = {"JOBLIST1", "JOBLIST2"}, offer = {"OFFER1"};
    const std::vector<EditorCase> cases = {
        {"V", vorsuchv, fn(2), "A", joblist}, {"V", vorsuchv, fn(3), "R", joblist}, {"V", vorsuchv, fn(4), "L", joblist},
        {"A", vorsucha, fn(3), "R", offer},   {"A", vorsucha, fn(4), "L", offer},   {"R", vorsuchr, fn(2), "A", joblist},
        {"R", vorsuchr, fn(4), "L", joblist}, {"L", vorsuchl, fn(2), "A", joblist}, {"L", vorsuchl, fn(3), "R", joblist},
        {"G", vorsuchg, fn(2), "A", joblist}, {"G", vorsuchg, fn(3), "R", joblist}, {"G", vorsuchg, fn(4), "L", joblist},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(std::string(c.edited) + " to " + c.target);
        fresh();
        clearTarget(c.target);
        jobs({job(1234, "17")});
        jobDialog();
        editor().key(c.key);
        editor().check([](ui::Dialog& d) { EXPECT_EQ(d.item("F3 Rechnung"), nullptr); }).key(Esc);
        c.entry();
        script.verify();
        EXPECT_EQ(articles(c.target), c.lines);
        EXPECT_EQ(jobField(c.target), "J");
        EXPECT_FALSE(g<DocumentContext>().vortorech || g<DocumentContext>().antorech);
        EXPECT_FALSE(ws.used(area::DOCUMENT));
    }
}

// The job list made into an offer with F2, unchanged and after a change in the editor
// (a protected empty line): the job's date of change goes into the change that marks the
// offer on the job, so that it costs the conversion at most three syncs more than the
// unchanged one (the two indexes ordered by that date among them), and no change of the
// job master of its own (a journal frame and its count, the table, the indexes),
// neither before the conversion nor after it. A conversion that stops before it marks
// the job (the existing offer kept) dates the job all the same.
TEST_F(Conversions, TheDateOfChangeGoesWithTheConversionsMarkOfTheJob) {
    struct Case {
        const char* name;
        bool lineAdded, offerThere;
        const char* mark;
        const char* date;
    };
    const std::vector<Case> cases = {
        {"unchanged", false, false, "J", "20240302"},
        {"changed", true, false, "J", "20240515"},
        {"changed, existing offer kept", true, true, "N", "20240515"},
    };
    std::uint64_t unchanged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        if (!c.offerThere) clearTarget("A");
        jobs({job(1234, "17")});
        std::uint64_t before = 0;
        jobDialog();
        auto& edited = editor();
        if (c.lineAdded) edited.key(alt(vk('L')));
        edited.check([&](ui::Dialog&) { before = os::syncCount(); }).key(fn(2));
        if (c.offerThere) script.dialog("VEQ-Auftragsbearbeitung - Einkopieren Datei").type("antwort2", "N").key(Enter);
        else editor().key(Esc);
        vorsuchv();
        const std::uint64_t converting = os::syncCount() - before;
        script.verify();
        EXPECT_EQ(jobField("UPDATE"), c.date);
        EXPECT_EQ(jobField("A"), c.mark);
        if (!c.lineAdded) unchanged = converting;
        if (c.lineAdded && !c.offerThere) {
            EXPECT_LE(converting, unchanged + 3u);
        }
    }
}

TEST_F(Conversions, ThePrintKeyPrintsTheEditedDocumentOfThisJob) {
    g<DocumentContext>().num = true;
    g<DocumentContext>().numdf = 99;  // an earlier action's job
    jobDialog();
    editor().key(fn(5));
    vorsuchr();
    script.verify();
    EXPECT_EQ(printed, std::vector<std::string>{"rechnung 1234"});
    EXPECT_EQ(g<DocumentContext>().antwort, "N");
    EXPECT_FALSE(g<DocumentContext>().fcopy);  // the invoice entry sets it back
    EXPECT_TRUE(g<DocumentContext>().num);
    EXPECT_EQ(g<DocumentContext>().numdf, 1234);
    for (int a : {area::VORDAT, area::DOCUMENT, area::MEASUREMENT, area::KDOBJEKT}) EXPECT_FALSE(ws.used(a)) << a;
}

TEST_F(Conversions, TheDocumentItemsOfTheMenusLightUp) {
    actionTable() = programActions();
    for (const char* item : {"vorsuchv", "vorsucha", "vorsuchl", "vorsuchr", "vorsuchg", "vormenu4", "anmenu8", "lvmenu2",
                             "rechmenu9", "gutmenu8", "vormenu6", "anmenu6", "lvmenu3", "rechmenu7", "gutmenu5", "anmenu2",
                             "lvmenu1", "rechmenu1", "gutmenu2", "rechmenu11", "ausmenu6"})
        EXPECT_TRUE(available(item)) << item;
}

struct MenuCase {
    const char* dispatcher;
    const char* source;  // typed into the source field, or nullptr where the dialog has none
    const char* target;
    std::vector<std::string> lines;
};

TEST_F(Conversions, TheMenuCopiesTakeTheSourceOfTheirDialog) {
    actionTable() = programActions();
    recordPrintouts();
    const std::vector<MenuCase> cases = {
        {"rechmenu1", "V", "R", {"JOBLIST1", "JOBLIST2"}}, {"rechmenu1", "A", "R", {"OFFER1"}},
        {"anmenu2", nullptr, "A", {"JOBLIST1", "JOBLIST2"}}, {"lvmenu1", "R", "L", {"INVOICE1"}},
        {"lvmenu1", "A", "L", {"OFFER1"}},                 {"gutmenu2", nullptr, "G", {"INVOICE1"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.dispatcher) + (c.source ? std::string(" from ") + c.source : ""));
        fresh();
        clearTarget(c.target);
        jobs({job(1234, "17")});
        openMasters();
        auto& d = script.dialog("Kopiervorgang");
        if (c.source) d.type("vor", c.source);
        d.type("nummerdf", "1234").press("OK");
        editor().key(Esc);
        callAction(c.dispatcher);
        script.verify();
        ws.closeAll();  // as the menu frame does after the action
        EXPECT_EQ(articles(c.target), c.lines);
        EXPECT_EQ(jobField(c.target), "J");
    }
}

TEST_F(Conversions, MeasuredQuantitiesMakeTheInvoiceFromTheJobList) {
    document("V", {line(100, "JOBLIST1", "N", 1, 0, 0, "A"), line(200, "JOBLIST2")});
    testsupport::makeTableByName(inst.folder("AUFMASS") / "M1234.DBF", MSATZAUF(40),
                                 {{{"APOS", xb::Value("100   ")}, {"NR", xb::Value("01")}, {"MENGE", xb::Value(2.5, 2)}},
                                  {{"APOS", xb::Value("100   ")}, {"NR", xb::Value("02")}, {"MENGE", xb::Value(1.5, 2)}}});
    openMasters();
    g<DocumentContext>().vor = g<DocumentContext>().vor1 = "R";
    g<DocumentContext>().mark2 = "N";
    script.dialog("Auftrag eingeben   ").type("nummerdf", "1234").press("OK");
    script.dialog("Auswahl Auftrag    ").type("antwort", "J").key(Enter);
    script.message("");
    editor().key(Esc);
    auflese();
    script.verify();
    EXPECT_EQ(articles("R"), (std::vector<std::string>{"JOBLIST1", "JOBLIST2"}));
    EXPECT_EQ(numbers("R", "MENGE"), (std::vector<double>{4, 1}));
}

// A refusal of the copy: how it is brought about, and what the user answers on the way.
struct Refusal {
    const char* name;
    std::function<void(test::DocumentsTest&, CopyRequest&)> arrange;
};

TEST_F(Conversions, ARefusedCopyLeavesTargetAndJobMasterAsTheyWere) {
    g<Network>().netz = true;
    g<Network>().locktime = 1;
    const std::vector<Refusal> refusals = {
        {"job 0", [](auto&, CopyRequest& r) { r.job = 0; }},
        {"missing source", [](auto& t, CopyRequest&) { fs::remove(t.nativeFolder("V") / "V1234.DBF"); }},
        {"source is the target", [](auto&, CopyRequest& r) { r.datei3 = g<Folders>().recpfad + "R1234"; }},
        {"answer N", [](auto& t, CopyRequest&) { t.script.dialog("VEQ-Auftragsbearbeitung - Einkopieren Datei").type("antwort2", "N").key(Enter); }},
        {"lock held by another workstation", [](auto& t, CopyRequest&) {
             t.script.dialog("VEQ-Auftragsbearbeitung - Einkopieren Datei").type("antwort2", "J").key(Enter);
             t.script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(Enter);
             t.script.message("H9010");
         }},
        // The new table can't replace the old one: the letter stays what it was.
        {"target open on another workstation", [](auto& t, CopyRequest&) {
             t.script.dialog("VEQ-Auftragsbearbeitung - Einkopieren Datei").type("antwort2", "J").key(Enter);
         }},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        document("V", {line(100, "JOBLIST1")});
        jobs({job(1234, "17", {{"R", xb::Value("D")}})});
        openMasters();
        CopyRequest r{1234, "V", "R", g<Folders>().recpfad, "R1234", g<Folders>().vorpfad + "V1234"};
        std::unique_ptr<test::OtherWorkstation> other;
        if (std::string(c.name).starts_with("lock"))
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::locksRecord(test::catalogueFile(driveF / "STAMM", "VORDAT").string(), 1));
        if (std::string(c.name).starts_with("target"))
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::opens(documentFile("R").string(), dbf::OpenMode::Shared));
        c.arrange(*this, r);
        if (!std::string(c.name).starts_with("lock") && !std::string(c.name).starts_with("answer")) script.message("H1999");
        const std::string before = bytes(documentFile("R"));
        EXPECT_FALSE(COPYUP(r));
        EXPECT_TRUE(g<DialogState>().esca);
        script.verify();
        if (other) other->release();
        ws.closeAll();
        EXPECT_EQ(bytes(documentFile("R")), before);
        EXPECT_EQ(jobField("R"), "D");
    }
}

TEST_F(Conversions, ACopyTakesAnOlderLayoutAndAppliesTheMinutesRule) {
    const dbf::Structure old = {{"APOS", 'N', 6, 0}, {"ARTSCH", 'C', 15, 0}, {"GA", 'C', 1, 0},
                                {"MIN", 'N', 8, 3}, {"LOHN", 'N', 9, 2}};
    testsupport::makeTableByName(documentFile("V"), old,
                                 {oldLine(100, "KABEL", "N", 5, 3), oldLine(200, "MONTAGE", "L", 6, 4),
                                  oldLine(300, "ZULAGE", "N", 10, 300), oldLine(400, "RESTZAHLUNG", "N", 0, 19)},
                                 {});
    clearTarget("A");
    openMasters();
    g<FirmSettings>().minschalter = "L";
    CopyRequest r{1234, "V", "A", g<Folders>().angpfad, "A1234", g<Folders>().vorpfad + "V1234"};
    ASSERT_TRUE(COPYUP(r));
    EXPECT_EQ(ws.selected(), area::DOCUMENT);
    EXPECT_TRUE(ws.current().hasField("NPREIS"));
    ws.closeAll();
    EXPECT_EQ(numbers("A", "MIN"), (std::vector<double>{0, 6, 10, 0}));
    EXPECT_EQ(numbers("A", "LOHN"), (std::vector<double>{0, 4, 300, 19}));
    EXPECT_EQ(numbers("A", "NPREIS"), (std::vector<double>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace veq
