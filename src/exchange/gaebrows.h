#pragma once
// The rows of the export work table GAEB9084: the open document's lines in the form the
// GAEB 90 writers read them. An offer (D84) gets a row per title start ("T2"), title end
// ("T3"), text line ("TX"), position (blank) and second text line of a position ("26");
// a cost estimate (D82) a row per position, with a quantity or without, and per other
// line with a quantity ("N" or "A"), and per title end ("E"). Where a title starts and
// ends and whether a line is billed the title model tells (bidLines of print/walk.h): a
// position it does not bill (an alternative or eventual one, or one inside an
// alternative title) is an alternative ("A") of every file, offered, in no total; a title
// left open ends with the document, an end line no title opened gives no row, nor does a
// line the end block reads (a discount, overhead or project marker and its texts). A row
// carries the quantity the paper counts (the title model's): a group article's member
// its quantity for the whole head, so that its total is what the paper bills of it.
#include <string>
#include <vector>

#include "exchange/gaeb90records.h"
#include "print/passvars.h"

namespace dbf {
class WorkArea;
}

namespace veq::gaeb {

// What the export reads of a document line.
struct DocLine {
    double apos = 0;   // the line number
    std::string epos;  // as stored, trailing blanks included
    std::string artsch, text1, text2, ga, me;
    double menge = 0, bpreis = 0, lohn = 0;
    double min = 0, min2 = 0;  // a surcharge's percentages of the wages and the material
    double pe2 = 0, bpreis2 = 0;  // a price unit and the sales price of it (common/priceunit.h)
};
// The document's lines in line order.
std::vector<DocLine> docLines(dbf::WorkArea& doc);
// The lines as the print walk reads a document (what the paper bills of them:
// print/walk.h, print/documentamounts.h).
Document documentOf(const std::vector<DocLine>& lines);
// The lines with every position numbered, as a bill needs it: a position with a quantity
// but without an ordinal number (a line typed in the editor) gets the first number from 1 up that no
// other position of its title holds, behind its title's number ("01.3"); the numbers
// the document gives stay.
std::vector<DocLine> numbered(std::vector<DocLine> lines);

// The positions under the tender's own numbers. A document read before an item's index
// was kept apart holds the two joined ("01.0010a", "01.00401" for 0010 with index a, 0040
// with index 1). The item width is learnt from the own parts of digits alone: the
// narrowest written with leading zeros ("0010"), else the one width all share ("1000",
// "1010"; "1", "2"). Where it is known, a number one character wider is split into the
// number and its index ("01.0010 a", "1.2 a"). Where it is not (no part of digits alone,
// or parts of several widths without leading zeros: 10 … 90, 100, each standing whole), a
// part in the joined shape ("0010a", "100a") is named. So is a number that can't be the
// tender's: wider than the item width and an index, or one that split would stand beside
// the same number and index. Such a document is read from the tender again: no bid is
// written under numbers it lacks.
struct JoinedNumbers {
    std::vector<DocLine> lines;
    std::vector<std::string> unanswerable;  // numbers as the document holds them
};
JoinedNumbers answeredNumbers(std::vector<DocLine> lines);

struct ExportRow {
    std::string id, oz, epos, kurztext, art, einheit;
    double menge = 0, ep = 0, gb = 0;
};

// The offer's rows. The ordinal numbers are the document's own ("01.02.0010"); an
// alternative's total is 0, it is offered but not summed. Each position carries the unit
// price and total the paper bills under the walk's inputs `pricing` (the job's factors,
// the copper surcharge, the rounding: lineAmounts of print/walk.h); a lump sum the paper
// prints and does not sum is an alternative; a position no title holds has no row.
std::vector<ExportRow> rows84(const std::vector<DocLine>& lines, const WalkInput& pricing = WalkInput{});
// The cost estimate's rows; a bill of quantities (`islv`) carries no prices. An
// alternative carries its total, which no sum takes. Prices as rows84 gives them.
std::vector<ExportRow> rows82(const std::vector<DocLine>& lines, bool islv, const WalkInput& pricing = WalkInput{});

// The numbering of the document: each level as wide as its widest part over the numbers
// of its titles and positions, the position part as its positions' widest own part, an
// index column where a position carries an index. For an offer a "-" counts as a ".", so
// 01-001 and 01.001 give the same ordinal number.
Scheme scheme84(const std::vector<DocLine>& lines);
Scheme scheme82(const std::vector<DocLine>& lines);
// A number of an offer's row with "-" read as "." and without blanks around it.
std::string dotted(const std::string& number);

// The rows into the open work table and back, fields matched by name.
void putRows(dbf::WorkArea& table, const std::vector<ExportRow>& rows);
std::vector<ExportRow> readRows(dbf::WorkArea& table);

}  // namespace veq::gaeb
