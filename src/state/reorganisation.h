#pragma once
// What the callers of the article reorganisations hand them by name: whether duplicates
// go (the restore of a supplier's article backup asks for it, the removals do not).
#include <string>

#include "state/g.h"

namespace veq {

struct Reorganisation {
    std::string doppel = "N";  // "J": duplicate articles and text lines are removed
};

}  // namespace veq
