#include "jobtools/anamask.h"

#include <algorithm>

#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/titlelines.h"
#include "jobtools/repricing.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string kindOf(const dbf::WorkArea& doc) { return xb::upper(xb::alltrim(lineText(doc, "GA"))); }

void count(CostingSums& s, const dbf::WorkArea& doc, unsigned what) {
    s.counted.push_back({static_cast<std::uint32_t>(doc.recno()), what});
}

// The line's sales price under the job's factors, for its price unit.
UnitPrice salesPrice(const dbf::WorkArea& doc, const CostingSums& s) {
    const UnitPrice sale = lineSalePrice(doc);
    return {sale.per, sale.price * s.fdf1 * s.fdf2};
}

// What `menge` of the line bill at the sales price and cost at the net price, each
// rounded once as the paper rounds a line.
double materialAtSales(const dbf::WorkArea& doc, const CostingSums& s, double menge) {
    return priceAmount(salesPrice(doc, s), menge);
}
double materialAtCost(const dbf::WorkArea& doc, const CostingSums& s, double menge) {
    return priceAmount(anamask2(doc, s), menge);
}

// The article of the line: the line's supplier's first, else the first of the number.
bool seekArticle(const dbf::WorkArea& doc) {
    const std::string artsch = lineText(doc, "ARTSCH");
    const std::string lieferer = lineText(doc, "LIEFERER");
    if (repricing::seekLineArticle(artsch, lieferer)) return true;
    return !xb::alltrim(lieferer).empty() && repricing::seekLineArticle(artsch, "");
}

// Wage lines (or wage members) of these hours and this wage value, against the own wage
// cost of the hours.
void addWageLines(CostingSums& s, double value, double hours) {
    s.slohnsumme += value;
    s.sdbl += value - s.lkfiko * hours;
    s.sstunden += hours;
}

// The head of a group article stands current; costs the group as a whole and leaves the
// document on its last member. A group the paper does not bill (`alter`: an alternative
// one, or one inside an alternative title) counts its minutes as an alternative's.
void costGroup(dbf::WorkArea& doc, CostingSums& s, bool alter) {
    double grlohn = 0, grmin = 0, grmat = 0, grmat1 = 0, altergrmin = 0;
    bool grlohnt = false;
    if (lineNumber(doc, "LOHN") != 0) {
        grlohn = lineNumber(doc, "LOHN");
        grmin = lineNumber(doc, "MIN");
        grlohnt = true;
    }
    const double grmenge = lineNumber(doc, "MENGE");
    if (grlohnt && !alter) count(s, doc, CountedLine::MinuteWage);
    // Wage members: their hours per unit of the group, added after the run.
    double wageHours = 0, wageValue = 0;
    for (doc.skip(); !doc.eof(); doc.skip()) {
        const std::string kind = kindOf(doc);
        if (kind != "J" && kind != "L") break;
        const double menge = lineNumber(doc, "MENGE");
        if (kind == "L") {
            // A wage member is a member: an alternative group's counts as its minutes,
            // another group's as wage hours, unless the head carries the group's wage.
            if (alter) altergrmin += lineNumber(doc, "MIN") * menge;
            else if (!grlohnt) {
                count(s, doc, CountedLine::WageLine);
                wageHours += menge;
                wageValue += lineNumber(doc, "LOHN") * menge;
            }
            continue;
        }
        if (!grlohnt) {
            if (!alter) {
                grlohn += lineNumber(doc, "LOHN") * menge;
                grmin += lineNumber(doc, "MIN") * menge;
            } else {
                altergrmin += lineNumber(doc, "MIN") * menge;
            }
        }
        if (!alter) {
            grmat += materialAtSales(doc, s, menge * grmenge);
            count(s, doc, grlohnt ? CountedLine::Material : CountedLine::Material | CountedLine::MinuteWage);
        }
        grmat1 += materialAtCost(doc, s, menge * grmenge);
    }
    doc.skip(-1);
    s.alterminsumme += altergrmin * grmenge;
    if (!alter) {
        s.lohnsumme += grlohn * grmenge;
        s.minsumme += grmin * grmenge;
        s.matsumme += grmat;
        s.matsumme1 += grmat1;
        addWageLines(s, wageValue * grmenge, wageHours * grmenge);
    } else {
        s.alterminsumme += grmin * grmenge;
    }
}

}  // namespace

KeyWordSlots::KeyWordSlots(const std::string& ausschluss) {
    const long slots = xb::len(ausschluss) / 15;
    for (long i = 0; i < slots; ++i) slots_.push_back(xb::substr(ausschluss, i * 15 + 1, 15));
}

