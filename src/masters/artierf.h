#pragma once
// Entering and correcting articles: the article number asked (the article search checks
// it and settles the supplier), the article found or a new own article made with its
// defaults, and the dialog of its record type; a copy asked for opens next.
namespace veq {

void artierf();

}  // namespace veq
