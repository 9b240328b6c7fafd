// The groups one article record of a supplier's data names, appended where missing.
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/rgerf.h"
#include "masters/wggroups.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

}  // namespace

// Handles the product group first, then the discount and calculation groups, which share one code.
// Existing groups are left unchanged. False comes back only when an append is refused, and groups
// appended before that stay.
bool wgdatneu(WgdatneuVars& v) {
    const KeepSelected keep;
    v.wgdf = v.block10;
    // A blank part adds one to `skipped` and does not stop the rest, so a record with both parts
    // blank counts twice.
    if (xb::blank(v.block10)) {
        ++v.skipped;
    } else {
        // The key has a fixed width of 2 + 3: supplier "AB" and block10 " 7 " give "AB7  ".
        const std::string key = xb::padr(v.lkz, 2) + xb::padr(xb::alltrim(v.block10), 3);
        if (!seekGroup(dbf::workspace().select(area::WG), "WG", key)) {
            const Appended a = appendGroup(area::WG, "WG", key, [&v](dbf::WorkArea& wg) {
                wg.fieldPut("LIEFERER", xb::Value(v.lkz));
                wg.fieldPut("DATUM", xb::Value(v.datumneu));
            }, "Die Warengruppe");
            if (a == Appended::Refused) return false;
            if (a == Appended::Yes) {
                ++v.wgneu;
                v.dispzeile1 = "Warengruppe:  " + v.lkz + v.block10;
            }
        }
    }
    // Counts the record once, after the product group; a refusal above returns before it.
    ++v.satznr;
    if (xb::blank(v.block9)) {
        ++v.skipped;
        return true;
    }
    const std::string code = xb::padr(v.block9, 6);
    if (!seekGroup(dbf::workspace().select(area::RG), "RG", code)) {
        // A factor that is not allowed leaves out the discount group only; the calculation group
        // below is still tried with the same code.
        if (!discountFactorAllowed(v.rgsatzdf)) {
            ++v.skipped;
        } else {
            const Appended a = appendGroup(area::RG, "RG", code, [&v](dbf::WorkArea& rg) {
                rg.fieldPut("RGSATZ", xb::Value(v.rgsatzdf, 4));
                rg.fieldPut("DATUM", xb::Value(v.datumneu));
            }, "Die Rabattgruppe");
            if (a == Appended::Refused) return false;
            if (a == Appended::Yes) {
                ++v.rgneu;
                v.dispzeile2 = "Rabattgruppe: " + v.block9;
            }
        }
    }
    if (!seekGroup(dbf::workspace().select(area::KG), "KG", code)) {
        const Appended a = appendGroup(area::KG, "KG", code, [&v](dbf::WorkArea& kg) {
            kg.fieldPut("KGSATZ", xb::Value(v.kgfakt, 4));
            kg.fieldPut("DATUM", xb::Value(v.datumneu));
        }, "Die Kalkulationsgruppe");
        if (a == Appended::Refused) return false;
        if (a == Appended::Yes) ++v.kgneu;
    }
    return true;
}

}  // namespace veq
