#pragma once
// "~Löschen Auftragsdateien": erasing the document tables of chosen kinds for a range of
// jobs, resetting their letters, numbers and dates, and deleting jobs left without any.

namespace veq {

// The dialog and its passes, until "Noch eine Löschung" is answered "N".
void vordele();

// Erases the ticked kinds' documents of job `x` under the lock of its record and resets
// the kinds' fields. A refused lock leaves that kind alone; a document another
// workstation has open is kept with its fields and noted for the closing message.
bool delproc();

// The warning about a range of more than 50 job numbers; "N" or a cancel set `esca`.
bool diff();

}  // namespace veq
