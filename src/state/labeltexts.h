/*
 * Holds the wording of the printout labels, with German defaults that apply until something else
 * is assigned. Code reaches the texts as members through g<LabelTexts>() or by name through the
 * table in globalnames.cpp.
 */
#pragma once
// The label texts of the printouts and the list settings.
#include <string>

#include "state/g.h"

namespace veq {

// Blanks belong to the defaults: masktex33 is "Rechnung" with six trailing blanks, masktex33a has
// none. A new label needs its own row in the name table to be found by name.
struct LabelTexts {
    // Label texts of the printouts (MASKTEXT.XBM) and the list settings
    std::string masktext1 = "Lieferung    ", masktext2 = "Montage      ",
        masktex11 = "Materialpreis  ", masktex12 = "Montagepreis   ",
        masktex21 = "Insgemeinkosten", masktex22 = "Insgemeinabschlag",
        masktex23 = "Projektkosten", masktex24 = "Projektabschlag", masktex25 = " für",
        masktex26 = "Nachlass", masktex27 = "Zuschlag", masktex31 = "Angebot                 ",
        masktex32 = "Auftragsbestätigung ", masktex33 = "Rechnung      ",
        masktex34 = "Rechnungskopie von", masktex35 = "Lieferschein  ",
        masktex36 = "Teilrechnung  ", masktex37 = "Teilrechnungskopie", masktex38 = "Gutschrift ",
        masktex39 = "Leistungsverzeichnis ", masktex31a = "Angebot",
        masktex32a = "Auftragsbestätigung", masktex33a = "Rechnung",
        masktex34a = "Rechnungskopie     ", masktex35a = "Lieferschein",
        masktex36a = "Teilrechnung ", masktex37a = "Teilrechnungskopie ", masktex38a = "Gutschrift",
        masktex39a = "Leistungsverzeichnis ", masktex40 = "Zahlung bis: ";
    // These start empty, and only sliste can be reached by name.
    std::string maskpfad, listpfad, sliste;
};

}  // namespace veq
