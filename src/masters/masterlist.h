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

// A list's print work table `name` of the list folder, open exclusive and empty in work
// area 111: made afresh from `layout` when missing or lacking one of its fields (the
// forms read every one). False, after the opener's message, when it is held elsewhere.
bool openListTable(const char* name, const dbf::Structure& layout);

// The letterhead's first line (FIKOPF1 of PSFIRMA in the list folder), which the lists
// print over every page; empty without a letterhead.
std::string letterheadLine();

// The range dialog, the fill and the printout. No range outlives the list: the table
// keeps its order by short name and hides its deleted records on every way out.
void masterList(const MasterList& list, const CancelToken& cancelled);

}  // namespace veq
