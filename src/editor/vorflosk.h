#pragma once
// Text blocks in a document: a block of FLOSKEL chosen by its key or in the picker,
// adjusted in the memo editor, previewed, inserted as free text lines and, on request,
// stored again as a block.
#include <string>

namespace veq {

struct Vormaske;

// Chooses and adjusts a block and leaves its prepared lines (memarray, zeilzahl) and the
// answers flosein and tbspeicher; stores it when asked. Every way out selects the
// document again; every way out before the read-in was confirmed prepares nothing.
void vorflosk(Vormaske& v);
// Appends the prepared lines as "TEXTZEILE" lines from aposdf in steps of 5 when
// flosein is "J". Answers true.
bool vorflos2(Vormaske& v);
// The check of the key field: a key no block has opens the picker at the next block;
// the key of the block picked goes into `flosdf`. Always true; a cancel sets esca.
bool flosuche(std::string& flosdf);
// True; marks `tbneu` unless `tbspeicher` is "N".
bool tbpruef(const std::string& tbspeicher, bool& tbneu);
// The position dialog "Eingabe Auftragspostitionen": aposdf after the current line.
void VORFLOS1(Vormaske& v);

}  // namespace veq
