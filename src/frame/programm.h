#pragma once
// The outside programs of the table PROGRAMM: the program list read at the start (the
// entries of the menu "~Programme" and the office and mail settings), the start of a
// listed program and the editor of the table.
namespace veq {

// Reads at most ten listed rows of PROGRAMM (from localpfad, else stpfad) into the
// program list and the office and mail settings. False when the table is in neither
// folder or cannot be opened: the start ends then.
bool programmlesen();

// Starts the program of position `n` (1 ..) of the list without waiting for it; a row
// of kind "H" is refused. Answers true.
bool progstart(int n);

// The editor of the first nine rows of PROGRAMM, the table opened exclusively.
// `xprogedit` works on the table opened shared, record by record. Both answer true.
bool progedit();
bool xprogedit();

}  // namespace veq
