#include "exchange/pricerecords.h"

#include <string>
#include <vector>

#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/discountrecords.h"
#include "exchange/recordfields.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/network.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The stored article of the number, when the data may change it; the article area
// stands on it.
dbf::WorkArea* changeable(DatanormRun& run, const std::string& number) {
    if (!articleOfRecord(run, number)) return nullptr;
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    return datedAfterData(run, a) ? nullptr : &a;
}

// The factor of a stored discount group, 1 for one not stored.
double groupFactor(const std::string& rg) {
    dbf::WorkArea& groups = dbf::workspace().area(area::RG);
    return seekGroup(groups, "RG", rg) ? groups.fieldGet("RGSATZ").number() : 1;
}

void setGroup(dbf::WorkArea& a, const std::string& rg, bool saved) {
    a.fieldPut("RG", xb::Value(rg));
    a.fieldPut("KG", xb::Value(rg));
    if (saved && a.fieldPos("RGRES")) a.fieldPut("RGRES", xb::Value(rg));
}

// The article's price as it stands, stated for `per` units.
ArticlePrice storedIn(const dbf::WorkArea& a, double per) { return inUnit(articlePrice(a, 1), per); }

// A net price of `pe` units: into the special price (of one unit) when the run asks
// so, the article's prices then kept in that unit.
void netPrice(DatanormRun& run, dbf::WorkArea& a, double price, double pe) {
    const ArticlePrice stored = storedIn(a, pe);
    if (run.spreisfrage == "J") {
        a.fieldPut("SPREIS", money(price / pe));
        a.fieldPut("SPREISDAT", a.fieldGet("DATUM"));
        putArticlePrice(a, stored, g<Network>().ispe2);
        ++run.counts.sprersatz;
    } else {
        putArticlePrice(a, {pe, stored.list, price}, g<Network>().ispe2);
        ++run.counts.prersatz;
    }
}

// Version 4: three entries of nine fields, each number, price mark, price, discount kind
// and discount group or value.
constexpr int kEntries[] = {0, 9, 18};
constexpr int kEntryFields = 9;

void d4tpreisEntry(DatanormRun& run, const std::vector<std::string>& b, int at, std::string& shown) {
    shown = std::string(100, ' ');
    const std::string& number = b[at];
    if (blankField(number)) return;
    if (at > 0) ++run.umlauf;
    dbf::WorkArea* a = changeable(run, number);
    if (!a) return;
    // The entry has no price unit: its price is one of the article's stored unit.
    const double pe = articlePrice(*a, 1).per;
    const double price = fieldNumber(b[at + 2]) / 100;
    const std::string mark = xb::alltrim(b[at + 1]), kind = xb::alltrim(b[at + 3]), value = xb::alltrim(b[at + 4]);
    a->fieldPut("PKZ", xb::Value(mark));
    if (mark == "1") {
        ++run.counts.prersatz;
        double factor = 1;
        if (value.empty() && a->fieldPos("RGRES")) {
            const xb::Value saved = a->fieldGet("RGRES");
            a->fieldPut("RG", saved);
            a->fieldPut("KG", saved);
        }
        if (kind.empty() || kind == "0") {
            if (!value.empty()) {
                factor = groupFactor(run.lkz + xb::upper(value));
                setGroup(*a, run.lkz + xb::upper(value), true);
            }
        } else if (kind == "1" || kind == "2" || kind == "3") {
            a->fieldPut("RG", xb::Value(run.lkz));
            if (kind != "3") factor = discountFactor(kind, fieldNumber(value));
        }
        putArticlePrice(*a, {pe, price, price * factor}, g<Network>().ispe2);
    } else {
        if (a->fieldPos("RGRES")) a->fieldPut("RGRES", a->fieldGet("RG"));
        netPrice(run, *a, price, pe);
    }
    shown = xb::upper(number) + " " + xb::str(price, 8, 2) + " " + run.header.waehrungdf + " ";
    a->fieldPut("DATUM", xb::Value(run.header.datumneu));
}

