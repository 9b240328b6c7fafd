#include "masters/articleprices.h"

#include <functional>

#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/recordbuffer.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "lookup/groupwahl.h"
#include "masters/articlevalues.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kCodeWidth = 6;

// The group of exactly that code in the group table of `area`, whose factor is `field`.
std::optional<double> groupFactor(int area, const char* keyField, const char* field, const std::string& code) {
    if (xb::blank(code)) return std::nullopt;
    const KeepSelected keep;
    dbf::WorkArea& groups = dbf::workspace().select(area);
    if (!groups.used()) return std::nullopt;
    const std::string wanted = xb::padr(xb::ltrim(code), kCodeWidth);
    if (groups.orderCount() > 0) {
        if (!groups.seek(xb::Value(wanted))) return std::nullopt;
    } else {
        for (groups.goTop(); !groups.eof() && !xb::eq(fieldText(groups, keyField), wanted); groups.skip(1)) {
        }
        if (groups.eof()) return std::nullopt;
    }
    if (!xb::eq(fieldText(groups, keyField), wanted)) return std::nullopt;
    return fieldNumber(groups, field);
}

// The group picker over `area` from the first code at or after `code`; a group chosen
// there becomes the field's code.
bool pickGroup(int area, std::string& code, const std::function<bool(std::string&, double&)>& picker) {
    const KeepSelected keep;
    dbf::WorkArea& groups = dbf::workspace().select(area);
    if (!groups.used()) return false;
    groups.seek(xb::Value(xb::padr(xb::ltrim(code), kCodeWidth)), true);
    std::string chosen;
    double factor = 0;
    const bool ok = picker(chosen, factor);
    g<DialogState>().esca = false;
    if (!ok) return false;
    code = chosen;
    return true;
}

double cents(double v) { return xb::round(v, 2); }
bool wage(const ArticleValues& m) { return xb::rtrim(m.satz.text("TKZ1")) == "L"; }

// The sales values of one piece from a net price of the price unit: material, and
// material plus wage.
void salesValues(ArticleValues& m, double netto) {
    m.nprodukt1 = cents(netto / priceUnitShown(m) * m.kgsatzdf);
    m.nprodukt2 = m.nprodukt1 + cents(m.mindf * m.pmindf);
}

// A wage article's minute price from its hourly rate, into the record where it has one.
void minutePriceOfRate(ArticleValues& m) {
    m.pmindf = minutePrice(m.satz.number("LPREIS"));
    m.pmin1df = m.pmindf;
    m.satz.set("PMIN", m.pmindf);
    m.npreisdf = 0;
}

}  // namespace

double priceUnitShown(const ArticleValues& m) {
    const double pieces = m.zweitpreis ? m.satz.number("PE2") : m.pedf;
    return pieces >= 1 ? pieces : 1;
}

std::string priceUnitWords(const ArticleValues& m) {
    const double per = priceUnitShown(m);
    if (per == 1) return "St.";
    const bool whole = per == xb::round(per, 0);
    return xb::alltrim(zahlstr(xb::Value(per, whole ? 0 : 2), whole ? 0 : 2, zahlart::Plain, 1, g<Session>().dz));
}

void showArticlePrice(ArticleValues& m) {
    RecordBuffer& s = m.satz;
    m.pedf = s.number("PE");
    m.zweitpreis = s.has("PE2") && secondPriceUnit(articlePriceFields(s));
    // A blank division is one piece, as teilpe2 takes it: passing it unchanged keeps the
    // article's price unit.
    m.teilung = !s.has("PE2") ? 0 : s.number("PE2") != 0 ? s.number("PE2") : 1;
    if (xb::rtrim(s.text("TKZ1")) == "L") return;
    const ArticlePrice p = articlePrice(s, 1);
    s.set("LPREIS", p.list);
    s.set("NPREIS", p.net);
}

void storeArticlePrice(const ArticleValues& m, RecordBuffer& s) {
    if (xb::rtrim(s.text("TKZ1")) == "L") return;
    // Under the second price unit an article of PE2 pieces keeps that form, and one
    // priced per piece carries its second prices too.
    const double per = priceUnitShown(m);
    putArticlePrice(s, {per, s.number("LPREIS"), m.npreisdf}, g<Network>().ispe2 && (m.zweitpreis || per == 1));
}

std::optional<double> discountFactor(const std::string& code) { return groupFactor(area::RG, "RG", "RGSATZ", code); }
std::optional<double> calculationFactor(const std::string& code) { return groupFactor(area::KG, "KG", "KGSATZ", code); }

double calculationFactorInForce(const std::string& kgdf) {
    const std::optional<double> own = calculationFactor(kgdf);
    return own && *own != 0 ? *own : g<FirmSettings>().kgfiko;
}

double minutePrice(double stundensatz) { return xb::round(stundensatz / 60, 4); }

