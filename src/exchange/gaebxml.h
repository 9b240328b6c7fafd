#pragma once
// The GAEB DA XML 3.3 twin of a GAEB 90 export (X84 beside a D84, X82 beside a D82),
// written from the same rows: the title levels of the ordinal numbers as nested
// categories, the positions as items (under their own number and the index the document
// carries apart, exchange/itemindex.h) with quantity, unit, unit price and total, their
// texts as outline and detail text, text blocks as remarks. UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/gaeb90records.h"
#include "exchange/gaebrows.h"

namespace veq::gaeb {

// `phase` "84" or "82"; `name` names the bill (the file's base name). A `discount` on the
// whole bill (the paper's discount line, an amount above 0) stands in the bill's totals
// as its absolute discount and the total after it.
std::string xmlTwin(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme,
                    std::string_view phase, std::string_view name, double discount = 0);

}  // namespace veq::gaeb