void d4tpreis(DatanormRun& run, const std::vector<std::string>& b) {
    std::string* lines[] = {&run.dispzeile1, &run.dispzeile2, &run.dispzeile3};
    for (int k = 0; k < 3; ++k) {
        d4tpreisEntry(run, b, kEntries[k], *lines[k]);
        if (!blankField(*lines[k])) *lines[k] = "Preisänderung: " + *lines[k];
    }
}

FieldFault d4tpreisCheck(const std::vector<std::string_view>& b) {
    for (int at : kEntries) {
        if (blankField(b[at])) continue;
        const std::string_view kind = b[at + 3].substr(0, b[at + 3].find_last_not_of(' ') + 1);
        if (FieldFault f = firstFault({checkWidth(b[at], "Artikelnummer", 15), checkNumber(b[at + 2], "Preis"),
                                       kind == "1" || kind == "2" ? checkNumber(b[at + 4], "Rabattwert")
                                                                  : checkWidth(b[at + 4], "Rabattgruppe", 4)}))
            return f;
    }
    return {};
}

// Version 5: number, price mark, price unit, price, discount group, -, discount kind and
// its value as written.
void datpreis(DatanormRun& run, const std::vector<std::string>& b) {
    run.dispzeile1 = "Preis-    ";
    run.dispzeile2 = "änderung  ";
    if (blankField(b[0])) return;
    dbf::WorkArea* a = changeable(run, b[0]);
    if (!a) return;
    const double pe = oneIfZero(fieldNumber(b[2]));
    const double price = fieldNumber(b[3]) / 100;
    const std::string mark = xb::alltrim(b[1]), group = xb::alltrim(b[4]), kind = xb::alltrim(b[6]);
    const double value = fieldNumber(b[7]);
    a->fieldPut("PKZ", xb::Value(mark));
    const ArticlePrice stored = storedIn(*a, pe);
    if (mark == "1") {
        ++run.counts.prersatz;
        double net = stored.net;
        if (!group.empty()) {
            const std::string rg = run.lkz + xb::upper(group);
            net = price * groupFactor(rg);
            setGroup(*a, rg, false);
        } else if (kind == "1") {
            net = price * (100 - value) / 100;
        } else if (kind == "2") {
            net = price * value;
        }
        if (kind == "3") net = price * (1 + value / 100);
        putArticlePrice(*a, {pe, price, net}, g<Network>().ispe2);
    } else if (mark == "2") {
        netPrice(run, *a, price, pe);
    } else {
        putArticlePrice(*a, stored, g<Network>().ispe2);
    }
    const ArticlePrice now = articlePrice(*a, 1);
    const double lpreis = now.list;
    run.dispzeile1 += xb::upper(b[0]) + " " + xb::str(lpreis != 0 ? lpreis : now.net, 9, 2) +
                      " " + run.header.waehrungdf + (lpreis != 0 ? " Bruttopreis " : " Nettopreis ");
    a->fieldPut("DATUM", xb::Value(run.header.datumneu));
    a->fieldPut("KG", a->fieldGet("RG"));
}

FieldFault datpreisCheck(const std::vector<std::string_view>& b) {
    if (blankField(b[0])) return {};
    return firstFault({checkWidth(b[0], "Artikelnummer", 15), checkNumber(b[3], "Preis"),
                       checkNumber(b[2], "Preiseinheit"), checkWidth(b[4], "Rabattgruppe", 4)});
}

}  // namespace

void registerPriceRecords() {
    RecordHandler v4;
    v4.fields = 30;
    v4.wholeFields = kEntries[2] + kEntryFields;
    v4.check = d4tpreisCheck;
    v4.write = d4tpreis;
    registerRecordHandler("d4tpreis", v4);
    RecordHandler v5;
    v5.fields = 12;
    v5.wholeFields = 12;
    v5.check = datpreisCheck;
    v5.write = datpreis;
    registerRecordHandler("datpreis", v5);
}

}  // namespace veq
