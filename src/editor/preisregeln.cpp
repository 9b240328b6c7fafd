#include "editor/preisregeln.h"

#include <cmath>

#include "common/computations.h"
#include "common/format.h"
#include "common/maskline.h"
#include "common/vormask4.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "print/walkroutines.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// The difference of two prices in the decimals a price has, free of binary rest: 1.40
// and 1.35 lie 0.05 apart, not a little less.
double priceDifference(double a, double b) { return std::round((a - b) * 1e6) / 1e6; }

double lineValue(const Wertmaske& m) { return zeilenwert(m, lineNumber("MENGE")); }

bool freeLine() { return xb::rtrim(lineText("ARTSCH")) == "E"; }

double groupFactor() {
    dbf::WorkArea& kg = dbf::workspace().area(area::KG);
    if (!kg.used() || kg.eof() || !kg.hasField("KGSATZ")) return 0;
    return fieldNumber(kg, "KGSATZ");
}

bool listPriceIsSalesPrice() { return xb::rtrim(g<DocumentContext>().lpvkdf) == "J"; }

}  // namespace

// A line priced for more than one unit keeps the price of one unit as precise as the
// price of its price unit is.
double rundePreis(double x, double per) {
    if (per <= 1) return runde(x, g<FirmSettings>().runddf);
    return rundeJe(x * per, per, g<FirmSettings>().runddf) / per;
}

std::string maskNumber(double x, int dec, int art, int places) {
    return zahlstr(xb::Value(x, 10), dec, art, places, g<Session>().dz);
}

bool npreisneu(Wertmaske& m) {
    if (m.npreisdf != 0 && !listPriceIsSalesPrice()) {
        m.bpreisdf = rundePreis(m.npreisdf * m.kgsatzdf, m.preisje);
        vkkor(m);
    }
    m.gesmenge = lineValue(m);
    return rundeneu(m);
}

bool suchkalkfakt(Wertmaske& m, bool* asNormal) {
    const DocumentContext& doc = g<DocumentContext>();
    // The list price is the price of `pedf1` units.
    m.bpnormal = m.lpreis * m.rgsatzdf * m.kgsatzdf / m.pedf1;
    if ((m.npreisdf != 0 && !listPriceIsSalesPrice()) || xb::alltrim(doc.artschdf) == "E")
        m.bpreisdf = rundePreis(m.npreisdf * m.kgsatzdf, m.preisje);
    else
        m.bpreisdf = m.lpreis / m.pedf1;
    if (m.lpreis == 0) m.bpreisdf = rundePreis(m.npreisdf * m.kgsatzdf, m.preisje);
    m.gesmenge = lineValue(m);
    m.kgsatz = groupFactor();
    const bool normal = m.kgsatzdf == m.kgsatz || m.kgsatzdf == doc.kg1df || m.bpnormal == 0;
    if (asNormal) *asNormal = normal;
    if (!normal) m.normwert = true;
    if (m.bpnormal != m.bpreisdf && m.bpnormal != 0) m.normwert = true;
    if (m.kgsatzdf == 0) m.kgsatzdf = 1;
    return rundeneu(m);
}

bool kfkor(Wertmaske& m) {
    if (m.bpreisdf != m.bpreisdfalt && m.npreisdf != 0) {
        m.kgsatzdf = m.bpreisdf / m.npreisdf;
        m.kf = m.kgsatzdf;
    }
    return true;
}

bool kfaktzeig(Wertmaske& m) {
    const double bpreis = lineNumber("BPREIS"), npreis = lineNumber("NPREIS");
    if (freeLine()) {
        m.kfaktzeige = npreis != 0 ? bpreis / npreis : 0;
        m.kfaktzeigstr = maskNumber(m.kfaktzeige, 3, zahlart::Plain, 1);
    } else if (bpreis * npreis != 0 && g<DocumentContext>().kg1df == 0) {
        m.kgsatzdf = bpreis / npreis;
    }
    return true;
}

bool vkkor(Wertmaske& m) {
    const double total = m.bpreisdf + m.mindf * m.pmindf;
    const double normal = m.bpnormal + m.min * m.pmindf;
    m.rundzahl = cents(total);
    if (total != normal && m.bpnormal != 0) {
        m.rundzahl = cents(normal);
        m.normwert = true;
    }
    return vkkor1(m);
}

bool vkkor1(Wertmaske& m) {
    // A line priced for more than one unit keeps its price: the list price of one unit to
    // the cent is no measure of it.
    if (!lineHas("LPREIS") || m.preisje > 1) return true;
    const double list = lineNumber("LPREIS");
    if (list == 0) return true;
    const double d = std::abs(priceDifference(m.bpreisdf, list));
    if (d < 0.05 || d * 10000 < std::abs(list)) m.bpreisdf = list;
    return true;
}

bool pminpruef(Wertmaske& m) {
    // The normal total stays what it was.
    const double normal = m.rundzahl4;
    rundeneu(m);
    m.rundzahl4 = normal;
    m.gesmenge = lineValue(m);
    return true;
}

}  // namespace veq
