// The walk over the document lines and the lines it writes itself.
#include "print/walk.h"

#include <algorithm>

#include "print/billedwage.h"
#include "print/walkroutines.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Results and working values start anew at every walk; the caller's inputs stay.
void startValues(PassVars& c, const Document& d, const TitleModel& titles) {
    const WalkInput input = c;
    c = PassVars{};
    static_cast<WalkInput&>(c) = input;
    c.doc = &d;
    c.inAlternativeTitle = titles.alternative;
    c.quantity = titles.quantity;
    c.amounts = lineAmounts(d, input);
    c.wages = billedWages(d, c.amounts, input);
    c.fdf1 = c.f1alt = c.faktor1 != 0 ? c.faktor1 : 1;
    c.fdf2 = c.f2alt = c.faktor2 != 0 ? c.faktor2 : 1;
    c.nachtexte.assign(30, std::string(40, ' '));
    c.instexte = c.protexte = c.nachtexte;
    c.leerzeile = "J";
    c.blatt1 = c.seite1 == "E" ? 0 : 6;
    if (c.vvar != "ANA") c.vvar = "AL";
}

void copperBase(PassVars& c) {
    const DocLine& l = c.cur();
    textLine(c, xb::alltrim(l.ARTTEXT1) + " " + xb::str(c.cupreis, 4, 0) + " " + c.waehrungdf + " / 100 kg");
}

void freeText(PassVars& c) {
    const DocLine& l = c.cur();
    textLine(c, l.ARTTEXT1);
    if (!blank40(l.ARTTEXT2)) ppaus(c, {.text = l.ARTTEXT2, .alt = c.artt2les ? "T2" : "T"});
}

// Dimension texts stand below their position; the full layout has printed them with it.
void dimensionTexts(PassVars& c) {
    if (xb::upper(c.kurz) == "N" || c.mitlang == "N") {
        while (!c.eof() && isKey(c.cur().ARTSCH, "DIMTEXT")) c.skip();
        c.back();
        return;
    }
    // The spacer after the position gives way to its texts (only a spacer: the mark
    // filter may have kept it from being written).
    if (!c.analysis() && xb::upper(c.cur().GA) != "J" && c.sink != nullptr && !c.sink->lines.empty()) {
        PrintLine& last = c.sink->lines.back();
        if (last.ARTTEXT == c.leertext && last.GPREIS == 0 && last.EPREIS == 0 && last.ZWPREIS == 0)
            last.deleted = true;
    }
    // The article-number line below the texts names their position, the line before them.
    const std::size_t first = c.pos;
    dimensionTextLines(c, true);
    if (c.oart == "J") {
        if (first > 0) c.al_artsch = c.doc->lines[first - 1].ARTSCH;
        c.dimtextja = true;
        artausgabe(c);
    }
    if (c.leerzeile == "J") spacer(c);
    c.back();
}

void pageBreakLine(PassVars& c) {
    c.skip();
    if (!c.eof()) pageBreak(c);
    c.back();
}

void position(PassVars& c) {
    anmaske22(c);
    const DocLine& l = c.cur();
    const double material = salePrice(l).ofOne() * l.MENGE;
    if (c.doc->hasSKMERKER && l.SKMERKER == "N") c.xsksumme += material;
    if (!c.intitel) {
        c.artohne += material;
        c.artohnemin += l.MIN * l.MENGE;
        c.artohnelohn += l.MENGE * l.LOHN;
    }
}

