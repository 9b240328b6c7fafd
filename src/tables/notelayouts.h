#pragma once
// The layouts of the notes tables that are ours: the customer-object notes OBMEMO, the
// print tables of the notes printouts PKDMEMO and POBMEMO, and the note pad KANFRAGE.
// The fields that carry a master's value are as wide as the master's.
#include "dbf/structure.h"

namespace veq {

dbf::Structure obmemostruct();    // OBMEMO: OBNR (customer number and object number), PAPER
dbf::Structure pkdmemostruct();   // PKDMEMO: the note, its owner, a job note's job and project, the title
dbf::Structure pobmemostruct();   // POBMEMO: the object's note, customer and object
dbf::Structure kanfragestruct();  // KANFRAGE: the note pad's sheet with the person's address

}  // namespace veq
