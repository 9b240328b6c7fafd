/*
 * Prints one note by way of a one-record print table. Both entry points work out a printout name
 * and a form, then hand them to `printNote` with a callback that fills the record. `printNote`
 * appends the record, runs the callback, closes the table and only then starts the print.
 */
#include "masters/kmemodrck.h"

#include "common/printoutnames.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/formkatalog.h"
#include "masters/notes.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/printoptions.h"

namespace veq {

namespace {

void put(dbf::WorkArea& a, const char* field, const std::string& value) {
    // A field the open table lacks is skipped, so a fill callback may name more fields than the
    // table has.
    if (a.hasField(field)) a.fieldPut(field, xb::Value(value));
}

// Fills the one record of the print table, closes it and prints `form` under the name
// `target` (the namer's, after the note's owner).
bool printNote(int area, const char* table, const std::string& target, const std::string& form,
               const std::function<void(dbf::WorkArea&)>& fill) {
    const KeepSelected keep;
    // The result is true here too, so a caller cannot tell from it whether anything was printed.
    if (!openPrintTable(area, table)) return true;
    dbf::WorkArea& p = dbf::workspace().area(area);
    p.appendBlank();
    fill(p);
    p.close();
    PrintOptions& po = g<PrintOptions>();
    po.ctarget = target;
    po.cbetreff = po.ctarget;
    rrdruck1(form, std::string("R"));
    return true;
}

// The note's printout, named after the job, supplier or customer it belongs to.
std::string noteTarget(const NotePrint& n, char memart) {
    // A job note is named by its job number, the others by the owner's number; any letter but 'A'
    // and 'L' counts as a customer.
    switch (memart) {
    case 'A': return jobPrintoutName(JobPrintout::Note, n.aufnr);
    case 'L': return supplierPrintoutName(SupplierPrintout::Note, n.persnr);
    default: return customerPrintoutName(CustomerPrintout::Note, n.persnr);
    }
}

}  // namespace

bool kmemodrck(const NotePrint& n, char memart) {
    // Only a job note looks for its own form: 'A' without an "aufmemo" file prints on "kdmemo", as
    // 'K' and 'L' do.
    const std::string form = memart == 'A' && formFilePresent("aufmemo") ? "aufmemo" : "kdmemo";
    return printNote(area::PKDMEMO, "PKDMEMO", noteTarget(n, memart), form, [&](dbf::WorkArea& p) {
        put(p, "PAPER", n.paper);
        put(p, "PERSNR", n.persnr);
        put(p, "KURZNAME", n.kurzname);
        put(p, "TITEL", n.titel);
        if (memart == 'A') {
            put(p, "AUFNR", n.aufnr);
            put(p, "PROJEKT", n.projekt);
        }
    });
}

bool obmemodrck(const NotePrint& n, const std::string& obnr, const std::string& obbez) {
    const std::string target = customerPrintoutName(CustomerPrintout::ObjectNote, n.persnr, obnr);
    return printNote(area::POBMEMO, "POBMEMO", target, "obmemo", [&](dbf::WorkArea& p) {
        put(p, "PAPER", n.paper);
        put(p, "PERSNR", n.persnr);
        put(p, "OBNR", obnr);
        put(p, "OBBEZ", obbez);
        put(p, "KURZNAME", n.kurzname);
    });
}

}  // namespace veq
