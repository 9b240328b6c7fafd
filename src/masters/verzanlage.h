#pragma once
// "Stammdaten > Kundenstammdaten > Verzeichnis Kunden": the scheme of the customers' own
// folders set in one dialog and kept in its settings file, every customer's folder mark
// set on request, and the folder of every marked customer made.
namespace veq {

void verzanlage();

}  // namespace veq
