#include "exchange/discountrecords.h"

#include <algorithm>
#include <vector>

#include "dbf/workspace.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/recordfields.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Where the two versions keep a discount record's fields (0-based, behind the kind).
struct DiscountLayout {
    int fields, code, kind, value, description;
};

constexpr DiscountLayout kDiscountVersion4{5, 1, 2, 3, 4};
constexpr DiscountLayout kDiscountVersion5{4, 0, 1, 2, 3};

// The gross factor: the reciprocal of the discount factor, which a factor 0 has none of.
void grossFactor(const DatanormRun& run, dbf::WorkArea& kg, const std::string& key, double rgsatz) {
    if (rgsatz == 0) {
        protocolLine(run, "R" + key, "RG/KG - " + key + " Rabattfaktor 0, Kalkulationsfaktor unverändert", "R", true);
        return;
    }
    kg.fieldPut("KGSATZ", xb::Value(xb::round(xb::round(1 / rgsatz, 5), 4), 4));
}

void write(DatanormRun& run, const DiscountLayout& l, const std::vector<std::string>& b) {
    dbf::Workspace& ws = dbf::workspace();
    const std::string key = run.lkz + xb::alltrim(xb::upper(b[l.code]));
    const double factor = xb::round(discountFactor(b[l.kind], fieldNumber(b[l.value])), 4);
    forgetDiscountGroup(run, key);  // the pass's articles look it up again
    dbf::WorkArea& rg = ws.area(area::RG);
    const bool stored = seekGroup(dbf::workspace().area(area::RG), "RG", key);
    if (!stored && !rg.appendBlank()) return;
    rg.fieldPut("RG", xb::Value(key));
    rg.fieldPut("RGSATZ", xb::Value(factor, 4));
    rg.fieldPut("RGBEZ", xb::Value(b[l.description]));
    rg.fieldPut("DATUM", xb::Value(run.header.datumneu));
    ++(stored ? run.counts.rgersatz : run.counts.rgneu);
    rglisteAdd(run.passGroups, key);

    dbf::WorkArea& kg = ws.area(area::KG);
    if (!seekGroup(dbf::workspace().area(area::KG), "KG", key)) {
        if (!kg.appendBlank()) return;
        kg.fieldPut("KG", xb::Value(key));
    }
    if (run.kgsatzdf == 9.999) grossFactor(run, kg, key, factor);
    else if (run.kgsatzdf > 0) kg.fieldPut("KGSATZ", xb::Value(run.kgsatzdf, 4));
    ws.select(area::RG);
}

FieldFault check(const DiscountLayout& l, const std::vector<std::string_view>& b) {
    return firstFault({checkKey(b[l.code], "Rabattgruppe", 4), checkNumber(b[l.value], "Rabattwert")});
}

RecordHandler handler(const DiscountLayout& l) {
    RecordHandler h;
    h.fields = l.fields;
    h.wholeFields = 1 + std::max({l.code, l.kind, l.value, l.description});
    h.check = [&l](const std::vector<std::string_view>& b) { return check(l, b); };
    h.write = [&l](DatanormRun& run, const std::vector<std::string>& b) { write(run, l, b); };
    return h;
}

}  // namespace

double discountFactor(const std::string& kind, double value) {
    return xb::alltrim(kind) == "1" ? 1 - value / 10000 : value / 1000;
}

void registerDiscountRecords() {
    registerRecordHandler("dat4rab", handler(kDiscountVersion4));
    registerRecordHandler("datarab", handler(kDiscountVersion5));
}

}  // namespace veq
