// The two line writers of the print walk, its rounding and its key-word tests.
#include <utility>

#include "common/format.h"
#include "common/nbox.h"
#include "os/filetools.h"
#include "print/walkroutines.h"
#include "print/walk.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {
const DocLine kEmptyLine{};
}

const DocLine& PassVars::cur() const { return eof() ? kEmptyLine : doc->lines[pos]; }

namespace {

// The places the firm's setting rounds a price to.
int places(std::string_view runddf) {
    if (runddf == "J" || runddf == "1") return 1;
    if (runddf == "0" || runddf == "E") return 0;
    if (runddf == "Z") return -1;
    if (runddf == "H") return -2;
    return 2;
}

}  // namespace

double runde(double rundzahl, std::string_view runddf) { return xb::round(rundzahl, places(runddf)); }

double grunde(double rundzahl) { return xb::round(rundzahl, 2); }

double rundeJe(double price, double per, std::string_view runddf) {
    if (per <= 1) return runde(price, runddf);
    const int dec = places(runddf);
    return xb::round(price, dec < 2 ? dec : 4);
}

std::string belegBetrag(double amount) {
    return xb::alltrim(xb::transform(xb::Value(xb::round(amount, 2), 2), "@E 999,999,999,999.99"));
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool isKey(std::string_view artsch, std::string_view word) {
    // The article number without its padding, compared in place: asked for each line.
    while (!artsch.empty() && artsch.back() == ' ') artsch.remove_suffix(1);
    return artsch == word;
}

bool blank40(std::string_view text) { return xb::alltrim(xb::left(text, 40)).empty(); }

bool markPass(const WalkInput& c, const DocLine& l) { return c.mfilter != "J" || l.M == c.markzeichen; }

double endBlockWage(const PassVars& c, double satz) { return satz < 0 ? grunde(satz * c.wageStated / 100) : 0; }

void ppaus(PassVars& c, const Out& o) {
    const double ep = xb::round(o.ep, o.pe > 1 ? 4 : 2), gp = xb::round(o.gp, 2);
    const DocLine& d = c.cur();
    if (!markPass(c, d) || c.sink == nullptr) return;
    LineSink& s = *c.sink;
    if (o.alt == "T2") {
        PrintLine l;
        l.POS = o.pos;
        l.ARTTEXT = o.text;
        l.continuation = true;
        s.lines.push_back(std::move(l));
        c.pheader = false;
        return;
    }
    PrintLine* line = nullptr;
    const std::string ga = xb::upper(d.GA);
    if (o.feldnr == 0) {
        PrintLine& l = s.lines.emplace_back();
        l.POS = o.pos;
        l.MENGE = o.menge;
        l.ME = o.me;
        l.ARTSCH = o.artsch;
        if (s.hasTITEL && c.gz) l.TITEL = o.text;
        else l.ARTTEXT = o.text;
        if (o.ttext && s.hasTTITEL && c.gz) l.TTITEL = *o.ttext;
        l.ZWPREIS = o.zw;
        l.EPREIS = ep;
        l.PE = o.pe;
        // A member of a group article the paper shows without billing it (its head an
        // alternative position) is shown as its head is.
        const bool memberShown = ga == "J" && !c.eof() && c.pos < c.amounts.size() && !c.amounts[c.pos].billed;
        l.alternative = c.alter || c.alttitel || memberShown;
        if (s.hasLPREIS && o.lpreis) l.LPREIS = *o.lpreis;
        if (ga != "A") {
            l.GPREIS = gp;
        } else if (s.hasAGPREIS && l.EPREIS != 0) {
            const double amount = d.MENGE * l.EPREIS / l.PE;
            if (amount != 0)
                l.AGPREIS = "(" + belegBetrag(amount) + ")";
        }
        if (kindIsTitleSummary(o.artsch) && c.zahl >= 1 && c.zahl <= c.titles.size() &&
            !c.titles[c.zahl - 1].alternative)
            l.GPREIS = gp;
        // The wage the paper bills of the document line stands on its first print line,
        // which the statement of the labour costs sums.
        if (!c.eof() && c.pos < c.wages.size()) l.LOHN = std::exchange(c.wages[c.pos], 0.0);
        l.LOHN += o.lohn;
        c.wageStated += l.LOHN;
        l.LOHN0 = c.grlohn * l.MENGE;
        if (l.LOHN != 0) l.ISTLOHN = "J";
        line = &l;
    } else {
        if (s.lines.empty()) return;
        line = &s.lines.back();
        if (o.feldnr == 6) line->EPREIS = ep;
        else if (o.feldnr == 7) line->GPREIS = gp;
        else if (o.feldnr == 99) line->UMBRUCH = true;
    }
    line->VALUTA = o.valuta;
    line->ALT = o.alt;
    line->PH = c.pheader;
    line->GF = false;
    if (line->EPREIS + line->GPREIS + line->ZWPREIS != 0) line->LVTEXT = "_________.___";
    if (s.hasSKMERKER && c.lskexist && d.SKMERKER == "N" && o.menge != 0) line->SKMERKER = c.skmerkkenn;
    c.pheader = false;
}

void textLine(PassVars& c, const std::string& text) { ppaus(c, {.text = text}); }

void dimensionTextLines(PassVars& c, bool always) {
    while (!c.eof() && isKey(c.cur().ARTSCH, "DIMTEXT") && (always || c.mitlang == "J")) {
        textLine(c, c.cur().ARTTEXT1);
        if (!blank40(c.cur().ARTTEXT2)) textLine(c, c.cur().ARTTEXT2);
        c.skip();
    }
}
void spacer(PassVars& c) { textLine(c, c.leertext); }
void pageBreak(PassVars& c) { ppaus(c, {.text = c.leertext, .feldnr = 99}); }

namespace {

// The full name a picture of the document is stored under: with its drive as given,
// from the root folder on the drive `lwdf`, inside the picture folder when it names
// no folder of its own.
std::string pictureName(const PassVars& c, const std::string& bild) {
    const std::string drive = xb::alltrim(c.lwdf) + ":";
    if (xb::substr(bild, 2, 1) == ":") return bild;
    if (startsWith(bild, "\\")) return drive + bild;
    if (!c.bildpfad.empty() && startsWith(xb::upper(bild), xb::upper(c.bildpfad)))
        return xb::substr(c.bildpfad, 2, 1) == ":" ? bild : drive + bild;
    const std::string folder = c.bildpfad;
    return xb::substr(folder, 2, 1) == ":" ? folder + bild : drive + folder + bild;
}

}  // namespace

void ppbaus(PassVars& c, const std::string& px_bild, const std::string& p_bildtext) {
    const std::string p_bild = xb::alltrim(xb::strtran(px_bild, "\xC2\xA0", " "));
    if (startsWith(p_bild, "---") || c.sink == nullptr || c.sink->lines.empty()) return;
    if (!markPass(c, c.cur())) return;
    PrintLine& l = c.sink->lines.back();
    const std::string full = p_bild.empty() ? std::string() : pictureName(c, p_bild);
    if (!full.empty() && os::isFile(full)) {
        l.BILD = xb::upper(full);
        l.BILDTEXT = p_bildtext;
        l.BILDEX = true;
        return;
    }
    if (!p_bild.empty()) {
        beep(220, 2);
        beep(400, 2);
        nbox(c.wz, c.wnr, 3,
             {"Bilddatei nicht an angegebenem Ort: " + p_bild + "   ",
              l.POS + " " + l.ARTSCH + " " + l.ARTTEXT, "Bild wird nicht verarbeitet"});
    }
    l.BILD = std::string(20, ' ');
    l.BILDTEXT = std::string(20, ' ');
    l.BILDEX = false;
}

}  // namespace veq
