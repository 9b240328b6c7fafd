/*
 * Works out the wage and value of a line, the copper amount of an article and the letterhead mode
 * of a copy. The wage is rounded to the cent in one place, and both the line's value and the wage
 * shown build on it, so the two agree. The copper amount joins a table lookup with the session's
 * quotation; the letterhead mode depends on session fields alone.
 */
#include "common/computations.h"

#include "common/format.h"
#include "common/vormask4.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

bool minneu(bool p_minneu, Wertmaske& m) {
    if (p_minneu) {
        // rundeneu runs first, so that the line's value is worked out from the mask as it leaves
        // it.
        rundeneu(m);
        m.gesmenge = zeilenwert(m, m.menge);
    }
    if (m.vorg && m.mindf != m.min && m.min != 0 && m.bpnormal != 0) m.normwert = true;
    m.minneudf = zahlstr(xb::Value(xb::Number{minutenlohn(m), 2}), 2, zahlart::Plain, 6, g<Session>().dz);
    return true;
}

// Half a cent away from zero, negative wages included.
double minutenlohn(const Wertmaske& m) { return xb::round(m.mindf * m.pmindf, 2); }

double zeilenwert(const Wertmaske& m, double menge) {
    // With 3 units, a price of 1.234 and a wage of 5.67 this is 3 * 6.904 = 20.712, so 20.71; a
    // price rounded to 1.23 first would give 20.70.
    return xb::round(menge * (m.bpreisdf + minutenlohn(m)), 2);
}

namespace {
double numberField(dbf::WorkArea& a, const char* name) {
    if (!a.hasField(name)) return 0;
    xb::Value v = a.fieldGet(name);
    return v.isNumber() ? v.number() : 0;
}
}  // namespace

bool kupfer(std::string_view artschlese, Kupfer& k) {
    if (xb::eq(g<Session>().cu, "N")) {
        k.cumdf = 0;
        k.cumdm = 0;
        return true;
    }
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& match = ws.select(area::ARTIKELB);
    // The key is the article number in upper case at its full width, then the
    // supplier: a shorter number must not find a longer one that begins with it.
    const bool found = match.used() && match.orderCount() > 0 &&
                       match.seek(xb::Value(xb::padr(xb::upper(xb::rtrim(artschlese)), 15)));
    if (found) {
        const double cum = numberField(match, "CUM");
        if (cum != 0) {
            k.cumdf = cum;
            const double cuk = numberField(match, "CUK");
            k.cukdf = cuk != 0 ? cuk : 100;
            // With a quotation of 600 and CUK 100 the factor is 6; CUM 100 and CUG 43 then give 43
            // / 100 * 6 = 2.58 per unit. A quotation of 0 leaves the factor at 1.
            const double perUnit = g<Session>().cupreis / k.cukdf;
            k.cufaktor = perUnit != 0 ? perUnit : 1;
            k.cugdf = numberField(match, "CUG");
        } else {
            // A record without CUM gets the divisor 1 and the weight 0, so the division below
            // gives 0.
            k.cumdf = 1;
            k.cugdf = 0;
            k.cufaktor = 1;
        }
        k.cumdm = k.cugdf / k.cumdf * k.cufaktor;
    } else {
        k.cumdf = 0;
        k.cumdm = 0;
    }
    return true;
}

double kupferJeEinheit(std::string_view artschlese) {
    Kupfer k;
    kupfer(artschlese, k);
    return k.cumdm;
}

bool firmpruef() {
    const std::string firma = xb::alltrim(g<Session>().firma);
    const int drzahl = g<Session>().drzahl;
    // Only a single digit from 1 to 9 counts: "12" and "0" leave 0 here and take the last branch.
    // With "3", copies 1 and 2 get "N", copy 3 and later ones "A".
    const int digit = firma.size() == 1 && firma[0] >= '1' && firma[0] <= '9' ? firma[0] - '0' : 0;
    if (firma == "A" || firma == "J") {
        g<Session>().firma1 = firma;
    } else if (digit != 0) {
        // Copy n and every later copy of this printout carry the third mode.
        g<Session>().firma1 = drzahl >= digit ? "A" : "N";
    } else if (firma == "O") {
        g<Session>().firma1 = drzahl == 1 ? "J" : "A";
    } else {
        g<Session>().firma1 = drzahl == 0 ? std::string("A") : g<Session>().firma;
    }
    return true;
}

}  // namespace veq
