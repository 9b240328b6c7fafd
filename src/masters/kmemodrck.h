#pragma once
// The printouts of one note: a customer's, supplier's or job's through "kdmemo" or
// "aufmemo" over PKDMEMO, a customer object's through "obmemo" over POBMEMO, each a
// one-record print table of the list folder.
#include <string>

namespace veq {

// What a note's printout carries beside the text.
struct NotePrint {
    std::string paper;            // the note
    std::string persnr, kurzname; // its owner (a job note: the job's customer)
    std::string aufnr, projekt;   // a job note's job and project
    std::string titel;            // "Notiz zum Kunden", "Notiz zum Lieferer", "Notiz zum Auftrag"
};

// A customer's ("K"), supplier's ("L") or job's note ("A": on "aufmemo", else "kdmemo"),
// its printout named after its owner.
bool kmemodrck(const NotePrint& note, char memart);

// A customer object's note, with the object's number and description.
bool obmemodrck(const NotePrint& note, const std::string& obnr, const std::string& obbez);

}  // namespace veq
