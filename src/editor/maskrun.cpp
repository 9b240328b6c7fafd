/*
 * Reads and repairs the master data a value mask prices with, relying on the records that the
 * article master and the calculation group table already stand on. The article readers turn a
 * closed table, a lacking field or a value of another type into blank or 0, and the price
 * functions build on them. The two repair functions replace a stored 0 by 1 when the record can be
 * locked.
 */
#include "editor/maskrun.h"

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

dbf::WorkArea& articleArea() { return dbf::workspace().area(area::ARTIKEL); }

std::string articleText(std::string_view field) {
    dbf::WorkArea& a = articleArea();
    if (!a.used() || !a.hasField(field)) return {};
    const xb::Value v = a.fieldGet(field);
    return v.isText() ? v.text() : std::string();
}

double articleNumber(std::string_view field) {
    dbf::WorkArea& a = articleArea();
    if (!a.used() || !a.hasField(field)) return 0;
    const xb::Value v = a.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

bool articleIsWage() { return xb::alltrim(articleText("TKZ1")) == "L"; }

ArticlePrice articleUnitPrice() {
    // The seek moves the discount group table to the article's group; a blank or unknown group
    // leaves the discount at 0.
    const double discount =
        seekIn(area::RG, articleText("RG")) ? fieldNumber(dbf::workspace().area(area::RG), "RGSATZ") : 0;
    return articlePrice(articleArea(), discount);
}

double storedFactor(double bpreis, double npreis) {
    if (npreis == 0) return 1;
    // 150 / 100 gives 1.5; 1200 / 100 gives 12, beyond the limit, and so 1.
    const double q = bpreis / npreis;
    return q >= 0 && q <= 9.99 ? q : 1;
}

void documentChanged() {
    if (Vormaske* v = currentEditor()) v->satzneu = true;
}

bool seekIn(int areaNo, std::string_view key) {
    dbf::WorkArea& a = dbf::workspace().area(areaNo);
    // A blank key names no group and no article (it would meet the first record).
    if (!a.used() || a.orderCount() == 0 || xb::alltrim(key).empty()) return false;
    return a.seek(xb::Value(std::string(key)));
}

double repairedGroupFactor() {
    const KeepSelected keep;
    dbf::WorkArea& kg = selectArea(area::KG);
    if (kg.eof()) return 0;
    if (fieldNumber(kg, "KGSATZ") == 0) {
        // The lock takes the selected area's record, hence the selection of KG above; when it is
        // refused, the answer stays 0.
        const RecordLock lock;
        if (lock.held()) kg.fieldPut("KGSATZ", xb::Value(1.0, 4));
    }
    return fieldNumber(kg, "KGSATZ");
}

double repairedPriceUnit() {
    dbf::WorkArea& a = articleArea();
    if (!a.used() || a.eof()) return 1;
    const double pe = articleNumber("PE");
    if (pe != 0) return pe;
    // One try only: a busy article is priced with the unit 1 and repaired another time.
    if (a.lockRecord()) {
        a.fieldPut("PE", xb::Value(1.0, 0));
        a.unlock();
    }
    return 1;
}

}  // namespace veq
