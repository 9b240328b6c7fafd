#pragma once
// The label texts of the printouts ("Maskentexte"), kept in MASKTEXT.XBM.
namespace veq {

// The menu action "~Texte für Ausdrucke".
void maskerf();

}  // namespace veq
