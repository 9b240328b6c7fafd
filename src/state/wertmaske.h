#pragma once
// The working values of the value mask of a document line: what its callers (the
// position entry, the take-overs of the article search, the imports) set before they
// call it, what the mask computes while it is built and edited, and what the callers
// read afterwards. The price routines of the mask work on them without a dialog too.
#include <string>

#include "state/g.h"

namespace veq {

struct Wertmaske {
    // Set by the caller before the mask (the line itself is the current record of the
    // document's work area).
    std::string ga1df = "N";       // record kind of the line as the caller decided it
    std::string epos1df;           // printed position number
    double menge1df = 1;           // quantity
    bool keyq = false;             // the article data of the line are read again (key Q)
    bool artschneuex = false;      // set by the mask when it puts a new article key into the line
    bool liefex = false;           // the document has the field LIEFERER
    bool pe2ex = false;            // the article master has the field PE2
    double auswahl2 = 0;           // search method chosen last in the article search, 0 none
    bool wahllese = false;         // lines are taken over one after the other (no early end)
    bool wahlf7 = false;           // store the line without showing the mask
    double menge = 0;              // quantity of the line, for the line value

    // Prices, factors and groups.
    double lpreis = 0;             // list price of the article as the mask started
    double npreis = 0;             // net price of the article
    double npreisdf = 0;           // net price per unit (entry)
    double bpreisdf = 0;           // material sales price per unit (entry)
    double bpreisdfalt = 0;        // the sales price as the mask was built
    double bpnormal = 0;           // normal sales price
    double kf = 0;                 // calculation factor of the line
    double kgsatz = 0;             // factor of the calculation group
    double kgsatzdf = 0;           // calculation factor (entry)
    double kfnorm = 0;             // normal calculation factor
    double rgsatz = 0;             // discount factor of the discount group
    double rgsatzdf = 0;           // discount factor shown
    double artnpreis = 0;          // net price of the article per unit
    double normpreis = 0;          // normal net price
    double spreisdf = 0;           // special price of the article
    double stdlohn = 0;            // hourly rate of a wage article
    double pe = 1, pe2 = 1;        // price units of the article
    double pedf1 = 1;              // price unit of the net price, never 0
    double preisje = 1;            // units the line's prices are stated for (a price per 100 m)
    std::string rg, rgdf, kg, kgdf;  // discount and calculation group, and as shown
    std::string wg;                // product group
    std::string tkz1;              // type code of the article
    std::string arttext1, arttext2, lieferer, me;
    double kfaktzeige = 0;         // factor of a free line
    std::string kfaktzeigstr = std::string(15, ' ');
    std::string lpvkdfalt;         // list-price switch as the mask found it
    bool gleichkor = false;        // ask for the supplier also when correcting
    bool artauswahl = false;       // an article was chosen in a search
    bool artbex = false;           // ARTIKELB holds the article
    bool eartikel = false;         // the article master stands on an article "E"

    // Minutes and wage.
    double min = 0;                // the article's minutes
    double mindf = 0;              // minutes per unit (entry)
    double pmindf = 0;             // minute price (entry)
    double pminnorm = 0;           // normal minute price
    std::string minneudf;          // display text of the wage of the minutes

    // Copper of the article.
    double cum = 0, cug = 0, cumdf = 1, cukdf = 100, cugdf = 0, cufaktor = 1, cumdm = 0;

    // Norm flags and the sums per unit.
    bool vorg = false;             // a value mask runs
    bool normwert = false;         // a value of the line differs from its normal value
    double gesmenge = 0;           // value of the line: quantity x (sales price + wage)
    double rundzahl = 0;           // total per unit, or its normal value
    double rundzahl2 = 0;          // wage per unit
    double rundzahl3 = 0;          // total per unit
    double rundzahl4 = 0;          // normal total per unit
};

}  // namespace veq