void dispatch(PassVars& c) {
    const DocLine& l = c.cur();
    const std::string& a = l.ARTSCH;
    if (l.APOS == 0) return;
    if (isKey(a, "KUPFERBASIS")) copperBase(c);
    else if (isKey(a, "TEXTZEILE")) freeText(c);
    else if (isKey(a, "DIMTEXT")) dimensionTexts(c);
    else if (isKey(a, "GRUPPENARTIKEL")) {
        c.grmenge = 1;
        anmaske11(c);
        c.grpreis = c.gpreis;
    } else if (isKey(a, "ZULAGE")) anmaske12(c);
    else if (isKey(a, "LEERZEILE")) spacer(c);
    else if (isKey(a, "NACHTEXT")) anmaske13(c);
    else if (isKey(a, "INSTEXT")) anmaske14(c);
    else if (isKey(a, "PROTEXT")) anmaske15(c);
    else if (isKey(a, "INSGEMEIN")) anmaske16(c);
    else if (isKey(a, "NACHLASS")) anmaske17(c);
    else if (isKey(a, "PAUSCHALE")) anmaske29(c);
    else if (isKey(a, "RESTZAHLUNG")) anmaske18(c);
    else if (isKey(a, "PROJEKT")) anmaske19(c);
    else if (isKey(a, "SEITENUMBRUCH")) pageBreakLine(c);
    else if (isKey(a, "TITELANFANG")) {
        c.artohnetitel = false;
        anmaske20(c);
    } else if (isKey(a, "TITELENDE")) {
        anmaske21(c);
        c.artohnetitel = !c.intitel;
    } else {
        position(c);
    }
}

void oneLine(PassVars& c) {
    c.gz = false;
    c.grlohn = c.lohndf = 0;
    if (c.aposmax != 0 && c.cur().APOS > c.aposmax) c.pos = c.doc->lines.size();
    const std::string ga = xb::upper(c.cur().GA);
    if (ga == "0") c.fdf1 = c.fdf2 = 1;
    else if (ga == "1") c.fdf2 = 1;
    else if (ga == "2") c.fdf1 = 1;
    if (c.gaplus && ga != "J") {
        spacer(c);
        c.gaplus = false;
    }
    dispatch(c);
    const std::string& a = c.cur().ARTSCH;
    if (c.ohnetitel && (isKey(a, "TITELENDE") || isKey(a, "TITELANFANG"))) c.ohnetitel = false;
    c.fdf1 = c.f1alt;
    c.fdf2 = c.f2alt;
    c.skip();
    c.alter = false;
}

// The sum of the titles still open where the walk ends, each closed there: the one the
// walk stands in goes on in the title around it, as at an end line; an alternative
// title's lines are shown, not billed.
double openTitlesSum(const PassVars& c) {
    if (!c.intitel || c.artohnetitel) return 0;
    double sum = c.alttitel ? 0 : c.grsum;
    for (auto t = c.openTitles.rbegin(); t != c.openTitles.rend(); ++t) sum = t->alternative ? 0 : t->grsum + sum;
    return sum;
}

bool hasTitleStart(const Document& d) {
    for (const DocLine& l : d.lines)
        if (xb::rtrim(xb::upper(l.ARTSCH)) == "TITELANFANG") return true;
    return false;
}

void walkLines(PassVars& c, const Document& d, const TitleModel& titles) {
    startValues(c, d, titles);
    c.artohnetitel = !hasTitleStart(d);
    c.intitel = c.artohnetitel;
    c.lskexist = d.hasSKMERKER && c.skmerkkenn != "   ";
    c.pos = 0;
    if (c.grzeige)
        while (c.pos < d.lines.size() && d.lines[c.pos].recno != c.actrec) ++c.pos;
    if (c.pos == d.lines.size()) c.pos = 0;
    while (!c.eof()) oneLine(c);
    c.gz = false;
    if (!c.ohnetitel) {
        // A sub-title's sum stands in the sum of the title around it.
        c.summe = openTitlesSum(c);
        for (const TitleEntry& e : c.titles)
            if (e.depth == 0) c.summe += e.gruppsumme - e.asumme;
    } else {
        c.summe = c.grsum;
    }
    if (c.insgemein) anmaske23(c);
    if (c.progemein) anmaske24(c);
    if (!c.ohnetitel) anmaske26(c);
    if (c.nachlass) anmaske27(c);
    anmaske28(c);
    // The document's own closing text follows the totals (line mark "NT").
    for (int i = 0; i < c.nachtxt && i < static_cast<int>(c.nachtexte.size()); ++i)
        ppaus(c, {.text = c.nachtexte[i], .alt = "NT"});
}

