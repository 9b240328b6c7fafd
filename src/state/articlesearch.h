#pragma once
// The article search: what its callers hand to it when they reach it by name and what it
// hands back beside the document context's article number and supplier.
#include <string>

#include "state/g.h"

namespace veq {

struct ArticleSearch {
    // The call by name: the key typed (15 characters) and whether an empty key ends an
    // entry loop.
    std::string sartsuchdf = std::string(15, ' ');
    bool keinleersuch = false;

    // The chosen article's record type TKZ1 ("L" wage article).
    std::string tkz1df, ltkzdf;
    bool volltextfehler = false;  // the full-text search found nothing
};

}  // namespace veq
