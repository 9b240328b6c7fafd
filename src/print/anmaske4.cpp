// The blocks after the last line of the print walk: overhead and project surcharges,
// title summary, percentage line and the end block; and the lump-sum line.
#include <cmath>

#include "print/walkroutines.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::string kBlank40(40, ' ');

// A percentage or an amount with two decimals, as wide as it needs.

struct SurchargeBlock {
    double satz;
    const std::string& teil;
    const std::string *t1, *t2, *t3, *t4;
    const std::vector<std::string>& extra;
    int extraCount;
    std::string label;        // header, title sum and title table
    std::string percentLabel; // the percentage line's label
    bool project;
};

// Overhead or project block: the amount on the document sum, and with titles one
// more (pseudo-)title in the title table.
double surchargeBlock(PassVars& c, const SurchargeBlock& b) {
    const bool titled = !c.ohnetitel;
    TitleEntry* e = nullptr;
    if (titled) {
        e = &c.titles.emplace_back();
        c.gz = true;
        textLine(c, "Titel " + xb::alltrim(b.teil) + ": " + b.label);
        ppaus(c, {.text = c.zeilentext, .alt = b.project ? "S" : "T"});
        c.gz = false;
    }
    const double amount = grunde(b.satz * c.summe / 100);
    ppaus(c, {.text = belegBetrag(b.satz) + " % " + b.percentLabel, .gp = amount, .valuta = c.valuta, .alt = "S",
              .lohn = endBlockWage(c, b.satz)});
    for (const std::string* t : {b.t1, b.t2, b.t3, b.t4})
        if (*t != kBlank40 && !xb::rtrim(*t).empty()) ppaus(c, {.text = *t, .valuta = c.valuta});
    if (b.extraCount > 0) {
        c.gz = b.project;
        for (int i = 0; i < b.extraCount && i < static_cast<int>(b.extra.size()); ++i) textLine(c, b.extra[i]);
        c.gz = false;
    }
    if (!titled) {
        c.summe += amount;
        c.grsum += amount;
        if (b.project) spacer(c);
        return amount;
    }
    const std::string valuta = b.project ? " " : c.valuta;
    c.gz = true;
    ppaus(c, {.text = c.zeilentext, .valuta = valuta, .alt = b.project ? "T" : "A"});
    c.gz = false;
    c.gz = true;
    ppaus(c, {.text = "Summe Titel " + b.teil + " " + b.label, .gp = amount, .valuta = valuta,
              .alt = b.project ? "T" : "A"});
    c.gz = false;
    c.summe += amount;
    e = &c.titles.back();
    e->gruppsumme = amount;
    e->tl = b.teil;
    e->tx = b.label;
    spacer(c);
    return amount;
}

}  // namespace

void anmaske23(PassVars& c) {
    const std::string label = c.inssatz < 0 ? c.masktex22 : c.masktex21;
    c.inssum = surchargeBlock(c, {c.inssatz, c.insteil, &c.instext1, &c.instext2, &c.instext3, &c.instext4,
                                  c.instexte, c.instxt, label,
                                  xb::alltrim(label) + " " + xb::alltrim(c.masktex25), false});
}

void anmaske24(PassVars& c) {
    const std::string percent = xb::alltrim(c.prosatz < 0 ? c.masktex24 : c.masktex23);
    c.prosum = surchargeBlock(c, {c.prosatz, c.proteil, &c.protext1, &c.protext2, &c.protext3, &c.protext4,
                                  c.protexte, c.protxt, c.masktex23, percent, true});
}

void anmaske26(PassVars& c) {
    const std::size_t remembered = c.pos;
    if (c.doc != nullptr && !c.doc->lines.empty()) {
        c.pos = c.doc->lines.size() - 1;
        if (isKey(c.cur().ARTSCH, "SEITENUMBRUCH")) pageBreak(c);
    }
    c.gz = true;
    spacer(c);
    spacer(c);
    textLine(c, "Zusammenstellung der Titel");
    spacer(c);
    for (c.zahl = 1; c.zahl <= c.titles.size(); ++c.zahl) {
        const TitleEntry& e = c.titles[c.zahl - 1];
        c.al_text = e.alternative ? "Summe Alternativtitel " + xb::alltrim(e.tl) + " " + e.tx
                                  : "Summe Titel " + xb::padr(e.tl, 4) + " " + e.tx;
        // A sub-title's sum stands in its title's: the summary adds up to the document.
        if ((e.gruppsumme == 0 && e.asumme == 0) || e.depth > 0) continue;
        if (e.alternative) ppaus(c, {.text = c.al_text, .ep = e.gruppsumme});
        else ppaus(c, {.artsch = "XTITELENDE ", .text = c.al_text, .gp = e.gruppsumme});
        textLine(c, "");
    }
    spacer(c);
    c.gz = false;
    c.pos = remembered;
}