// The end line a title left open gets where the document ends: its start line's text
// and number, of no kind of its own (the title model gives a title without its end
// line none; one inside an alternative title stays an alternative).
DocLine endLineOf(const DocLine& start, double apos) {
    DocLine end = start;
    end.ARTSCH = xb::padr("TITELENDE", 15);
    end.GA = "N";
    end.APOS = apos;
    end.recno = 0;
    return end;
}

// The document with an end line after its last line for each title in `unclosed`, the
// innermost first.
Document withOpenTitlesClosed(const Document& d, const std::vector<std::size_t>& unclosed) {
    Document closed = d;
    for (auto head = unclosed.rbegin(); head != unclosed.rend(); ++head)
        closed.lines.push_back(endLineOf(d.lines[*head], std::max(d.lines.back().APOS, d.lines[*head].APOS)));
    return closed;
}

// A line a title holds to be printed and summed: a position or a group article (not a
// title line, a text, a marker or a line without article number).
bool heldPosition(const DocLine& l) {
    static const char* const kKeys[] = {"KUPFERBASIS", "TEXTZEILE", "DIMTEXT",     "LEERZEILE",
                                        "NACHTEXT",    "INSTEXT",   "PROTEXT",     "INSGEMEIN", "NACHLASS",
                                        "PAUSCHALE",   "RESTZAHLUNG", "PROJEKT",   "SEITENUMBRUCH"};
    if (l.APOS == 0 || xb::alltrim(l.ARTSCH).empty() || kindIsTitleLine(l.ARTSCH)) return false;
    for (const char* k : kKeys)
        if (isKey(l.ARTSCH, k)) return false;
    return true;
}

// The kinds priced as a position; every other kind (a group's member among them) is
// priced by its head or not at all.
bool pricedKind(const std::string& ga) {
    return ga == "N" || ga == "R" || ga == "A" || ga == "L" || ga == "0" || ga == "1" || ga == "2";
}

// The factor of a line: kind "0" none of the job's factors, "1" the first, "2" the
// second, every other kind both (a factor 0 counts as 1).
double factorOf(const WalkInput& in, const std::string& ga) {
    const double f1 = in.faktor1 != 0 ? in.faktor1 : 1, f2 = in.faktor2 != 0 ? in.faktor2 : 1;
    if (ga == "0") return 1;
    if (ga == "1") return f1;
    if (ga == "2") return f2;
    return f1 * f2;
}

double copperOf(const WalkInput& in, const DocLine& l) { return in.kupfer ? in.kupfer(l.ARTSCH) : 0; }
double wageOf(const WalkInput& in, double lohn) { return in.lz == "N" ? 0 : lohn; }

// A group article's head: its members' material and wages per unit of the head (the
// head's own wage in place of the members'), the members the lines of kind "J" after it.
// The unit is their sum rounded once by the firm's rounding; the parts the paper states
// of it (the breakdown's wage and material, the wage the labour costs state) are the wage
// rounded so and the material the rest of the unit: they add up to what the group bills,
// in whole euros as to the cent.
LineAmount groupAmount(const WalkInput& in, const Document& d, std::size_t head) {
    LineAmount a;
    const DocLine& h = d.lines[head];
    const double f = factorOf(in, xb::upper(h.GA));
    const double ownWage = wageOf(in, h.LOHN);
    double material = 0, wage = ownWage;
    for (std::size_t i = head + 1; i < d.lines.size() && xb::upper(d.lines[i].GA) == "J"; ++i) {
        const DocLine& m = d.lines[i];
        if (ownWage == 0) wage += runde(wageOf(in, m.LOHN), in.runddf) * f * m.MENGE;
        const UnitPrice price = salePrice(m);
        material += rundeJe(price.price * f + copperOf(in, m) * price.per, price.per, in.runddf) * m.MENGE / price.per;
    }
    a.unit = runde(material + wage, in.runddf);
    a.wage = runde(wage, in.runddf);
    a.material = grunde(a.unit - a.wage);
    a.amount = grunde(h.MENGE * a.unit);
    return a;
}

