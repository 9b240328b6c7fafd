// Position lines, group article heads and the article-number line of the print walk.
#include <cstdint>

#include "print/walk.h"
#include "print/walkroutines.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Callers pass `ga` in upper case. "J" is missing because a group's members are billed at their
// head; in anmaske22 a kind not listed here prints no price and sets `gaplus`.
bool priced(const std::string& ga) {
    return ga == "N" || ga == "R" || ga == "A" || ga == "L" || ga == "0" || ga == "1" || ga == "2";
}

double copper(const PassVars& c, const DocLine& l) { return c.kupfer ? c.kupfer(l.ARTSCH) : 0; }

// The line `at`'s total into the running sum, as the paper sums it (unless the mark
// filter leaves the line out).
void sumLine(PassVars& c, std::size_t at, bool summed) {
    // `amounts` and `doc->lines` share one index, so `at` must be a position in the document.
    if (summed && markPass(c, c.doc->lines[at])) c.grsum += c.amounts[at].amount;
}

void picture(PassVars& c, const DocLine& l) {
    if (c.doc->hasBILD && startsWith(xb::alltrim(c.bildart), "J")) ppbaus(c, l.BILD, l.BILDTEXT);
}

std::optional<double> listPrice(const PassVars& c, const DocLine& l) {
    return c.doc->hasLPREIS ? l.LPREIS : 0.0;
}

void spacerIfWanted(PassVars& c) {
    if (c.leerzeile == "J") spacer(c);
}

// The article-number line is left out for own articles ("EIGEN" and a digit or
// blank), the free-text article "E", wage lines and when article numbers are off.
bool articleNumberSuppressed(const PassVars& c, const DocLine& l, const std::string& ga) {
    // Padding to 15 makes a bare "E" match the "E " test below and guarantees a sixth character.
    const std::string a = xb::upper(xb::padr(l.ARTSCH, 15));
    const std::string sixth = xb::substr(a, 6, 1);
    // Codes below 58 are the digits, the blank and most punctuation: "EIGEN" and "EIGEN7" are
    // suppressed, "EIGENBAU" is printed. Without the unsigned cast, an umlaut byte could turn
    // negative where char is signed and pass as below 58.
    const bool eigen = startsWith(a, "EIGEN") && (sixth.empty() || static_cast<unsigned char>(sixth[0]) < 58);
    return eigen || startsWith(a, "E ") || ga == "L" || c.oart == "N";
}

struct Price {
    double u = 0, v = 0;
};

// Under the prices of a line priced for more than one unit: what they are the price of.
void priceUnitLine(PassVars& c, const DocLine& l, const LineAmount& amount) {
    // A whole number prints without decimals: 100 gives "Preis je 100", 2.5 gives "Preis je 2.50".
    if (amount.per <= 1) return;
    const std::string unit = xb::alltrim(l.ME);
    textLine(c, "Preis je " + xb::alltrim(xb::str(amount.per, 10, amount.per == xb::round(amount.per, 0) ? 0 : 2)) +
                    (unit.empty() ? "" : " " + unit));
}

}  // namespace

// Reads both the saved `al_artsch` and the current line, so the caller must have set the first and
// put the cursor back on the position. `al_text` changes even when the free-text article "E" keeps
// the line from printing.
void artausgabe(PassVars& c) {
    const std::string n = c.dimtextja ? c.al_artsch : c.cur().ARTSCH;
    c.al_text = "Artikelnummer: " + xb::padr(n, 15);
    if (startsWith(xb::padr(c.al_artsch, 15), "E ") || startsWith(xb::padr(c.cur().ARTSCH, 15), "E ")) return;
    textLine(c, c.al_text);
}

