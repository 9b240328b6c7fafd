/*
 * Works out what a material and a wage factor do to a job, first as figures, then as new line
 * prices. whatIf reckons on the sums it is given and touches no table. priceChanges visits the
 * counted lines by record number and gathers their new field values as LineChange entries, the
 * form repricing::writeChanges takes; it writes nothing itself. One value that does not fit its
 * field empties the whole proposal, so the caller gets all changes or none.
 */
#include "jobtools/pricechange.h"

#include "common/maskline.h"
#include "common/priceunit.h"
#include "dbf/fixednumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "jobtools/analyse3.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

WhatIf whatIf(const CostingSums& s, const AnalysisFigures& f, double matfaktor, double lohnfaktor) {
    WhatIf w;
    // Only the sales side is multiplied, the cost sums are not: matsumme 1000 at factor 1.1
    // against matsumme1 800 gives dbm3 = 1100 - 800 = 300.
    w.matsumme3 = s.matsumme * matfaktor;
    w.lohnsumme2 = s.lohnsumme * lohnfaktor;
    w.slohnsumm2 = s.slohnsumme * lohnfaktor;
    splitMinutes(s.fittingMinutes() * lohnfaktor, w.stunde3, w.minute3);
    w.dbm3 = w.matsumme3 - s.matsumme1;
    w.dbmp3 = marginPercent(w.dbm3, s.matsumme1);
    w.dbl3 = w.lohnsumme2 + w.slohnsumm2 - f.lohnsumme1;
    w.dblp3 = marginPercent(w.dbl3, f.lohnsumme1);
    w.dbg3 = w.dbm3 + w.dbl3;
    // Against the same cost base as the job's own total percentage.
    w.dbgp3 = marginPercent(w.dbg3, s.matsumme1 + f.lohnsumme1);
    return w;
}

namespace {

// Whether the document's numeric field `field` can store `value`, its sign too.
bool fitsField(const dbf::WorkArea& doc, const std::string& field, double value) {
    for (const dbf::FieldDef& d : doc.structure())
        if (xb::upper(d.name) == field) return dbf::numberFits(d.len, d.dec, value);
    return false;
}

}  // namespace

PriceChange priceChanges(dbf::WorkArea& doc, const std::vector<CountedLine>& counted, double matfaktor,
                         double lohnfaktor) {
    PriceChange out;
    const auto here = doc.recno();
    auto scaled = [&](repricing::LineChange& c, const char* field, double factor, int dec) {
        // Factor 1 and a field the table lacks both count as success without a change, so an
        // untouched value is not even rounded anew.
        if (factor == 1 || !doc.hasField(field)) return true;
        // Rounded before the check, so that fitsField judges the very value to be stored.
        const double v = xb::round(lineNumber(doc, field) * factor, dec);
        if (!fitsField(doc, field, v)) return false;
        c.put(field, xb::Value(v, dec));
        return true;
    };
    // The sales price of the line's price unit, so that a line priced per 100 keeps its
    // precision; the net price stays as it is.
    auto scaledSale = [&](repricing::LineChange& c, double factor) {
        if (factor == 1) return true;
        const MaskLine l(doc);
        const UnitPrice sale = lineSalePrice(l), net = lineNetPrice(l);
        const double per = linePricesPer(sale, net);
        for (auto& [field, v] : linePriceFields(doc, per, net.ofOne(), sale.ofOne() * factor)) {
            if (!fitsField(doc, field, v.number())) return false;
            c.put(field, v);
        }
        return true;
    };
    for (const CountedLine& line : counted) {
        doc.goTo(line.recno);
        repricing::LineChange c;
        c.recno = line.recno;
        bool fits = true;
        // `what` is a set of bits: one line can pass both the material and the minute-wage step,
        // and its new values then share one LineChange.
        if (line.what & CountedLine::Material) fits = scaledSale(c, matfaktor) && scaled(c, "KF", matfaktor, 4);
        if (fits && (line.what & CountedLine::MinuteWage))
            fits = scaled(c, "LOHN", lohnfaktor, 2) && scaled(c, "PMIN", lohnfaktor, 4);
        if (fits && (line.what & CountedLine::WageLine)) fits = scaled(c, "LOHN", lohnfaktor, 2);
        if (!fits) {
            out.changes.clear();
            out.refused = "Zeile " + xb::alltrim(xb::str(lineNumber(doc, "APOS"), 6, 0)) + " " +
                          xb::alltrim(lineText(doc, "ARTSCH")) + ": der neue Preis passt nicht in das Feld";
            break;
        }
        if (!c.fields.empty()) out.changes.push_back(std::move(c));
    }
    // The loop moved the document's record pointer; the caller finds it where it was.
    doc.goTo(static_cast<std::uint32_t>(here));
    return out;
}

}  // namespace veq
