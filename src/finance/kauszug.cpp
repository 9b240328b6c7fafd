// The account statement: for one customer at a time, the open items (for "J" only
// those due by the processing date) with their days overdue, and the open and overdue
// totals, printed with the form "kauszug" or "kauszug1"; then the question for the next.
#include "finance/dunning.h"

#include <algorithm>

#include "common/numberrecords.h"
#include "common/printoutnames.h"
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "lookup/kdsuchn.h"
#include "os/filetools.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "tables/catalogue.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

struct StatementEntry {
    std::string persnrsuch = std::string(5, ' ');
    std::string fallop = "J";
};

bool statementDialog(StatementEntry& v) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Kundennummer");
    gl.get(10 + w.hz, 40, ui::anchor(v.persnrsuch, "persnrsuch"), "!!!!!").withValid([&v] {
        // A customer's number, whatever the last lookup before looked among.
        g<LookupState>().foart = "K";
        kdsuchn(v.persnrsuch, "Q", false);
        // A customer picker left with Esc cancels the picker, not the statement.
        g<DialogState>().esca = false;
        if (g<Session>().persnrdf > 0) v.persnrsuch = xb::padr(g<DialogState>().persnrsuch.text(), 5);
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
            d->refresh();
        }
        return true;
    });
    gl.text(10, 60, g<JobContext>().kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).id = "kundenname";
    gl.text(11.5, 5, "Drucker");
    gl.get(11.5 + w.hz, 40, ui::anchor(g<PrintOptions>().drucker1, "drucker1"), "!!!!!!!!");
    gl.text(13, 5, "Nur fällige Offene Posten  J/N");
    gl.get(13 + w.hz, 40, ui::anchor(v.fallop, "fallop"), "!").withValid(oneOf(v.fallop, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// The statement's lines and header for the customer PERSDAT stands on; answers how
// many lines it holds.
long fillStatement(const dbf::WorkArea& pers, bool dueOnly, xb::Date on) {
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int order = ford.order();
    const std::string filter = ford.filterText();
    ford.clearFilter();
    const std::string persstr = pers.fieldGet("PERSNR").text();
    std::int64_t open = 0, overdue = 0, credits = 0;
    long lines = 0;
    // His receivables by the order of his number and the invoice's: in each form he
    // writes his number in ("00001" beside "1").
    eachRecordOfNumber(ford, kReceivablesByCustomer, "PERSNR", persstr, [&] {
        const double amount = ford.fieldGet("OPSUMME").number();
        const xb::Date due = ford.fieldGet("FALLDAT").date();
        const bool isDue = !due.empty() && due <= on;
        if (toCents(amount) == 0 || (dueOnly && !isDue)) return true;
        addReceivableLine(ford, on, 0);
        open += toCents(amount);
        // A credit note (or an overpayment) is nothing the customer owes: it is set off
        // against what is due, never due itself.
        if (amount < 0) credits += toCents(amount);
        else if (isDue) overdue += toCents(amount);
        ++lines;
        return true;
    });
    overdue = std::max<std::int64_t>(overdue + credits, 0);
    ford.setFilter(filter);
    ford.setOrder(order);
    dbf::WorkArea& header = customerHeader(pers);
    header.fieldPut("DATUM", xb::Value(on));
    header.fieldPut("SUMOFFEN", xb::Value(fromCents(open), 2));
    header.fieldPut("SUMFAELL", xb::Value(fromCents(overdue), 2));
    header.commit();
    return lines;
}

enum class StatementPass { Next, End };

StatementPass onePass(std::string& antwort) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    PrintOptions& po = g<PrintOptions>();
    ds.wnr = "H2970    ";
    ds.esca = false;
    s.persnrdf = 0;
    g<JobContext>().kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    StatementEntry v;
    if (!statementDialog(v)) {
        ds.esca = true;
        return StatementPass::End;
    }
    if (s.persnrdf <= 0 || !seekCustomer(xb::str(s.persnrdf, 5, 0))) {
        nbox(g<Messages>().wz, ds.wnr, 1, {"Bitte Kunden wählen"});
        return StatementPass::Next;
    }
    const dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    if (!openReceivables() || !letterhead() || !emptyDunningTables()) return StatementPass::End;
    const long lines = fillStatement(pers, v.fallop == "J", s.arbdatum);
    dbf::workspace().area(area::PRINT_LINES).close();
    dbf::workspace().area(area::PRINT_HEADER).close();
    if (lines == 0) {
        g<Messages>().msg1 = "Keine offenen Posten für: " + pers.fieldGet("PERSNR").text() + "  " +
                             pers.fieldGet("KURZNAME").text();
        nbox(g<Messages>().wz, ds.wnr, 1, {g<Messages>().msg1});
    } else {
        po.persnrdff = s.persnrdf;
        po.dokname1 = po.ctarget = customerPrintoutName(CustomerPrintout::AccountStatement, xb::str(s.persnrdf, 10, 0));
        po.cbetreff = po.ctarget;
        po.kopiezahl = 1;
        const bool second = v.fallop != "J" && os::isFile(reportFolder() + "kauszug1.rrw");
        rrdruck(second ? "kauszug1" : "kauszug", "M");
    }
    ds.wnr = "H2971    ";
    if (!askAgain(antwort, "Noch ein Kontoauszug J/N", 3, 30, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return StatementPass::End;
    }
    return antwort == "J" ? StatementPass::Next : StatementPass::End;
}

}  // namespace

void kauszug() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Druck eines Kontoauszuges";
    w.w_rahmtext2.clear();
    w.w_rahmtext3 = " ";
    g<Session>().faktart = "K";
    const PrintOptionsGuard printOptions;
    g<PrintOptions>().drucker1 = g<PrintOptions>().rdrucker1;
    const KeepSelected keep;
    std::string antwort = "J";
    while (antwort == "J" && onePass(antwort) == StatementPass::Next) {
    }
    dbf::workspace().select(area::PERSDAT);
    if (dbf::workspace().area(area::PERSDAT).used()) dbf::workspace().area(area::PERSDAT).setOrder(1);
}

}  // namespace veq
