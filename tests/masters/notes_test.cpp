// The notes windows: a note per customer, supplier, job and customer object created,
// edited, abandoned, emptied and printed; the 99999 switch; the job key in its callers'
// forms; the markers; a note held by another workstation; the note pad; the forms read
// back from their PDFs.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "common/notemarker.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "masters/mastersactions.h"
#include "masters/memozeig.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/command.h"
#include "support/installation.h"
#include "support/tables.h"
#include "support/scopedhook.h"
#include "ui/getlist.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Exercises the notes actions directly, without the menu, on small tables built for each test. The
// fixture lays out customers, suppliers, a job, objects and empty notes tables on drive F:, opens
// PERSDAT as the selected area and records report runs in place of printing. A test queues the
// expected windows on the script, sets the session's number and kind, calls the action and
// verifies the script. What was stored is then read through a separate workspace, and what was
// printed by running the real form over the print tables the action left.
test::Row person(const char* nr, const char* kurz) {
    return {{"PERSNR", xb::Value(std::string(nr))}, {"KURZNAME", xb::Value(std::string(kurz))},
            {"NAME", xb::Value(std::string(kurz) + " GmbH")}, {"ADR1", xb::Value(std::string(kurz) + " GmbH")},
            {"PLZ", xb::Value(std::string("53111"))}, {"ORT", xb::Value(std::string("Bonn"))},
            {"TELEFON", xb::Value(std::string("0228 123"))}};
}

// Members are initialised in the order they stand: inst has to come first, since the folder paths
// are taken from it.
class Notes : public ::testing::Test {
protected:
    test::Installation inst;
    fs::path stamm = inst.folder("STAMM"), kd = inst.folder("KD"), listen = inst.folder("LISTEN"), forms = inst.folder("FORMS");
    ui::headless::Script script;
    // Counts the prints the program starts; the PDFs checked here are made by pdfOf() itself.
    test::RecordingRuntime runs;

