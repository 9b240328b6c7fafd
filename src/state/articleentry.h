#pragma once
// The article entry: the copy it opens next, the picture dialogs' delete mark, and the
// lines of an article's dimension text as its gatherer hands them over.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct ArticleEntry {
    bool isartdoppel = false;     // a copy under artschdoppel opens next
    std::string artschdoppel = std::string(15, ' ');
    // The lines of an article's dimension text as its gatherer collects them (slots of 20
    // blanks), the values of its insertion lines, and one more than the lines collected.
    std::vector<std::string> dimenstext, erstext;
    double sx = 1;
    bool isbilddel = false;       // "Löschen" removed the picture in this run of its dialogs
};

}  // namespace veq
