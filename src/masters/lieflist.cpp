/*
 * Switches the session to suppliers (`faktart` "L") and hands masterList a description of the
 * table, fields and titles; the list itself is made there.
 */
#include "masters/lieflist.h"

#include "lookup/worktables.h"
#include "state/areas.h"
#include "state/session.h"

namespace veq {

void lieflist(const CancelToken& cancelled) {
    g<Session>().faktart = "L";
    // Filled by position, so the entries must keep the order masterList's parameter type declares.
    masterList({area::LIEFDAT,
                "LIEFDAT",
                {"LIEFDAT", "LIEFKURZ", "LIEFDAT2", "LKZ", "LIEFORT", "LIEFADR1", "LIEFTEL"},
                pliefdat(),
                {"KURZNAME", "PERSNR", "LI", "ANREDE", "ADR1", "ADR2", "ADR3", "TELEFON", "FAX", "FUNKTEL", "PLZ",
                 "ORT"},
                "Druck einer selektierten Liefererstammliste",
                "Druck einer selektierten Liefererstammliste",
                "H0610",
                "Liefererkurzname",
                "lieflist",
                "L-Stammliste"},
               cancelled);
}

}  // namespace veq
