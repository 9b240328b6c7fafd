#pragma once
// A bill of quantities in the text form of GAEB DA 2000 read into the lines it gives a
// document: a text line for the project (and its currency) and for the bill, a title head
// and a title end for each area (plain text lines without titles), a line per position
// with ordinal number, quantity, unit and text, and an article line per article block.
// What follows "#end[GAEB]" is no part of the tender: passed over, and the result says
// so. A blank line says nothing and is kept nowhere. The whole file is checked before a line is made: a block that the file's end cuts off,
// an end that closes no open block, a position without ordinal number, a quantity or
// price with other characters, a quantity the document cannot hold or line numbers past
// 999999 refuse the file naming its line.
#include <optional>
#include <string>
#include <string_view>

#include "exchange/d83.h"

namespace veq::gaeb {

struct G2000Options {
    bool ansi = true;              // "ANSI-Text": the file is in code page 1252, else 850
    bool titles = true;            // "mit Titeln"
    bool longText = false;         // "mit Langtext": the long text as text lines behind the position
    bool listPriceAsSale = false;  // "Listenpreis als VK": article lines take the list price as sales price
    std::string supplier;          // "Lieferer": the supplier code of the article lines
};

D83Result read2000(std::string_view bytes, const G2000Options& options, const D83Target& target);

// A number of the file: digits with a decimal point or a decimal comma (a point before a
// comma groups thousands), a sign in front; blank is 0. None when it holds anything else.
std::optional<Quantity> number2000(std::string_view text);

}  // namespace veq::gaeb
