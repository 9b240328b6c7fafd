#pragma once
// The workstation settings dialog "Systemanpassung" and its colour list.
namespace dbf {
class WorkArea;
}

namespace veq {

// Edits the WFENSTER record of the application number (appended when missing) and the
// low-resolution switch of FIKONST7, and loads the settings into the globals at once.
void hfarbsele();

// The read-only list of the sixteen colour numbers; answers true.
bool colorliste();

// Writes the values of a new settings record into the current record of `area`.
void wfensterNeu(dbf::WorkArea& area, double app);

}  // namespace veq
