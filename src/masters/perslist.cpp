/*
 * Runs the customer list by handing `masterList` one description of the table, its index files,
 * fields and titles, with `cancelled` passed through.
 */
#include "masters/perslist.h"

#include "lookup/worktables.h"
#include "state/areas.h"

namespace veq {

// The description is filled by position, so the entries have to stay in this order.
void perslist(const CancelToken& cancelled) {
    masterList({area::PERSDAT,
                "PERSDAT",
                {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"},
                ppersdat(),
                {"KURZNAME", "PERSNR", "ANREDE", "ADR1", "ADR2", "ADR3", "ADR4", "ADR5", "TELEFON", "FAX", "FUNKTEL",
                 "PLZ", "ORT"},
                "Druck einer selektierten Kundenstammliste",
                "Druck einer Kundenstammdatenliste",
                "H0510",
                "Kundenkurzname",
                "perslist",
                "KD-Stammliste"},
               cancelled);
}

}  // namespace veq
