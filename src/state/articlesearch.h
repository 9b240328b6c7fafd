#pragma once
// The article search: what its callers hand to it when they reach it by name, what it
// hands back (the chosen article, its groups and factors), and the state of the browse's
// read-in and collect keys.
#include <string>

#include "state/g.h"

namespace veq {

struct ArticleSearch {
    // The call by name: the key typed (15 characters) and whether an empty key ends an
    // entry loop (the group article dialog); the answer of the last call.
    std::string sartsuchdf = std::string(15, ' ');
    bool keinleersuch = false;
    bool answer = true;

    // The chosen article.
    std::string rg, kg, rgdf, kgdf;           // its discount and calculation groups
    double rgsatzdf = 1, kgsatzdf = 1;        // their factors (1 when a group is missing)
    double kgsatz = 1;                        // calculation factor of a customer article
    std::string tkz1df, ltkzdf;               // its record type TKZ1 ("L" wage article)
    std::string artikeldatei;                 // alias the caller takes a customer article from
    double artrecno = 0;                      // record of the article taken on a direct hit
    std::string liefererdf;                   // "EI" for the own-article key

    // The document line the search started from (work area 8).
    double mengedf = 0;
    std::string eposdf, gadf;

    // The paths taken (the accepted method is the value mask's auswahl2).
    bool artauswahl = false;                  // a method was accepted
    bool sfindersuche = false;                // a full-text search ran
    bool volltextfehler = false;              // the full-text search found nothing
    bool xfindersuche = false;
    bool grende = false;                      // the group article's component entry ends

    // The browse.
    bool f7lese = true;                       // the read-in buttons are shown
    std::string sortzeige = std::string(60, ' ');
    std::string calias1, calias;              // alias of the browsed table, of the detail's caller

    // The read-in (F7) and collect (F8) keys; the collected list is RunState's
    // wahlarr and wahlmenge, the take-over's switch wahllese and the F7 flag wahlf7 the
    // value mask's.
    bool wahlf8 = false;
    bool f7used = false;                      // F7 wrote a line during this search
    bool akeyf7del = true;                    // the next F7 overwrites the current line
    double wahlvar = 0;                       // collected entries
    std::string wahlalt = std::string(15, ' ');
    std::string walief = std::string(2, ' '); // supplier of the article last read in
    std::string arttext1df, arttext2df, tkz1, me;
    double lpreisdf = 0;

    // The full-text dialog.
    std::string suche1 = std::string(30, ' '), suche2 = std::string(30, ' ');
    std::string lieferdf = "  ", lieferex = "  ";
    double volltexttreffer = 0;               // hits of the last full-text search in ARTTEMP
};

}  // namespace veq
