// The printer dialogs run by script: picker, master entry, deletion, settings.
#include "data/netfunkt.h"
#include "print/printactions.h"
#include "print/printerf.h"
#include "print_fixture.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

// Each test queues its answers in s before it calls the action, because the action runs all its
// dialogs before it returns. The master begins with four records, HP1, HP2, HP3 and PDF.
class PrinterDialogs : public test::PrintInstallation {
protected:
    void SetUp() override {
        PrintInstallation::SetUp();
        // None of these names is laser-2 or laser-3, so HP2 and HP3 of the master count as
        // printers of another workstation. The order matters too: row 3 of the machine's list is
        // Kyocera_FS-1020.
        setCupsPrinters(std::vector<std::string>{"hp-laserjet", "laser-neu", "Kyocera_FS-1020"});
    }
    void TearDown() override {
        // The list is held outside the fixture, so without this reset the three names would carry
        // over into later tests of the same process.
        setCupsPrinters(std::nullopt);
        PrintInstallation::TearDown();
    }
    dbf::WorkArea& drucktab() { return dbf::workspace().area(area::DRUCKTAB); }
    // The records of the master, deleted ones marked "*".
    std::vector<std::string> printers() {
        dbf::WorkArea& a = drucktab();
        // The filter hides deleted records, so the "*" entries would never show if it stayed on.
        a.clearFilter();
        std::vector<std::string> out;
        // The walk follows the index, not the order of entry: LJ5, appended last, is expected
        // before PDF.
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back((a.deleted() ? "*" : "") + xb::rtrim(a.fieldGet("DRUCKNAME").text()) + "|" +
                          xb::rtrim(a.fieldGet("EDR").text()) + "|" + a.fieldGet("PDFMAIL").text());
        // The filter goes back on for the code that runs next. The record pointer is not restored
        // and stays at the end of the table.
        a.setFilter(".not. dele()");
        return out;
    }
    ui::headless::Script s;
};

TEST_F(PrinterDialogs, PickerChoosesOnlyWhenConfirmed) {
    ASSERT_TRUE(openDrucktab());
    // Another area is selected on purpose, so that the last check of this step can show that
    // druckwahl puts the selection back.
    dbf::workspace().select(area::FIKONST8);
    drucktab().goTop();
    s.dialog("Auswahl der VEQ-Drucker").chooseRow("oFlBrowse", 2).press("OK");
    druckwahl();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(xb::rtrim(drucktab().fieldGet("DRUCKNAME").text()), "HP2");
    EXPECT_EQ(dbf::workspace().selected(), area::FIKONST8);

    // A cancelled picker in a lookup leaves the slot as it was.
    g<PrintOptions>().drucker2 = "XYZ";
    // XYZ is not in the master, so the lookup opens the picker. A row is chosen and then
    // cancelled, which must count as no choice.
    s.dialog("Auswahl der VEQ-Drucker").chooseRow("oFlBrowse", 3).press("Abbruch");
    EXPECT_FALSE(drucksuch2("XYZ", 2));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(g<PrintOptions>().drucker2, "XYZ");
    // No picker is queued for these two calls: LEER is accepted although the master has no such
    // record, and PDF is found. Slot 0 lands in drucker3.
    EXPECT_TRUE(drucksuch2("LEER", 2));
    EXPECT_TRUE(drucksuch2("PDF", 0));
    EXPECT_EQ(xb::rtrim(g<PrintOptions>().drucker3), "PDF");
    s.verify();
}

