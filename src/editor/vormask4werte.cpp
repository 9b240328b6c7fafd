// The values of the value mask computed while its fields are built: factors, normal
// values, a new article written into the line, copper, sales price, sums and stock.
#include "common/computations.h"
#include "common/priceunit.h"
#include "common/vormask4.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "tables/startvalues.h"
#include "xb/text.h"

namespace veq {

namespace {

bool wageLine(const MaskLine& l) { return xb::alltrim(xb::upper(l.text("GA"))) == "L"; }

void groups(MaskRun& r) {
    Wertmaske& m = r.m;
    if (seekIn(area::RG, m.rg)) m.rgsatz = fieldNumber(dbf::workspace().area(area::RG), "RGSATZ");
    else if (m.npreis == 0) m.rgsatz = 1;
    if (seekIn(area::KG, m.kg)) {
        m.kgsatz = m.kgsatzdf = repairedGroupFactor();
        m.kf = m.kgsatzdf;
    } else {
        m.kgsatz = 1;
    }
    m.rgsatzdf = m.rgsatz;
    m.kfnorm = m.kgsatz;
    if (lineOr(r.line, "KF", m.kf) != 0) m.kgsatzdf = lineOr(r.line, "KF", m.kf);
}

void articleNetPrice(MaskRun& r) {
    Wertmaske& m = r.m;
    if (xb::eq(r.line.text("ARTSCH"), articleText("ARTSCH"))) {
        const ArticlePrice p = articleUnitPrice();
        m.artnpreis = p.net / p.per;
        if (m.artnpreis == 0) m.artnpreis = p.list * m.rgsatzdf / p.per;
    } else {
        m.artnpreis = lineOr(r.line, "NPREIS", m.npreis);
    }
    m.bpnormal = 0;
    m.vorg = true;
    m.normwert = false;
}

void newArticle(MaskRun& r) {
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    DocumentContext& doc = g<DocumentContext>();
    if (!xb::eq(l.text("ARTSCH"), doc.artschdf) || m.keyq) {
        m.artschneuex = true;
        l.put("ARTSCH", xb::Value(doc.artschdf));
        l.put("ARTTEXT1", xb::Value(m.arttext1));
        l.put("ARTTEXT2", xb::Value(m.arttext2));
        if (m.kgsatz == 0 || m.pe == 0 || !l.has("LPREIS")) {
            m.bpreisdf = 0;
        } else {
            // The list price is the price of `pedf1` units, or of the article's second
            // price unit where that is the line's.
            const ArticlePrice p = articleUnitPrice();
            const double listOfOne = m.preisje > 1 && p.per == m.preisje ? p.list / p.per : m.lpreis / m.pedf1;
            m.bpreisdf = listOfOne * m.rgsatzdf * m.kgsatz;
            vkkor(m);
        }
        l.put("BPREIS", xb::Value(m.bpreisdf, 2));
        l.put("NPREIS", xb::Value(m.npreis, 2));
        l.put("LPREIS", xb::Value(m.lpreis, 2));
        if ((xb::eq(l.text("ARTSCH"), kFreeKey) && !doc.voreinkor) || m.auswahl2 == 8) {
            l.put("BPREIS", xb::Value(0.0, 2));
            l.put("NPREIS", xb::Value(0.0, 2));
        }
        if (l.has("SKMERKER") && doc.lskexist) l.put("SKMERKER", xb::Value(m.wg == "XXX" ? "N" : "J"));
        if (xb::eq(xb::upper(g<FirmSettings>().minschalter), "J") || xb::eq(m.tkz1, "L"))
            l.put("MIN", xb::Value(articleNumber("MIN"), 3));
        l.put("ME", xb::Value(m.me));
        if (!doc.dateialt) l.put("KF", xb::Value(0.0, 4));
        if (xb::eq(m.tkz1, "L")) {
            m.bpreisdf = 0;
            m.lpreis = 0;
            if (l.has("PMIN") && articleArea().used() && articleArea().hasField("PMIN"))
                m.pmindf = articleNumber("PMIN");
        }
    } else if (xb::alltrim(l.text("ARTSCH")).empty()) {
        l.put("ARTSCH", xb::Value(kFreeKey));
        doc.artschdf = xb::padr(kFreeKey, 15);
    }
    l.put("TEIL", xb::Value(doc.teildf));
    if (l.number("MENGE") == 0) l.put("MENGE", xb::Value(1.0, 2));
    m.menge = l.number("MENGE");
}

void calculationFactor(MaskRun& r) {
    Wertmaske& m = r.m;
    const DocumentContext& doc = g<DocumentContext>();
    const double lineKf = lineOr(r.line, "KF", m.kf);
    if (doc.kg1df != 0) {
        if (lineKf == 0) m.kgsatzdf = doc.kg1df;
        else m.kfnorm = doc.kg1df;
    } else if (m.kgsatz == 0) {
        m.kfnorm = g<FirmSettings>().kgfiko;
        if (lineKf == 0) m.kgsatzdf = m.kfnorm;
    } else {
        m.kfnorm = m.kgsatz;
        if (lineKf == 0) m.kgsatzdf = m.kgsatz;
    }
    if (m.rgsatzdf == 0) m.rgsatzdf = 1;
    if (doc.kg1df != 0) m.kgsatzdf = doc.kg1df;
    m.normpreis = m.artnpreis;
    const double lineNet = r.line.has("NPREIS") ? lineNetPrice(r.line).ofOne() : m.npreis;
    m.npreisdf = lineNet != 0 ? lineNet : m.normpreis;
}

void copper(MaskRun& r) {
    Wertmaske& m = r.m;
    dbf::WorkArea& b = dbf::workspace().area(area::ARTIKELB);
    const bool here = m.artbex && b.used() && !b.eof();
    m.cum = here ? fieldNumber(b, "CUM") : 0;
    m.cug = here ? fieldNumber(b, "CUG") : 0;
    if (m.cum != 0) {
        m.cumdf = m.cum;
        m.cukdf = fieldNumber(b, "CUK") != 0 ? fieldNumber(b, "CUK") : 100;
        m.cufaktor = divided(g<Session>().cupreis, m.cukdf);
        if (m.cufaktor == 0) m.cufaktor = 1;
        m.cugdf = m.cug;
        m.cumdm = m.cugdf / m.cumdf * m.cufaktor;
    } else {
        m.cumdf = 1;
        m.cugdf = 0;
        m.cufaktor = 1;
    }
}

void salesPrice(MaskRun& r) {
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    const DocumentContext& doc = g<DocumentContext>();
    if (m.kgsatzdf < 1) m.kgsatzdf = 1;
    if (l.number("BPREIS") == 0) {
        m.bpreisdf = rundePreis(m.npreisdf * m.kgsatzdf, m.preisje);
        if (m.bpreisdf == 0 && !xb::eq(doc.artschdf, kFreeKey)) m.kgsatzdf = 1;
    }
    if (xb::eq(doc.lpvkdf, "J") && !doc.voreinkor) {
        if (articleText("ARTSCH") == doc.artschdf && !xb::eq(m.tkz1, "L")) {
            const ArticlePrice p = articleUnitPrice();
            m.bpreisdf = p.list / p.per;
        }
        m.kgsatzdf = m.bpreisdf == 0 || m.bpreisdf < m.npreisdf ? 1 : divided(m.bpreisdf, m.npreisdf);
    }
    if (m.kgsatzdf < 0.5) m.kgsatzdf = 1;
    if (doc.kg1df != 0) m.kgsatzdf = doc.kg1df < 0.5 ? 1 : doc.kg1df;
    m.bpnormal = m.normpreis * m.kfnorm;
    m.mindf = l.number("MIN");
    if (m.pe == 0) m.pe = 1;
    if (l.has("LPREIS") && articleNumber("LPREIS") == 0) m.lpreis = l.number("LPREIS");
    if (xb::eq(l.text("ARTSCH"), kFreeKey) && xb::eq(m.rgdf, "")) m.rgdf = m.kgdf = kOwnGroup;
}

void lineFactorAndWage(MaskRun& r) {
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    if (lineOr(l, "KF", m.kf) != 0) m.kgsatzdf = lineOr(l, "KF", m.kf);
    m.pminnorm = g<DocumentContext>().pminfiko;
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used() && job.hasField("PMIN") && fieldNumber(job, "PMIN") != 0) m.pminnorm = fieldNumber(job, "PMIN");
    m.mindf = l.number("MIN");
    if (!xb::eq(l.text("ARTSCH"), kFreeKey) && wageLine(l)) {
        m.stdlohn = articleNumber("LPREIS");
        r.showHourlyRate = lineOr(l, "PMIN", m.pmindf) * 60 != m.stdlohn;
    }
    m.bpreisdfalt = m.bpreisdf;
}

// The stock of the line's supplier and key; the article master keeps the supplier
// order and comes back to the article the mask was built on.
void stock(MaskRun& r) {
    if (!xb::eq(g<FirmSettings>().xbestand, "J")) return;
    dbf::WorkArea& a = articleArea();
    if (!a.used() || a.orderCount() < 3 || !a.hasField("BESTAND")) return;
    const auto article = static_cast<std::uint32_t>(a.recno());
    a.setOrder(3);
    const std::string key = xb::upper(xb::padr(r.line.text("LIEFERER"), 2) + r.line.text("ARTSCH"));
    if (a.seek(xb::Value(key)) && fieldNumber(a, "BESTAND") != 0) r.stock = fieldNumber(a, "BESTAND");
    a.goTo(article);
}

void comparisons(MaskRun& r) {
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    const DocumentContext& doc = g<DocumentContext>();
    if (articleIsWage()) m.npreisdf = m.bpreisdf = 0;
    m.spreisdf = articleText("ARTSCH") == doc.artschdf ? articleNumber("SPREIS") : 0;
    const bool wage = wageLine(l);
    if (m.npreisdf != m.normpreis && m.normpreis != 0 && !wage) m.normwert = true;
    if (m.bpnormal != m.bpreisdf && m.bpnormal != 0) m.normwert = true;
    if (!xb::eq(m.tkz1, "L") && m.kfnorm != m.kgsatzdf && m.bpnormal != 0) {
        m.normwert = true;
        m.bpreisdfalt = m.bpreisdf;
    }
    if (m.mindf != m.min && m.min != 0) {
        m.rundzahl = cents(m.min * m.pmindf);
        m.normwert = true;
    }
    if (!wage) {
        const double total = m.bpreisdf + m.mindf * m.pmindf, normal = m.bpnormal + m.min * m.pmindf;
        m.rundzahl3 = cents(total);
        if (total != normal && m.bpnormal != 0) {
            m.rundzahl4 = normal;
            m.normwert = true;
        }
    } else {
        m.rundzahl3 = articleNumber("LPREIS");
    }
    stock(r);
    if (l.number("MENGE") != 1) m.gesmenge = zeilenwert(m, l.number("MENGE"));
    if (m.bpreisdf == 0 && l.number("BPREIS") != 0) m.bpreisdf = m.npreisdf * lineOr(l, "KF", m.kf);
    m.rundzahl2 = cents(!wage ? m.mindf * m.pmindf : articleNumber("LPREIS"));
}

}  // namespace

void maskValues(MaskRun& r) {
    r.mengeAsCome = r.line.number("MENGE");
    groups(r);
    articleNetPrice(r);
    newArticle(r);
    calculationFactor(r);
    copper(r);
    salesPrice(r);
    lineFactorAndWage(r);
    comparisons(r);
}

}  // namespace veq
