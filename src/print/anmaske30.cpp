// The balancing-line check and the cash-discount dialog.
#include "print/anmaske30.h"

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "print/documentamounts.h"
#include "print/printactions.h"
#include "print/printoptions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// One analysis pass, shown in the editor's totals window when it is registered.
double totals(const PassVars& options, double sdopp, double m_diff, const std::string& caption) {
    PassVars c = options;
    c.vvar = "ANA";
    c.sdopp = sdopp;
    c.m_diff = m_diff;
    anmaske1(c);
    g<DocumentContext>().summtext1 = caption;
    callAction("summzeige");
    return c.summe;
}

}  // namespace

Balancing anmaske30(std::string_view /*f8ex*/, const PassVars& options) {
    Balancing b;
    dbf::WorkArea& doc = dbf::workspace().select(static_cast<int>(g<DocumentContext>().vorselect));
    if (!doc.used()) return b;
    // A credit note balances nothing: its balancing lines count as normal lines, and the
    // stored document keeps them as they are.
    const bool creditNote = xb::upper(xb::left(doc.alias(), 1)) == "G";
    const auto keep = static_cast<std::uint32_t>(doc.recno());
    int gafound = 0;
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (!creditNote && xb::upper(fieldText(doc, "GA")) == "R") ++gafound;
    if (keep >= 1) doc.goTo(keep);
    if (gafound > 1) {
        g<DialogState>().wnr = "10172   ";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Es sind " + std::to_string(gafound) + " Sätze mit Ausgleichssatzart \"R\" vorhanden    ",
              "Die Verarbeitung ist nicht möglich     "});
        b.vzielsumme = false;
        return b;
    }
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used()) {
        job.setOrder(1);
        if (recordOfNumber(job, kJobNumber, g<Session>().nummerdf)) b.sumsatz = job.fieldGet("SUMSATZ").number();
    }
    b.summtext1 = "Umsatz ohne Ausgleichssumme           ";
    const double without = totals(options, 1, 0, b.summtext1);
    b.umsatz = b.numsatz = without;
    if (gafound == 0) b.sumsatz = without;
    b.m_diff = targetDifference(b.sumsatz, b.umsatz);
    if (gafound == 1) {
        b.summtext1 = "Umsatz mit Ausgleichssumme in Höhe von " +
                      xb::alltrim(zahlstr(xb::Value(b.m_diff, 2), 2, zahlart::Currency, 6, g<Session>().dz)) + "  ";
        b.sumsatz = totals(options, 2, b.m_diff, b.summtext1);
    }
    b.sdopp = 2;
    g<DocumentContext>().sdopp = 2;
    g<DocumentContext>().sumsatz = b.sumsatz;
    g<DocumentContext>().umsatz = b.umsatz;
    dbf::workspace().select(static_cast<int>(g<DocumentContext>().vorselect));
    return b;
}

bool skonto(const std::string& titelzeile, CashDiscount& t, xb::Date datumdf, double ffz,
            const std::string& skzeige) {
    g<DialogState>().wnr = "H1057";
    g<DialogState>().esca = false;
    const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
    auto number = [&](std::string_view field) {
        return k.used() && !k.eof() && k.hasField(field) ? k.fieldGet(field).number() : 0.0;
    };
    const double fallzeit = number("FALLZEIT");
    t.fdat = t.skdat1 = t.skdat2 = datumdf + static_cast<int>(fallzeit == 0 ? ffz : fallzeit);
    t.sk1 = t.sk2 = 0;
    t.skaufruf = false;
    ui::GetList gl;
    if (skzeige == "J") {
        t.sk1 = number("SKSATZ1");
        t.skdat1 = datumdf + static_cast<int>(number("SKZEIT1"));
        if (t.sk2 > t.sk1) t.sk2 = t.sk1;
        if (t.skdat2 < t.skdat1) t.skdat2 = t.skdat1;
        gl.text(1, 60, g<DialogState>().wnr + "    ");
        gl.text(3, 5, "Skontosatz 1 in %");
        gl.get(3 + g<Workstation>().hz, 26, ui::anchor(t.sk1, "sk1", 1), "@U 9.9");
        gl.text(3, 33, "bis");
        // A cash discount ends on or after the invoice's date, on paper as in the e-invoice.
        gl.get(3 + g<Workstation>().hz, 40, ui::anchor(t.skdat1, "skdat1")).withValid([&t, datumdf] {
            if (t.skdat1.empty() || !(t.skdat1 < datumdf)) return true;
            nbox(g<Messages>().wz, g<DialogState>().wnr, 1,
                 {"Das Skontodatum " + xb::dtoc(t.skdat1, true) + " liegt vor dem Rechnungsdatum " +
                  xb::dtoc(datumdf, true)});
            return false;
        });
        gl.text(4.5, 5, "fällig ohne Abzug");
        gl.text(4.5, 33, "bis");
        gl.get(4.5 + g<Workstation>().hz, 40, ui::anchor(t.fdat, "fdat"));
    } else {
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "fällig ohne Abzug bis");
        gl.get(3 + g<Workstation>().hz, g<Session>().c1, ui::anchor(t.fdat, "fdat"));
    }
    t.skaufruf = true;
    const bool confirmed = ReadGuiPGDN(gl, titelzeile);
    g<DialogState>().esca = !confirmed;
    return confirmed;
}

// The editor's totals run the walk over the open document as the state sets it up
// (`vvar` "ANA") and read the results from lastWalk(); its target sum runs the
// balancing check, which leaves the target and the totals in `sumsatz`, `umsatz`, `sdopp`.
void registerPrintWalkActions(ActionTable& table) {
    registerAction(table, "anmaske1", [] {
        PassVars c = walkInput();
        if (anmaske1(c).printed) jobTurnover(c).write();
    });
    registerAction(table, "anmaske30(f8)", [] { anmaske30("f8", walkInput()); });
}

}  // namespace veq
