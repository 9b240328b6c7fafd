#include "print/documentamounts.h"

#include "print/walk.h"
#include "print/walkroutines.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The walk of the document as an analysis: its results, no line written.
PassVars walked(const Document& d, const WalkInput& in) {
    PassVars c;
    static_cast<WalkInput&>(c) = in;
    c.vvar = "ANA";
    c.sink = nullptr;
    walkDocument(c, d);
    return c;
}

int balancingLinesOf(const Document& d) {
    int n = 0;
    for (const DocLine& l : d.lines) n += xb::upper(xb::alltrim(l.GA)) == "R";
    return n;
}

// The marker line of `kind` whose percentage the walk applied: the first line of the last
// pair outside an alternative title (a later pair replaces an earlier one; its second
// line continues the first one's text).
std::size_t markerOf(const Document& d, const TitleModel& titles, const char* kind, double percent) {
    std::size_t found = d.lines.size();
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const bool continued = i > 0 && isKey(d.lines[i - 1].ARTSCH, kind);
        if (d.lines[i].APOS != 0 && isKey(d.lines[i].ARTSCH, kind) && !titles.alternative[i] && !continued &&
            d.lines[i].MENGE == percent)
            found = i;
    }
    return found;
}

}  // namespace

double targetDifference(double target, double without) { return xb::round(target - without, 2); }

DocumentAmounts documentAmounts(const Document& d, const WalkInput& answers) {
    DocumentAmounts a;
    a.pricing = answers;
    a.balancingLines = balancingLinesOf(d);
    if (answers.sumsatz != 0 && a.balancingLines == 1) {
        WalkInput without = answers;
        without.sdopp = 1;
        without.m_diff = 0;
        a.difference = targetDifference(answers.sumsatz, walked(d, without).summe);
    }
    a.pricing.sdopp = 2;
    a.pricing.m_diff = a.difference;
    a.lines = lineAmounts(d, a.pricing);
    const PassVars c = walked(d, a.pricing);
    const TitleModel titles = titleModel(d);
    const struct {
        bool applied;
        const char* kind;
        double percent, amount;
    } blocks[] = {{c.insgemein, "INSGEMEIN", c.inssatz, c.inssum},
                  {c.progemein, "PROJEKT", c.prosatz, c.prosum},
                  {c.nachlass, "NACHLASS", c.nachsatz, c.nachsum}};
    a.net = c.netsumme;
    a.positions = a.net;
    for (const auto& b : blocks) {
        if (!b.applied) continue;
        a.endBlock.push_back({markerOf(d, titles, b.kind, b.percent), b.kind, b.percent, b.amount});
        a.positions -= b.amount;
    }
    a.positions = xb::round(a.positions, 2);
    return a;
}

bool kindIsEndBlockLine(std::string_view artsch) {
    static const char* const kKinds[] = {"INSGEMEIN", "NACHLASS", "PROJEKT", "INSTEXT", "NACHTEXT",
                                         "PROTEXT", "RESTZAHLUNG", "KUPFERBASIS", "SEITENUMBRUCH"};
    for (const char* k : kKinds)
        if (isKey(artsch, k)) return true;
    return false;
}

}  // namespace veq
