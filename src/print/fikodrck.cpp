// The printer-control settings "Firmenkonstanten Druckersteuerung" (FIKONST8 and the
// print-related switches and form names of FIKONST7).
#include <array>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "print/printerf.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "xb/text.h"

namespace veq {

namespace {

// Working values of one run of the dialog. The GetList and its validators hold pointers and
// references into this object, so it has to outlive them.
struct FikodrckVars {
    std::string dauswahldf, dauswahldf2, dauswahldf3, alohn, dtext;
    bool isdtext = false;
    // The printers as last accepted: a cancelled choice puts the field back to them.
    std::array<std::string, 3> accepted;
};

// The text fields of FIKONST8 that the dialog edits, with the variables that hold them.
struct TextField {
    // Column name in FIKONST8, used both for loading and for storing.
    const char* field;
    std::string* var;
};
// One table serves both directions: fikodrck walks it once to load and once to store, so a field
// added here is covered both ways. The entries point into the global PrintOptions and into v; a
// row for a local of this function would dangle.
std::array<TextField, 10> textFields(FikodrckVars& v) {
    return {{{"DRUCKER1", &g<PrintOptions>().drucker1},
             {"DRUCKER2", &g<PrintOptions>().drucker2},
             {"DRUCKER3", &g<PrintOptions>().drucker3},
             {"VORSCHAU1", &g<PrintOptions>().vorschau1},
             {"VORSCHAU2", &g<PrintOptions>().vorschau2},
             {"VORSCHAU3", &g<PrintOptions>().vorschau3},
             {"SCHACHT", &g<PrintOptions>().schacht},
             {"DAUSWAHL", &v.dauswahldf},
             {"DAUSWAHL2", &v.dauswahldf2},
             {"DAUSWAHL3", &v.dauswahldf3}}};
}

// Pass both = false while FIKONST7 has not been opened yet. The guard is declared before the
// closing so that it covers it.
void closeSettings(bool both) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    ws.area(area::FIKONST8).close();
    if (both) ws.area(area::FIKONST7).close();
}

// Fills gl with captions and fields without running it; the caller reads it afterwards. Since the
// fields refer to v, the global options and the open table k7, all of these must stay valid until
// the reading is over.
void buildDialog(ui::GetList& gl, FikodrckVars& v, dbf::WorkArea& k7) {
    frameTop(gl);
    // Offset added to the row of an entry field but not to its caption: the caption of printer 1
    // stands at row 9, its field at 9 + hz.
    const double hz = g<Workstation>().hz;
    auto label = [&](double row, double col, const std::string& caption) { gl.text(row, col, caption + " "); };
    // n is the printer's number from 1 to 3. It names the anchor, goes to drucksuch2 and picks the
    // slot in v.accepted. The validator outlives this call, so it takes n by value, while var and
    // v are references to objects of the caller.
    auto printer = [&](double row, double lcol, double ecol, const char* caption, std::string& var, int n) {
        label(row, lcol, caption);
        gl.get(row + hz, ecol, ui::anchor(var, "drucker" + std::to_string(n)), "!!!!!!!!").withValid([&var, &v, n] {
            // Printer numbers start at 1, the array at 0: printer 3 is kept in accepted[2].
            std::string& last = v.accepted[static_cast<std::size_t>(n - 1)];
            if (drucksuch2(var, n)) {
                last = var;
            } else {
                var = last;  // a cancelled choice chooses nothing
            }
            // Accepts in either case, because var now holds either the new choice or the last
            // accepted one; the user is not held in the field.
            return true;
        });
    };
    // A one-character yes/no field; the rule accepts a value that starts with J or N.
    auto jn = [&](double row, double lcol, double ecol, const char* caption, std::string& var, const char* name) {
        label(row, lcol, caption);
        gl.get(row + hz, ecol, ui::anchor(var, name), "!").withValid(startsWithOneOf(var, "JN"));
    };
    gl.text(7.5, 5, "Festlegung der Drucker");
    printer(9, 5, 40, "Drucker 1", g<PrintOptions>().drucker1, 1);
    jn(10.5, 5, 40, "immer Druckauswahl J/N", v.dauswahldf, "dauswahldf");
    jn(12, 5, 40, "Bildschirmvorschau Drucker 1 J/N", g<PrintOptions>().vorschau1, "vorschau1");
    printer(9, 65, 100, "Drucker 2", g<PrintOptions>().drucker2, 2);
    jn(10.5, 65, 100, "immer Druckauswahl J/N", v.dauswahldf2, "dauswahldf2");
    jn(12, 65, 100, "Bildschirmvorschau Drucker 2 J/N", g<PrintOptions>().vorschau2, "vorschau2");
    printer(9, 125, 160, "Drucker 3 (für Druckerwechsel D)", g<PrintOptions>().drucker3, 3);
    jn(10.5, 125, 160, "immer Druckauswahl J/N", v.dauswahldf3, "dauswahldf3");
    jn(12, 125, 160, "Bildschirmvorschau Drucker 3 J/N", g<PrintOptions>().vorschau3, "vorschau3");
    gl.text(14.5, 5, "Auswahl der Druckerparameter");
    label(16, 5, "Druckerwechsel J/N/K/1");
    // The accepted letters are those explained by the texts at rows 15.5 to 18.5. A new letter
    // needs both its place in this string and its line of explanation.
    gl.get(16 + hz, 40, ui::anchor(g<PrintOptions>().schacht, "schacht"), "!").withValid(startsWithOneOf(g<PrintOptions>().schacht, "JNK1D"));
    label(17.5, 5, "Druckanzahl");
    gl.get(17.5 + hz, 40, ui::anchor(g<PrintOptions>().kopiezahl, "kopiezahl"), "@U 9");
    jn(19, 5, 40, "Ausweis Arbeitskosten J/N", v.alohn, "alohn");
    label(20.5, 5, "Dauer Anzeige Druckermeldung");
    gl.get(20.5 + hz, 40, ui::anchor(g<Messages>().meldung, "meldung"), "99");
    jn(20.5, 65, 100, "zusätzlich in PDF drucken J/N", g<PrintOptions>().pdfdrucken, "pdfdrucken");

    gl.text(14.5, 65, "Variable für die Steuerung Druckerwechsel (Schachtwechsel)");
    gl.text(15.5, 65, "N = kein Druckerwechsel (Schachtwechsel)");
    gl.text(16.5, 65, "1 = Nur Seite 1 von Exemplar 1 in Drucker 1");
    gl.text(17.5, 65, "D = Original S.1: Drucker 1, Original ab S.2: Drucker 2,");
    gl.text(18.5, 68, " Kopien: Drucker 3");
    gl.text(15.5, 125, "J = Seite 1 bei allen Exemplaren in Drucker 1");
    gl.text(16.5, 125, "K = Druckerwechsel nach Exemplar 1");
    gl.text(23, 5, "Auswahl der Standardformulare");
    gl.text(23, 125, "Druckvorgaben Lohn bei:");
    gl.text(27.5, 125, "Druckvorgaben Langtext bei:");

    // Placement and column of one field: row is shared by caption and field, lcol is the caption's
    // column, ecol the field's. field names a column of FIKONST7.
    struct Form {
        double row, lcol, ecol;
        const char* caption;
        const char* field;
    };
    // Two columns of form names, at 5 and at 65; the entry for V718 starts the second one at row
    // 24.5 again.
    static constexpr Form forms[] = {
        {24.5, 5, 40, "Angebot", "V710"},
        {26, 5, 40, "Auftragsbestätigung", "V711"},
        {27.5, 5, 40, "Leistungsverzeichnis", "V720"},
        {29, 5, 40, "Rechnungsformular ohne Skonto", "V712"},
        {30.5, 5, 40, "Rechnungsformular mit Skonto", "V713"},
        {32, 5, 40, "Rechnungsform. o. Ust ohne Skonto", "V716"},
        {24.5, 65, 100, "Rechnungsform. ohne Ust mit Skonto", "V718"},
        {26, 65, 100, "Restzahlungsformular ohne Skonto", "V715"},
        {27.5, 65, 100, "Restzahlungsformular mit Skonto", "V714"},
        {29, 65, 100, "Restzahlungsf. o. Ust ohne Skonto", "V717"},
        {30.5, 65, 100, "Restzahlungsf. ohne Ust mit Skonto", "V719"},
    };
    for (const Form& f : forms) {
        label(f.row, f.lcol, f.caption);
        // Bound to the table's column itself and not to a variable, which is why fikodrck has no
        // fieldPut for these names. k7 therefore has to be open while the dialog runs.
        gl.get(f.row + hz, f.ecol, ui::fieldAnchor(k7, f.field));
    }
    // The first two rows belong to the heading "Druckvorgaben Lohn bei:" at 23, the last two to
    // "Druckvorgaben Langtext bei:" at 27.5, hence the jump from 26 to 29.
    static constexpr Form defaults[] = {
        {24.5, 125, 160, "Angebot, AB, LV", "V750"},
        {26, 125, 160, "Rechnung, Gutschrift", "V751"},
        {29, 125, 160, "Angebot, AB, LV", "V752"},
        {30.5, 125, 160, "Rechnung, Gutschrift", "V753"},
    };
    for (const Form& f : defaults) {
        label(f.row, f.lcol, f.caption);
        ui::AnchorPtr anchor = ui::fieldAnchor(k7, f.field);
        // There is no variable to test here, so the rule reads the entry through the anchor. It
        // captures the anchor by value because the local one ends with the loop pass. The
        // comparison is exact: a blank or an empty entry is refused.
        gl.get(f.row + hz, f.ecol, anchor, "!").withValid([anchor] {
            const std::string s = anchor->get().text();
            return s == "J" || s == "N";
        });
    }
    // The field appears only if the table has a DTEXT column; the same flag decides whether it is
    // loaded and stored.
    if (v.isdtext) {
        label(32, 125, "Zusatztext Rechnungsdatei");
        gl.get(32 + hz, 160, ui::anchor(v.dtext, "dtext"));
    }
    frameButtons(gl);
}

}  // namespace

