// Surcharge lines, the marker and text-block lines, remaining payments and titles of
// the print walk.
#include <algorithm>

#include "print/restzahlung.h"
#include "print/walk.h"
#include "print/walkroutines.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kBlankTextLine(40, ' ');

// The percentage as the document prints it, with the decimal comma.
std::string percentText(double p) { return xb::alltrim(xb::transform(xb::Value(xb::round(p, 1), 1), "@E 9999.9")); }

}  // namespace

void anmaske12(PassVars& c) {
    const Document& d = *c.doc;
    const std::size_t own = c.pos;
    const DocLine& z = d.lines[own];
    ppaus(c, {.pos = z.EPOS, .text = z.ARTTEXT1});
    c.zulagetexte.push_back(xb::alltrim(z.ARTTEXT1));
    if (!blank40(z.ARTTEXT2)) ppaus(c, {.pos = "", .text = z.ARTTEXT2, .alt = c.artt2les ? "T2" : "T"});
    // The surcharge is a share of the wages and the material the paper bills of the lines
    // (a group article as a whole, at its head).
    const SurchargeRange r = surchargeRange(d, titleModel(d), c.amounts, own, c);
    const double zulohn = r.wage, zumat = r.material;
    const double mindf = z.MIN, min2df = z.MIN2;
    std::string postext = "auf Position(en)  ";
    postext += (r.first < d.lines.size() ? xb::alltrim(d.lines[r.first].EPOS) : std::string()) + " bis ";
    postext += xb::alltrim(d.lines[r.last].EPOS);

    c.pos = own;
    if (xb::upper(xb::alltrim(postext)) != "AUF POSITION(EN)   BIS") ppaus(c, {.pos = "", .text = postext});
    const std::optional<double> lp = c.doc->hasLPREIS ? z.LPREIS : 0.0;
    const bool wageLine = zulohn * mindf != 0, materialLine = min2df * zumat != 0;
    const double wage = zulohn * mindf / 100, mat = zumat * min2df / 100;
    c.gpreis = c.amounts[own].amount;
    if (wageLine) {
        const std::string text = (mindf > 0 ? "Zulage Lohn:" : "Abschlag Lohn:") + percentText(mindf) + " % von ";
        if (materialLine) ppaus(c, {.pos = "", .text = text, .zw = zulohn, .ep = wage, .lpreis = lp});
        else ppaus(c, {.pos = "", .text = text, .zw = zulohn, .gp = wage, .alt = "S", .lpreis = lp});
    }
    if (materialLine) {
        const std::string text =
            (min2df < 0 ? "Abschlag Material:" : "Zulage Material:") + percentText(min2df) + " % von ";
        ppaus(c, {.pos = "", .text = text, .zw = zumat, .ep = wageLine ? mat : 0, .gp = c.gpreis, .alt = "S",
                  .lpreis = lp});
    }
    if (markPass(c, z)) c.grsum += c.gpreis;
    c.grmenge = 1;
}

