#include "common/priceunit.h"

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

}  // namespace

UnitPrice storedPrice(double per, double precise, double ofOne) {
    if (per > 1 && roundsTo(per, precise, ofOne)) return {per, precise};
    return {1, ofOne};
}

StoredPrice priceToStore(double per, double price) {
    if (per <= 1) return {0, cent(price)};
    const double precise = xb::round(price, 4);
    return {precise, cent(precise / per)};
}

ArticlePrice articlePrice(const dbf::WorkArea& art) {
    const double pe = number(art, "PE"), pe2 = number(art, "PE2");
    const double list = number(art, "LPREIS"), net = number(art, "NPREIS");
    ArticlePrice p;
    if (pe2 > 1 && pe <= 1 && roundsTo(pe2, number(art, "LPREIS2"), list)) {
        p.per = pe2;
        p.list = number(art, "LPREIS2");
    } else {
        p.per = pe > 1 ? pe : 1;
        p.list = list;
    }
    p.net = storedPrice(p.per, number(art, "NPREIS2"), net).ofOne() * p.per;
    return p;
}

ArticleNet articleNet(double per, double net) {
    const double ofPer = cent(net);
    return {ofPer, cent(ofPer / (per > 1 ? per : 1))};
}

namespace {

UnitPrice linePrice(const MaskLine& l, const char* precise, const char* ofOne) {
    return storedPrice(l.number("PE2"), l.number(precise), l.number(ofOne));
}

UnitPrice linePrice(const dbf::WorkArea& doc, const char* precise, const char* ofOne) {
    return storedPrice(number(doc, "PE2"), number(doc, precise), number(doc, ofOne));
}

}  // namespace

UnitPrice lineSalePrice(const MaskLine& line) { return linePrice(line, "BPREIS2", "BPREIS"); }
UnitPrice lineNetPrice(const MaskLine& line) { return linePrice(line, "NPREIS2", "NPREIS"); }
UnitPrice lineSalePrice(const dbf::WorkArea& doc) { return linePrice(doc, "BPREIS2", "BPREIS"); }
UnitPrice lineNetPrice(const dbf::WorkArea& doc) { return linePrice(doc, "NPREIS2", "NPREIS"); }

void putLinePrices(MaskLine& line, double per, double netOfOne, double saleOfOne) {
    if (!line.has("PE2") || !line.has("BPREIS2") || !line.has("NPREIS2")) per = 1;
    const StoredPrice net = priceToStore(per, netOfOne * per), sale = priceToStore(per, saleOfOne * per);
    line.put("NPREIS", xb::Value(net.ofOne, 2));
    line.put("BPREIS", xb::Value(sale.ofOne, 2));
    line.put("PE2", xb::Value(per > 1 ? per : 0.0, 2));
    line.put("NPREIS2", xb::Value(net.precise, 4));
    line.put("BPREIS2", xb::Value(sale.precise, 4));
}

void putLineSalePrice(MaskLine& line, double per, double saleOfOne) {
    putLinePrices(line, per, lineNetPrice(line).ofOne(), saleOfOne);
}

}  // namespace veq