// Prints one position in the layout `kurz` selects and adds it to the running sums. The prices
// come ready from `amounts[own]`; nothing is priced here. The cursor moves only to look at
// following lines and is set back to `own` each time.
void anmaske22(PassVars& c) {
    const DocLine& l = c.cur();
    const std::size_t own = c.pos;
    const std::string ga = xb::upper(l.GA);
    if (!c.intitel && !c.f7gr) return;
    // Counted before the title test below, so with `f7gr` set these hours are also taken outside a
    // title.
    if (isKey(l.ARTSCH, "MONTEURSTUNDEN")) {
        c.F7lohn += l.LOHN;
        c.F7menge += l.MENGE;
    }
    if (xb::alltrim(l.ARTSCH).empty() || !c.intitel) return;
    const double q = l.MENGE, p = salePrice(l).price;
    // Alternatives add no minutes. A member adds its own only if the head brought none: a head
    // with quantity 2 and MIN 30 has already put 60 into `lst` in anmaske11 and set `gminex`, so
    // its members are passed over unless `f7gr` is set.
    if (ga != "J" && ga != "A") c.lst += q * l.MIN;
    else if (ga == "J" && (!c.gminex || c.f7gr)) c.lst += l.MIN * c.quantity[own];
    c.lohndf = l.LOHN;
    // `gruppsa` is left by anmaske11; while it is "A", nothing enters the title's wage and minute
    // sums.
    if ((ga == "J" || ga == "N" || ga == "L") && c.gruppsa != "A") {
        c.glohnsum += l.LOHN * q;
        c.gruplst += q * l.MIN;
    }
    // Comes after the sums on purpose of order: `glohnsum` has already taken the full wage, so
    // `lz` affects only what is priced and shown below.
    if (c.lz == "N") c.lohndf = 0;
    c.cumdm = copper(c, l);
    const double w = c.lohndf, cu = c.cumdm;
    const LineAmount& amount = c.amounts[own];
    if (ga == "A") {
        c.alter = true;
        c.p_alt = "A";
        c.al_text = "Alternativartikel: ";
        textLine(c, c.al_text);
    } else {
        c.p_alt = "S";
    }
    // Adds the position columns to a row that may already hold prices; an empty row gives the
    // position alone.
    auto positionOut = [&](Out o) {
        o.pos = l.EPOS;
        o.menge = l.MENGE;
        o.me = l.ME;
        o.artsch = l.ARTSCH;
        o.text = l.ARTTEXT1;
        return o;
    };
    if (ga == "J" && c.kurz != "N") {
        c.al_text = l.ARTTEXT1;
        ppaus(c, positionOut({}));
        picture(c, l);
    }
    const bool balancing = ga == "R" && c.sumsatz != 0 && c.sdopp == 2;
    // Adds to `grsum`, so it may run only once per line; each layout below reaches it at most
    // once.
    auto compute = [&]() {
        const Price r{amount.unit, amount.amount};
        sumLine(c, own, ga != "A");
        c.eauswert = r.u;
        c.auswert = c.alter ? 0 : r.v;
        c.gpreis = r.v;
        return r;
    };
    auto priceLine = [&]() {
        Price r;
        if (p + cu + w != 0) r = compute();
        // An alternative shows its unit price but no total: with unit 10 and amount 30 the row
        // reads 10 and 0, `gpreis` is 30, `auswert` is 0 and `grsum` stays as it was.
        const double printed = c.alter || p + cu + w == 0 ? 0 : r.v;
        ppaus(c, positionOut({.ep = r.u, .gp = printed, .valuta = c.valuta, .alt = c.p_alt, .lpreis = listPrice(c, l),
                              .pe = amount.per}));
        picture(c, l);
    };
    auto secondText = [&]() {
        if (!blank40(l.ARTTEXT2)) ppaus(c, {.text = l.ARTTEXT2, .alt = c.artt2les ? "T2" : "T"});
    };

    if (c.kurz == "E") {
        if (priced(ga)) {
            priceLine();
            priceUnitLine(c, l, amount);
            spacerIfWanted(c);
        } else {
            c.gaplus = true;
        }
        return;
    }
    if (c.kurz == "J") {
        c.al_artsch = l.ARTSCH;
        // Looks one line ahead: when dimension text follows, this layout leaves the article number
        // out. The cursor must be back before artausgabe reads the current line.
        c.skip();
        c.dimtextja = isKey(c.cur().ARTSCH, "DIMTEXT");
        c.pos = own;
        if (priced(ga)) priceLine();
        else c.gaplus = true;
        secondText();
        if (priced(ga)) priceUnitLine(c, l, amount);
        if (!articleNumberSuppressed(c, l, ga) && !c.dimtextja) artausgabe(c);
        if (ga != "J") {
            spacerIfWanted(c);
        } else {
            // Within a group the spacer follows only the last member: of three "J" lines before an
            // "N" line, the third alone gets it.
            c.skip();
            if (xb::upper(c.cur().GA) != "J") spacerIfWanted(c);
            c.pos = own;
        }
        return;
    }

    // The full layout: position and texts first, then wage and material in rows of their own.
    c.gpreis = 0;
    ppaus(c, positionOut({}));
    picture(c, l);
    secondText();
    c.al_artsch = l.ARTSCH;
    c.skip();
    if (isKey(c.cur().ARTSCH, "DIMTEXT")) {
        c.dimtextja = true;
        dimensionTextLines(c);
    } else {
        c.dimtextja = false;
    }
    c.pos = own;
    if (!articleNumberSuppressed(c, l, ga)) artausgabe(c);
    c.lauswert = 0;
    if (!priced(ga)) {
        c.gaplus = true;
        return;
    }
    // With a sale price the wage is only a part, shown in `zw`, and the material row below carries
    // unit and total. Without one the wage row carries both.
    if (w != 0) {
        c.lauswert = amount.wage;
        if (p != 0)
            ppaus(c, {.text = c.masktext2, .zw = c.lauswert, .valuta = c.valuta, .alt = "S", .lpreis = listPrice(c, l),
                      .pe = amount.per});
        else
            ppaus(c, {.text = c.masktext2, .ep = amount.unit, .gp = amount.amount, .valuta = c.valuta, .alt = "S",
                      .lpreis = listPrice(c, l), .pe = amount.per});
    }
    // The material part is shown only beside a wage; otherwise the unit price already says it all.
    c.mauswert = 0;
    if (p != 0 && w != 0 && !balancing) c.mauswert = amount.material;
    if (p + cu + w != 0) {
        const Price r = compute();
        const double printed = c.alter ? 0 : r.v;
        // A line with a wage but no sale price gets no second row, though compute() above has
        // still summed it.
        if (p != 0 || l.LOHN == 0)
            ppaus(c, {.text = c.masktext1, .zw = c.mauswert, .ep = r.u, .gp = printed, .valuta = c.valuta,
                      .alt = c.p_alt, .lpreis = listPrice(c, l), .pe = amount.per});
        priceUnitLine(c, l, amount);
    }
    spacerIfWanted(c);
}

