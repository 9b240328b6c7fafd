#pragma once
// The entry and correction of report forms in the catalogue ("~Korrektur/Erfassung
// Formulare").
namespace veq {

// One entry per pass: the name (a catalogued name is corrected, another is a new entry,
// which may start as a copy of a catalogued form), then number, list type, program,
// date and description, written on OK; "Noch eine Eingabe J/N".
void formerf();

}  // namespace veq
