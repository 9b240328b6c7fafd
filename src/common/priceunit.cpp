#include "common/priceunit.h"

#include <algorithm>
#include <cmath>

#include "common/maskline.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "xb/number.h"

namespace veq {

namespace {

double cent(double x) { return xb::round(x, 2); }

// The stored price of one unit is the cent rounding of the precise one.
bool roundsTo(double per, double precise, double ofOne) { return std::abs(cent(precise / per) - ofOne) < 0.001; }

double number(const dbf::WorkArea& a, std::string_view field) {
    return a.hasField(field) ? fieldNumber(a, field) : 0;
}

// What a table stores of a price of `per` units (above 1): that price to four places and
// the price of one unit to the cent.
struct StoredPrice {
    double precise = 0, ofOne = 0;
};
StoredPrice priceToStore(double per, double price) {
    const double precise = xb::round(price, 4);
    return {precise, cent(precise / per)};
}

}  // namespace

double priceAmount(const UnitPrice& price, double quantity) {
    return cent(quantity * price.price / (price.per > 0 ? price.per : 1));
}

UnitPrice priceFor(const UnitPrice& price, double per) {
    const double units = per > 1 ? per : 1;
    return {units, price.ofOne() * units};
}

UnitPrice storedPrice(double per, double precise, double ofOne) {
    if (per > 1 && roundsTo(per, precise, ofOne)) return {per, precise};
    return {1, ofOne};
}


ArticlePrice articlePrice(const dbf::WorkArea& art, double discount) {
    const double pe = number(art, "PE"), pe2 = number(art, "PE2");
    const double list = number(art, "LPREIS"), list2 = number(art, "LPREIS2");
    const double net = number(art, "NPREIS"), net2 = number(art, "NPREIS2");
    ArticlePrice p;
    const bool pieces = pe2 > 1 && pe <= 1 && roundsTo(pe2, list2, list);
    p.per = pieces ? pe2 : (pe > 1 ? pe : 1);
    p.list = pieces ? list2 : list;
    const double byDiscount = xb::round(p.list * discount, 4);
    if (p.per > 1 && p.list != 0 && roundsTo(p.per, byDiscount, net)) p.net = byDiscount;
    else if (pieces && roundsTo(pe2, net2, net)) p.net = net2;
    else p.net = net * p.per;
    return p;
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
    if (per <= 1) return {0, cent(netOfOne), cent(saleOfOne), 0, 0};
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
    if (!has("PE2") || !has("BPREIS2") || !has("NPREIS2")) per = 1;
    LinePriceFields out;
    for (auto& [field, value] : linePriceValues(per, netOfOne, saleOfOne))
        if (has(field)) out.emplace_back(std::move(field), std::move(value));
    return out;
}

double linePricesPer(const UnitPrice& sale, const UnitPrice& net) { return std::max(sale.per, net.per); }

LinePriceFields copiedLinePrices(const dbf::WorkArea& source, const dbf::WorkArea& target) {
    const UnitPrice sale = lineSalePrice(source), net = lineNetPrice(source);
    return linePriceFields(target, linePricesPer(sale, net), net.ofOne(), sale.ofOne());
}

void putLinePrices(MaskLine& line, double per, double netOfOne, double saleOfOne) {
    for (const auto& [field, value] : linePriceFields(line.area(), per, netOfOne, saleOfOne)) line.put(field, value);
}

void putLinePrices(dbf::WorkArea& doc, double per, double netOfOne, double saleOfOne) {
    for (const auto& [field, value] : linePriceFields(doc, per, netOfOne, saleOfOne)) doc.fieldPut(field, value);
}

}  // namespace veq