LineAmount lumpSumAmount(const WalkInput& in, const DocLine& l) {
    LineAmount a;
    const double each = factorOf(in, xb::upper(l.GA)) * (runde(l.BPREIS, in.runddf) + runde(l.LOHN, in.runddf));
    a.unit = grunde(each);
    a.amount = grunde(l.MENGE * each);
    return a;
}

// The first line whose number is not below `apos` (the end when none).
std::size_t softSeek(const Document& d, double apos) {
    auto it = std::lower_bound(d.lines.begin(), d.lines.end(), apos,
                               [](const DocLine& l, double key) { return l.APOS < key; });
    return static_cast<std::size_t>(it - d.lines.begin());
}

}  // namespace

SurchargeRange surchargeRange(const Document& d, const TitleModel& titles, const std::vector<LineAmount>& amounts,
                              std::size_t line, const WalkInput& in) {
    const DocLine& z = d.lines[line];
    const std::size_t n = d.lines.size();
    SurchargeRange r;
    std::size_t last = softSeek(d, z.LOHN);
    if (last >= n || d.lines[last].APOS != z.LOHN) last = last > 0 ? last - 1 : 0;
    const double lastApos = n > 0 ? d.lines[last].APOS : 0;
    r.first = softSeek(d, z.BPREIS);
    if (r.first < n && xb::upper(d.lines[r.first].GA) == "J")
        while (r.first > 0 && xb::upper(d.lines[r.first].GA) == "J") --r.first;
    std::size_t k = r.first;
    for (; k < n && d.lines[k].APOS <= lastApos; ++k) {
        const DocLine& l = d.lines[k];
        if (titles.alternative[k] || titles.outside[k]) continue;
        const std::string ga = xb::upper(l.GA);
        const bool counted = ga == "G" ? kindIsGroupHead(l.ARTSCH) : ga == "N" || ga == "L";
        if (!counted || !markPass(in, l)) continue;
        r.wage += amounts[k].wage * l.MENGE / amounts[k].per;
        r.material += amounts[k].material * l.MENGE / amounts[k].per;
    }
    r.last = k > 0 ? k - 1 : 0;
    while (r.last > 0 && xb::upper(d.lines[r.last].GA) == "J" && xb::alltrim(d.lines[r.last].EPOS).empty()) --r.last;
    r.amount = grunde(r.wage * z.MIN / 100 + r.material * z.MIN2 / 100);
    return r;
}

std::vector<LineAmount> lineAmounts(const Document& d, const WalkInput& in) {
    const TitleModel titles = titleModel(d);
    std::vector<LineAmount> out(d.lines.size());
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        const std::string ga = xb::upper(l.GA);
        LineAmount& a = out[i];
        if (l.APOS != 0 && kindIsGroupHead(l.ARTSCH)) a = groupAmount(in, d, i);
        else if (l.APOS != 0 && isKey(l.ARTSCH, "PAUSCHALE")) a = lumpSumAmount(in, l);
        else if (heldPosition(l) && pricedKind(ga)) a = positionAmount(in, l);
        a.billed = titles.billed[i] && !isKey(l.ARTSCH, "PAUSCHALE");
        a.outside = titles.outside[i];
        a.quantity = titles.quantity[i];
    }
    // A surcharge is a share of the other lines' amounts: it is priced after them.
    const std::vector<LineAmount> own = out;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        if (l.APOS == 0 || !isKey(l.ARTSCH, "ZULAGE")) continue;
        LineAmount& a = out[i];
        a.unit = a.amount = surchargeRange(d, titles, own, i, in).amount;
        a.quantity = 1;
        a.billed = titles.billed[i];
    }
    return out;
}

void walkDocument(PassVars& c, const Document& d) {
    const TitleModel titles = titleModel(d);
    if (titles.unclosed.empty()) {
        walkLines(c, d, titles);
        return;
    }
    // A title left open is closed where the document ends, its sum listed there as its
    // end line would list it; the walk's results name the document itself.
    const Document closed = withOpenTitlesClosed(d, titles.unclosed);
    walkLines(c, closed, titleModel(closed));
    c.doc = &d;
}

