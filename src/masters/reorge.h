#pragma once
// The reorganisations of the article tables, after a large deletion, a restore and in
// the reorganisation run: each takes its table exclusively from open to close, removes
// the deleted records (and, when asked, the duplicates) and builds every index file of
// the catalogue, table and indexes switching as one change of files, so that a kill or
// a full disk leaves the old table with its indexes or the new one with its own. A
// table another workstation holds is left as it is, and the user is told.
#include <cstdint>
#include <string>
#include <vector>

#include "data/catalogueorders.h"

namespace veq {

struct ProgressRef;

struct ReorgeOptions {
    // Of each group of equal records only the one of the latest DATUM stays, on equal
    // dates the lowest record number (articles: ARTSCH and LIEFERER; match codes: ARTSCH;
    // long texts: LIEFERER, LTNR, ZNR; dimension texts: LIEFERER, ARTSCH, ZNR).
    bool doppel = false;
    // The caller's progress bar, moved one step; none: no step.
    const ProgressRef* progress = nullptr;
    // artreorge: the pack renumbers the articles, so the article word index and, where
    // it exists, the article text file are written anew over them (the run leaves that
    // to its closing steps).
    bool searchFiles = true;
};

struct ReorgeResult {
    std::string table;  // as shown: "ARTIKEL"
    bool done = false;
    bool held = false;     // another workstation has it open: the caller's run stops there
    bool missing = false;  // the table file does not exist
    std::uint32_t before = 0, after = 0;
    long duplicates = 0;
    int indexes = 0;
    std::string failure;  // why the table stayed as it was
};

// ARTIKEL, work area 1; afterwards ARTIKEL stays open shared in its area when the search
// files were written.
ReorgeResult artreorge(const ReorgeOptions& options = {});
ReorgeResult artbreorge(const ReorgeOptions& options = {});  // ARTIKELB, work area 13
ReorgeResult dimreorge(const ReorgeOptions& options = {});   // DIMTEXT, work area 12
ReorgeResult langreorge(const ReorgeOptions& options = {});  // LANGTEXT, work area 11
// The index files a reorganisation of the table `name` builds, for the table (or a
// new one of its fields) open in `a`.
std::vector<WantedIndex> reorgeIndexes(const std::string& name, dbf::WorkArea& a);

ReorgeResult rgreorge();                                     // RG, work area 5
ReorgeResult kgreorge();                                     // KG, work area 4

}  // namespace veq
