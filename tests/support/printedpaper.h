#pragma once
// A document walked onto paper as the invoice print walks it, and that paper as the
// printed invoice (19 % VAT) the e-invoice and the other outputs are made from.
#include <string>
#include <vector>

#include "print/passvars.h"
#include "print/printedinvoice.h"
#include "print/walk.h"
#include "xb/date.h"
#include "xb/number.h"

namespace testsupport {

// The lines the walk gives the paper, deleted ones left out, and what they carry: each
// line's amount once, a continuation's not again.
struct Paper {
    veq::PassVars walk;
    std::vector<veq::PrintLine> lines;
    double carried = 0;
};

// `d` walked with the settings of `walk`.
inline Paper paperOf(veq::PassVars walk, const veq::Document& d) {
    Paper p;
    p.walk = std::move(walk);
    veq::LineSink sink;
    p.walk.sink = &sink;
    veq::walkDocument(p.walk, d);
    p.walk.sink = nullptr;
    for (const veq::PrintLine& l : sink.lines) {
        if (l.deleted) continue;
        p.lines.push_back(l);
        if (!l.continuation) p.carried += veq::carriedAmount(l);
    }
    return p;
}

// The paper as invoice `number` of customer 1 with 19 % VAT on its net, dated
// 19 December 2026.
inline veq::PrintedInvoice invoiceOf(const Paper& paper, const std::string& number) {
    veq::PrintedInvoice p;
    p.number = number, p.kdnr = "1";
    p.date = xb::Date::fromYmd(2026, 12, 19);
    p.walk = paper.walk;
    p.walk.mitust = "J";
    p.walk.al_mwst = 19;
    p.walk.al_snetto = paper.walk.netsumme;
    p.walk.al_sust = xb::round(paper.walk.netsumme * 0.19, 2);
    p.walk.al_sbrutto = p.walk.al_snetto + p.walk.al_sust;
    p.walk.al_skdat3 = xb::Date::fromYmd(2027, 1, 2);
    p.lines = paper.lines;
    return p;
}

}  // namespace testsupport
