#pragma once
// The older lookups of the character screen: the tone signal `uebaus3`, the letter
// spacing `sperren`, and the lookups of a form code (table FORMULAR, work area 44) and a
// bank code (table BANK, work area 43) with their pickers. The caller opens the tables;
// what the lookups write at a row and column shows on the status line.
#include <string>
#include <string_view>

#include "dbf/structure.h"
#include "state/formfields.h"

namespace veq {

// The tables the lookups read, as small as they need: FORMULAR (the form code, and the
// kind and name the picker shows) and BANK (the bank code and name).
dbf::Structure formularstruct();
dbf::Structure bankstruct();

// The tones of a function that is not available; nothing else.
void uebaus3();

// The text trimmed and, when `sperre`, spaced: each character but the last followed
// by a blank ("abc" -> "a b c").
std::string sperren(std::string_view sperrwort, bool sperre);

// The form code in area 44: a code no key begins with opens the picker at the next
// greater one, and the code chosen there is taken; the code is shown at (zeile, spalte).
// The caller's work area is selected again. True.
bool formsuch(OlderLookup& v, double zeile, double spalte);
// The bank code in area 43, shown at (znr, spnr) with the bank's name at (zeile,
// spalte); otherwise as formsuch. True.
bool banksuch(OlderLookup& v, double znr, double spnr, double zeile, double spalte);

// The pickers over the current table from where it stands: true when a record was
// chosen (it is current); a cancel (Esc) sets `esca` and puts the table back.
bool formwahl();
bool bankwahl();

}  // namespace veq