namespace {

// A text block: the consecutive lines of one key word, two text lines each at most.
void textBlock(PassVars& c, std::string_view word, std::vector<std::string>& list, int& count) {
    const std::size_t start = c.pos;
    std::size_t lines = 0;
    while (!c.eof() && isKey(c.cur().ARTSCH, word)) {
        ++lines;
        c.skip();
    }
    c.pos = start;
    list.assign(std::max<std::size_t>({30, 2 * lines, list.size()}), kBlankTextLine);
    std::size_t filled = 0;
    while (!c.eof() && isKey(c.cur().ARTSCH, word)) {
        list[filled++] = c.cur().ARTTEXT1;
        if (!xb::alltrim(c.cur().ARTTEXT2).empty()) list[filled++] = c.cur().ARTTEXT2;
        c.skip();
    }
    c.back();
    count = static_cast<int>(filled);
}

struct Marker {
    bool& flag;
    double& satz;
    std::string &teil, &epos, &t1, &t2, &t3, &t4;
};

// A marker line and its optional continuation line; page breaks met between them are
// handed on at once. The overhead marker stays on its continuation line. A marker inside
// an alternative title belongs to the alternative, which is shown, not billed: its lines
// are passed over and it applies to nothing.
void markerLine(PassVars& c, std::string_view word, Marker marker, bool afterContinuation) {
    bool unusedFlag = false;
    double unusedSatz = 0;
    std::string unused[6];
    const bool alternative = c.pos < c.inAlternativeTitle.size() && c.inAlternativeTitle[c.pos];
    const Marker m = alternative ? Marker{unusedFlag, unusedSatz, unused[0], unused[1], unused[2], unused[3],
                                          unused[4], unused[5]}
                                 : marker;
    const DocLine& l = c.cur();
    m.flag = true;
    m.satz = l.MENGE;
    m.teil = l.TEIL;
    m.t1 = rw(l.ARTTEXT1);
    m.t2 = rw(l.ARTTEXT2);
    m.epos = l.EPOS;
    c.skip();
    if (isKey(c.cur().ARTSCH, "SEITENUMBRUCH")) {
        pageBreak(c);
        c.skip();
    }
    if (!c.eof() && isKey(c.cur().ARTSCH, word)) {
        m.t3 = rw(c.cur().ARTTEXT1);
        m.t4 = rw(c.cur().ARTTEXT2);
        if (!afterContinuation) return;
        c.skip();
        if (isKey(c.cur().ARTSCH, "SEITENUMBRUCH")) {
            pageBreak(c);
            c.skip();
        }
    }
    c.back();
}

}  // namespace

void anmaske13(PassVars& c) { textBlock(c, "NACHTEXT", c.nachtexte, c.nachtxt); }
void anmaske14(PassVars& c) { textBlock(c, "INSTEXT", c.instexte, c.instxt); }
void anmaske15(PassVars& c) { textBlock(c, "PROTEXT", c.protexte, c.protxt); }

void anmaske16(PassVars& c) {
    markerLine(c, "INSGEMEIN",
               {c.insgemein, c.inssatz, c.insteil, c.insepos, c.instext1, c.instext2, c.instext3, c.instext4}, false);
}
void anmaske17(PassVars& c) {
    markerLine(c, "NACHLASS",
               {c.nachlass, c.nachsatz, c.nachteil, c.nachepos, c.nachtext1, c.nachtext2, c.nachtext3, c.nachtext4},
               true);
}
void anmaske19(PassVars& c) {
    markerLine(c, "PROJEKT",
               {c.progemein, c.prosatz, c.proteil, c.proepos, c.protext1, c.protext2, c.protext3, c.protext4}, true);
}

void anmaske18(PassVars& c) {
    auto continuation = [&]() {
        c.skip();
        if (!c.eof() && isKey(c.cur().ARTSCH, "RESTZAHLUNG")) {
            c.resttext3 = rw(c.cur().ARTTEXT1);
            c.resttext4 = rw(c.cur().ARTTEXT2);
            c.restzahl += 1;
            if (!xb::alltrim(c.resttext4).empty()) c.restzahl += 1;
        } else {
            c.back();
        }
    };
    auto takeLast = [&](const DocLine& l) {
        c.restzahl = 7;
        c.bpreisdf = l.BPREIS;
        c.ustkenn = l.LOHN;
        c.restproz = l.BPREIS;
    };
    if (c.teilzahl) {
        c.instalments.assign(20, Instalment{});
        for (Instalment& t : c.instalments) {
            if (c.eof() || !isKey(c.cur().ARTSCH, "RESTZAHLUNG")) break;
            const DocLine& l = c.cur();
            t.tdatum = xb::rtrim(l.ARTTEXT2);
            t.ttext = l.ARTTEXT1;
            // The payment's gross as it came, its net to the cent, its VAT the rest.
            t.tbetrag = grunde(l.BPREIS);
            t.tust = l.LOHN;
            t.tbrutto = restzahlungsbrutto(l.BPREIS, l.PE2, l.BPREIS2, l.LOHN);
            t.tustb = grunde(t.tbrutto - t.tbetrag);
            t.tvar = t.tbetrag != 0;
            c.tzminus += t.tbrutto;
            c.skip();
        }
        c.back();
        takeLast(c.cur());
    } else {
        const DocLine& l = c.cur();
        c.tzminus += l.BPREIS * (l.LOHN / 100 + 1);
        takeLast(l);
        c.resttext1 = rw(l.ARTTEXT1);
        c.resttext2 = rw(l.ARTTEXT2);
    }
    c.restzahl += 1;
    if (!xb::alltrim(c.resttext2).empty()) c.restzahl += 1;
    continuation();
}

