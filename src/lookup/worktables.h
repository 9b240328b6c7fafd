#pragma once
// The print work tables of the lookup's printouts in the workstation's list folder:
// one job (PSSTAMM), one customer (PPERSDAT) or one supplier (PLIEFDAT), and the
// firm's record beside them for the data-protection letter.
#include <string>
#include <vector>

#include "dbf/structure.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct WorkTable {
    const char* name;
    dbf::Structure layout;            // what a table made afresh holds
    std::vector<std::string> copied;  // the fields taken from the source record
};

const WorkTable& psstamm();
const WorkTable& ppersdat();
const WorkTable& pliefdat();

// Opens the work table exclusive in work area 113, emptied and with one blank record:
// made afresh from its layout when it is missing or lacks a field of the layout (an
// older PPERSDAT without LINK), since the forms read every one. False (the area free)
// when it cannot be taken.
bool openWorkTable(const WorkTable& t);

// Copies the fields of `t` that both tables have from the current record of `from`
// into the current record of work area 113.
void copyFields(const WorkTable& t, dbf::WorkArea& from);

// The firm's record (EFIRMA of the master folder) as EFIRMA in the list folder, with
// LINK "1", so that a form over PPERSDAT finds it as its lines; its USTID the firm's VAT
// id and its STEUERNR its tax number as firmTaxIds of common/vatcase.h reads them. False
// when it cannot be written.
bool firmBeside();

}  // namespace veq
