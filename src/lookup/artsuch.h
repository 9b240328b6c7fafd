#pragma once
// The article lookup behind every article key field: from the key typed it ends a group
// article's component entry, picks a customer-specific article, takes the article the
// key names, makes the current document line a free own article, or asks for a method
// and shows the article browse (or the full-text search and its result) and takes the
// chosen article over with its group factors.
#include <string>

namespace veq {

// The article key of a free own article.
inline const std::string kOwnArticle = "E" + std::string(14, ' ');

// The names under which the search reaches the line entry's functions.
inline constexpr const char* kKdartsuch = "kdartsuch";
inline constexpr const char* kArtlese = "artlese";

// `sartsuchdf`: the key typed (15 characters); `keinleersuch`: an empty key ends the
// caller's entry loop instead of opening the browse. The chosen article comes back in
// `artschdf`/`artsuchdf`, `welief`, the groups and factors, `tkz1df` and as the current
// record of work area 1 (the first supplier of the key); a cancel sets `esca`. Answers
// false when the browse was cancelled, otherwise true.
bool artsuch(const std::string& sartsuchdf, bool keinleersuch = false);

}  // namespace veq