TEST_F(PrinterDialogs, ListLookupAnswersTheStoredName) {
    DrucksuchVars v;
    // The answer has the full field width, HP3 and five blanks making eight characters, so callers
    // must trim it before they compare it with a short name.
    EXPECT_EQ(drucksuch("HP3", &v), std::optional<std::string>("HP3     "));
    EXPECT_EQ(xb::rtrim(v.edrdf), "laser-3");
    EXPECT_EQ(g<PrintOptions>().drucker1, "HP3     ");
    g<PrintOptions>().mitbild = "P";
    // With mitbild at "P" the name asked for no longer counts: HP3 is requested, PDF is answered
    // and schacht changes to "P".
    EXPECT_EQ(drucksuch("HP3"), std::optional<std::string>("PDF     "));
    EXPECT_EQ(g<PrintOptions>().schacht, "P");
    // mitbild must leave "P" first, or ZZZ would be answered with PDF and the queued picker would
    // never open.
    g<PrintOptions>().mitbild = "N";
    s.dialog("Auswahl der VEQ-Drucker").press("Abbruch");
    EXPECT_EQ(drucksuch("ZZZ"), std::nullopt);
    s.verify();
}

TEST_F(PrinterDialogs, MasterEntryAppendsAndCorrects) {
    auto& d = s.dialog("Druckererfassung");
    // The name and the mail flag are typed in lower case and expected as LJ5 and J. As LJ5 is new,
    // the master grows from four records to five.
    d.type("druckerdf", "lj5").type("edrdf", "hp-laserjet").type("kompatdf", "Büro").type("pdfmaildf", "j");
    d.press("OK");
    s.dialog("Noch eine Eingabe").type("antwort", "J").key(ui::key::Enter);
    auto& d2 = s.dialog("Druckererfassung");
    // HP1 exists, so this round corrects its record instead of adding one: laser-1 becomes
    // laser-neu, and the flag, not typed here, stays N.
    d2.type("druckerdf", "hp1").type("edrdf", "laser-neu").press("OK");
    s.dialog("Noch eine Eingabe").type("antwort", "N").key(ui::key::Enter);
    PRINTERF();
    s.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(printers(), (std::vector<std::string>{"HP1|laser-neu|N", "HP2|laser-2|N", "HP3|laser-3|N",
                                                    "LJ5|hp-laserjet|J", "PDF|PDF|J"}));
}

// The printer field offers this machine's printers and refuses a name it does not have.
TEST_F(PrinterDialogs, MasterEntryPrinterOfThisMachine) {
    auto& d = s.dialog("Druckererfassung");
    d.type("druckerdf", "ky").popup("edrdf");
    s.dialog("Drucker dieses Rechners").choose("drucker", 3).press("OK");
    // Control returns to the first form when the printer list closes, so its remaining answers go
    // through the kept reference d and not through a new s.dialog call.
    d.type("kompatdf", "Lager").type("pdfmaildf", "n").press("OK");
    s.dialog("Noch eine Eingabe").type("antwort", "J").key(ui::key::Enter);
    auto& d2 = s.dialog("Druckererfassung");
    // Enter leaves the field and so sets off the check of the name. The message comes before OK,
    // and the focus is expected to stay on edrdf for the next try.
    d2.type("druckerdf", "hp2").type("edrdf", "laser-vertippt").key(ui::key::Enter);
    s.message("H0850").answer(true);
    d2.expectFocus("edrdf").type("edrdf", "laser-neu").press("OK");
    s.dialog("Noch eine Eingabe").type("antwort", "J").key(ui::key::Enter);
    // A printer another workstation has stays as the record holds it.
    s.dialog("Druckererfassung").type("druckerdf", "hp3").type("edrdf", "laser-3").type("kompatdf", "Keller").press("OK");
    s.dialog("Noch eine Eingabe").type("antwort", "N").key(ui::key::Enter);
    PRINTERF();
    s.verify();
    // HP2 has the name from the second try, not the refused one. HP3 keeps laser-3 although this
    // machine does not list it.
    EXPECT_EQ(printers(), (std::vector<std::string>{"HP1|laser-1|N", "HP2|laser-neu|N", "HP3|laser-3|N",
                                                    "KY|Kyocera_FS-1020|N", "PDF|PDF|J"}));
}

