#pragma once
// The rules of the order dialog's fields, each run when its field is left: the delivery
// address kind, the article kind, the list kind, the all-articles switch, and the
// supplier codes of the job's document. A wrong letter opens a small window that lists
// the valid ones and takes only one of them; left without one, the field stays blank
// (the list kind keeps its wrong letter, which the dialog refuses at OK).
#include <string>

#include "purchasing/bestellvars.h"

namespace veq {

// The caption of a delivery-address kind ("Büroadresse" ...); blanks for another letter.
std::string adressart(const std::string& ladr);
// Sets `ladr` and its caption `p_adresse` from `p_eka`.
void ladr(BestellVars& v, std::string p_eka);
// Sets the article kind `eka` from `p_eka`.
void eka(BestellVars& v, std::string p_eka);
// The caption and UGL kind of the list kind `lanfrage`.
void lanfragetyps(BestellVars& v);
// The all-articles switch: "J" with all suppliers ("99") warns that only the first
// supplier's list is printed. True when it is "J" or "N".
bool allart(BestellVars& v);
// The supplier codes of the document in work area 8 into `lieferliste`, each once in
// the order of their first line, and the line beside the job number. Nothing without a
// document there.
void lieferlese(BestellVars& v);

}  // namespace veq
