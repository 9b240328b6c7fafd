#pragma once
// The article entry: what it hands to the article search and what the search leaves
// for it, beside the document context's article number and supplier.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct ArticleEntry {
    std::string tkz1df = "A";     // record type of the article the search took last
    std::string ltkzdf = " ";     // record-type marker of the last article dialog
    bool volltextfehler = false;  // the search's full-text search found nothing
    bool isartdoppel = false;     // a copy under artschdoppel opens next
    std::string artschdoppel = std::string(15, ' ');
    // The lines of an article's dimension text as its gatherer collects them (slots of 20
    // blanks), the values of its insertion lines, and one more than the lines collected.
    std::vector<std::string> dimenstext, erstext;
    double sx = 1;
    bool isbilddel = false;       // "Löschen" removed the picture in this run of its dialogs
};

}  // namespace veq
