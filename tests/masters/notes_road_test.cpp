// The notes on a new installation, through the menu, the customer dialog's button and the
// hot keys: a customer entered with a note written and printed from the dialog, the
// marker "K" on reopening, a job's note by Alt+F6 and a note-pad sheet by Alt+F10, the
// printouts read back from their PDFs.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/varinit.h"
#include "frame/veqmenu.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/pdftext.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Drives a full program start in headless form: the fixture initialises the program's variables,
// puts in its action table and builds the menu, as a running program would have them. A test first
// queues the windows it expects on the script, with the answers to give, and then triggers the
// work through a menu item or a hot key. That one call runs through the queued windows in their
// order, and script.verify() follows before the PDF text is compared. Session, folders, action
// table and main window are global state, so the destructor puts the table back and resets the
// window.
class FreshNotes : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ui::headless::Script script;
    // Initialised before the constructor's body runs, so it holds the table from before
    // programActions() replaces it.
    ActionTable saved = actionTable();

    FreshNotes() {
        varinit();
        actionTable() = programActions();
        resetMainWindow();
        erzeugeMenuSystem(mainWindow());
    }
    ~FreshNotes() override {
        actionTable() = saved;
        resetMainWindow();
    }
    // Captions are compared exactly, the "~" included. An empty sub looks for the item directly
    // under the top menu, otherwise one level deeper. The first match is invoked; finding none
    // fails the test. A failed ASSERT leaves this helper, not the calling test.
    void menu(const std::string& top, const std::string& sub, const std::string& caption) {
        for (const auto& t : mainWindow().menus()) {
            if (t.caption != top) continue;
            for (const auto& s : t.items) {
                if (!sub.empty() && s.caption == sub)
                    for (const auto& item : s.items)
                        if (item.caption == caption) {
                            ASSERT_TRUE(mainWindow().invoke(item.id)) << caption;
                            return;
                        }
                if (sub.empty() && s.caption == caption) {
                    ASSERT_TRUE(mainWindow().invoke(s.id)) << caption;
                    return;
                }
            }
        }
        FAIL() << "no menu item " << caption;
    }
    // ASSERT macros need a void function, so a missing file is noted here with the script's
    // transcript and the read is still tried.
    std::string pdf(const std::string& name) {
        const std::string file = os::native(g<PrintOptions>().pdfpfad + name + ".PDF");
        EXPECT_TRUE(fs::is_regular_file(file)) << file << "\n" << script.transcript();
        return testsupport::pdfText(file);
    }
    // Checks presence, not order. A missing part is reported by itself together with the whole
    // text.
    static void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        for (const char* p : parts) EXPECT_NE(text.find(p), std::string::npos) << p << " in:\n" << text;
    }
};

TEST_F(FreshNotes, BringsTheNotesTablesThePrintTablesAndTheForms) {
    const Folders& f = g<Folders>();
    for (const std::string& file : {f.kdpfad + "KDMEMO.DBF", f.stpfad + "LIMEMO.DBF", f.stpfad + "AUFMEMO.DBF",
                                    f.kdpfad + "OBMEMO.DBF", f.alpfad + "KANFRAGE.DBF", f.alpfad + "PKDMEMO.DBF",
                                    f.alpfad + "POBMEMO.DBF", g<PrintOptions>().rrwpfad + "kdmemo.rrw",
                                    g<PrintOptions>().rrwpfad + "aufmemo.rrw", g<PrintOptions>().rrwpfad + "obmemo.rrw",
                                    g<PrintOptions>().rrwpfad + "KANFRAGE.rrw"})
        EXPECT_TRUE(fs::is_regular_file(os::native(file))) << file;
}