UnitPrice salePrice(const DocLine& l) { return storedPrice(l.PE2, l.BPREIS2, l.BPREIS); }

LineAmount positionAmount(const WalkInput& in, const DocLine& l) {
    LineAmount a;
    const std::string ga = xb::upper(l.GA);
    const UnitPrice price = salePrice(l);
    const double per = price.per, p = price.price, cu = copperOf(in, l) * per, w = wageOf(in, l.LOHN) * per;
    const double f = factorOf(in, ga), q = l.MENGE;
    if (p + cu + w == 0) return a;
    const auto rounded = [&](double x) { return rundeJe(x, per, in.runddf); };
    a.per = per;
    a.material = rounded(rounded(p + cu) * f);
    a.wage = w != 0 ? rounded(w * f) : 0;
    a.unit = in.kurz != "E" && in.kurz != "J" ? a.material + a.wage : rounded((rounded(p + cu) + rounded(w)) * f);
    // The short layouts round the sum of the rounded price and wage at the factor once: the
    // parts of that unit are the wage so factored and rounded, and the material the rest.
    if (in.kurz == "E" || in.kurz == "J") {
        a.wage = w != 0 ? rounded(rounded(w) * f) : 0;
        a.material = rounded(a.unit - a.wage);
    }
    a.amount = priceAmount({per, a.unit}, q);
    // The balancing line of a target sum carries the difference its first pass found:
    // the net total meets the target to the cent.
    if (ga == "R" && in.sumsatz != 0 && in.sdopp == 2) {
        a.unit += q != 0 ? rounded(in.m_diff / q * per) : 0;
        a.amount = grunde(a.amount + in.m_diff);
    }
    return a;
}

bool kindStartsTitle(std::string_view artsch) { return isKey(artsch, "TITELANFANG"); }
bool kindEndsTitle(std::string_view artsch) { return isKey(artsch, "TITELENDE"); }
bool kindIsTitleLine(std::string_view artsch) { return kindStartsTitle(artsch) || kindEndsTitle(artsch); }
bool kindIsTitleSummary(std::string_view artsch) { return startsWith(artsch, "XTITELENDE"); }
bool kindIsGroupHead(std::string_view artsch) { return isKey(artsch, "GRUPPENARTIKEL"); }

TitleModel titleModel(const Document& d) {
    const std::size_t n = d.lines.size();
    auto start = [&d](std::size_t i) { return d.lines[i].APOS != 0 && isKey(d.lines[i].ARTSCH, "TITELANFANG"); };
    auto end = [&d](std::size_t i) { return d.lines[i].APOS != 0 && isKey(d.lines[i].ARTSCH, "TITELENDE"); };
    // Each title's end line: the one that closes it when the title opened last closes first.
    TitleModel m;
    m.end.assign(n, n);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < n; ++i) {
        if (start(i)) {
            open.push_back(i);
        } else if (end(i) && !open.empty()) {
            m.end[open.back()] = i;
            open.pop_back();
        }
    }
    m.unclosed = open;
    m.depth.assign(n, 0);
    m.alternative.assign(n, false);
    std::vector<bool> alternativeAround;  // per open title: it or one around it is alternative
    for (std::size_t i = 0; i < n; ++i) {
        if (start(i)) {
            const bool own = m.end[i] < n && xb::upper(d.lines[m.end[i]].GA) == "A";
            alternativeAround.push_back(own || (!alternativeAround.empty() && alternativeAround.back()));
        }
        m.depth[i] = alternativeAround.size();
        m.alternative[i] = !alternativeAround.empty() && alternativeAround.back();
        if (end(i) && !alternativeAround.empty()) alternativeAround.pop_back();
    }
    // A position no title holds in a document with titles is neither printed nor summed.
    const bool titled = hasTitleStart(d);
    m.outside.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) m.outside[i] = titled && m.depth[i] == 0 && heldPosition(d.lines[i]);
    // A member (kind "J" after a group head or another member) is billed as its head is.
    // A member counts for every unit of its head: `units` is the head's quantity.
    m.billed.assign(n, true);
    m.quantity.assign(n, 0);
    bool member = false;
    double units = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string ga = xb::upper(xb::alltrim(d.lines[i].GA));
        const bool head = i > 0 && kindIsGroupHead(d.lines[i - 1].ARTSCH);
        member = ga == "J" && i > 0 && (member || head);
        m.billed[i] = !m.outside[i] && (member ? m.billed[i - 1] && !m.alternative[i] : !m.alternative[i] && ga != "A");
        if (head) units = d.lines[i - 1].MENGE;
        m.quantity[i] = d.lines[i].MENGE * (member ? units : 1);
    }
    return m;
}

