#pragma once
// The one way to take a record as the record of a number (a customer's, a supplier's, a
// job's): an exact seek through the table's number order, whose hit the engine has
// compared with its record (a seek answers only a record that carries its key). It
// answers that record or none, never the next record by key as a soft seek would: a
// document printed for a job whose customer is not on file would else go to another
// customer. A soft seek positions a browse only (positionBrowse).
//
// The engine refuses a seek in the number order of such a master without the pass these
// functions bring (dbf/numberseek.h), however the area is reached; the gates of
// scripts/gates.txt fail where code makes the pass past them (number-seek-pass) or
// takes a record as a number's past them (number-lookups).
#include <string>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// What carries the number: its table's field and how the user names it.
struct NumberedKind {
    const char* field;   // the field of the table that holds the number
    const char* noun;    // "Kunde"
    const char* number;  // "Kundennummer"
    const char* master;  // "Kundenstamm"
    const char* wayBack; // how such a record comes back onto file
};
inline constexpr NumberedKind kCustomerNumber{
    "PERSNR", "Kunde", "Kundennummer", "Kundenstamm",
    "Ein archivierter Kunde kommt mit seinem Auftrag zurück: Archivierung - Herausnahme aus Archiv; "
    "sonst unter Stammdaten - Kundenstammdaten erfassen."};
inline constexpr NumberedKind kSupplierNumber{
    "PERSNR", "Lieferer", "Lieferernummer", "Liefererstamm", "Bitte unter Stammdaten - Liefererstammdaten erfassen."};
inline constexpr NumberedKind kJobNumber{
    "VORGANG", "Auftrag", "Auftragsnummer", "Auftragsstamm",
    "Ein archivierter Auftrag kommt zurück mit Archivierung - Herausnahme aus Archiv."};
// A person's number: a supplier's or a customer's.
inline const NumberedKind& personNumber(bool supplier) { return supplier ? kSupplierNumber : kCustomerNumber; }

// The area on the record of `kind` that carries `number`, sought in its table's order 1
// (the number's): true; else at eof, false. The record found is compared with the number
// too, so that an area opened with another first order answers none rather than another
// record. The area's controlling order is put back. A hit whose record carries another
// key than its entry throws the index's damage (dbf::Error), as every seek.
bool recordOfNumber(dbf::WorkArea& a, const NumberedKind& kind, double number);

// Tells that `number` names no record of `a` (after recordOfNumber answered none), and
// what the action leaves undone: the table is asked, so that a record the damaged index
// misses is named as such, else the way to bring the record back is said. The area's
// order and record are put back.
void tellNotOnFile(dbf::WorkArea& a, const NumberedKind& kind, double number, const std::string& helpId,
                   const std::string& undone);

// A browse positioned at `key` in the controlling order, or at the next key after it
// (eof when none): the record it lands on is where the browse starts, never the record
// of a number. True where the key was met. The landing carries the key of the entry it
// lands on, met or not; an entry whose record carries another key throws the index's
// damage (dbf::Error), as a seek's hit does.
bool positionBrowse(dbf::WorkArea& a, const xb::Value& key);

}  // namespace veq