    Notes() {
        Folders& f = g<Folders>();
        // The same folders as the paths above, in the form the program uses: drive letter,
        // backslashes and a closing backslash to which file names are appended.
        f.stpfad = f.druckpfad = "F:\\STAMM\\";
        f.kdpfad = "F:\\KD\\";
        f.alpfad = "F:\\LISTEN\\";
        g<PrintOptions>().rrwpfad = "F:\\FORMS\\";
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        // Number 12 begins 123, so a search that matched a mere prefix would show up. Number 7
        // exists as customer and as supplier, so a mix-up of the two tables would too.
        test::makeCatalogueTable(stamm, "PERSDAT", {person("7", "MEIER"), person("12", "SCHULZ"), person("123", "KRAUSE")});
        test::makeCatalogueTable(stamm, "LIEFDAT", {person("7", "GROSSHANDEL"), person("40", "KABELWERK")});
        // Job 123 belongs to customer 12, not to customer 123, so a heading or marker that took
        // the job's number for the customer's would differ.
        test::makeCatalogueTable(stamm, "VORDAT",
                                 {{{"VORGANG", xb::Value(123, 0)}, {"PERSNR", xb::Value(std::string("12"))},
                                   {"PROJEKT", xb::Value(std::string("Neubau Halle"))}}});
        test::makeCatalogueTable(kd, "KDMEMO");
        test::makeCatalogueTable(stamm, "LIMEMO");
        test::makeCatalogueTable(stamm, "AUFMEMO");
        test::makeCatalogueTable(kd, "OBMEMO");
        // An object's key is the customer's number followed by three places: "7001" is object 001
        // of customer 7.
        testsupport::makeTableByName(kd / "kdobjekt.dbf", {{"OBNR", 'C', 8, 0}, {"OBBEZ", 'C', 40, 0}},
                                     {{{"OBNR", xb::Value(std::string("7001"))}, {"OBBEZ", xb::Value(std::string("Heizung Keller"))}},
                                      {{"OBNR", xb::Value(std::string("7002"))}, {"OBBEZ", xb::Value(std::string("Dach"))}}},
                                     {{"kdobjekt.ntx", "OBNR"}});
        // The forms are those of the source tree, so the PDF checks cover the layouts themselves.
        for (const char* form : {"kdmemo.rrw", "aufmemo.rrw", "obmemo.rrw", "KANFRAGE.rrw"})
            fs::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/" + form, forms / form);
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")},
                                   {"KOPIEZAHL", xb::Value(1)}, {"DAUSWAHL", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB", {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}}});
        test::makeCatalogueTable(listen, "PSFIRMA", {{{"FIKOPF1", xb::Value(std::string("Elektro Muster GmbH, Bonn"))}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
        openMaster(area::PERSDAT, "PERSDAT");
        // Tests compare the selected area with this one at their end: a window that works in other
        // areas has to give the selection back.
        dbf::workspace().select(area::PERSDAT);
    }
    // The runtime is a member of this fixture, so the global pointer to it must be cleared before
    // it goes.
    ~Notes() override { setReportRuntime(nullptr); }

    // A void function of its own because ASSERT macros cannot be used in the constructor. It
    // leaves the opened area selected, hence the reselecting of PERSDAT after calls for other
    // tables.
    static void openMaster(int area, const char* name) {
        dbf::workspace().select(area);
        ASSERT_TRUE(netopen(name, "S", 1, 0, "F:\\STAMM\\", {xb::lower(name)}));
    }
    // The notes of a table as another workstation reads them: key -> text.
    std::map<std::string, std::string> notes(const fs::path& dir, const char* table, const char* key) {
        // Trimming on the right alone keeps leading blanks visible, as in "  123". Two records
        // under the same key would fall into one entry, the later one winning.
        std::map<std::string, std::string> out;
        // A workspace of its own reads what is on file, independent of the areas and positions the
        // program holds.
        dbf::Workspace w;
        w.setHideDeleted(true);
        dbf::WorkArea& a = w.select(1);
        EXPECT_TRUE(a.open((dir / (std::string(table) + ".dbf")).string(), table, dbf::OpenMode::ReadOnly));
        for (a.goTop(); !a.eof(); a.skip(1))
            if (!a.deleted()) out[xb::rtrim(a.fieldGet(key).text())] = a.fieldGet("PAPER").text();
        return out;
    }
    // Like write() and print(), this merely queues a step; nothing happens until the action is
    // called.
    void key(const std::string& nr) { script.dialog("H9105").type("persnrsuch", nr).press("OK"); }
    void write(const std::string& heading, const std::string& text) {
        script.dialog(heading).keys("MLE", text).press("SPEICHERN");
    }
    // The question after saving. The help id is a parameter because memozeiga asks it under H9106.
    void print(const char* answer, const char* helpId = "H9105") {
        script.dialog(helpId).type("memodruck", answer).key(ui::key::Enter);
    }
    // Renders the print tables as the last print left them, so it has to be called before another
    // note is printed over them.
    std::string pdfOf(const std::string& form) {
        report::Run run;
        EXPECT_TRUE(run.open((forms / (form + ".rrw")).string())) << run.lastError().text;
        run.setDataDir(listen.string());
        const std::string pdf = (inst.folder("PDF") / (form + ".pdf")).string();
        run.setOutputFile(pdf);
        // A form that could not be run is reported with its error text; the PDF is read
        // regardless, as this function must return a string.
        EXPECT_EQ(run.execute().status, 'N') << run.lastError().text;
        return testsupport::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
    }
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        for (const char* p : parts) EXPECT_NE(text.find(p), std::string::npos) << p << " in:\n" << text;
    }
};

TEST_F(Notes, ACustomersNoteIsMadeEditedPrintedAndDeletedWhenEmptied) {
    key("7");
    // The heading pads the number to five places and adds two blanks: "7" is followed by six
    // blanks, "12" by five.
    write("Notiz zum Kunden 7      MEIER", "Rückruf wegen Angebot");
    print("J");
    // H9001 follows a print answered "J"; after "N" no such message is queued.
    script.message("H9001");
    memozeig();
    script.verify();
    EXPECT_EQ(notes(kd, "kdmemo", "PERSNR"), (std::map<std::string, std::string>{{"7", "Rückruf wegen Angebot"}}));
    ASSERT_EQ(runs.runs.size(), 1u);
    expectIn(pdfOf("kdmemo"), {"Elektro Muster GmbH, Bonn", "Notiz zum Kunden", "Nr. 7", "MEIER", "Rückruf wegen Angebot",
                               "Seite 1 von 1"});
    // The lock ended with the window.
    {
        // Locking record 1, the note just appended, from another workstation succeeds only if the
        // window released it.
        test::OtherWorkstation other(test::OtherWorkstation::locksRecord((kd / "kdmemo.dbf").string(), 1));
        EXPECT_TRUE(other.held());
    }
    // Emptied: deleted. Abandoned for a customer without a note: nothing appended.
    key("7");
    script.dialog("Notiz zum Kunden 7      MEIER").check([](ui::Dialog& d) { d.clearEntry(); }).press("SPEICHERN");
    // The question about printing comes even when the emptied note has been deleted.
    print("N");
    memozeig();
    key("12");
    // Abandoning ends memozeig without the print question, so none is queued here; memozeiga
    // behaves differently in the next test.
    script.dialog("Notiz zum Kunden 12     SCHULZ").keys("MLE", "nie").press("ABBRECHEN");
    memozeig();
    script.verify();
    EXPECT_TRUE(notes(kd, "kdmemo", "PERSNR").empty());
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

TEST_F(Notes, TheFurtherEntryPointsDifferInWhatMakesTheNotesThere) {
    // memozeig3: VMEMO.DBF decides; there, but no customer notes beside it: told, no end.
    memozeig(NotesEntry::Memozeig3);  // no VMEMO.DBF anywhere: nothing at all
    // VMEMO.DBF is put in STAMM while the customer notes lie in KD. Existing notes in the other
    // folder therefore do not count, and the message is due after the customer has been chosen.
    testsupport::makeTableByName(stamm / "vmemo.dbf", {{"X", 'C', 1, 0}}, {});
    key("7");
    const auto& missing = script.message("H9106");
    memozeig(NotesEntry::Memozeig3);
    script.verify();
    EXPECT_EQ(missing.lines().back(), "Datei KDMEMO.DBF existiert nicht");
    // memozeiga: an abandoned editor still saves what it was given and asks under H9106.
    key("12");
    script.dialog("Notiz zum Kunden 12     SCHULZ").keys("MLE", "verworfen").press("ABBRECHEN");
    print("N", "H9106");
    memozeig(NotesEntry::Memozeiga);
    script.verify();
    EXPECT_TRUE(notes(kd, "kdmemo", "PERSNR").empty());  // given nothing, it saved nothing
    // Without customers open, only memozeig says it cannot be called here.
    dbf::workspace().area(area::PERSDAT).close();
    const auto& refused = script.message("");
    memozeig();
    // One message is queued for the two calls, so this one has to return without a window.
    memozeig(NotesEntry::Memozeiga);
    script.verify();
    EXPECT_EQ(refused.lines().back(), "An dieser Stelle Aufruf nicht möglich");
}

TEST_F(Notes, ADamagedNotesTableIsAnErrorOfTheActionAndKeepsTheNote) {
    key("7");
    write("Notiz zum Kunden 7      MEIER", "bleibt");
    print("N");
    memozeig();
    script.verify();
    // With the area closed, the next call has to open the table anew and meets the damaged memo
    // file instead of working on with an open one.
    dbf::workspace().area(area::KDMEMO).close();
    const auto before = testsupport::commandOutput("md5sum < '" + (kd / "kdmemo.dbf").string() + "'");
    fs::resize_file(kd / "kdmemo.dbt", 100);  // the memo file cut inside its header block
    key("7");
    EXPECT_ANY_THROW(memozeig());  // the menu's frame shows it in its error window and ends the action
    EXPECT_EQ(testsupport::commandOutput("md5sum < '" + (kd / "kdmemo.dbf").string() + "'"), before);
    // The action was left by an exception, and the session must still stand on customers.
    EXPECT_EQ(g<Session>().faktart, "K");
}

TEST_F(Notes, NinetyNineThousandNineHundredNinetyNineSwitchesToTheSuppliers) {
    openMaster(area::LIEFDAT, "LIEFDAT");
    dbf::workspace().select(area::PERSDAT);
    // A current customer other than the one typed, to show at the end that the detour to the
    // suppliers leaves the session's number alone.
    g<Session>().persnrdf = 12;
    key("99999");
    // The same help id comes up a second time, now asking for a supplier's number. Number 40
    // exists among the suppliers alone, so finding it proves which table was searched.
    script.dialog("H9105")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Lieferernummer"), std::string::npos) << d.dump(); })
        .type("persnrsuch", "40")
        .press("OK");
    write("Notiz zum Lieferer 40     KABELWERK", "Liefertermin klären");
    print("N");
    memozeig();
    script.verify();
    EXPECT_EQ(notes(stamm, "limemo", "PERSNR"), (std::map<std::string, std::string>{{"40", "Liefertermin klären"}}));
    EXPECT_TRUE(notes(kd, "kdmemo", "PERSNR").empty());
    EXPECT_EQ(g<Session>().faktart, "K");  // given back
    EXPECT_EQ(g<Session>().persnrdf, 12);
}

TEST_F(Notes, AJobHasOneNoteWhateverFormItsCallerPassesItsNumberIn) {
    openMaster(area::VORDAT, "VORDAT");
    // A note of an older call, under the number with leading zeros.
    {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open((stamm / "aufmemo.dbf").string(), "AUFMEMO"));
        // The index is attached before the append so that the key "00123" gets into it; otherwise
        // a search by index would miss the note.
        a.addIndex((stamm / "aufmemo.ntx").string());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("AUFNR", xb::Value(std::string("00123")));
        a.fieldPut("PAPER", xb::Value(std::string("alt")));
        a.close();
    }
    // The old text must be in the window when it is found under "123"; the check runs before the
    // keys are typed.
    script.dialog("Notiz zum Auftrag 123  SCHULZ").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("alt"), std::string::npos);
    }).keys("MLE", " und neu").press("SPEICHERN");
    print("J");
    script.message("H9001");
    memozeig4("123");
    script.verify();
    expectIn(pdfOf("aufmemo"), {"Notiz zum Auftrag", "Auftrag 123", "Neubau Halle", "Kunde 12", "SCHULZ", "Seite 1 von 1"});
    // The editor's five characters and the window's own dialog reach the same note.
    script.dialog("Notiz zum Auftrag 123  SCHULZ").press("SPEICHERN");
    print("N");
    // Second form of the same number, already aligned to five places. The call without an argument
    // below asks for it in a window instead.
    memozeig4("  123");
    script.dialog("Notiz zu einem Auftrag").type("cnummerdf", "123").key(ui::key::Enter);
    script.dialog("Notiz zum Auftrag 123  SCHULZ").press("SPEICHERN");
    print("N", "H9105");
    memozeig4();
    script.dialog("Notiz zu einem Auftrag").type("cnummerdf", "999").key(ui::key::Enter);
    const auto& unknown = script.message("H9106");
    memozeig4();
    script.verify();
    EXPECT_EQ(unknown.lines().back(), "Auftragsnummer existiert nicht");
    const auto jobNotes = notes(stamm, "aufmemo", "AUFNR");
    // "00123" and "  123" would be two entries of the map, so a single one shows that the old
    // record was given the new key rather than a second note made.
    ASSERT_EQ(jobNotes.size(), 1u);
    EXPECT_EQ(jobNotes.begin()->first, "  123");  // right-aligned in five places
    EXPECT_NE(jobNotes.begin()->second.find("und neu"), std::string::npos);
}

