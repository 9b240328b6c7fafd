#pragma once
// The catalogue's index files of a table open exclusively in a work area, opened as its
// orders: one that is missing, damaged or on another key is built beside and renamed
// over the old one first, so that the old file stays until its successor stands. A pack
// of the area then builds them all anew and switches them with the table.
#include <string>
#include <vector>

#include "tables/catalogue.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct WantedIndex {
    std::string path;  // native, with ".ntx"
    std::string key;
    bool descending = false;
};

// The index files of `def` for the table `file` in `folder` (system form) open in `a`:
// the keys for its fields (NAME, LIEFERER) and the installation's `options`; the
// match-code orders only with `matchCodes`.
std::vector<WantedIndex> catalogueIndexes(const TableDef& def, dbf::WorkArea& a, const std::string& file,
                                          const std::string& folder, KeyOptions options, bool matchCodes);

// Opens every wanted index as an order of `a`, in the given order.
void openWantedIndexes(dbf::WorkArea& a, const std::vector<WantedIndex>& wanted);

}  // namespace veq
