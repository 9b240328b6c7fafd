#pragma once
// The repricing of one document from the masters: every article line gets list, net and
// sales price, calculation factor, minutes and wage from the article master, its
// discount and calculation groups, the job and the firm; wage lines their article's
// minute price and minutes; "E" lines their wage. The keys for which the masters hold
// no price, and those no master knows, are listed and printed on request.
#include <string>
#include <vector>

#include "jobtools/repricing.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The lines of one run: the new values and the lines without price data, each as
// "APOS ARTSCH " (6 + 1 + 15 + 1 characters).
struct Repricing {
    std::vector<repricing::LineChange> changes;
    std::vector<std::string> fehlart;
};

// The new values of every line of the document (work area 8, walked in line order) for
// the job on which VORDAT stands; writes nothing.
Repricing repriceLines(dbf::WorkArea& doc);

// The count line of the list ("Bei 1 Artikel ...", "Bei 23 Artikeln ...").
std::string unpricedCount(std::size_t fehler);
// The list's print work table PNEUPREI filled with four entries a record, every entry
// printed; the table stays open exclusive in work area 111. False when it can't be taken.
bool fillUnpricedList(const std::vector<std::string>& fehlart, const std::string& vorgang);

// The menu action "~Preis- und Lohnaktualisierung aus Artikelstammdaten".
void neupreis();

}  // namespace veq