TEST_F(PrinterDialogs, MasterEntryCancelSavesNothing) {
    // No "Noch eine Eingabe" is queued after the cancel, so the entry loop has to end without
    // asking for another round.
    s.dialog("Druckererfassung").type("druckerdf", "neu").press("Abbruch");
    PRINTERF();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(printers().size(), 4u);
}

TEST_F(PrinterDialogs, DeletionMarksTheNamedPrinter) {
    // The form and the question that follows it share one title, so the four scripted dialogs
    // alternate: form, question, form, question. J to the question brings the form again.
    s.dialog("Druckerlöschung").type("drucker1", "hp2").type("loeschen", "J").press("OK");
    s.dialog("Druckerlöschung").type("antwort", "J").key(ui::key::Enter);
    s.dialog("Druckerlöschung").type("drucker1", "hp3").type("loeschen", "N").press("OK");
    s.dialog("Druckerlöschung").type("antwort", "N").key(ui::key::Enter);
    printdel();
    s.verify();
    // Deletion only marks: HP2 is still read, now with "*", and HP3 stays unmarked because its
    // form said N.
    EXPECT_EQ(printers(), (std::vector<std::string>{"HP1|laser-1|N", "*HP2|laser-2|N", "HP3|laser-3|N", "PDF|PDF|J"}));
}

TEST_F(PrinterDialogs, DeletionAfterCancelledPickerDeletesNothing) {
    auto& d = s.dialog("Druckerlöschung");
    d.type("drucker1", "fehlt");
    s.dialog("Auswahl der VEQ-Drucker").press("Abbruch");
    // J and OK are given on purpose after the cancelled picker: even a confirmed form must delete
    // nothing when no printer was found.
    d.type("loeschen", "J").press("OK");
    printdel();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(printers().size(), 4u);
    for (const auto& p : printers()) EXPECT_NE(p[0], '*');
}

TEST_F(PrinterDialogs, SettingsStoredOnOkOnly) {
    table("FIKONST7", "STAMM", {{{"V709", "N"}, {"V851", "N"}, {"V710", "ANGEBOT"}, {"V750", "J"},
                                 {"V751", "N"}, {"V752", "J"}, {"V753", "N"}}});
    s.dialog("H0870").type("drucker1", "hp2").type("schacht", "K").type("kopiezahl", "3").press("OK");
    fikodrck();
    // The settings are read back from the table and not only from the globals, so a value that
    // reached just the memory would fail here.
    auto& k8 = dbf::workspace().select(area::FIKONST8);
    ASSERT_TRUE(netopen("fikonst8", "S", 0, 0, g<Folders>().stpfad));
    EXPECT_EQ(xb::rtrim(k8.fieldGet("DRUCKER1").text()), "HP2");
    EXPECT_EQ(k8.fieldGet("SCHACHT").text(), "K");
    EXPECT_EQ(k8.fieldGet("KOPIEZAHL").number(), 3);
    // The table value is trimmed before its check, while the option in memory keeps the full eight
    // characters.
    EXPECT_EQ(g<PrintOptions>().rdrucker1, "HP2     ");
    EXPECT_EQ(g<PrintOptions>().schachtdf, "K");
    EXPECT_EQ(g<PrintOptions>().alz, "J");
    k8.close();

    s.dialog("H0870").type("schacht", "D").press("Abbruch");
    fikodrck();
    EXPECT_TRUE(g<DialogState>().esca);
    // "D" was typed before the cancel, so "K" must survive both in memory and, further down, in
    // the table.
    EXPECT_EQ(g<PrintOptions>().schachtdf, "K");
    auto& again = dbf::workspace().select(area::FIKONST8);
    ASSERT_TRUE(netopen("fikonst8", "S", 0, 0, g<Folders>().stpfad));
    EXPECT_EQ(again.fieldGet("SCHACHT").text(), "K");
    s.verify();
}