TEST_F(Notes, TheMarkerTellsWhichNotesThereAre) {
    // Notes: customer 7 (text), customer 12 (blanks only), supplier 40, object 7002, job 123.
    auto note = [](const fs::path& file, const char* keyField, const std::string& key, const std::string& text) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(file.string(), "N"));
        // The index lies beside its table under the same stem; without it the appended key would
        // be missing from later searches.
        a.addIndex((file.parent_path() / (file.stem().string() + ".ntx")).string());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut(keyField, xb::Value(key));
        a.fieldPut("PAPER", xb::Value(text));
        a.close();
    };
    note(kd / "kdmemo.dbf", "PERSNR", "7", "Bitte zurückrufen");
    // Customer 12 has a record with blanks only, so a "K" for him could come just from this note
    // of customer 123.
    note(kd / "kdmemo.dbf", "PERSNR", "123", "für 123, nicht für 12");
    note(kd / "kdmemo.dbf", "PERSNR", "12", " \r\n ");
    note(stamm / "limemo.dbf", "PERSNR", "40", "Rabatt");
    note(kd / "obmemo.dbf", "OBNR", "7002", "Schlüssel beim Nachbarn");
    // Object 002 of customer 12, key "12002", beside object 002 of customer 7, key "7002": the
    // same obnr must lead to different notes.
    note(kd / "obmemo.dbf", "OBNR", "12002", "Zähler im Flur");
    note(stamm / "aufmemo.dbf", "AUFNR", "  123", "Gerüst");
    // The marker has a place for the customer or supplier, one for the object if obnrex is set,
    // and one for the job. Customer 7 with object 001, which has no note, and job 123 checked
    // gives "K-A"; without the job check the last place stays "-". Supplier 40 shows "K" as well,
    // but "-" for the job even when it is to be checked.
    struct Case {
        const char* faktart;
        double persnr;
        bool object;
        const char* obnr;
        double job;
        bool jobCheck;
        const char* marker;
    };
    const std::vector<Case> cases = {
        {"K", 7, false, "", 0, false, "K-"},    {"K", 12, false, "", 123, true, "-A"},  // blanks are no note
        {"K", 7, true, "002", 123, false, "KO-"}, {"K", 7, true, "001", 0, false, "K--"},
        {"K", 12, true, "002", 0, false, "-O-"},
        {"K", 7, true, "001", 123, true, "K-A"},  {"L", 40, false, "", 123, true, "K-"},
        {"L", 7, false, "", 0, false, "--"},
    };
    for (const Case& c : cases) {
        g<Session>().faktart = c.faktart;
        g<Session>().persnrdf = c.persnr;
        g<Session>().nummerdf = c.job;
        g<FrameState>().obnrex = c.object;
        g<PickerState>().obnrdf = c.obnr;
        // A value no marker can have, so that a call which left the field untouched would be
        // noticed.
        g<FrameState>().mzeigfeld = "xyz";
        // The result is true even where no note is found; what there is can be read from mzeigfeld
        // alone.
        EXPECT_TRUE(kmemopruef(c.jobCheck));
        // Six blanks follow the marker, which makes eight characters with two places and nine with
        // three.
        EXPECT_EQ(g<FrameState>().mzeigfeld, std::string(c.marker) + "      ") << c.faktart << c.persnr << c.obnr;
    }
    // Without the customers' notes file the marker says "-" rather than keeping the last one.
    dbf::workspace().area(area::KDMEMO).close();
    // The area was closed first, so the check has to look for the file again and finds none.
    fs::remove(kd / "kdmemo.dbf");
    g<Session>().faktart = "K";
    g<Session>().persnrdf = 7;
    g<FrameState>().obnrex = false;
    kmemopruef(false);
    EXPECT_EQ(g<FrameState>().mzeigfeld, "--      ");
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

