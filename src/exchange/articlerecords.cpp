#include "exchange/articlerecords.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/recordfields.h"
#include "exchange/textkeys.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/network.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Where the two versions keep an article record's fields (0-based, behind kind and mark).
struct ArticleLayout {
    bool version5;
    int fields;
    int number, textMark, text1, text2, priceMark, priceUnit, unit, price, discountGroup, productGroup, longText;
};

constexpr ArticleLayout kVersion4{false, 20, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr ArticleLayout kVersion5{true, 22, 0, 20, 1, 2, 4, 5, 3, 6, 7, 8, 21};

FieldFault check(const ArticleLayout& l, const std::vector<std::string_view>& b) {
    return firstFault({checkKey(b[l.number], "Artikelnummer", 15), checkNumber(b[l.price], "Preis"),
                       l.version5 ? checkNumber(b[l.priceUnit], "Preiseinheit") : FieldFault{},
                       checkWidth(b[l.discountGroup], "Rabattgruppe", 4), checkWidth(b[l.productGroup], "Warengruppe", 3),
                       checkWidth(b[l.longText], "Langtextschlüssel", kLongestTextKey)});
}

// The fields up to the last one the writer reads.
int wholeFields(const ArticleLayout& l) {
    return 1 + std::max({l.number, l.textMark, l.text1, l.text2, l.priceMark, l.priceUnit, l.unit, l.price,
                         l.discountGroup, l.productGroup, l.longText});
}

// The price unit: version 4 writes a code (0 to 3 for 1 to 1000, another its number),
// version 5 the number itself; none of them is 0.
double priceUnit(const ArticleLayout& l, const std::string& field) {
    if (!l.version5) return priceUnitOfCode(field);
    return oneIfZero(blankField(field) ? 1 : fieldNumber(field));
}

void olderData(DatanormRun& run, const std::string& number) {
    run.dispzeile1 = "Teiländerung:      " + xb::upper(number) + "    Einlesedatum älter";
    run.dispzeile2 = std::string(60, ' ');
}

void refuse(const DatanormRun& run, const ArticleLayout& l, const std::string& group, const std::string& key) {
    protocolLine(run, "W" + xb::upper(group), "WG: " + (l.version5 ? key : xb::padr(xb::upper(group), 3)) +
                                                  " fehlt - Einlesen abgewiesen", "W", true);
}

// Only the net price of an article already stored, for its stored price unit; a blank
// price changes nothing.
void netPriceOnly(DatanormRun& run, const ArticleLayout& l, dbf::WorkArea& a, const std::string& priceField) {
    const double price = fieldNumber(priceField) / 100;
    if (blankField(priceField)) return;
    const ArticlePrice stored = articlePrice(a, 1);
    putArticlePrice(a, {stored.per, stored.list, price}, g<Network>().ispe2);
    if (!l.version5) a.fieldPut(run.articleFields.lieferer, xb::Value(run.lkz));
    run.dispzeile1 = "Aktualisierung:  Nettopreis" + xb::str(price, 9, 2);
}

void writeArticle(DatanormRun& run, const ArticleLayout& l, const std::vector<std::string>& b) {
    dbf::Workspace& ws = dbf::workspace();
    const ArticleFields& f = run.articleFields;
    const std::string& number = b[l.number];
    const std::string artschdf = upperPadded(number, 15);
    const std::string group = xb::alltrim(xb::upper(b[l.productGroup]));
    const std::string groupKey = run.lkz + group;
    const std::string rgdf = run.lkz + xb::alltrim(b[l.discountGroup]);
    const double price = fieldNumber(b[l.price]) / 100;
    run.artschdf = artschdf;

    // The product group; a blank one names none and the article takes a marker.
    std::string storedGroup = group;
    if (group.empty()) {
        storedGroup = price == 0 ? "$P$" : "$$$";
    } else if (run.neuwg == "J") {
        if (!ensureProductGroup(run, groupKey)) return;
    } else if (!productGroupStored(run, groupKey)) {
        refuse(run, l, group, groupKey);
        return;
    }

    const bool found = seekArticle(run, number);
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    const std::string shownGroup = "Warengruppe:    " + xb::padr(l.version5 ? groupKey : xb::padr(group, 3), 9) +
                                   (l.version5 ? b[l.discountGroup] : b[l.text2]);
    const std::string shownNumber = xb::padr(number, std::max<long>(8, long(xb::len(number))));
    if (found) {
        if (datedAfterData(run, a)) {
            olderData(run, number);
            return;
        }
        run.dispzeile1 = "Aktualisierung: " + shownNumber + " " + b[l.text1];
        run.dispzeile2 = shownGroup;
        if (xb::alltrim(b[l.priceMark]) != "1" && blankField(b[l.text1])) {
            netPriceOnly(run, l, a, b[l.price]);
            return;
        }
    } else {
        if (!a.appendBlank()) return;
        keyArticle(run, number, static_cast<std::uint32_t>(a.recno()));
        ++run.counts.artneu;
        run.dispzeile1 = "Neuaufnahme:    " + shownNumber + " " + b[l.text1];
        run.dispzeile2 = shownGroup;
    }

    ++run.counts.artersatz;
    const std::string textMark = l.version5 && blankField(b[l.textMark]) ? "09" : xb::alltrim(b[l.textMark]);
    a.fieldPut(f.artsch, xb::Value(artschdf));
    a.fieldPut(f.lieferer, xb::Value(run.lkz));
    a.fieldPut(f.ga, xb::Value("N"));
    a.fieldPut(f.tkz1, xb::Value(xb::left(textMark, 1)));
    a.fieldPut(f.tkz2, xb::Value(xb::right(textMark, 1)));
    a.fieldPut(f.arttext1, xb::Value(b[l.text1]));
    a.fieldPut(f.arttext2, xb::Value(b[l.text2]));
    a.fieldPut(f.pkz, xb::Value(b[l.priceMark]));
    if (f.ltnr) a.fieldPut(f.ltnr, xb::Value(textNumber(run, b[l.longText])));
    if (f.waehrung) a.fieldPut(f.waehrung, xb::Value(run.header.waehrungdf));
    const double pe = priceUnit(l, b[l.priceUnit]);
    const std::string unit = l.version5 && blankField(b[l.unit]) ? "St" : b[l.unit];
    a.fieldPut(f.me, xb::Value(unit));

    const std::string rg = xb::alltrim(xb::upper(rgdf));
    const bool list = xb::alltrim(b[l.priceMark]) == "1";
    putDatanormPrice(a, list, price, pe, list ? discountGroupFactor(run, rgdf, !l.version5) : 1);
    a.fieldPut(f.rg, xb::Value(rg));
    if (!l.version5 && f.rgres) a.fieldPut(f.rgres, xb::Value(rg));
    a.fieldPut(f.wg, xb::Value(storedGroup));
    a.fieldPut(f.ustz, xb::Value(0.0, 1));
    if (!l.version5) {
        a.fieldPut(f.kg, xb::Value(rg));
        a.fieldPut(f.datum, xb::Value(run.header.datumneu));
    }
}

RecordHandler handler(const ArticleLayout& l) {
    RecordHandler h;
    h.fields = l.fields;
    h.wholeFields = wholeFields(l);
    h.check = [&l](const std::vector<std::string_view>& b) { return check(l, b); };
    h.write = [&l](DatanormRun& run, const std::vector<std::string>& b) { writeArticle(run, l, b); };
    h.addsArticles = true;
    h.articleNumber = l.number;
    return h;
}

}  // namespace

double priceUnitOfCode(const std::string& field) {
    const std::string code = blankField(field) ? "0" : xb::alltrim(field);
    if (code == "0") return 1;
    if (code == "1") return 10;
    if (code == "2") return 100;
    if (code == "3") return 1000;
    return oneIfZero(fieldNumber(code));
}

void putDatanormPrice(dbf::WorkArea& a, bool list, double price, double pe, double factor) {
    putArticlePrice(a, {pe, list ? price : 0, list ? price * factor : price}, g<Network>().ispe2);
}

void netPriceOnly4(DatanormRun& run, dbf::WorkArea& a, const std::string& priceField) {
    netPriceOnly(run, kVersion4, a, priceField);
}

void registerArticleRecords() {
    registerRecordHandler("d4tanorm", handler(kVersion4));
    registerRecordHandler("datanorm", handler(kVersion5));
}

}  // namespace veq
