/*
 * Turns the title entries of a finished walk into the composition window. composeTitles does the
 * arithmetic without touching the screen; titelsumme picks one of three column layouts from the
 * wage answer and ldiff, then places rows, sums and the block for lines outside titles. The minute
 * price is fetched once and passed down, so rows and sums are calculated with the same price.
 */
#include "editor/titelsumme.h"

#include <cmath>

#include "common/format.h"
#include "data/readgui.h"
#include "editor/editorstate.h"
#include "editor/summzeige.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Wage from minutes instead of the entered one: 90 minutes at a price of 0.80 give 72.
double calculatedWage(const TitleEntry& t, double pm) { return t.gruppmin * pm; }
// Swaps the entered wage inside the title's total for the calculated one: a total of 500 holding
// 60 of entered wage, with 72 calculated, becomes 512.
double calculatedTotal(const TitleEntry& t, double pm) { return t.gruppsumme + calculatedWage(t, pm) - t.grupplohn; }

std::string bracketed(double v) { return "[" + sumAmount(v) + "]"; }
std::string minutes(double v) { return zahlstr(xb::Value(v, 0), 0, zahlart::Minutes, 5, g<Session>().dz); }
std::string factor(double v) { return zahlstr(xb::Value(v, 2), 2, zahlart::Parens, 2, g<Session>().dz); }
std::string plain(double v) { return xb::alltrim(xb::str(v, 10, 2)); }

}  // namespace

TitleComposition composeTitles(const PassVars& walk, double pm) {
    TitleComposition t;
    // Only whole currency units are compared, so 72.90 against 72.10 is no difference, but 71.99
    // against 72.00 is one. Alternative titles and sub-titles are tested too, although they are
    // left out of the sums below.
    for (const TitleEntry& e : walk.titles)
        if (std::trunc(e.grupplohn) != std::trunc(e.gruppmin * pm)) t.ldiff = true;
    for (const TitleEntry& e : walk.titles) {
        // An alternative title is listed, not added; a sub-title's sum stands in its title's.
        if (e.gruppsumme == 0 || e.alternative || e.depth > 0) continue;
        t.gruppsummen += e.gruppsumme;
        t.minsummen += e.gruppmin;
        t.lohnsummen += e.grupplohn;
        t.gruppsummen2 += calculatedTotal(e, pm);
        t.lohnsummen2 += calculatedWage(e, pm);
    }
    // A faktor2 of 0 counts as 1, otherwise the wage would vanish from the sum. With artohne 100,
    // artohnelohn 50 and a factor of 1.2 the result is 160.
    t.outside = walk.artohne + walk.artohnelohn * (walk.faktor2 != 0 ? walk.faktor2 : 1);
    return t;
}

