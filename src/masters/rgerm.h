#pragma once
// The discount groups of one supplier derived from its articles: each group's factor is
// the net price's share of the list price, and on request the calculation
// groups get one uniform factor or the factor that leads back to the list price. The
// articles are read first and the groups written in one step afterwards, so that Esc
// during the long read changes nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "masters/masterlist.h"

namespace veq {

struct ArticlePrice;

// What the articles gave for one group: its factor, and whether articles disagreed.
struct DerivedGroup {
    std::optional<double> factor;  // none: the group is only made where missing
    bool disagree = false;
};
struct Derivation {
    std::map<std::string, DerivedGroup> rg, kg;  // by code
    long articles = 0;   // articles of the supplier read
    long skipped = 0;    // without a usable code or price, or a factor out of range
};

// The discount factor of one article: its net price ÷ its list price, both of its price
// unit (articlePrice); none without list or net price.
std::optional<double> derivedFactor(const ArticlePrice& p);

// The articles of `lieferdf` read by ARTLIEF. `uniform` (the uniform factor) or
// `toListPrice` decide the calculation factors; neither: none. Stopped by `cancelled`:
// false.
bool deriveGroups(const std::string& lieferdf, std::optional<double> uniform, bool toListPrice, Derivation& d,
                  const CancelToken& cancelled);

// Writes the groups the articles agreed on (a missing one appended with its code as
// description); those they disagreed on are left as they are and named. False when a
// lock or an append was given up.
bool writeDerivedGroups(const Derivation& d, std::vector<std::string>& disagreeing);

// The menu's "Rabattgruppen aus ~Artikeldatei ermitteln".
void rgerm(const CancelToken& cancelled = escPressed);

}  // namespace veq