// A printout's marker is about its customer and job only: an object an earlier screen
// worked on (its slot still set) shows no third slot and no "O" there.
TEST_F(Notes, APrintoutsMarkerShowsNoObjectAnEarlierScreenLeft) {
    ActionTable actions;
    registerMastersActions(actions);
    // The previous table is kept and put back at the end. The checks in between are EXPECTs, so a
    // failing one does not skip that step.
    const ActionTable before = std::exchange(actionTable(), actions);
    g<Session>().faktart = "K";
    g<Session>().persnrdf = 7;
    g<Session>().nummerdf = 0;
    g<PickerState>().obnrdf = "002";
    for (const bool withJob : {false, true}) {
        // Set anew in each round, because noteMarker() is expected to clear it.
        g<FrameState>().obnrex = true;  // left by a customer-service form of object 7002
        ui::GetList gl;
        noteMarker(gl, 2, 100, withJob);
        EXPECT_EQ(g<FrameState>().mzeigfeld, "--      ") << withJob;
        EXPECT_FALSE(g<FrameState>().obnrex);
    }
    actionTable() = before;
}

TEST_F(Notes, ACustomerObjectsNoteAndAnObjectTheCustomerLacks) {
    dbf::workspace().select(area::KDOBJEKT);
    ASSERT_TRUE(netopen("kdobjekt", "S", 1, 0, "F:\\KD\\", {"kdobjekt"}));
    // netopen works on the selected area, so PERSDAT is selected again before the window is
    // called, as a caller would have it.
    dbf::workspace().select(area::PERSDAT);
    g<Session>().persnrdf = 7;
    g<PickerState>().obnrdf = "002";
    // The heading joins three tables: key "7002" from customer 7 and object "002", the short name
    // from PERSDAT, the description "Dach" from kdobjekt.
    write("KD-Objektnotiz zum KD-Objekt 7002  MEIER  Dach", "Zugang über Hof");
    print("J");
    script.message("H9001");
    memozeig1();
    // Gives key "7009", which kdobjekt does not hold: the message replaces the editor, and no
    // further note may be stored.
    g<PickerState>().obnrdf = "009";
    const auto& lacking = script.message("H9106");
    memozeig1();
    script.verify();
    EXPECT_EQ(lacking.lines().back(), "Kein Kundenobjekt gewählt");
    EXPECT_EQ(notes(kd, "obmemo", "OBNR"), (std::map<std::string, std::string>{{"7002", "Zugang über Hof"}}));
    // Still the first call's print, since the refused one printed nothing. The form shows the
    // object's three places, not the joined key.
    expectIn(pdfOf("obmemo"), {"Notiz zum Kundenobjekt", "Objekt 002", "Dach", "Kunde 7", "Zugang über Hof", "Seite 1 von 1"});
}

