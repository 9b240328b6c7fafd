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
// binding); from then on every change of an article is carried into it.
void bindArticleIndex();
// The bound index, open: bound first when no live binding exists, and a missing or
// damaged index file built anew from the article master, with the progress window (a
// build reads every article, so changes made before it are in). nullptr when the article
// master is not open or the index cannot be built (said in the message window).
XFinder* articleIndex();

// Fills ARTTEMP (work area 200, made from its layout with its five indexes when missing)
// with the articles whose words begin with each word of `terms` and whose supplier is
// `lieferex` (two blanks: every supplier), the first `cap` of them in record order; the
// table shows nothing else. Answers the number of hits; ARTTEMP stays open in work area
// 200, in order 1 at the top.
long fillArttemp(const std::vector<std::string>& terms, const std::string& lieferex, long cap = kFullTextHitMax);

// Builds the word index anew from the article master in work area 1, with the progress
// window: after a pack the record numbers it holds are no longer the articles'. A failed
// build removes the index file, saying so, so that the next search builds it. Answers
// whether it was built; false too when the article master is not open.
bool artschreibe();

// The full-text search by name: the terms suche1 and suche2 and the supplier lieferex of
// the article search into ARTTEMP; the hits go to volltexttreffer, and a search that
// reached the cap says so. Answers true.
bool volltext();

}  // namespace veq