// Loads both settings tables into the global options and v, runs the dialog on them and, once
// confirmed, stores the values. FIKONST8 is opened first and FIKONST7 second, so each failed
// opening closes just what may be open by then. The texts of the text table, the counts and the
// switches go through variables, while V710 to V720 and V750 to V753 are edited in the table.
void fikodrck() {
    g<DialogState>().esca = false;
    g<Workstation>().w_rahmtext1 = "Druckersteuerung ";
    g<Workstation>().w_rahmtext2 = "";
    if (!openDrucktab()) return;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& k8 = ws.select(area::FIKONST8);
    g<Network>().netstatus = netopen("fikonst8", "E", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !k8.used()) {
        closeSettings(false);
        return;
    }
    FikodrckVars v;
    // Writes through the table's pointers, so this fills the global options as well as v.
    for (const TextField& f : textFields(v)) *f.var = fieldText(k8, f.field);
    g<PrintOptions>().schachtdf = g<PrintOptions>().schacht;
    g<PrintOptions>().kopiezahl = k8.fieldGet("KOPIEZAHL").number();
    v.isdtext = k8.hasField("DTEXT");
    if (v.isdtext) v.dtext = fieldText(k8, "DTEXT");
    g<Messages>().meldung = k8.fieldGet("MELDUNG").number();
    // Has to follow the loading loop, as it copies the printers just read; these are what a
    // cancelled choice falls back to.
    v.accepted = {g<PrintOptions>().drucker1, g<PrintOptions>().drucker2, g<PrintOptions>().drucker3};

    dbf::WorkArea& k7 = ws.select(area::FIKONST7);
    g<Network>().netstatus = netopen("fikonst7", "E", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !k7.used()) {
        // FIKONST8 is already open at this point, so both areas are closed.
        closeSettings(true);
        return;
    }
    v.alohn = xb::padr(fieldText(k7, "V709"), 1);
    g<PrintOptions>().pdfdrucken = fieldText(k7, "V851");
    g<DialogState>().wnr = xb::padr("H0870", 9);
    g<DialogState>().titelzeile = xb::padr("Firmenkonstanten Druckersteuerung", 40);

    // Declared after v, hence destroyed before it, so the list never outlives the values its
    // fields refer to.
    ui::GetList gl;
    buildDialog(gl, v, k7);
    const bool lstatus = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    // Either sign counts as cancelled: the reader's false result or esca set during the dialog.
    // esca is then set in both cases, so the caller sees one signal.
    if (!lstatus || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        g<PrintOptions>().dauswahl = v.dauswahldf;
        g<PrintOptions>().dauswahl2 = v.dauswahldf2;
        g<PrintOptions>().dauswahl3 = v.dauswahldf3;
        closeSettings(true);
        return;
    }
    // Taken from the table because the dialog edited these four there; this must happen before k7
    // is closed.
    g<PrintOptions>().alz = fieldText(k7, "V750");
    g<PrintOptions>().rlz = fieldText(k7, "V751");
    g<PrintOptions>().amitlang = fieldText(k7, "V752");
    g<PrintOptions>().rmitlang = fieldText(k7, "V753");

    // v is still the same object, so the rebuilt table points at the values the dialog has
    // changed.
    for (const TextField& f : textFields(v)) k8.fieldPut(f.field, xb::Value(*f.var));
    k8.fieldPut("KOPIEZAHL", xb::Value(g<PrintOptions>().kopiezahl, 0));
    k8.fieldPut("MELDUNG", xb::Value(g<Messages>().meldung, 0));
    if (v.isdtext) k8.fieldPut("DTEXT", xb::Value(v.dtext));
    // As stored (padded to the fields' widths).
    g<PrintOptions>().rdrucker1 = fieldText(k8, "DRUCKER1");
    g<PrintOptions>().schachtdf = fieldText(k8, "SCHACHT");
    g<PrintOptions>().dauswahl = fieldText(k8, "DAUSWAHL");
    g<PrintOptions>().dauswahl2 = fieldText(k8, "DAUSWAHL2");
    g<PrintOptions>().dauswahl3 = fieldText(k8, "DAUSWAHL3");
    k8.close();
    // The count just accepted also becomes the current one. A count of 0 matters: printRun in
    // gut.cpp prints nothing while druck is below 1.
    g<PrintOptions>().druck = g<PrintOptions>().kopiezahl;
    k7.fieldPut("V709", xb::Value(v.alohn));
    k7.fieldPut("V851", xb::Value(g<PrintOptions>().pdfdrucken));
    k7.close();
    ws.select(area::FIKONST7);
}

}  // namespace veq
