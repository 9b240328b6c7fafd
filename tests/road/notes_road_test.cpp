// The notes on a new installation: a customer entered with a note written and printed
// from the dialog's button, the marker "K" on reopening, a job's note by Alt+F6 and a
// note-pad sheet by Alt+F10, the printouts read back.
#include <filesystem>

#include "road/road.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

class NotesRoad : public Road {
protected:
    // A hot key pressed at the main window. The headless front end has no key of its own
    // for the main window, so the key goes to the program's table of hot keys. What it
    // shows must be what the journey expected before.
    void press(int key, bool inDialog) {
        const std::size_t before = user.record().size();
        try {
            EXPECT_TRUE(hotKey(key, inDialog)) << "no hot key " << key;
        } catch (const ui::headless::Failure& f) {
            ADD_FAILURE() << "hot key " << key << ": " << withoutHistory(f.what());
        }
        if (!user.done()) ADD_FAILURE() << "hot key " << key << ": an expected dialog never came; shown:\n" << shownSince(before);
    }
};

TEST_F(NotesRoad, BringsTheNotesTablesThePrintTablesAndTheForms) {
    drive([] {});
    const Folders& f = g<Folders>();
    const std::string& forms = g<PrintOptions>().rrwpfad;
    for (const std::string& file : {f.kdpfad + "KDMEMO.DBF", f.stpfad + "LIMEMO.DBF", f.stpfad + "AUFMEMO.DBF",
                                    f.kdpfad + "OBMEMO.DBF", f.alpfad + "KANFRAGE.DBF", f.alpfad + "PKDMEMO.DBF",
                                    f.alpfad + "POBMEMO.DBF", forms + "kdmemo.rrw", forms + "aufmemo.rrw",
                                    forms + "obmemo.rrw", forms + "KANFRAGE.rrw"})
        EXPECT_TRUE(fs::is_regular_file(os::native(file))) << file;
}

TEST_F(NotesRoad, ACustomersNoteFromItsDialogTheMarkerAJobsNoteAndTheNotePad) {
    std::string shown, customerNote, customerNoteAfter, jobNote, pad;
    drive([&] {
        // A new customer, and its note from the dialog's button, printed.
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Meier Haustechnik")
            .press("ALT F2 KD-Memo").press("OK");
        user.dialog("H9105").press("OK");
        user.dialog("Notiz zum Kunden 1      MEIER").keys("MLE", "Wallbox anbieten").press("SPEICHERN");
        user.dialog("H9105").type("memodruck", "J").key(ui::key::Enter);
        user.message("H9001");
        user.preview("Kundenmemo1").close();
        user.dialog("H0503").type("antwort", "J").key(ui::key::Enter);
        // Reopened: the marker tells of the note.
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").check([&shown](ui::Dialog& d) { shown = d.dump(); }).press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        customerNote = pdf("Kundenmemo1");

        // A job of the customer, and its note by Alt+F6.
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Umbau Praxis").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        user.dialog("Notiz zu einem Auftrag").type("cnummerdf", "10000").key(ui::key::Enter);
        user.dialog("Notiz zum Auftrag 10000  MEIER").keys("MLE", "Gerüst ab Montag").press("SPEICHERN");
        user.dialog("H9105").type("memodruck", "J").key(ui::key::Enter);
        user.message("H9001");
        user.preview("Auftragsmemo10000").close();
        g<Session>().nummerdf = 10000;  // the job last in hand: the application's hot key still asks
        press(ui::key::alt(ui::key::fn(6)), true);
        jobNote = pdf("Auftragsmemo10000");
        // The job's note is a paper of its own: the customer's stays as it was.
        customerNoteAfter = pdf("Kundenmemo1");

        // A note-pad sheet by Alt+F10.
        g<Session>().persnrdf = 1;
        g<Session>().faktart = "K";
        user.dialog("H9500").focus("cpersnrdf").focus("CMEMO").keys("CMEMO", "Rückruf erbeten").press("OK");
        user.message("H9001");
        user.preview("Kundennotiz1").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        press(ui::key::alt(ui::key::fn(10)), false);
        pad = pdf("Kundennotiz1");
    });
    ASSERT_TRUE(user.done());
    expectIn(customerNote, {"Notiz zum Kunden", "Nr. 1", "MEIER", "Wallbox anbieten"});
    EXPECT_EQ(customerNoteAfter, customerNote);
    EXPECT_NE(shown.find("\"K-"), std::string::npos) << shown;
    expectIn(jobNote, {"Notiz zum Auftrag", "Auftrag 10000", "Umbau Praxis", "MEIER", "Gerüst ab Montag"});
    expectIn(pad, {"Notizzettel", "Nr. 1", "MEIER", "Meier Haustechnik", "Rückruf erbeten"});
}

}  // namespace
}  // namespace veq
