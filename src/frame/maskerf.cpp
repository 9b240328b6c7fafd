// The label texts of the printouts: the dialog starts from its own defaults, takes
// what MASKTEXT.XBM holds, shows every text at its width, and on OK writes the file
// again whole.
#include "frame/maskerf.h"

#include <string>
#include <variant>

#include "common/nbox.h"
#include "data/readgui.h"
#include "frame/fikohelp.h"
#include "common/savedvars.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/globalnames.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/workstation.h"

namespace veq {

namespace {

// A text at the width of its entry: `minimum` blanks at least, 22 characters at most.
void normalise(std::string& s, std::size_t minimum = 22) {
    // Pads only: "LS Nr." gets 16 blanks to reach 22, while a text already at the minimum or
    // longer passes unchanged.
    if (xb::len(s) < minimum) s = xb::padr(s, static_cast<long>(minimum));
    // Cuts what a restored file may hold beyond the width. The longest default,
    // "Teilrechnungskopie Nr.", has exactly 22 characters and stays whole.
    s = xb::left(s, 22);
}

// The run-time name of a label text ("masktex31"), by which its entry is known.
std::string varName(std::string LabelTexts::*var) {
    // The address is compared, not the content, since different label texts can read the same:
    // masktext2 and masktex12 both start as "Montagepreis".
    const std::string* target = &(g<LabelTexts>().*var);
    for (const std::string& n : globalNames("masktex")) {
        const auto ref = globalByName(n);
        // The type is tested before std::get, which would throw on a global that is not a string.
        if (ref && std::holds_alternative<std::string*>(*ref) && std::get<std::string*>(*ref) == target) return n;
    }
    // Empty when no global of that name group points at the text.
    return {};
}

// One entry of the left column. The member pointer names the text without binding it to an object,
// so the same row serves for normalising, for the entry and for finding its run-time name.
struct Label {
    const char* prompt;
    std::string LabelTexts::*var;
    double row;
};

}  // namespace

void maskerf() {
    g<Workstation>().w_rahmtext1 = "Erfassung verschiedener Maskenkonstanten";
    g<Workstation>().w_rahmtext2 = " ";

    // Set anew at every call and before the restore: a text the file does not hold then shows its
    // default instead of whatever the global held before, and a stored text replaces the default.
    g<LabelTexts>().masktext2 = "Montagepreis";
    g<LabelTexts>().masktext1 = "Materialpreis";
    g<LabelTexts>().masktex21 = "Insgemeinkosten";
    g<LabelTexts>().masktex22 = "Insgemeinabschlag";
    g<LabelTexts>().masktex25 = " für";
    g<LabelTexts>().masktex23 = "Projektkosten";
    g<LabelTexts>().masktex24 = "Projektabschlag";
    g<LabelTexts>().masktex26 = "Nachlass";
    g<LabelTexts>().masktex27 = "Zuschlag";
    g<LabelTexts>().masktex12 = "Montagepreis";
    g<LabelTexts>().masktex11 = "Materialpreis";
    g<LabelTexts>().masktex31a = "Angebot";
    g<LabelTexts>().masktex31 = xb::padr("Angebot Nr.", 20);
    g<LabelTexts>().masktex32a = "Auftragsbestätigung";
    g<LabelTexts>().masktex32 = "AB Nr.";
    g<LabelTexts>().masktex33a = "Rechnung";
    g<LabelTexts>().masktex33 = "Rechnung Nr.";
    g<LabelTexts>().masktex34a = "Rechnungskopie";
    g<LabelTexts>().masktex34 = "Rech.kopie Nr.";
    g<LabelTexts>().masktex35a = "Lieferschein";
    g<LabelTexts>().masktex35 = "LS Nr.";
    g<LabelTexts>().masktex36a = "Teilrechnung";
    g<LabelTexts>().masktex36 = "Teilrechnung Nr.";
    g<LabelTexts>().masktex37a = "Teilrechnungskopie";
    g<LabelTexts>().masktex37 = "Teilrechnungskopie Nr.";
    g<LabelTexts>().masktex38a = "Gutschrift";
    g<LabelTexts>().masktex38 = "Gutschrift Nr.";
    g<LabelTexts>().masktex39a = "Leistungsverzeichnis";
    g<LabelTexts>().masktex39 = "LV Nr.";
    g<LabelTexts>().masktex40 = "Zahlung bis:";

    // The path is kept in a global because the save at the end writes to the same file. The name
    // is appended directly, so the folder must already end with its separator.
    g<LabelTexts>().maskpfad = g<Folders>().stpfad + "MASKTEXT.XBM";
    restoreVariables(g<LabelTexts>().maskpfad, masktextName);

    // The first nine rows stand under the heading at row 7.5, the last two under the one at row
    // 24. That is why "Lohntext" and "Materialtext" come twice, each time with a different
    // variable.
    const Label left[] = {
        {"Lohntext", &LabelTexts::masktext2, 9.5},
        {"Materialtext", &LabelTexts::masktext1, 11},
        {"Insgemeink.zuschlag", &LabelTexts::masktex21, 12.5},
        {"Insgemeink.abschlag", &LabelTexts::masktex22, 14},
        {"Text 2 Insgemeinkosten", &LabelTexts::masktex25, 15.5},
        {"Projektkostenzuschlag", &LabelTexts::masktex23, 17},
        {"Projektkostenabschlag", &LabelTexts::masktex24, 18.5},
        {"Nachlassabschlag", &LabelTexts::masktex26, 20},
        {"Nachlasszuschlag", &LabelTexts::masktex27, 21.5},
        {"Lohntext", &LabelTexts::masktex12, 26},
        {"Materialtext", &LabelTexts::masktex11, 27.5},
    };
    struct Pair {
        const char* prompt;
        std::string LabelTexts::*heading;
        std::string LabelTexts::*label;  // none for the payment line
        double row;
    };
    // The prompt is fixed, while heading and label are the two editable texts of the same
    // document. A new row needs both variables among the defaults above, or nullptr as its label.
    const Pair right[] = {
        {"Angebot", &LabelTexts::masktex31a, &LabelTexts::masktex31, 11},
        {"Auftragsbestätigung", &LabelTexts::masktex32a, &LabelTexts::masktex32, 12.5},
        {"Rechnung", &LabelTexts::masktex33a, &LabelTexts::masktex33, 14},
        {"Rechnungskopie", &LabelTexts::masktex34a, &LabelTexts::masktex34, 15.5},
        {"Lieferschein", &LabelTexts::masktex35a, &LabelTexts::masktex35, 17},
        {"Teilzahlungsrechnung", &LabelTexts::masktex36a, &LabelTexts::masktex36, 18.5},
        {"Kopie-Teilrechnung", &LabelTexts::masktex37a, &LabelTexts::masktex37, 20},
        {"Gutschrift", &LabelTexts::masktex38a, &LabelTexts::masktex38, 21.5},
        {"Leistungsverzeichnis", &LabelTexts::masktex39a, &LabelTexts::masktex39, 23},
        {"Zahlungsziel Rechnung", &LabelTexts::masktex40, nullptr, 24.5},
    };
    // Runs after the restore, so that defaults and stored texts alike have their width before the
    // entries are made from them.
    for (const Label& l : left) normalise(g<LabelTexts>().*l.var);
    for (const Pair& p : right) {
        normalise(g<LabelTexts>().*p.heading);
        // The null member pointer of the payment line must not be applied to the object, hence the
        // test. masktex31 alone may be shorter: its default, padded to 20, stays at 20, and a
        // stored text of 11 characters is filled up to 15.
        if (p.label) normalise(g<LabelTexts>().*p.label, p.label == &LabelTexts::masktex31 ? 15 : 22);
    }

    g<DialogState>().wnr = "H0480";
    g<DialogState>().titelzeile = "Maskentexte";
    // Left entries start at column 26, right prompts at 85, headings at 85 + 23 = 108 and labels
    // at 160.
    const double c2 = 85, c1 = 26, c3 = 23, c4 = 160;
    ui::GetList gl;
    fiko::frameStart(gl);
    gl.text(7.5, 5, "Maskentexte für Ausdruck Angebot/Rechnung/Gutschrift");
    gl.text(24, 5, "Maskentexte für Ausdruck Leistungsverzeichnis");
    for (const Label& l : left) {
        gl.text(l.row, 5, l.prompt);
        // The entry's row is shifted by hz against its prompt, here and in the right column; the
        // prompt itself stays on the table's row.
        gl.get(l.row + g<Workstation>().hz, c1, ui::anchor(g<LabelTexts>().*l.var, varName(l.var)));
    }
    gl.text(7.5, c2, "Maskentexte für die Druckdokuments");
    gl.text(9.5, c2 + c3, "Überschrift Dokument");
    gl.text(9.5, c4, "Texte der Dokumentdaten");
    for (const Pair& p : right) {
        gl.text(p.row, c2, p.prompt);
        gl.get(p.row + g<Workstation>().hz, c2 + c3, ui::anchor(g<LabelTexts>().*p.heading, varName(p.heading)));
        if (p.label) gl.get(p.row + g<Workstation>().hz, c4, ui::anchor(g<LabelTexts>().*p.label, varName(p.label)));
    }
    frameButtons(gl);
    g<DialogState>().lStatus = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    // A cancelled dialog leaves before the save, so the file keeps its earlier content.
    if (!g<DialogState>().lStatus) {
        g<DialogState>().esca = true;
        return;
    }
    // Saves by name group, the same "masktex" by which varName searches, so a label text named
    // otherwise would be missed by both. A failed write is only reported: the texts remain in the
    // globals, and the dialog still ends as confirmed.
    if (!saveVariables(g<LabelTexts>().maskpfad, "masktex"))
        nbox(g<Messages>().wz, "H0480", 1, {"Datei " + g<LabelTexts>().maskpfad + " konnte nicht geschrieben werden"});
}

}  // namespace veq