namespace {

struct TitleText {
    std::string label, text, x2;
};

// The title text of the current title line: a second text that begins with "+"
// continues the first; with separate title texts the label carries word and number.
TitleText titleText(const PassVars& c, std::string_view word) {
    const DocLine& l = c.cur();
    std::string x1 = l.ARTTEXT1, x2 = l.ARTTEXT2;
    if (startsWith(xb::alltrim(x2), "+")) {
        x1 = xb::left(xb::rtrim(x1) + " " + xb::substr(xb::alltrim(x2), 2), 40);
        x2.clear();
    }
    const std::string number = xb::alltrim(l.TEIL);
    if (c.ttrennen) return {std::string(word) + number + ":", x1, x2};
    return {std::string(20, ' '), std::string(word) + number + ": " + x1, x2};
}

}  // namespace

// A title's start: the title around it (when one is open) keeps its sums while this
// one sums its own lines; lines in an alternative title at any depth are shown only.
void anmaske20(PassVars& c) {
    if (c.intitel && !c.ohnetitel) c.openTitles.push_back({c.grsum, c.glohnsum, c.gruplst, c.alttitel});
    c.intitel = true;
    c.alttitel = c.pos < c.inAlternativeTitle.size() && c.inAlternativeTitle[c.pos];
    c.grsum = c.glohnsum = c.gruplst = 0;
    const TitleText t = titleText(c, "Titel ");
    spacer(c);
    c.gz = true;
    ppaus(c, {.text = t.text, .ttext = t.label});
    if (!xb::alltrim(t.x2).empty()) textLine(c, t.x2);
    textLine(c, c.zeilentext);
    c.gz = false;
    spacer(c);
}

// A title's end: its sum, listed; a sub-title's sum goes on in the title around it,
// unless it lies in an alternative title (shown, not billed).
void anmaske21(PassVars& c) {
    const DocLine& l = c.cur();
    const bool alternative = c.alttitel || (c.pos < c.inAlternativeTitle.size() && c.inAlternativeTitle[c.pos]);
    TitleEntry& e = c.titles.emplace_back();
    e.depth = c.openTitles.size();
    e.tl = l.TEIL;
    e.alternative = alternative;
    const TitleText t = titleText(c, "Summe Titel ");
    c.gz = true;
    textLine(c, c.zeilentext);
    spacer(c);
    if (!alternative) {
        ppaus(c, {.text = t.text, .gp = c.grsum, .ttext = t.label});
        if (!xb::alltrim(t.x2).empty()) textLine(c, t.x2);
        c.gz = false;
        spacer(c);
    } else {
        e.asumme = c.grsum;
        ppaus(c, {.text = t.text, .ep = e.asumme, .gp = 0, .ttext = t.label});
        c.gz = false;
        textLine(c, " ..");
    }
    e.gruppsumme = c.grsum;
    e.gruppmin = c.gruplst;
    e.grupplohn = c.glohnsum;
    c.glohnsum = c.grsum = c.gruplst = 0;
    e.tx = rw(l.ARTTEXT1);
    e.grupplohn1 = e.grupplohn;
    e.grupplohn += l.LOHN;
    e.lohndiff = e.grupplohn - e.grupplohn1;
    c.intitel = !c.openTitles.empty();
    c.alttitel = false;
    if (c.openTitles.empty()) return;
    const OpenTitle around = c.openTitles.back();
    c.openTitles.pop_back();
    c.alttitel = around.alternative;
    c.grsum = around.grsum + (alternative ? 0 : e.gruppsumme);
    c.glohnsum = around.glohnsum + (alternative ? 0 : e.grupplohn);
    c.gruplst = around.gruplst + (alternative ? 0 : e.gruppmin);
}

}  // namespace veq