void titelsumme(Vormaske& v, const PassVars& walk, const std::string& lzantwort) {
    DialogState& ds = g<DialogState>();
    const double pm = jobMinutePrice();
    const bool wage = lzantwort == "J";
    ds.titelzeile = wage ? "Titelzusammenstellung mit Lohn" : "Titelzusammenstellung ohne Lohn";
    ds.wnr = "H10171";
    const TitleComposition t = composeTitles(walk, pm);
    // The wide layout, with calculated figures in brackets beside the entered ones, is needed only
    // when wage is shown and some title differs.
    const bool longSet = wage && t.ldiff;
    const std::string font = g<Workstation>().textfont1;
    ui::GetList gl;
    gl.text(1, 120, ds.wnr).withFont(font);
    gl.text(3, 5, v.summen.summtext1).withFont(font);
    gl.text(3, 120, "Mat.-Faktor 1: " + factor(walk.faktor1)).withFont(font);
    if (wage) gl.text(3, 150, "Lohn-Faktor 2: " + factor(walk.faktor2)).withFont(font);
    auto rule = [&](double row, bool closing) {
        if (longSet) {
            gl.text(row, 5, std::string(closing ? 180 : 150, '-'));
            gl.text(row, 90, std::string(120, '-'));
        } else {
            gl.text(row, 5, std::string(wage ? 151 : 130, '-'));
        }
    };
    if (longSet) {
        // These columns are fixed numbers matched by hand to those of the title rows and the sum
        // row; moving one means moving it in all three places.
        const std::pair<double, const char*> heads[] = {{50, "Gesamtumsatz"}, {66, " kalk. Ges.umsatz"}, {89, " Minuten"},
                                                        {104, "erfasster Lohn"}, {124, "kalk. Lohn"},
                                                        {140, "Lohnermittlung über"}, {180, "Tage bei 8h/Tag"}};
        for (const auto& [col, h] : heads) gl.text(4.5, col, h).withFont(font);
    } else if (wage) {
        gl.text(4.5, 50, "Gesamtumsatz").withFont(font);
        gl.text(4.5, 66, "Minuten").withFont(font);
        gl.text(4.5, 80, "Lohn").withFont(font);
    } else {
        gl.text(4.5, 50, "Material").withFont(font);
    }
    rule(5.5, false);
    // Counts the rows used, and everything below the list is placed from it. The first title lands
    // on row 7; after three titles x1 is 4, the closing rule stands at 10.5 and the sum at 12.
    double x1 = 1;
    for (const TitleEntry& e : walk.titles) {
        // A title with sum 0 takes no row. Alternative titles and sub-titles do get one, so the
        // column can add up to more than the sum row, which leaves them out.
        if (e.gruppsumme == 0) continue;
        x1 += 1;
        const double row = 5 + x1;
        gl.text(row, 5, (e.alternative ? "Titel A" : "Titel ") + xb::alltrim(e.tl)).withFont(font);
        gl.text(row, 15, e.tx).withFont(font);
        if (longSet) {
            gl.text(row, 50, sumAmount(e.gruppsumme)).withFont(font);
            gl.text(row, 66, bracketed(calculatedTotal(e, pm)));
            gl.text(row, 88, minutes(e.gruppmin)).withFont(font);
            gl.text(row, 103, sumAmount(e.grupplohn)).withFont(font);
            gl.text(row, 119, bracketed(calculatedWage(e, pm)));
            gl.text(row, 140, "Lohn in Auftragsdatei").withFont(font);
            gl.text(row, 163, "[ min* " + plain(pm) + " (MF) ]");
            // Minutes to working days of eight hours: 960 minutes show as 2.00.
            gl.text(row, 182, xb::alltrim(xb::str(e.gruppmin / 60 / 8, 10, 2))).withFont(font);
        } else if (wage) {
            gl.text(row, 50, sumAmount(calculatedTotal(e, pm))).withFont(font);
            gl.text(row, 66, minutes(e.gruppmin)).withFont(font);
            gl.text(row, 78, sumAmount(calculatedWage(e, pm))).withFont(font);
        } else {
            gl.text(row, 50, sumAmount(e.gruppsumme)).withFont(font);
        }
    }
    rule(5.5 + x1 + 1, true);
    const double sumRow = 5.5 + x1 + 2.5;
    gl.text(sumRow, 5, "Summe aller Titel").withFont(font);
    gl.text(sumRow, 50, sumAmount(t.gruppsummen)).withId("gruppsummen").withFont(font);
    if (longSet) {
        gl.text(sumRow, 66, bracketed(t.gruppsummen2));
        gl.text(sumRow, 88, minutes(t.minsummen)).withFont(font);
        gl.text(sumRow, 103, sumAmount(t.lohnsummen)).withFont(font);
        gl.text(sumRow, 119, bracketed(t.lohnsummen2));
    } else if (wage) {
        gl.text(sumRow, 66, minutes(t.minsummen)).withFont(font);
        gl.text(sumRow, 78, sumAmount(t.lohnsummen)).withFont(font);
    }
    // The bracket opened in this block's first text is closed by its last one, a row lower, so the
    // two texts belong together.
    if (walk.artohne > 0) {
        const double row = 5.5 + x1 + 5;
        gl.text(row, 5, "[summe von Artikeln außerhalb von Titeln").withFont(font);
        gl.text(row, 50, sumAmount(t.outside)).withId("artohne").withFont(font);
        if (wage) {
            const double c = longSet ? 88 : 66;
            gl.text(row, c, minutes(walk.artohnemin)).withFont(font);
            gl.text(row, longSet ? 103 : 78, sumAmount(walk.artohnemin * pm)).withFont(font);
            gl.text(row, longSet ? 140 : 100, "min * " + plain(pm) + "  (MF)").withFont(font);
        }
        gl.text(6.5 + x1 + 5, 5, "Diese Artikel werden in einen Ausdruck mit Titeln nicht verarbeitet.]").withFont(font);
    }
    // The distance is fixed and leaves room for the block above even when it is not drawn: with
    // three titles the button stands at 19.5.
    gl.button(6.5 + x1 + 9, 0, "OK", ui::ends(6), g<Workstation>().button1).withFont(font);
    ReadGuiOK(gl, ds.titelzeile);
}

}  // namespace veq
