#pragma once
// What the callers of the value mask hand it for one line, beside the document context's
// article number (`artschdf`), its "line keeps its article" (`voreinkor`) and minute
// price (`pmindf`), and the article master standing on the article: the values the mask
// writes into the line when it starts, the values of the entry dialog, and the values a
// corrected line or the plain article take-over carries into it.
#include <string>

#include "xb/date.h"

namespace veq {

// The stored values of a line that keeps its article.
struct Zeilenwerte {
    double apos = 0, menge = 0, min = 0, min2 = 0, lohn = 0, lpreis = 0, bpreis = 0, npreis = 0, spreis = 0, kf = 0;
    std::string epos, teil, artsch, lieferer, arttext1, arttext2, ga, me, m, bild;
    xb::Date spreisbis;
};

// The article values of the plain take-over: the article's, or the own-article defaults.
struct Artikelwerte {
    std::string rg = "EI9999", kg = "EI9999";
    std::string arttext1, arttext2, me = "     ", wg = " ", lieferer = "  ";
    double npreis = 0, bpreis = 0, lpreis = 0, min = 0;
};

struct Maskenwerte {
    double menge1df = 1;                      // quantity, written into the line at the start
    std::string epos1df = std::string(15, ' ');  // position number
    std::string ga1df = "N";                  // record kind
    double bpreisdf = 0, npreisdf = 0;        // the mask's sales- and net-price entries
    double kgsatzdf = 0, bpnormal = 0, lpreis = 0;
    int rund = 1;
    bool artauswahl = false, artschneuex = false, liefex = false, xfleer = false;
    std::string bild = std::string(50, ' '), bildtext = std::string(50, ' ');
    bool zeileGesetzt = false;                // `zeile` holds the line's values
    Zeilenwerte zeile;
    Artikelwerte artikel;
};

}  // namespace veq