bool KeyWordSlots::excludes(const std::string& artsch) const {
    const std::string key = xb::padr(artsch, 15);
    if (xb::rtrim(key) == "E") return false;
    return std::find(slots_.begin(), slots_.end(), key) != slots_.end();
}

bool excludedKey(const std::string& ausschluss, const std::string& artsch) {
    return KeyWordSlots(ausschluss).excludes(artsch);
}

UnitPrice anamask2(const dbf::WorkArea& doc, const CostingSums& s) {
    const UnitPrice npreis = lineNetPrice(doc);
    if (npreis.price != 0) return npreis;
    dbf::Workspace& ws = dbf::workspace();
    const repricing::ArticleOrderKept kept;
    const bool found = seekArticle(doc);
    const dbf::WorkArea& art = ws.area(area::ARTIKEL);
    double rgsatz = 0;
    dbf::WorkArea& rg = ws.area(area::RG);
    const std::string code = found ? lineText(art, "RG") : std::string();
    if (rg.used() && !xb::alltrim(code).empty() && seekGroup(rg, "RG", code)) rgsatz = lineNumber(rg, "RGSATZ");
    const ArticlePrice price = found ? articlePrice(art, rgsatz) : ArticlePrice{};
    const UnitPrice sales = salesPrice(doc, s);
    const auto salesBy = [&sales](double divisor) { return UnitPrice{sales.per, divisor == 0 ? 0 : sales.price / divisor}; };
    if (found && xb::upper(xb::alltrim(lineText(art, "TKZ1"))) == "L") {
        if (price.list != 0) return {price.per, price.list};
        // A wage article without list price: its sales price in hours at the firm's
        // minute price, costed at the wage cost per hour.
        const double perHour = g<DocumentContext>().pminfiko * 60;
        return perHour == 0 ? UnitPrice{1, 0} : UnitPrice{sales.per, sales.price / perHour * s.lkfiko};
    }
    // The article's list price by its group's discount, of its price unit.
    const UnitPrice net{price.per, price.list * (rgsatz == 0 ? 1 : rgsatz)};
    if (net.price != 0) return net;
    const dbf::WorkArea& job = ws.area(area::VORDAT);
    const double jobKg = lineNumber(job, "KG");
    if (xb::upper(xb::alltrim(lineText(job, "EF"))) == "J" && jobKg != 0) return salesBy(jobKg);
    const double zufiko = g<FirmSettings>().zufiko;
    return salesBy(zufiko == 0 ? 1 : zufiko);
}

CostingSums anamask1(dbf::WorkArea& doc, const CostingRules& rules) {
    CostingSums s;
    s.lkfiko = rules.lkfiko;
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const double f1 = lineNumber(job, "FAKTOR1"), f2 = lineNumber(job, "FAKTOR2");
    s.fdf1 = f1 == 0 ? 1 : f1;
    s.fdf2 = f2 == 0 ? 1 : f2;
    if (lineNumber(job, "LKFIKO") != 0) s.lkfiko = lineNumber(job, "LKFIKO");
    const KeyWordSlots excluded(rules.ausschluss);
    // A line the paper does not bill (an alternative or eventual one, one inside an
    // alternative title at any depth, an alternative group) is an alternative, not work.
    const DocumentTitles titles = documentTitles(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        if (doc.deleted()) continue;
        const bool billed = titles.billed(static_cast<std::uint32_t>(doc.recno()));
        if (rules.markedOnly && lineText(doc, "M") != rules.markzeichen) continue;
        if (kindIsGroupHead(lineText(doc, "ARTSCH"))) {
            costGroup(doc, s, !billed);
            continue;
        }
        const std::string artsch = lineText(doc, "ARTSCH");
        if (excluded.excludes(artsch)) continue;
        const double menge = lineNumber(doc, "MENGE");
        if (menge == 0 || xb::alltrim(artsch).empty()) continue;
        const std::string kind = kindOf(doc);
        const double minutes = menge * lineNumber(doc, "MIN");
        if (!billed) {
            if (kind == "A" || kind == "N" || kind == "L") s.alterminsumme += minutes;
        } else if (kind == "N") {
            s.lohnsumme += menge * lineNumber(doc, "LOHN");
            s.minsumme += minutes;
            s.matsumme += materialAtSales(doc, s, menge);
            s.matsumme1 += materialAtCost(doc, s, menge);
            count(s, doc, CountedLine::Material | CountedLine::MinuteWage);
        } else if (kind == "L") {
            count(s, doc, CountedLine::WageLine);
            addWageLines(s, lineNumber(doc, "LOHN") * menge, menge);
        }
    }
    return s;
}

}  // namespace veq
