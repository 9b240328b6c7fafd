#pragma once
// The lookup of a key typed into the article field of a document line.
#include <string>

namespace veq {

struct SuchtextResult {
    std::string suche1;    // the key as typed
    bool artex = true;     // false: neither an article key nor a second article number
    bool grfound = false;  // found in the article master, or the text-line key word
    std::string sartsch;   // the line's stored key, later the key found by a second number
    double bpreisdf = 0, npreisdf = 0;  // found by a second number: list and net price
};

// Leaves line-type key words alone, puts the article master past its end for
// "TEXTZEILE", seeks an article key (asking for the supplier when several carry it) and
// tries any other key as a second article number in ARTIKELB. The article found is the
// current record of work area 1; its key and texts go to `artschdf`, `arttext1df` and
// `arttext2df` when it was found by a second number.
SuchtextResult suchtext(const std::string& sartschdf);

}  // namespace veq
