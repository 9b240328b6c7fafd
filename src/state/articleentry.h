#pragma once
// The article entry: the copy it opens next and the picture dialogs' delete mark.
#include <string>

#include "state/g.h"

namespace veq {

struct ArticleEntry {
    bool isartdoppel = false;     // a copy under artschdoppel opens next
    std::string artschdoppel = std::string(15, ' ');
    bool isbilddel = false;       // "Löschen" removed the picture in this run of its dialogs
};

}  // namespace veq
