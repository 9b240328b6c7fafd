#pragma once
// The word index of the article master (veqpfad + "artikel.WRT" over ARTSCH, ARTTEXT1
// and ARTTEXT2) bound to work area 1, and the full-text result table ARTTEMP that a
// search over it fills.
#include <string>
#include <vector>

namespace veq {

class XFinder;

inline constexpr long kFullTextHitMax = 50000;

// Binds the word index to the article master in work area 1 (replacing an earlier
// binding); from then on every change of an article is carried into it. A missing or
// damaged index file is built anew, with the progress window.
void bindArticleIndex();
// The bound index, bound first when work area 1 holds the article master and no live
// binding exists; nullptr when the article master is not open.
XFinder* articleIndex();

// Fills ARTTEMP (work area 200, made from its layout when missing) with the articles
// whose words begin with each word of `terms` and whose supplier is `lieferex` (two
// blanks: every supplier), at most kFullTextHitMax, in record order, and builds its
// five indexes. Answers the number of hits; ARTTEMP stays open in work area 200.
long fillArttemp(const std::vector<std::string>& terms, const std::string& lieferex);

}  // namespace veq