void anmaske27(PassVars& c) {
    c.nachsum = grunde(c.nachsatz * c.summe / 100);
    const std::string& label = c.nachsatz < 0 ? c.masktex26 : c.masktex27;
    c.al_text = belegBetrag(c.nachsatz) + " % aus: " + belegBetrag(c.summe) + " " + label;
    ppaus(c, {.text = c.al_text, .gp = c.nachsum, .alt = "S", .lohn = endBlockWage(c, c.nachsatz)});
    for (const std::string* t : {&c.nachtext1, &c.nachtext2, &c.nachtext3, &c.nachtext4})
        if (*t != kBlank40 && !xb::rtrim(*t).empty()) textLine(c, *t);
    c.summe += c.nachsum;
}

void anmaske29(PassVars& c) {
    const DocLine& l = c.cur();
    c.gpreis = c.amounts[c.pos].amount;
    // Printed, not summed: it carries nothing to the next page.
    c.alter = true;
    ppaus(c, {.pos = l.EPOS, .text = l.ARTTEXT1, .gp = c.gpreis, .alt = "S"});
    c.alter = false;
    if (!blank40(l.ARTTEXT2) && c.kurz != "E") textLine(c, l.ARTTEXT2);
    if (c.leerzeile == "J") spacer(c);
    c.skip();
    dimensionTextLines(c);
    c.back();
}

namespace {

// A gross remaining payment one cent off a whole amount is taken as that amount.
void snapToWhole(double r, double& vsumme, double& vust) {
    long long cents = std::llround(vsumme * 100);
    if (cents % 100 == 0) return;
    if (cents % 100 < 2) --cents;
    if (cents % 100 > 98) ++cents;
    vsumme = static_cast<double>(cents) / 100;
    vust = grunde(vsumme - r);
}

}  // namespace

void anmaske28(PassVars& c) {
    c.netsumme = c.summe;
    c.umsatz = c.netsumme;
    c.sksumme = 0;
    c.al_sk1 = c.al_sk2 = 0;
    c.al_skdat1 = c.al_skdat3 = xb::Date();
    c.rzahlung = c.restzahl > 0;
    c.usteuer = c.mitust == "N" ? "N" : "J";
    double v = 0;
    if (c.usteuer == "J") {
        v = grunde(c.summe * c.ustzdf / 100);
        c.khkust = v;
        c.al_snetto = c.summe;
        c.al_mwst = c.ustzdf;
        c.al_sust = v;
        c.al_sbrutto = c.summe + v;
        c.msumme = grunde(c.summe + v);
    } else {
        c.al_vsumme = 0;
        c.al_snetto = c.al_sbrutto = c.summe;
        c.msumme = grunde(c.summe);
    }
    c.sksumme = c.msumme;
    if (c.restzahl > 0) {
        double r = runde(c.bpreisdf, c.runddf);
        if (r == 0 && c.restproz != 0) r = grunde((c.summe - v) * c.restproz / 100);
        double vust = grunde(r * c.ustkenn / 100);
        double vsumme = r + vust;
        snapToWhole(r, vsumme, vust);
        c.sksumme = c.msumme - vsumme;
        c.al_sksumme = c.al_skeuro = c.sksumme;
        c.al_vsumme = c.al_vnsumme = c.al_vust = 0;
        if (c.teilzahl) {
            c.instalmentMemo = true;
            c.instalments.resize(20);
            for (const Instalment& t : c.instalments) {
                c.al_vnsumme += t.tbetrag;
                c.al_vust += t.tustb;
            }
            c.al_vsumme = c.al_vnsumme + c.al_vust;
            c.al_sksumme = c.al_sbrutto - c.al_vsumme;
            c.al_skeuro = c.skgesamt == "J" ? c.al_sbrutto : c.al_sksumme;
        }
        c.instalmentHeader = true;
        c.sksumme = c.al_sksumme;
    }
    // Where the payments on account cover the gross or exceed it, the paper asks for no
    // payment: it names neither a cash discount nor a due date, and the form states the
    // credit. The e-invoice takes its terms from here as the paper does.
    const bool zuZahlen = c.sksumme > 0;
    if (c.skzeige == "J") {
        c.endsumme = c.sksumme;
        const double tested = c.skgesamt == "J" ? c.msumme : c.sksumme;
        if (zuZahlen && c.sk1 > 0 && tested >= c.skminddf) {
            c.al_sk1 = c.sk1;
            c.al_skdat1 = c.skdat1;
        }
        if (zuZahlen && c.sk2 > 0 && tested >= c.skminddf) {
            c.al_sk2 = c.sk2;
            c.al_skdat2 = c.skdat2;
        }
        c.sksumme = c.msumme = c.endsumme;
    }
    c.al_skdat3 = zuZahlen ? c.fdat : xb::Date();
}

}  // namespace veq