bool minneu(ArticleValues& m) {
    m.minneudf = zahlstr(xb::Value(cents(m.mindf * m.pmindf), 2), 2, zahlart::Plain, 6, g<Session>().dz);
    return true;
}

bool npneu(ArticleValues& m) {
    // A price unit of 0 counts as one piece.
    m.npreisneu = m.lpreisdf * m.rgsatzdf;
    if (m.satz.number("NPREIS") == 0 && !wage(m)) m.satz.set("NPREIS", m.npreisneu);
    salesValues(m, m.satz.number("NPREIS"));
    return true;
}

bool suchrabatt(ArticleValues& m) {
    const std::string code = xb::alltrim(m.rgdf);
    if (xb::len(code) == 2 && code == xb::alltrim(m.lieferer)) return true;
    if (m.rgdf == xb::padr(m.lieferer, kCodeWidth) || xb::blank(m.rgdf)) {
        m.rgsatzdf = 1;
        return npneu(m);
    }
    std::optional<double> factor = discountFactor(m.rgdf);
    // A code no group has: the picker from where it would stand, where "~Neu" makes it.
    if (!factor && pickGroup(area::RG, m.rgdf, [&m](std::string& code, double& f) { return rgwahl(code, f, m.rgdf); }))
        factor = discountFactor(m.rgdf);
    if (!factor) {
        DialogState& ds = g<DialogState>();
        ds.wnr = "H00-02";
        g<Messages>().msg1 = "Rabattsatz nicht vorhanden";
        nbox(g<Messages>().wz, ds.wnr, 1, {g<Messages>().msg1});
        return false;
    }
    m.rgsatzdf = *factor;
    m.rgdf = xb::padr(xb::ltrim(m.rgdf), kCodeWidth);
    return npneu(m);
}

bool suchkalk(ArticleValues& m) {
    if (!xb::blank(m.kgdf) && !calculationFactor(m.kgdf))
        pickGroup(area::KG, m.kgdf, [&m](std::string& code, double& f) { return kgwahl(code, f, m.kgdf); });
    m.kgsatzdf = calculationFactorInForce(m.kgdf);
    return npneu(m);
}

bool suchnpreis(ArticleValues& m) {
    if (wage(m)) {
        minutePriceOfRate(m);
    } else if (m.satz.number("LPREIS") != m.lpreisdf || m.npreisdf == 0) {
        // A list price typed gives the net price by the group; one passed unchanged
        // keeps the net price the article has.
        const std::optional<double> factor = discountFactor(m.rgdf);
        const double list = m.satz.number("LPREIS") * (factor ? *factor : 1);
        m.npreisdf = cents(list);
        m.satz.set("NPREIS", m.npreisdf);
    }
    m.lpreisdf = m.satz.number("LPREIS");
    salesValues(m, m.satz.number("NPREIS"));
    minneu(m);
    return true;
}

bool lsuchnpreis(ArticleValues& m) {
    if (wage(m)) minutePriceOfRate(m);
    minneu(m);
    m.lpreisdf = m.satz.number("LPREIS");
    return true;
}

bool npreisn(ArticleValues& m) {
    if (m.satz.number("LPREIS") != 0) {
        // Net to list price of the price unit, rounded once.
        if (m.lpreisdf != 0) m.rgsatzdf = xb::round(m.npreisdf / m.lpreisdf, 4);
        m.kgsatzdf = calculationFactorInForce(m.kgdf);
        if (wage(m)) {
            m.rgsatzdf = 1;
            m.kgsatzdf = 1;
        }
    } else {
        m.rgsatzdf = 1;
    }
    salesValues(m, m.npreisdf);
    return true;
}

bool pminpruef1(ArticleValues& m) {
    if (wage(m)) {
        m.lpreisdf = m.pmindf * 60;
        m.satz.set("LPREIS", m.lpreisdf);
    }
    return minneu(m);
}

bool rfaktneu(ArticleValues& m) { return m.satz.number("LPREIS") == 0 || npneu(m); }

bool teilpe2(ArticleValues& m) {
    if (m.satz.number("PE2") == 0) m.satz.set("PE2", 1.0);
    const double pieces = m.satz.number("PE2");
    if (pieces != m.teilung) {
        // The prices become those of so many pieces: an article of one price unit takes
        // the second prices it holds, and keeps those shown where it holds none.
        const double list2 = m.satz.number("LPREIS2"), net2 = m.satz.number("NPREIS2");
        if (!m.zweitpreis && (list2 != 0 || net2 != 0)) {
            m.satz.set("LPREIS", list2);
            m.satz.set("NPREIS", net2);
            m.lpreisdf = list2;
            m.npreisdf = net2;
        }
        m.zweitpreis = true;
        m.teilung = pieces;
        m.pedf = 1;
    }
    salesValues(m, m.npreisdf);
    return true;
}

}  // namespace veq
