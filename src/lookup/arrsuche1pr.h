#pragma once
// The paged text search over the article master: the records whose article text 1,
// article text 2 or article key (by `art12` "1", "2" or "0") begins with a start text,
// holding one or both of two terms in their texts.
#include <string>

namespace veq {

// Asks the start text (proposed from `artschdf`), the terms, their join and the limit,
// scans only the index range of the start text, lists the hits and lets the user pick
// one by its number; a picked article is the current record of work area 1 (order 1)
// with `esca` and `escdel` off. True.
bool arrsuche1pr(const std::string& art12, const std::string& artschdf);

}  // namespace veq
