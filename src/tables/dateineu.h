#pragma once
// Changing one field of any table without a program change: add a field, delete
// one, change its width or decimals, fill it with one value in every record.
// dateineu is the menu action (two dialogs); struktur rebuilds the table with the
// changed structure; feldinhalt fills the field.
#include <cstdint>
#include <string>

#include "dbf/structure.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The state of one structure change, shared by the operations below.
struct DateineuState {
    std::string datei3 = std::string(40, ' ');  // table file as chosen or typed
    std::string pfad1;                          // datei3 without its extension
    std::string feld1 = std::string(10, ' ');   // field name
    std::string ftype = "C";                    // C, N, M, D, L
    double flen = 10;                           // width; 0 asks to delete the field
    double fdec = 0;                            // decimals; 0 for every type but N
    std::string feld2 = std::string(25, ' ');   // fill value as typed
    std::string lfrage = "N";                   // answer to the delete question
    bool sdel = false;                          // a deletion was asked for
    bool dateiex = false;                       // answer of struktur

    // Set by struktur.
    std::string dateidbf, dateidbt;             // the table's data and memo files
    std::uint32_t satzzahl = 0;                 // records before (those not marked deleted)
    std::uint32_t satzzahl1 = 0;                // records of the rebuilt table
    std::string ftype1;                         // type of the field found
    bool rebuilt = false;                       // the table's files were replaced
};

// The menu action "Dateistruktur ändern".
void dateineu();

// Field-name check: false with a message for a blank name; trims it otherwise.
bool feldpruef(DateineuState& s);
// Decimals check: forces 0 decimals for every type but "N"; always true.
bool fdectest(DateineuState& s);

// Rebuilds the table of the current work area (pfad1, opened exclusive when the area
// is free) with the field definition of `s`. The new table is built beside the old one
// under a unique name from the records not marked deleted; only when the record counts
// agree does it take the old one's place, and the table's index files are rebuilt.
// True with sdel false: a field was added or changed and the table rebuilt. The current
// area is closed whenever a rebuild was tried, open with the old table otherwise.
bool struktur(DateineuState& s);

// Fills the field feld1 of every record from feld2 according to ftype. Opens pfad1
// exclusive (with its index files) when the current area is free. False when the
// table can't be opened or the value can't be read for the field's type.
bool feldinhalt(DateineuState& s);

// The fill value of a number field, read as a number typed into a dialog is read
// ("1.234,5", "1.500", "1234.5"); false for a text that is no number. The field's width
// and decimals are the caller's to hold it to.
bool readFillNumber(const std::string& text, double& out);

// A table of an older layout brought to a newer one: the fields the newer layout has and
// the table lacks are added at the end, a narrower text or number field is widened, and
// nothing is narrowed or removed; the fields of the table alone stay as they are.
dbf::Structure erweitertesLayout(const dbf::Structure& ist, const dbf::Structure& ziel);

struct Erweiterung {
    bool erweitert = false;  // the table was rebuilt in the newer layout
    std::string meldung;     // why it was not, when it had to be; empty otherwise
};
// Widens the table open exclusive in `a` to `ziel` through the rebuild beside it (every
// record kept, the area's indexes rebuilt, the files switched in one step); the area
// then holds the new table. A table in the layout already is left alone. A failed
// rebuild (a full disk, say) leaves the table as it was, open in `a` no more.
Erweiterung erweitern(dbf::WorkArea& a, const dbf::Structure& ziel);

}  // namespace veq
