#pragma once
// The document print walk as a calculation over the lines of a document: what the
// printouts of every document kind and the editor's totals run. It reads no table and
// writes none; the print pass of `anmaske1` (print/anmaske1.h) puts it between the
// tables.
#include <string>
#include <string_view>
#include <vector>

#include "common/priceunit.h"
#include "print/passvars.h"

namespace veq {

// A document line's sales price as it stores it: of one unit, or of its price unit
// (common/priceunit.h). Every walk reads a line's price here.
UnitPrice salePrice(const DocLine& l);

// What a position (kind N, R, A, L, 0, 1, 2) bills under the walk's inputs, as lineAmounts
// states it: its unit price of `per` units (a price unit's, or one unit's) with its
// material and wage, and its total. A receipt that bills a line on its own, outside any
// title and group (the cash sale's), prices it here too, so that the same line costs the
// same on every paper.
LineAmount positionAmount(const WalkInput& in, const DocLine& l);

// Walks the document: every line to the routine of its type, the blocks after the
// lines and the end block. The results and the title table are set anew; print lines
// go to `c.sink` when one is given. The caller's inputs in `c` are kept. A title still
// open where the document ends (its end line missing) is closed there as its end line
// would close it: its lines are billed, its "Summe Titel" line is listed and it stands
// in the title summary (the editor's totals of a range close the titles the range
// leaves open so). That end line is made from its start line (text and number), of no
// kind of its own, as the title model reads a title without its end line.
void walkDocument(PassVars& c, const Document& d);

// The kinds of a document's title lines, by the line's article number (ARTSCH, trailing
// blanks ignored): a title's start line ("TITELANFANG"), its end line ("TITELENDE"), one
// of the two; and the print walk's line of the title summary ("XTITELENDE"). What they
// nest into, and which title is an alternative, titleModel answers.
bool kindStartsTitle(std::string_view artsch);
bool kindEndsTitle(std::string_view artsch);
bool kindIsTitleLine(std::string_view artsch);
bool kindIsTitleSummary(std::string_view artsch);
// A group article's head line ("GRUPPENARTIKEL"): the lines of kind "J" right after it
// are its members, priced in the head.
bool kindIsGroupHead(std::string_view artsch);

// The titles of a document as its lines nest them: an end line closes the title opened
// last, so every title ends at its own end line, a sub-title's end closing the
// sub-title alone. Per line: how many titles hold it (a title's start and end lines
// held by it), and whether one of them is an alternative title (its own end line of
// kind "A"): a line inside an alternative title at any depth is shown, neither billed
// nor work. An end line no title opened is held by none. Every path that asks where a
// title ends or whether a line is billed asks this model: the print walk (paper, the
// e-invoice's lines, the editor's totals and title composition), the lines outside
// every title (linesOutsideTitles), the work a document bills (holdsWork, which the
// VAT proposal follows), the editor's ranges (summzeige.cpp rangeOf) and, through
// editor/titlelines.h, the editor's commands on an open document: the partial sum F7
// on a title's head, the keys L and W, the title block and the costing walk of the
// analyses (jobtools/anamask.cpp).
// Per start line, `end` holds the index of its own end line, the number of lines for a
// title without one and for every other line; `unclosed` the start lines of the titles
// still open where the document ends, outermost first.
// `billed` tells per line whether the paper bills it: not a line inside an alternative
// title, not an alternative or eventual position (GA "A"), not a position outside every
// title (`outside`) and not a member of a group article whose head is one of these (the
// members follow their head's lot). Every walk
// that asks whether a line counts (the paper, the bid files, the work a document bills,
// the job analysis's costing, the material order, the parts list) asks `billed`.
// `outside` tells per line of a document with titles whether it is a position no title
// holds (a line the print walk neither prints nor sums, whatever the user answers to
// the question before the print): every output leaves it out (lineAmounts bills none).
// `quantity` tells per line the quantity the paper counts: a member of a group article's
// for every unit of its head (its own times the head's, as the paper prices the members
// per unit of the head and multiplies them by the head's quantity), every other line's
// own. The print walk (a member's minutes), the bid files and the delivery note ask it.
struct TitleModel {
    std::vector<std::size_t> depth;
    std::vector<bool> alternative;
    std::vector<std::size_t> end;
    std::vector<std::size_t> unclosed;
    std::vector<bool> billed;
    std::vector<bool> outside;
    std::vector<double> quantity;
};
TitleModel titleModel(const Document& d);

// What the paper bills of each line, as the walk's inputs (the job's factors, the copper
// surcharge, the rounding, the layout and whether wages are shown) price it: every
// output takes the line's amount from here and computes none. `billed` is the title
// model's, but for a lump sum; `quantity` the
// title model's. A position (kind N, R, A, L, 0, 1, 2) costs
// round(round(price + copper) x factor) + round(wage x factor) in the full layout,
// round((round(price + copper) + round(wage)) x factor) in the short ones, the factor
// by the line's kind (0 none, 1 the first, 2 the second, every other both); its total
// is the quantity times that, to the cent, and the balancing line of a target sum
// carries the difference found. A line priced for more than one unit (`per`) costs so
// for that many units, each rounding as rundeJe rounds, and its total is the quantity
// times that over the units, to the cent. A group article's head costs the sum of its
// members' material and wages per unit of the head (its own wage in place of theirs),
// rounded once; the parts it states of that unit are its wage by the firm's rounding and
// the material the rest, so that they add up to what it bills under every rounding. The
// members cost none of their own. A lump sum ("PAUSCHALE") is printed, not summed. A
// surcharge on a range of lines ("ZULAGE") costs its share of the range (surchargeRange),
// once. Every
// other line (texts, titles, markers, a line without article number) costs nothing.
std::vector<LineAmount> lineAmounts(const Document& d, const WalkInput& in);

// A surcharge on a range of lines (a "ZULAGE" line at `line`: the range's first and last
// line numbers in BPREIS and LOHN, the percentage of the wages in MIN, of the material in
// MIN2): its first line (back to a group's head) and last line, the wages and material the
// paper bills of the range's positions (kind N, L) and group heads, per unit times their
// quantity, and the surcharge itself, to the cent. A line the paper does not sum takes
// no share: inside an alternative title, outside every title, or left out by the mark
// filter. `amounts` are the lines' own (lineAmounts without the surcharges).
struct SurchargeRange {
    std::size_t first = 0, last = 0;
    double wage = 0, material = 0, amount = 0;
};
SurchargeRange surchargeRange(const Document& d, const TitleModel& titles, const std::vector<LineAmount>& amounts,
                              std::size_t line, const WalkInput& in);

// What a bid file (an offer or a cost estimate, GAEB 90 and XML alike) makes of each
// line of a document, as the title model reads it: whether the line starts a title, ends
// one or is a title line that holds no title (an end line no title opened, a title line
// without a line number), which title holds it, whether it is billed (the title
// model's `billed`) and what the paper bills of it under the walk's inputs `pricing`
// (lineAmounts). A title left open ends with the document.
enum class BidTitleMark { none, start, end, orphan };
struct BidLine {
    BidTitleMark title = BidTitleMark::none;
    // A start line's own end line (the number of lines for a title left open), an end
    // line's start line.
    std::size_t partner = 0;
    // The start line of the innermost title that holds the line (a title's start and
    // end lines held by the title around it); the number of lines for a line outside
    // every title.
    std::size_t holder = 0;
    bool billed = true;
    // A position no title holds: neither printed nor summed, no row of any bid.
    bool outside = false;
    // The line's quantity, price of one unit and total as the paper bills them
    // (lineAmounts; the paper states the price of a price unit, the unit price here is
    // that over the units).
    double quantity = 0, unit = 0, amount = 0;
};
std::vector<BidLine> bidLines(const Document& d, const WalkInput& pricing = WalkInput{});
// What a print line carries to the next page (the form's "Übertrag"): its total, none
// for a title's line (its head, its sum, a line of the title summary) and for a line
// shown, not billed (an alternative position, a line inside an alternative title).
double carriedAmount(const PrintLine& l);

// The printed position numbers of the lines that lie outside every title of a
// document with titles: they are neither printed nor summed.
std::vector<std::string> linesOutsideTitles(const Document& d);

// Whether the document bills work, not goods alone: a billed line (a quantity, neither
// an alternative position nor inside an alternative title, no marker line) of a wage
// article (GA "L") or with fitter minutes, or a billed print line the walk gives a
// wage share (ISTLOHN, as the labour costs stated apart sum them).
bool holdsWork(const Document& d);

// The VAT rate of the service-date split: 16 from 01.07.2020 to 31.12.2020, else 19.
double serviceDateRate(xb::Date arbdatum);

}  // namespace veq
