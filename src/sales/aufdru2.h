#pragma once
// The customer-service form for a customer and, when the service program keeps one, one
// of the customer's service objects: the dialog "Druck eines Kundendienstformulars",
// the printout through the report form chosen, again on "Noch eine Ausgabe J/N".

namespace veq {

// Which of the service program's tables this installation has.
enum class KdDaten {
    Vorhanden,  // all of them: objects, fitters and printer proposal
    Fehlen,     // none: the form is printed without object data
    Halb,       // some, or a text-module table without its memo file: not usable
};
KdDaten kddaten();

void aufdru2();

}  // namespace veq
