// The printed list of the debtor accounts over PDEB with the form "debdru".
#include "finance/debtoraccounts.h"

#include "common/nbox.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "finance/debkr.h"
#include "lookup/worktables.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "tables/debtorlayouts.h"

namespace veq {

namespace {

// Each account in DEBKR becomes one row of the print table, which carries the letterhead, and the
// form is printed from that table. debdru opens both tables and walks the accounts in order 1,
// while pdebdru adds the rows and puts the selected area back. The table must be filled and closed
// before the print starts.
const WorkTable& pdeb() {
    static const WorkTable t{"PDEB", pdebstruct(), {}};
    return t;
}

}  // namespace

bool pdebdru(const std::string& p_konto, const std::string& p_ktobez, const std::string& kopf) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("KONTO", xb::Value(p_konto));
    out.fieldPut("KTOBEZ", xb::Value(p_ktobez));
    out.fieldPut("KOPF", xb::Value(kopf));
    return true;
}

// False is returned only when leerpruefe fails; a failed open and a cancellation return true, so
// true doesn't mean that a list was printed.
bool debdru(const CancelToken& cancelled) {
    DialogState& ds = g<DialogState>();
    struct AtEnd {
        // Closes the print table on every way out, including a cancellation halfway through.
        ~AtEnd() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } atEnd;
    if (!openDebkr()) return true;
    ds.esca = false;
    ds.wnr = "H0790    ";
    if (!openListTable(pdeb())) return true;
    const std::string kopf = letterheadLine();
    ds.wnr = "H0791     ";
    dbf::WorkArea& accounts = dbf::workspace().select(area::DEBKR);
    accounts.setOrder(1);
    for (accounts.goTop(); !accounts.eof(); accounts.skip(1)) {
        pdebdru(accounts.fieldGet("KONTO").text(), accounts.fieldGet("KTOBEZ").text(), kopf);
        if (cancelled && cancelled()) return true;
    }
    // leerpruefe takes no area, so the print table is selected first.
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return false;
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Debitorenkonten";
    po.cbetreff = po.ctarget;
    rrdruck1("debdru", std::string("R"));
    dbf::workspace().area(area::DEBKR).close();
    return true;
}

}  // namespace veq