class PickerInPrintouts : public test::PrintInstallation {
protected:
    ui::headless::Script s;
};

TEST_F(PickerInPrintouts, PrintEntryPrintsOnThePrinterChosen) {
    const auto& rec = recordRuns();
    g<PrintOptions>().vvar = "ANA";
    // FEHLT is not in the master, so the print entry itself has to open the picker. Row 3 is HP3,
    // whose device is laser-3.
    test::setPrinters("FEHLT", "---", "---");
    g<PrintOptions>().schacht = "N";
    s.dialog("Auswahl der VEQ-Drucker").chooseRow("oFlBrowse", 3).press("OK");
    EXPECT_TRUE(rrdruck("rech", "M"));
    ASSERT_EQ(rec.runs.size(), 1u);
    EXPECT_EQ(rec.runs[0].printer, "laser-3");
    // The choice is written back to the first slot, so the missing name is gone from the options
    // after the printout.
    EXPECT_EQ(g<PrintOptions>().drucker1, "HP3     ");
    s.verify();
}

TEST_F(PickerInPrintouts, SettingsPrinterFieldKeepsItsValueWhenThePickerIsCancelled) {
    table("FIKONST7", "STAMM", {{{"V709", "N"}, {"V851", "N"}, {"V750", "J"}, {"V751", "N"}, {"V752", "J"},
                                 {"V753", "N"}}});
    auto& d = s.dialog("H0870");
    // Moving to drucker2 leaves drucker1 and starts the lookup of "zzz".
    d.type("drucker1", "zzz").focus("drucker2");
    s.dialog("Auswahl der VEQ-Drucker").press("Abbruch");
    // The check runs while the form is still open, which shows that the old value is back before
    // OK and not only after the form ends.
    d.check([](ui::Dialog&) { EXPECT_EQ(g<PrintOptions>().drucker1, "HP1     "); }).press("OK");
    fikodrck();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);  // a cancelled choice cancels the settings
    auto& k8 = dbf::workspace().select(area::FIKONST8);
    ASSERT_TRUE(netopen("fikonst8", "S", 0, 0, g<Folders>().stpfad));
    EXPECT_EQ(xb::rtrim(k8.fieldGet("DRUCKER1").text()), "HP1");
}

TEST(PrinterMenu, ItemsOfThePrinterMasterAreRegistered) {
    ActionTable table;
    registerPrintActions(table);
    for (const char* name : {"PRINTERF", "printdel", "fikodrck"}) EXPECT_TRUE(table.contains(xb::lower(name))) << name;
}

TEST(MyHandlerdru, SearchKeyConfirmAndCancel) {
    // This test has no fixture, so it clears the globals itself; the handler's results are
    // compared with esca and the search title below.
    resetGlobals();
    ui::headless::Script s;
    ui::GetList gl;
    ui::Dialog d(std::move(gl), "t", {});
    auto press = [&](int key) { return MyHandlerdru(ui::Event{ui::KeyboardEvent, key, 0, nullptr}, d, nullptr); };
    EXPECT_EQ(press(ui::key::Enter), ui::Confirmed);
    // esca is set to false so that the check after Esc can show that the handler reports the
    // cancel by its return value alone.
    g<DialogState>().esca = false;
    EXPECT_EQ(press(ui::key::Esc), ui::Cancelled);
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(press(ui::key::fn(4)), ui::Default);  // F4's low byte reads "s"
    EXPECT_EQ(press('x'), ui::Default);
    g<Session>().browsetitel = "Suche";
    // The search dialog takes its title from browsetitel. Only 'S' opens it; the keys pressed
    // earlier have no dialog queued and must open none.
    s.dialog("Suche").key(ui::key::Esc);
    EXPECT_EQ(press('S'), ui::Default);
    EXPECT_FALSE(g<DialogState>().esca);  // a cancelled search leaves the dialog's own result
    s.verify();
}

}  // namespace
}  // namespace veq
