#pragma once
// The paged text search over the article master: the records whose article text 1,
// article text 2 or article key (by `art12` "1", "2" or "0") begins with a start text,
// holding one or both of two terms in their texts.
#include <string>
#include <vector>

namespace veq {

struct StartTextHit {
    std::string artsch, arttext1, arttext2;  // as stored
};
struct StartTextScan {
    std::vector<StartTextHit> hits;
    long examined = 0;
};

// Scans the article master in work area 1 in the order of the method `art12` from the
// first key that begins with `start` (trimmed; empty: from the top) while the key begins
// with it: a record is a hit when term `t1` or `t2` (trimmed, upper case; blank ones do
// not count) stands in its article text 1 or 2, both of them when `linked`. Stops at
// `suchmax` hits or at Esc, with a progress window; leaves order 1.
StartTextScan startTextScan(const std::string& art12, const std::string& start, const std::string& t1,
                            const std::string& t2, bool linked, double suchmax);

// Asks the start text (proposed from `artschdf`), the terms, their join and the limit,
// scans only the index range of the start text, lists the hits and lets the user pick
// one by its number; a picked article is the current record of work area 1 (order 1)
// with `esca` and `escdel` off. True.
bool arrsuche1pr(const std::string& art12, const std::string& artschdf);

}  // namespace veq