// Prints a group article's head and bills the whole group there. Unit, wage, material and total
// come from `amounts[headPos]`; the loop over the members gathers minutes only. `gruppsa` and
// `gminex` are left set for anmaske22, which handles the members afterwards.
void anmaske11(PassVars& c) {
    const DocLine& head = c.cur();
    const std::size_t headPos = c.pos;
    const std::string hga = xb::upper(head.GA);
    const bool alternative = hga == "A";
    const double qh = head.MENGE;
    // A group article no title holds is neither printed nor summed, as its members.
    if (c.amounts[headPos].outside) {
        c.gpreis = 0;
        return;
    }
    const LineAmount& amount = c.amounts[headPos];
    c.gruppsa = alternative ? "A" : "N";
    if (alternative) {
        c.alter = true;
        ppaus(c, {.text = "Alternativartikel:", .alt = "A"});
    }
    c.grlohn = c.grmat = 0;
    c.grmenge = qh;
    c.gminex = false;
    double mg = 0;
    // An alternative head never sets `gminex` and adds neither minutes nor wage here.
    if (!alternative && head.MIN != 0) {
        c.gminex = true;
        mg = qh * head.MIN;
        c.lst += qh * head.MIN;
        c.glohnsum += head.LOHN;
    }
    c.lohndf = c.lz == "N" ? 0 : head.LOHN;
    c.skip();
    while (!c.eof() && xb::upper(c.cur().GA) == "J") {
        mg += c.cur().MIN * c.cur().MENGE;
        c.skip();
    }
    // The rows below and the search for dimension text start from the head, so the cursor must
    // leave the members first.
    c.pos = headPos;
    if (c.gminex) c.gruplst += mg * qh;
    c.grmat = amount.material;
    c.grlohn = amount.wage;
    const double u = amount.unit;
    const double v = amount.amount;
    c.gpreis = v;
    const double printed = alternative ? 0 : v;
    const std::optional<double> lp = c.doc->hasLPREIS ? head.LPREIS : 0.0;
    auto headOut = [&](Out o) {
        o.pos = head.EPOS;
        o.menge = head.MENGE;
        o.me = head.ME;
        o.text = head.ARTTEXT1;
        return o;
    };
    if (c.kurz == "E" || c.kurz == "J") {
        // A value of a million or more is printed like any other: it counts in the sums.
        ppaus(c, headOut({.ep = u, .gp = printed, .valuta = c.valuta, .alt = "S", .lpreis = lp}));
        // In the short layout a second text beginning with a blank is dropped; the full layout
        // prints it.
        if (c.kurz == "J" && !blank40(head.ARTTEXT2) && !startsWith(head.ARTTEXT2, " "))
            ppaus(c, {.text = head.ARTTEXT2});
    } else {
        ppaus(c, headOut({}));
        if (!blank40(head.ARTTEXT2)) ppaus(c, {.text = head.ARTTEXT2, .alt = c.artt2les ? "T2" : "T"});
        c.skip();
        dimensionTextLines(c);
        c.back();
        // The breakdown states the parts of the unit the group bills (groupAmount): a wage
        // alone is the priced line, else the material line carries the unit and the total.
        if (c.grlohn != 0) {
            if (c.grmat == 0)
                ppaus(c, {.text = c.masktext2, .ep = u, .gp = v, .valuta = c.valuta, .alt = "S", .lpreis = lp});
            else
                ppaus(c, {.text = c.masktext2, .zw = c.grlohn, .valuta = c.valuta, .alt = "S", .lpreis = lp});
        }
        const double shown = u == 0 ? 0 : printed;
        // With wage 40 and material 60 the wage row shows 40 alone, and this row shows 60 with the
        // unit price and the total.
        if (c.grlohn != 0) {
            if (c.grmat != 0)
                ppaus(c, {.text = c.masktext1, .zw = c.grmat, .ep = u, .gp = shown, .valuta = c.valuta, .alt = "S",
                          .lpreis = lp});
        } else {
            ppaus(c, {.text = c.masktext1, .ep = u, .gp = shown, .valuta = c.valuta, .alt = "S", .lpreis = lp});
        }
    }
    // The group enters `grsum` once, here: its "J" members are not priced kinds and never reach
    // compute() in anmaske22.
    sumLine(c, headPos, !alternative);
    textLine(c, "bestehend aus je:");
    c.alter = false;
    // Keeps the group's wage before the working fields are cleared.
    c.f7grlohn = c.grlohn;
    c.grlohn = c.grmat = 0;
}

}  // namespace veq
