#pragma once
// The lists of customers and suppliers over a range of short names: the range dialog,
// one record per person of the range in the print work table, in short-name order,
// and the form printed over it.
#include <functional>
#include <string>
#include <vector>

#include "dbf/structure.h"

namespace veq {

struct WorkTable;

// A list's work table open exclusive and empty in work area 111, with the fields KOPF
// (the letterhead's first line) and BEREICH (the range) for the heading of every page;
// made from its layout when it is missing or lacks a field of it. False when it can't
// be taken (the opener told the user).
bool openListTable(const WorkTable& t);
// The same for a print work table `name` of its own layout (the forms read every field).
bool openListTable(const char* name, const dbf::Structure& layout);
// The first line of the firm's letterhead (FIKOPF1 of PSFIRMA in the list folder), empty
// without a letterhead.
std::string letterheadLine();

// Whether a short name lies in the range: at or after the lower bound and at or before
// the upper one, a name that begins with a bound counting as equal to it (so "MÜLLER"
// lies in M..M); an empty bound sets no limit. Compared in upper case.
bool inNameRange(const std::string& kurzname, const std::string& from, const std::string& to);

// A request to stop the fill, asked once per record; the program's asks whether Esc
// was pressed.
using CancelToken = std::function<bool()>;
bool escPressed();

struct MasterList {
    int area;                           // 9 customers, 10 suppliers
    const char* table;                  // PERSDAT, LIEFDAT
    std::vector<std::string> indexes;   // of the table, the second one by short name
    const WorkTable& workTable;         // PPERSDAT, PLIEFDAT
    std::vector<std::string> fields;    // copied unchanged into the work table
    std::string rahmtext, titelzeile, wnr, who;  // who: "Kundenkurzname"
    std::string form, ctarget;          // perslist, KD-Stammliste
};

// The range dialog, the fill and the printout. No range outlives the list: the table
// keeps its order by short name and hides its deleted records on every way out.
void masterList(const MasterList& list, const CancelToken& cancelled);

}  // namespace veq
