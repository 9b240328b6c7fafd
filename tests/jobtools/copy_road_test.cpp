// The copy's road on a new installation: job 1's job list with two lines and job 2's
// empty one stand in the installation's folders; through the menus only, "~Übernahme aus
// anderen Aufträgen" copies job 1's lines into job 2's job list, and the job list printed
// to PDF shows both articles with their quantities and prices.
#include <gtest/gtest.h>

#include <filesystem>

#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/pfadein.h"
#include "frame/script_shell.h"
#include "frame/veqmenu.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/pdftext.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::ScriptShell;

// Runs the whole program once, from MAIN to its end, on an installation prepared with two jobs,
// and judges the result by the text of the printed PDF. SetUp reads the folders and writes the job
// master entries and both job lists straight to disk; the test then queues the dialog answers and
// menu choices before MAIN starts. The action table and the main window are state shared by the
// process, so both are put back afterwards.
class CopyRoad : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    // Copied when the fixture is constructed, thus before SetUp replaces the table; TearDown
    // writes this copy back so that other tests find their own actions.
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();
        resetMainWindow();
        // The paths have to be opened and read in before Folders is used below, since the jobs and
        // documents are written to the folders it names.
        ASSERT_TRUE(pfadopen());
        ASSERT_TRUE(pfadeinlese());
        const Folders f = g<Folders>();
        job(f.stpfad, 1, "Altbau Keller");
        job(f.stpfad, 2, "Neubau Garage");
        document(f.vorpfad + "V1", {{"SCHUKO", "Schuko-Steckdose weiß", 4, 12.5}, {"KABEL", "Mantelleitung NYM 3x1,5", 50, 1.2}});
        document(f.vorpfad + "V2", {});
        inst.startHere();
    }
    void TearDown() override {
        actionTable() = saved;
        resetMainWindow();
    }

    // A job of the job master, kept in its five orders, with a job list.
    static void job(const std::string& stpfad, double number, const std::string& project) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(stpfad + "VORDAT.DBF"), "VORDAT", dbf::OpenMode::Exclusive));
        // All five indexes are attached before the record is appended, so that the new job is
        // entered in each order as its fields are written.
        for (const char* ix : {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"})
            a.addIndex(os::native(stpfad + ix + ".NTX"));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("VORGANG", xb::Value(number, 0));
        a.fieldPut("PROJEKT", xb::Value(project));
        a.fieldPut("KURZNAME", xb::Value("MUSTER"));
        a.fieldPut("DATUM", xb::Value(xb::ctod("01.03.2026")));
        for (const char* kind : {"V"}) a.fieldPut(kind, xb::Value("J"));
        // Marks the other kinds as not existing for this job. A kind without a field in the job
        // master is passed over, whereas V is written above without asking.
        for (const char* kind : {"A", "R", "L", "G", "AB", "LS"})
            if (a.hasField(kind)) a.fieldPut(kind, xb::Value("N"));
        a.commit();
    }
    struct Article {
        const char* artsch;
        const char* text;
        double menge, preis;
    };
    // `name` is the full path without extension; table and index are derived from it. An empty
    // list gives a valid table with no lines and its index, which is how V2 starts.
    static void document(const std::string& name, const std::vector<Article>& lines) {
        const std::string file = os::native(name + ".DBF");
        fs::create_directories(fs::path(file).parent_path());
        dbf::Table::create(file, SATZAUF(40));
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(file, "DOC", dbf::OpenMode::Exclusive));
        double apos = 0;
        for (const Article& l : lines) {
            ASSERT_TRUE(a.appendBlank());
            // The number is raised before it is stored, so the first line gets 100 and the second
            // 200.
            a.fieldPut("APOS", xb::Value(apos += 100, 0));
            a.fieldPut("ARTSCH", xb::Value(l.artsch));
            a.fieldPut("ARTTEXT1", xb::Value(l.text));
            a.fieldPut("GA", xb::Value("N"));
            a.fieldPut("TEIL", xb::Value("1"));
            a.fieldPut("MENGE", xb::Value(l.menge, 2));
            a.fieldPut("BPREIS", xb::Value(l.preis, 2));
            a.fieldPut("ME", xb::Value("Stk"));
        }
        a.commit();
        // Built last, over the finished lines, so the appends above need no index to be kept up.
        a.createIndex(os::native(name + ".NTX"), "APOS");
    }
    static std::string pdf(const std::string& name) {
        // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
        // If the file is missing, the empty text makes the caller's searches fail too, instead of
        // a read being tried.
        const fs::path file = fs::path(os::native(g<PrintOptions>().pdfpfad)) / (name + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        return fs::is_regular_file(file) ? testsupport::pdfText(file.string()) : std::string();
    }
};

TEST_F(CopyRoad, JobOnesLinesCopiedIntoJobTwosJobListAndPrinted) {
    ui::headless::Script s;
    s.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
    // H1080 takes the target, job 2, and H1090 further down the source, job 1. Swapping them would
    // copy the empty list into the full one.
    s.dialog("H1080").type("nummerdf", "2").press("OK");
    // Confirmed without typing, so the start line and step stay as the dialog offers them.
    s.dialog("H1081").press("OK");
    s.dialog("H1090").type("art", "V").type("nummer2df", "1").press("OK");
    s.dialog("H1090").type("antwort2", "A").press("OK");
    s.dialog("H1085").type("antwort", "N").key(ui::key::Enter);
    // The copy ends in the editor on the target document; Esc leaves it so that the next menu
    // choice can be made.
    s.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
    // From here to H2501 the answers belong to the second menu path, the printing.
    s.dialog("H2500").press("OK");
    s.message("H9001");
    s.preview().close();
    s.dialog("H9111").key(ui::key::Esc);  // no mail
    s.dialog("H2501").type("antwort", "N").key(ui::key::Enter);  // no further job list
    ScriptShell shell;
    // Three menu paths, taken in this order: copy, print, quit. The last is needed for MAIN to
    // return.
    shell.choose = {{"~Bearbeitung", "~Vorgangsbearbeitung", "~Übernahme aus anderen Aufträgen"},
                    {"~Ausdrucke", "~Vorgang"},
                    {"~Ende", "~Beenden"}};
    EXPECT_EQ(MAIN("", shell), 0);
    s.verify();
    // V2 was empty before the run, so the articles found in its PDF must have come from V1.
    // Numbers are looked for as printed, with a decimal comma and two places: quantity 4 as "4,00
    // Stk", price 1.2 as "1,20".
    const std::string text = pdf("V2");
    // The job list's form lists the lines with quantity and price; it prints no total.
    for (const char* t : {"Vorgangsliste - Auftrag V2", "Schuko-Steckdose weiß", "Mantelleitung NYM 3x1,5", "4,00 Stk",
                          "50,00 Stk", "12,50", "1,20"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

}  // namespace
}  // namespace veq