TEST_F(FreshNotes, ACustomersNoteFromItsDialogTheMarkerAJobsNoteAndTheNotePad) {
    // A new customer, and its note from the dialog's button, printed.
    script.dialog("H0500").type("persnrsuch", "1").press("OK");
    // The note's windows queued below open inside this button press, so the OK of this dialog
    // comes after they have closed.
    script.dialog("H0501")
        .type("KURZNAME", "MEIER")
        .type("ADR1", "Meier Haustechnik")
        .press("ALT F2 KD-Memo")
        .press("OK");
    script.dialog("H9105").press("OK");
    script.dialog("Notiz zum Kunden 1      MEIER").keys("MLE", "Wallbox anbieten").press("SPEICHERN");
    script.dialog("H9105").type("memodruck", "J").key(ui::key::Enter);
    script.message("H9001");
    script.preview("Kundenmemos").close();
    // "J" asks for another customer, which brings H0500 up again within the same menu call; the
    // "N" further down ends it.
    script.dialog("H0503").type("antwort", "J").key(ui::key::Enter);
    // Reopened: the marker tells of the note.
    std::string shown;
    script.dialog("H0500").type("persnrsuch", "1").press("OK");
    script.dialog("H0501").check([&shown](ui::Dialog& d) { shown = d.dump(); }).press("OK");
    script.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
    // This one call plays everything queued so far, both openings of customer 1 included.
    menu("~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden");
    script.verify();
    expectIn(pdf("Kundenmemos"), {"Notiz zum Kunden", "Nr. 1", "MEIER", "Wallbox anbieten"});
    // The quote ties the match to the start of the field: "K" for the customer's note just
    // written, "-" for the job place, which has none.
    EXPECT_NE(shown.find("\"K-"), std::string::npos) << shown;

    // A job of the customer, and its note by Alt+F6.
    {
        dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
        if (!jobs.used()) ASSERT_TRUE(netopen("VORDAT", "S", 1, 0, g<Folders>().stpfad, {"VORDAT"}));
        jobs.appendBlank();
        jobs.fieldPut("VORGANG", xb::Value(4711.0, 0));
        // Ties the job to customer 1 made above, whose short name the job note's heading and
        // printout must show.
        jobs.fieldPut("PERSNR", xb::Value(std::string("1")));
        jobs.fieldPut("PROJEKT", xb::Value(std::string("Umbau Praxis")));
        jobs.unlock();
    }
    script.dialog("Notiz zu einem Auftrag").type("cnummerdf", "4711").key(ui::key::Enter);
    script.dialog("Notiz zum Auftrag 4711  MEIER").keys("MLE", "Gerüst ab Montag").press("SPEICHERN");
    script.dialog("H9105").type("memodruck", "J").key(ui::key::Enter);
    script.message("H9001");
    script.preview("Kundenmemos").close();
    // With no current job the hot key's window asks for a number, answered above with 4711.
    g<Session>().nummerdf = 0;
    ASSERT_TRUE(hotKey(ui::key::alt(ui::key::fn(6)), true));
    script.verify();
    // The job's note prints under the same file name as the customer's did, so the job texts show
    // that the earlier PDF was replaced.
    expectIn(pdf("Kundenmemos"), {"Notiz zum Auftrag", "Auftrag 4711", "Umbau Praxis", "MEIER", "Gerüst ab Montag"});

    // A note-pad sheet by Alt+F10.
    g<Session>().persnrdf = 1;
    // "K" makes persnrdf a customer's number; the note pad takes the name and address for customer
    // 1 from it.
    g<Session>().faktart = "K";
    script.dialog("H9500").focus("cpersnrdf").focus("CMEMO").keys("CMEMO", "Rückruf erbeten").press("OK");
    script.message("H9001");
    script.preview("Notiz").close();
    ASSERT_TRUE(hotKey(ui::key::alt(ui::key::fn(10)), false));
    script.verify();
    expectIn(pdf("Notiz"), {"Notizzettel", "Nr. 1", "MEIER", "Meier Haustechnik", "Rückruf erbeten"});
}

}  // namespace
}  // namespace veq
