// The label texts of the printouts: the dialog starts from its own defaults, takes
// what MASKTEXT.XBM holds, shows every text at its width, and on OK writes the file
// again whole.
#include "frame/maskerf.h"

#include <string>
#include <variant>

#include "common/nbox.h"
#include "data/readgui.h"
#include "frame/actions.h"
#include "frame/fikohelp.h"
#include "frame/globalnames.h"
#include "frame/savedvars.h"

namespace veq {

namespace {

// A text at the width of its entry: `minimum` blanks at least, 22 characters at most.
void normalise(std::string& s, std::size_t minimum = 22) {
    if (xb::len(s) < minimum) s = xb::padr(s, static_cast<long>(minimum));
    s = xb::left(s, 22);
}

// The run-time name of a label text ("masktex31"), by which its entry is known.
std::string varName(std::string Globals::*var) {
    const std::string* target = &(g().*var);
    for (const std::string& n : globalNames("masktex")) {
        const auto ref = globalByName(n);
        if (ref && std::holds_alternative<std::string*>(*ref) && std::get<std::string*>(*ref) == target) return n;
    }
    return {};
}

struct Label {
    const char* prompt;
    std::string Globals::*var;
    double row;
};

}  // namespace

void maskerf() {
    Globals& G = g();
    G.w_rahmtext1 = "Erfassung verschiedener Maskenkonstanten";
    G.w_rahmtext2 = " ";

    G.masktext2 = "Montagepreis";
    G.masktext1 = "Materialpreis";
    G.masktex21 = "Insgemeinkosten";
    G.masktex22 = "Insgemeinabschlag";
    G.masktex25 = " für";
    G.masktex23 = "Projektkosten";
    G.masktex24 = "Projektabschlag";
    G.masktex26 = "Nachlass";
    G.masktex27 = "Zuschlag";
    G.masktex12 = "Montagepreis";
    G.masktex11 = "Materialpreis";
    G.masktex31a = "Angebot";
    G.masktex31 = xb::padr("Angebot Nr.", 20);
    G.masktex32a = "Auftragsbestätigung";
    G.masktex32 = "AB Nr.";
    G.masktex33a = "Rechnung";
    G.masktex33 = "Rechnung Nr.";
    G.masktex34a = "Rechnungskopie";
    G.masktex34 = "Rech.kopie Nr.";
    G.masktex35a = "Lieferschein";
    G.masktex35 = "LS Nr.";
    G.masktex36a = "Teilrechnung";
    G.masktex36 = "Teilrechnung Nr.";
    G.masktex37a = "Teilrechnungskopie";
    G.masktex37 = "Teilrechnungskopie Nr.";
    G.masktex38a = "Gutschrift";
    G.masktex38 = "Gutschrift Nr.";
    G.masktex39a = "Leistungsverzeichnis";
    G.masktex39 = "LV Nr.";
    G.masktex40 = "Zahlung bis:";

    G.maskpfad = G.stpfad + "MASKTEXT.XBM";
    restoreVariables(G.maskpfad, masktextName);

    const Label left[] = {
        {"Lohntext", &Globals::masktext2, 9.5},
        {"Materialtext", &Globals::masktext1, 11},
        {"Insgemeink.zuschlag", &Globals::masktex21, 12.5},
        {"Insgemeink.abschlag", &Globals::masktex22, 14},
        {"Text 2 Insgemeinkosten", &Globals::masktex25, 15.5},
        {"Projektkostenzuschlag", &Globals::masktex23, 17},
        {"Projektkostenabschlag", &Globals::masktex24, 18.5},
        {"Nachlassabschlag", &Globals::masktex26, 20},
        {"Nachlasszuschlag", &Globals::masktex27, 21.5},
        {"Lohntext", &Globals::masktex12, 26},
        {"Materialtext", &Globals::masktex11, 27.5},
    };
    struct Pair {
        const char* prompt;
        std::string Globals::*heading;
        std::string Globals::*label;  // none for the payment line
        double row;
    };
    const Pair right[] = {
        {"Angebot", &Globals::masktex31a, &Globals::masktex31, 11},
        {"Auftragsbestätigung", &Globals::masktex32a, &Globals::masktex32, 12.5},
        {"Rechnung", &Globals::masktex33a, &Globals::masktex33, 14},
        {"Rechnungskopie", &Globals::masktex34a, &Globals::masktex34, 15.5},
        {"Lieferschein", &Globals::masktex35a, &Globals::masktex35, 17},
        {"Teilzahlungsrechnung", &Globals::masktex36a, &Globals::masktex36, 18.5},
        {"Kopie-Teilrechnung", &Globals::masktex37a, &Globals::masktex37, 20},
        {"Gutschrift", &Globals::masktex38a, &Globals::masktex38, 21.5},
        {"Leistungsverzeichnis", &Globals::masktex39a, &Globals::masktex39, 23},
        {"Zahlungsziel Rechnung", &Globals::masktex40, nullptr, 24.5},
    };
    for (const Label& l : left) normalise(G.*l.var);
    for (const Pair& p : right) {
        normalise(G.*p.heading);
        if (p.label) normalise(G.*p.label, p.label == &Globals::masktex31 ? 15 : 22);
    }

    G.wnr = "H0480";
    G.titelzeile = "Maskentexte";
    const double c2 = 85, c1 = 26, c3 = 23, c4 = 160;
    ui::GetList gl;
    fiko::frameStart(gl);
    gl.text(7.5, 5, "Maskentexte für Ausdruck Angebot/Rechnung/Gutschrift");
    gl.text(24, 5, "Maskentexte für Ausdruck Leistungsverzeichnis");
    for (const Label& l : left) {
        gl.text(l.row, 5, l.prompt);
        gl.get(l.row + G.hz, c1, ui::anchor(G.*l.var, varName(l.var)));
    }
    gl.text(7.5, c2, "Maskentexte für die Druckdokuments");
    gl.text(9.5, c2 + c3, "Überschrift Dokument");
    gl.text(9.5, c4, "Texte der Dokumentdaten");
    for (const Pair& p : right) {
        gl.text(p.row, c2, p.prompt);
        gl.get(p.row + G.hz, c2 + c3, ui::anchor(G.*p.heading, varName(p.heading)));
        if (p.label) gl.get(p.row + G.hz, c4, ui::anchor(G.*p.label, varName(p.label)));
    }
    fiko::frameEnd(gl);
    G.lStatus = ReadGuiPGDN(gl, G.titelzeile);
    if (!G.lStatus) {
        G.esca = true;
        return;
    }
    if (!saveVariables(G.maskpfad, "masktex"))
        nbox(G.wz, "H0480", 1, {"Datei " + G.maskpfad + " konnte nicht geschrieben werden"});
}

VEQ_ACTION("maskerf", [] { maskerf(); });

}  // namespace veq
