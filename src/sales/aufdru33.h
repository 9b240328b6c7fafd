#pragma once
// The printout of a report form of the firm's own making ("Ausdruck Eigene Listen"): the
// form runs over whatever the tables of the list folder hold; the name is proposed from
// the last run (kdform.xbm), and "Noch eine Ausgabe J/N" asks for the next one.
namespace veq {

// Always true.
bool aufdru33();

}  // namespace veq
