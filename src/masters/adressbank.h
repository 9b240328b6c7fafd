#pragma once
// The serial letters' address table shared by its building and its printing: where it
// lies, its exclusive open, the re-sort in place, the letter document and its picker,
// and the hand-over to the office program.
#include <string>

#include "masters/serbriefvars.h"

namespace veq {

// The folder of the address table `name` (without ".dbf"): the workstation folder when it
// lies there, else the template folder when it lies there, else the workstation folder.
std::string adressbankFolder(const std::string& name);

// Opens the address table of `v` exclusive in its work area (114, selected), its folder
// into `actpfad`. A missing table is created empty in the customer layout in the
// workstation folder when `create`, otherwise the user is told that it is missing.
// A name that is no plain file name (empty, a folder, an extension) is refused with a
// message. False when it is not open (the opener told the user of another
// workstation's hold).
bool openAdressbank(SerbriefVars& v, bool create, const std::string& wnr);

// Rewrites the open address table in the order of `sort` ("P" postcode, else the name
// line), the records with equal keys in their order and the deleted ones gone; its sort
// index lies in the workstation folder. A failure (a full disk) is told and leaves the
// table as it was: false.
bool resortAdressbank(const SerbriefVars& v, const std::string& wnr);

// The letter document `dokdatei` (trimmed) + the office extension in the template
// folder, or a file of the name as typed.
bool dokdateiExists(const std::string& dokdatei);
// The message that the letter document is missing.
void dokdateiMissing(const std::string& dokdatei, const std::string& wnr);

// The check of "Serienbriefquelle": when the document is not in the template folder, the
// file dialog there; the chosen file's name without folder and extension becomes
// `dokdatei`. A file outside the template folder or with a name longer than the field is
// refused with a message; a cancelled dialog leaves the field empty. Always true.
bool doksuche(SerbriefVars& v);

// Hands the address table open in work area 114 in its order to the office program
// with the letter document (the office hand-over's serial mode).
void serienbriefUebergabe(const SerbriefVars& v, const std::string& wnr);

}  // namespace veq
