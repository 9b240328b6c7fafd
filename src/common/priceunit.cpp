/*
 * Turns the price fields of articles and document lines into prices for a number of units and back
 * into the fields a table stores. Reading ends in articlePrice or storedPrice, which choose the
 * stored figure that counts; writing starts from storedArticlePrice or linePrices. For lines, the
 * precise price and its cent rounding are made as a pair, because the next read accepts the
 * precise one only while the two agree. The overloads for work areas, record buffers and mask
 * lines fetch or put fields around the same arithmetic.
 */
#include "common/priceunit.h"

#include <algorithm>
#include <cmath>

#include "common/maskline.h"
#include "common/recordbuffer.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/number.h"

namespace veq {

namespace {

double cent(double x) { return xb::round(x, 2); }

// The stored price of one unit is the cent rounding of the precise one.
bool roundsTo(double per, double precise, double ofOne) { return std::abs(cent(precise / per) - ofOne) < 0.001; }

// A missing field reads as 0, which the price functions take as no price unit, so tables of an
// older layout need no branch of their own.
double number(const dbf::WorkArea& a, std::string_view field) {
    return a.hasField(field) ? fieldNumber(a, field) : 0;
}

// What a table stores of a price of `per` units (above 1): that price to four places and
// the price of one unit to the cent.
struct StoredPrice {
    double precise = 0, ofOne = 0;
};
StoredPrice priceToStore(double per, double price) {
    // The cent price is taken from the already rounded price, the same quotient roundsTo forms on
    // reading: 12.34567 per 100 is kept as 12.3457 and 0.12.
    const double precise = xb::round(price, 4);
    return {precise, cent(precise / per)};
}

}  // namespace

double priceAmount(const UnitPrice& price, double quantity) {
    // Only the finished amount is rounded: 250 units at 12.34 per 100 cost 30.85, where a unit
    // price cut to 0.12 first would give 30.00.
    return cent(quantity * price.price / (price.per > 0 ? price.per : 1));
}

UnitPrice priceFor(const UnitPrice& price, double per) {
    const double units = per > 1 ? per : 1;
    return {units, price.ofOne() * units};
}

UnitPrice storedPrice(double per, double precise, double ofOne) {
    // With 12.3457 per 100 beside 0.12 the precise price stands; once the 0.12 has become 0.15,
    // the answer is 0.15 for one unit. The test of per comes first and keeps a PE2 of 0 out of the
    // division.
    if (per > 1 && roundsTo(per, precise, ofOne)) return {per, precise};
    return {1, ofOne};
}


ArticlePrice inUnit(const ArticlePrice& p, double per) {
    const double from = p.per > 0 ? p.per : 1;
    if (per <= 0) per = 1;
    // An equal unit returns early, so the prices pick up no floating-point error from dividing and
    // multiplying back.
    if (per == from) return p;
    return {per, p.list / from * per, p.net / from * per};
}

// A PE above 1 wins even when PE2 is filled as well.
bool secondPriceUnit(const StoredArticlePrice& s) { return s.pe2 > 1 && s.pe <= 1; }

ArticlePrice articlePrice(const StoredArticlePrice& s, double discount) {
    const bool second = secondPriceUnit(s);
    ArticlePrice p;
    p.per = second ? s.pe2 : (s.pe > 1 ? s.pe : 1);
    p.list = second ? s.lpreis2 : s.lpreis;
    p.net = second ? s.npreis2 : s.npreis;
    const double byDiscount = xb::round(p.list * discount, 4);
    // A list price of 12.35 per 100 at a factor of 0.55 gives 6.7925; a stored net of 6.79 is its
    // cent and becomes 6.7925, while a net of 6.50 was set otherwise and stays. A price for one
    // unit keeps its cents.
    if (p.per > 1 && p.list != 0 && std::abs(cent(byDiscount) - p.net) < 0.001) p.net = byDiscount;
    return p;
}

ArticlePrice articlePrice(const dbf::WorkArea& art, double discount) {
    return articlePrice(StoredArticlePrice{number(art, "PE"), number(art, "PE2"), number(art, "LPREIS"),
                                           number(art, "NPREIS"), number(art, "LPREIS2"), number(art, "NPREIS2")},
                        discount);
}

StoredArticlePrice articlePriceFields(const RecordBuffer& art) {
    auto n = [&art](const char* f) { return art.has(f) ? art.number(f) : 0; };
    return {n("PE"), n("PE2"), n("LPREIS"), n("NPREIS"), n("LPREIS2"), n("NPREIS2")};
}

ArticlePrice articlePrice(const RecordBuffer& art, double discount) {
    return articlePrice(articlePriceFields(art), discount);
}

double netOfOnePiece(const dbf::WorkArea& art) {
    // The factor 1 makes the product the list price itself, so no discount is worked into the net.
    // The unit returned is at least 1, so the division below never meets zero.
    const ArticlePrice p = articlePrice(art, 1);
    return cent(p.net / p.per);
}

StoredArticlePrice storedArticlePrice(const ArticlePrice& p, bool secondUnit) {
    const double per = p.per >= 1 ? xb::round(p.per, 2) : 1;
    if (!secondUnit) return {per, 0, cent(p.list), cent(p.net), 0, 0};
    // 12.35 list and 6.79 net per 100 become PE 1, PE2 100, LPREIS 0.12, NPREIS 0.07, LPREIS2
    // 12.35 and NPREIS2 6.79. With a unit of 1, PE2 is 1 and secondPriceUnit reads LPREIS and
    // NPREIS instead, which then hold the same prices.
    return {1, per, cent(p.list / per), cent(p.net / per), cent(p.list), cent(p.net)};
}

namespace {

// The fields of a stored price with their decimals, those of the second price unit
// only where the table has PE2.
std::vector<std::pair<const char*, xb::Value>> fieldValues(const StoredArticlePrice& s, bool hasSecond) {
    std::vector<std::pair<const char*, xb::Value>> out = {
        {"PE", xb::Value(s.pe, 0)}, {"LPREIS", xb::Value(s.lpreis, 2)}, {"NPREIS", xb::Value(s.npreis, 2)}};
    if (hasSecond)
        out.insert(out.end(), {{"PE2", xb::Value(s.pe2, 2)},
                               {"LPREIS2", xb::Value(s.lpreis2, 2)},
                               {"NPREIS2", xb::Value(s.npreis2, 2)}});
    return out;
}

bool hasSecond(const dbf::WorkArea& a) { return a.hasField("PE2") && a.hasField("LPREIS2") && a.hasField("NPREIS2"); }
bool hasSecond(const RecordBuffer& b) { return b.has("PE2") && b.has("LPREIS2") && b.has("NPREIS2"); }

}  // namespace

namespace {

// Whether the fields of the second price unit are to be written: in its form, and in
// the other where they hold a second price unit that is no longer the article's (a
// PE2 of 0 or 1 beside blank second prices says nothing and stays).
template <class Record>
bool writesSecond(const Record& art, bool second, double pe2, double list2, double net2) {
    // Going back to the first form must overwrite an old PE2 with 0: left at 100 beside a PE of 1,
    // it would make articlePrice read the outdated second prices.
    return hasSecond(art) && (second || pe2 > 1 || list2 != 0 || net2 != 0);
}

}  // namespace

void putArticlePrice(dbf::WorkArea& art, const ArticlePrice& p, bool secondUnit) {
    // A table lacking one of the three second fields gets the first form, with the unit in PE,
    // whatever the switch says.
    const bool second = secondUnit && hasSecond(art);
    const bool withSecond = writesSecond(art, second, number(art, "PE2"), number(art, "LPREIS2"), number(art, "NPREIS2"));
    for (const auto& [field, value] : fieldValues(storedArticlePrice(p, second), withSecond)) art.fieldPut(field, value);
}

void putArticlePrice(RecordBuffer& art, const ArticlePrice& p, bool secondUnit) {
    const bool second = secondUnit && hasSecond(art);
    // The old second fields are read before the loop below replaces them, since they decide
    // whether they need clearing.
    const StoredArticlePrice now = articlePriceFields(art);
    const bool withSecond = writesSecond(art, second, now.pe2, now.lpreis2, now.npreis2);
    for (const auto& [field, value] : fieldValues(storedArticlePrice(p, second), withSecond))
        art.set(field, value.number());
}

namespace {

UnitPrice linePrice(const MaskLine& l, const char* precise, const char* ofOne) {
    return storedPrice(l.number("PE2"), l.number(precise), l.number(ofOne));
}

UnitPrice linePrice(const dbf::WorkArea& l, const char* precise, const char* ofOne) {
    return storedPrice(number(l, "PE2"), number(l, precise), number(l, ofOne));
}

}  // namespace

UnitPrice lineSalePrice(const MaskLine& line) { return linePrice(line, "BPREIS2", "BPREIS"); }
UnitPrice lineNetPrice(const MaskLine& line) { return linePrice(line, "NPREIS2", "NPREIS"); }
UnitPrice lineSalePrice(const dbf::WorkArea& line) { return linePrice(line, "BPREIS2", "BPREIS"); }
UnitPrice lineNetPrice(const dbf::WorkArea& line) { return linePrice(line, "NPREIS2", "NPREIS"); }

LinePrices linePrices(double per, double netOfOne, double saleOfOne) {
    // The zeros replace the price unit a line held before, so a later read falls to the price of
    // one unit.
    if (per <= 1) return {0, cent(netOfOne), cent(saleOfOne), 0, 0};
    // The unit prices must come in unrounded: 0.123457 for 100 units stores 12.3457, but 0.12
    // would store 12.00.
    const StoredPrice net = priceToStore(per, netOfOne * per), sale = priceToStore(per, saleOfOne * per);
    return {per, net.ofOne, sale.ofOne, net.precise, sale.precise};
}

LinePriceFields linePriceValues(double per, double netOfOne, double saleOfOne) {
    const LinePrices p = linePrices(per, netOfOne, saleOfOne);
    return {{"NPREIS", xb::Value(p.npreis, 2)},
            {"BPREIS", xb::Value(p.bpreis, 2)},
            {"PE2", xb::Value(p.pe2, 2)},
            {"NPREIS2", xb::Value(p.npreis2, 4)},
            {"BPREIS2", xb::Value(p.bpreis2, 4)}};
}

LinePriceFields linePriceFields(const dbf::WorkArea& doc, double per, double netOfOne, double saleOfOne) {
    auto has = [&doc](std::string_view field) { return doc.used() && doc.hasField(field); };
    // The three fields count only together. If one is missing the line is priced per unit, and a
    // PE2 that does exist is set to 0.
    if (!has("PE2") || !has("BPREIS2") || !has("NPREIS2")) per = 1;
    LinePriceFields out;
    for (auto& [field, value] : linePriceValues(per, netOfOne, saleOfOne))
        if (has(field)) out.emplace_back(std::move(field), std::move(value));
    // An area with no table open has no fields, so the list comes back empty and nothing is
    // written.
    return out;
}

// A sales price typed over for one unit beside a net price per 100 gives 100, so the net price
// keeps its four places.
double linePricesPer(const UnitPrice& sale, const UnitPrice& net) { return std::max(sale.per, net.per); }

LinePriceFields copiedLinePrices(const dbf::WorkArea& source, const dbf::WorkArea& target) {
    // The source's prices are settled first, so a precise price that no longer matches its cent is
    // not copied on.
    const UnitPrice sale = lineSalePrice(source), net = lineNetPrice(source);
    return linePriceFields(target, linePricesPer(sale, net), net.ofOne(), sale.ofOne());
}

void putLinePrices(MaskLine& line, double per, double netOfOne, double saleOfOne) {
    // The line's table decides which fields exist, but the values go into the mask line itself.
    for (const auto& [field, value] : linePriceFields(line.area(), per, netOfOne, saleOfOne)) line.put(field, value);
}

void putLinePrices(dbf::WorkArea& doc, double per, double netOfOne, double saleOfOne) {
    for (const auto& [field, value] : linePriceFields(doc, per, netOfOne, saleOfOne)) doc.fieldPut(field, value);
}

}  // namespace veq