TEST_F(Notes, ANoteHeldByAnotherWorkstationIsRefusedAndAdmittedOnceFree) {
    // Cuts the wait for a lock to a millisecond, so that the question about the held record comes
    // at once.
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open((kd / "kdmemo.dbf").string(), "KDMEMO"));
        a.addIndex((kd / "kdmemo.ntx").string());
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("PERSNR", xb::Value(std::string("7")));
        a.fieldPut("PAPER", xb::Value(std::string("alt")));
        a.close();
    }
    {
        // Holds the note's record for as long as this block lasts; its end frees the record for
        // the second attempt.
        test::OtherWorkstation other(test::OtherWorkstation::locksRecord((kd / "kdmemo.dbf").string(), 1));
        ASSERT_TRUE(other.held());
        key("7");
        // "N" gives up waiting: H9010 follows and the editor does not open.
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        memozeig();
        script.verify();
    }
    key("7");
    write("Notiz zum Kunden 7      MEIER", " neu");
    print("N");
    memozeig();
    script.verify();
    shortWait.restore();
    EXPECT_EQ(notes(kd, "kdmemo", "PERSNR").at("7"), " neualt");  // typed at the start of the kept text
}

TEST_F(Notes, TheNotePadByNumberByNameAndCancelled) {
    openMaster(area::LIEFDAT, "LIEFDAT");
    dbf::workspace().select(area::PERSDAT);
    g<Session>().persnrdf = 123;
    g<Session>().faktart = "K";
    script.dialog("H9500")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("123"), std::string::npos); })
        .focus("cpersnrdf")
        .focus("CMEMO")
        .keys("CMEMO", "Anfrage Wallbox")
        .press("OK");
    script.message("H9001");
    kanfrage();
    script.verify();
    ASSERT_EQ(runs.runs.size(), 1u);
    expectIn(pdfOf("KANFRAGE"), {"Notizzettel", "Nr. 123", "KRAUSE", "KRAUSE GmbH", "53111 Bonn", "Tel. 0228 123",
                                 "Anfrage Wallbox", "Seite 1 von 1"});
    g<Session>().persnrdf = 0;
    // With no current customer, free text in the number field is taken as a name and printed as
    // typed.
    script.dialog("H9500").type("cpersnrdf", "Frau Berger").focus("CMEMO").keys("CMEMO", "Rückruf").press("OK");
    script.message("H9001");
    kanfrage();
    script.verify();
    const std::string text = pdfOf("KANFRAGE");
    expectIn(text, {"Frau Berger", "Rückruf"});
    // The customer of the first sheet must not be carried over into the second one's print.
    EXPECT_EQ(text.find("KRAUSE"), std::string::npos);
    script.dialog("H9500").keys("CMEMO", "nie").press("Abbruch");
    kanfrage();
    script.verify();
    // Two sheets were printed; the cancelled third added no run.
    EXPECT_EQ(runs.runs.size(), 2u);
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

}  // namespace
}  // namespace veq
