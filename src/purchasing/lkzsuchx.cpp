/*
 * Reduces the typed code to two upper-case characters, settles "99" without touching the supplier
 * master, and otherwise lets lkzsuch() search and takes name and numbers from the record LIEFDAT
 * is left on.
 */
#include "purchasing/lkzsuchx.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

bool lkzsuchx(bool is99, LieferKennung& k) {
    k.lieferer = xb::upper(xb::padr(k.lieferer, 2));
    if (is99 && k.lieferer == "99") {
        k.lieferername = xb::padr("Alle Lieferer", 20);
        k.bekannt = true;
        return true;
    }
    const KeepSelected keep;
    SupplierFields f;
    f.lkz = k.lieferer;
    lkzsuch(f);
    const dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    // The record must carry the same code as f, so a record LIEFDAT merely happens to stand on is
    // not taken for a hit.
    k.bekannt = lief.used() && !lief.eof() && !f.kurzname.empty() &&
                xb::upper(xb::padr(fieldText(lief, "LI"), 2)) == xb::upper(xb::padr(f.lkz, 2));
    if (!k.bekannt) {
        k.lieferername = xb::padr("", 20);
        return true;
    }
    k.lieferer = xb::upper(xb::padr(f.lkz, 2));
    k.lieferername = f.kurzname;
    k.lnummer = fieldText(lief, "PERSNR");
    k.knummer = fieldText(lief, "LNR");
    k.persnrdff = xb::val(k.lnummer).value;
    return true;
}

}  // namespace veq
