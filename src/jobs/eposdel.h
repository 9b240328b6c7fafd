#pragma once
// Blanking the printed position numbers of one job's document.
namespace veq {

// "Löschung aller Eingabepositionen (EPOS)": the job's document of the current kind
// gets an empty EPOS in every line; nothing else changes. Without the job's document
// open (not yet made, or not to be opened) nothing is changed. `esca` tells a cancel.
void eposdel();

}  // namespace veq