std::vector<BidLine> bidLines(const Document& d, const WalkInput& pricing) {
    const TitleModel titles = titleModel(d);
    const std::vector<LineAmount> amounts = lineAmounts(d, pricing);
    const std::size_t n = d.lines.size();
    std::vector<BidLine> out(n);
    std::vector<std::size_t> open;  // the start lines of the titles open at a line, innermost last
    for (std::size_t i = 0; i < n; ++i) {
        const DocLine& l = d.lines[i];
        BidLine& b = out[i];
        b.billed = amounts[i].billed;
        b.outside = amounts[i].outside;
        b.quantity = amounts[i].quantity;
        b.unit = amounts[i].unit / amounts[i].per;
        b.amount = amounts[i].amount;
        const bool titleLine = kindIsTitleLine(l.ARTSCH);
        const bool starts = l.APOS != 0 && kindStartsTitle(l.ARTSCH);
        const bool ends = titleLine && !open.empty() && titles.end[open.back()] == i;
        if (ends) {
            b.title = BidTitleMark::end;
            b.partner = open.back();
            open.pop_back();
        }
        b.holder = open.empty() ? n : open.back();
        if (starts) {
            b.title = BidTitleMark::start;
            b.partner = titles.end[i];
            open.push_back(i);
        } else if (titleLine && !ends) {
            b.title = BidTitleMark::orphan;
        }
    }
    return out;
}

double carriedAmount(const PrintLine& l) {
    const bool titleLine = !xb::alltrim(l.TITEL).empty() || kindIsTitleSummary(l.ARTSCH);
    return titleLine || l.alternative ? 0 : l.GPREIS;
}

std::vector<std::string> linesOutsideTitles(const Document& d) {
    std::vector<std::string> outside;
    const TitleModel titles = titleModel(d);
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        if (titles.outside[i]) outside.push_back(xb::alltrim(l.EPOS).empty() ? xb::str(l.APOS, 6, 0) : xb::alltrim(l.EPOS));
    }
    return outside;
}

bool holdsWork(const Document& d) {
    // Marker lines carry other values in MIN and LOHN (a surcharge's percentages, an
    // instalment's VAT rate).
    static const char* const kMarkers[] = {"ZULAGE", "RESTZAHLUNG", "TEXTZEILE", "DIMTEXT", "LEERZEILE",
                                           "NACHTEXT", "INSTEXT", "PROTEXT", "INSGEMEIN", "NACHLASS",
                                           "PAUSCHALE", "PROJEKT", "SEITENUMBRUCH", "KUPFERBASIS",
                                           "TITELANFANG", "TITELENDE"};
    const std::vector<bool> billed = titleModel(d).billed;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        if (l.APOS == 0 || l.MENGE == 0 || !billed[i]) continue;
        bool marker = false;
        for (const char* k : kMarkers) marker = marker || isKey(l.ARTSCH, k);
        if (!marker && (xb::upper(l.GA) == "L" || l.MIN != 0)) return true;
    }
    PassVars c;
    LineSink sink;
    c.sink = &sink;
    walkDocument(c, d);
    for (const PrintLine& l : sink.lines)
        if (l.ISTLOHN == "J" && l.MENGE != 0 && !l.alternative && !l.deleted) return true;
    return false;
}

double serviceDateRate(xb::Date arbdatum) {
    return arbdatum >= xb::Date::fromYmd(2020, 7, 1) && arbdatum <= xb::Date::fromYmd(2020, 12, 31) ? 16 : 19;
}

}  // namespace veq
