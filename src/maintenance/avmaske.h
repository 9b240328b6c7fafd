#pragma once
// The archive viewer: a document of an archived job, chosen by kind and job, shown line
// by line read-only, each line in a card with its sales values. Nothing in the archive
// changes by viewing.
#include <string>

#include "maintenance/avlookup.h"
#include "ui/dialog.h"

namespace veq {

// The menu item "~Suche im Archiv ": `esca` cleared, then the viewer.
void archivsuche();
// The viewer: the dialog "Ansicht eines Archivauftrages", the file check, the named
// document opened read-only in work area 163 and closed on every way out, its lines.
void avmaske();
// The kind field's rule: one of A, R, V, L, G.
bool avgart(const std::string& vor);

// Opens the archived table `name` of `folder` shared and read-only in `areaNo` with its
// index on the line number. An index that is missing or damaged is built first, beside
// and renamed, while the table is held exclusively for that moment. False, after a
// message, when the table is damaged or held by another workstation (area left free).
bool openArchivedDocument(const std::string& folder, const std::string& name, int areaNo);

// The line browse of the archived document open in the current work area, titled with
// the document's name and the job's date; the cards name the job by its number `job`.
// Enter, E and "Anzeige" open a line's card; "Ende" and Esc close it. False when it was
// left with Esc.
bool avrvormaske(const std::string& rvordf, double job, const std::string& jobDate);

// The lighter key handler of the line browse, which no window installs: D in either case
// opens the card of the line under the cursor in work area `docArea`; every event, that
// one included, then goes on to the dialog as usual.
ui::KeyHandler AVRHandler(int docArea, double job, std::string jobDate);

// The card of the current line of the current work area: its stored values and the
// sales values per unit "Material-VK", "Montage-VK" and "Gesamt-VK".
void detailanzeige(double job, const std::string& jobDate);

// The sales values of a line per unit: the sales price, minutes times the minute price
// (rounded) and their sum, rounded once.
struct LineSalesValues {
    double material, montage, gesamt;
};
LineSalesValues lineSalesValues(double bpreis, double min, double pmin);

}  // namespace veq
