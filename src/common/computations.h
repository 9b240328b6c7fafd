#pragma once
// Three small computations of the masks and printouts: the wage of the entered
// minutes, the copper amount of an article, and whether a copy carries the letterhead.
#include <string_view>

namespace veq {

struct Wertmaske;

// The minutes field's rule: in the value mask (`p_minneu` true) the sums per unit and
// the line's value are recomputed; `normwert` is set when the minutes leave the
// article's norm; `minneudf` shows the wage of the minutes, rounded to cents.
bool minneu(bool p_minneu, Wertmaske& m);
// The wage of the minutes of one unit of the mask's line to the cent, as the line's LOHN
// keeps it and the mask shows it.
double minutenlohn(const Wertmaske& m);
// The value of `menge` units of the mask's line ("VK*Menge"): the quantity times its
// sales price of one unit, as precise as the line's price unit keeps it (`bpreisdf` of a
// price per 100 m, never its cent), plus the wage of one unit to the cent (minutenlohn),
// rounded once to the cent: what the paper bills for the line.
double zeilenwert(const Wertmaske& m, double menge);

// What kupfer leaves for its caller.
struct Kupfer {
    double cumdf = 0;     // units that the copper weight refers to
    double cukdf = 100;   // weight basis of the quotation
    double cufaktor = 1;  // quotation per weight unit
    double cugdf = 0;     // copper weight of cumdf units
    double cumdm = 0;     // the result: copper amount per unit
};
// The copper amount per unit of an article, from its match-code record in work area
// 13 and the copper quotation; 0 when the copper switch `cu` is "N" or the article has
// no record there.
bool kupfer(std::string_view artschlese, Kupfer& k);
// kupfer's result alone: the copper amount per unit of the article (what the print walk's
// copper surcharge reads).
double kupferJeEinheit(std::string_view artschlese);

// Sets `firma1`, the letterhead of the copy `drzahl`, from the switch `firma`: "J" it
// is printed, "N" it is not, "A" the third mode. The switch itself is left as it is.
bool firmpruef();

}  // namespace veq
