#pragma once
// The records of an offer (D84) and of a cost estimate (D82) written from the rows of
// the export work table, each with the row of the transfer list's table GAEB84 that
// carries it: in file order, numbered from 1.
#include <string>
#include <vector>

#include "exchange/gaeb90records.h"
#include "exchange/gaebrows.h"

namespace veq::gaeb {

// A row of GAEB84: the record and what the transfer list shows of it. The list shows
// the rows whose LINK is "1" (positions, their second text, titles, text blocks).
struct ListRow {
    std::string gaeb;
    bool p = false;
    std::string link;
    double lfd = 0;
    ExportRow values;
};

struct Written {
    std::vector<ListRow> rows;
    double sum = 0;        // of the positions' totals, as record 99 carries it
    long positions = 0;
};

// Throws NotWritable when a value does not fit its columns. With `listPrices` false the
// list's position rows carry no prices; the file always does (an offer is a bid).
// `gaeb84` and `gaeb82`.
Written writeD84(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme, bool listPrices);
Written writeD82(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme);

// The file: every record with CR LF, in code page 850.
std::string fileBytes(const Written& w);

}  // namespace veq::gaeb
