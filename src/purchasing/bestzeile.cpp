/*
 * Finds, fills and upgrades the lines of material orders in whichever table holds them. The
 * seeking functions read the key expression of an index and shape their seek key by whether it
 * begins with the order number, plain or in UPPER. letzteZeile is built on zeilenDerBestellung,
 * which puts the table's earlier order back, whereas zeileSuchen leaves order 1 set. Line numbers
 * go through setzeApos, so that APOS and APOSSTR stay in step.
 */
#include "purchasing/bestzeile.h"

#include <functional>

#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "masters/groupwrite.h"
#include "dbf/error.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/network.h"
#include "state/ordercapture.h"
#include "tables/dateineu.h"
#include "tables/stamsatz.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

const std::string kFreeLine = xb::padr("E", 15);

dbf::WorkArea& erfassungsZeilen() { return dbf::workspace().select(g<OrderCapture>().mselect); }

void putIfField(dbf::WorkArea& a, std::string_view field, const xb::Value& v) {
    if (a.hasField(field)) a.fieldPut(field, v);
}

void setzeApos(dbf::WorkArea& zeile, double apos) {
    zeile.fieldPut("APOS", xb::Value(apos, 0));
    putIfField(zeile, "APOSSTR", xb::Value(xb::str(apos, 6, 0)));
}

void neueBestellzeile(dbf::WorkArea& zeile, const std::string& bestnr) {
    zeile.fieldPut("BESTNR", xb::Value(bestnr));
    putIfField(zeile, "BESTDAT", xb::Value(g<Session>().arbdatum));
}

double preiseinheit(const dbf::WorkArea& a) {
    // An area that is closed or at its end counts as having no unit, and a negative PE gives 1
    // too, so bestellbetrag gets a unit above 0.
    const double pe = a.used() && !a.eof() && a.hasField("PE") ? fieldNumber(a, "PE") : 0;
    return pe > 0 ? pe : 1;
}

namespace {

// The discount factor of the article's group (RGSATZ of its RG), 0 where it has none.
double rabattfaktor(const dbf::WorkArea& art) {
    dbf::WorkArea& rg = dbf::workspace().area(area::RG);
    if (!rg.used() || rg.orderCount() == 0 || !art.hasField("RG") || xb::alltrim(fieldText(art, "RG")).empty())
        return 0;
    // The seek moves the shared group table, so its order and record are noted first and put back
    // afterwards, whether or not the group was found.
    const int order = rg.order();
    const auto record = static_cast<std::uint32_t>(rg.recno());
    rg.setOrder(1);
    const bool found = seekGroup(rg, "RG", fieldText(art, "RG"));
    const double factor = found && rg.hasField("RGSATZ") ? fieldNumber(rg, "RGSATZ") : 0;
    rg.setOrder(order);
    rg.goTo(record);
    return factor;
}

}  // namespace

void artikelInZeile(dbf::WorkArea& zeile, const dbf::WorkArea& art, bool mitEinheit) {
    // Without an article the line is still written: empty texts and the prices of a default
    // ArticlePrice replace what it held.
    const bool da = art.used() && !art.eof();
    auto text = [&](const char* f) { return da && art.hasField(f) ? fieldText(art, f) : std::string(); };
    const ArticlePrice p = da ? articlePrice(art, rabattfaktor(art)) : ArticlePrice{};
    zeile.fieldPut("ARTSCH", xb::Value(text("ARTSCH")));
    zeile.fieldPut("ARTTEXT1", xb::Value(text("ARTTEXT1")));
    zeile.fieldPut("ARTTEXT2", xb::Value(text("ARTTEXT2")));
    // Both prices of the article's price unit, as its wholesaler states them.
    zeile.fieldPut("BPREIS", xb::Value(p.list, 2));
    putIfField(zeile, "LPREIS", xb::Value(p.list, 2));
    zeile.fieldPut("NPREIS", xb::Value(p.net, 2));
    putIfField(zeile, "PE", xb::Value(p.per, 0));
    if (mitEinheit) zeile.fieldPut("ME", xb::Value(text("ME")));
}

double bestellbetrag(const dbf::WorkArea& zeile) {
    return priceAmount({preiseinheit(zeile), fieldNumber(zeile, "NPREIS")}, fieldNumber(zeile, "MENGE"));
}

bool zeileSuchen(dbf::WorkArea& zeile, const std::string& bestnr, double apos, bool soft) {
    if (!zeile.used() || zeile.orderCount() == 0) return false;
    zeile.setOrder(1);
    const std::string key = xb::lower(xb::strtran(zeile.orderInfo(1).keyExpr, " ", ""));
    if (key.rfind("bestnr", 0) == 0) return zeile.seek(xb::Value(xb::padr(bestnr, 15) + xb::str(apos, 6, 0)), soft);
    if (key.rfind("upper(bestnr)", 0) == 0)
        return zeile.seek(xb::Value(xb::upper(xb::padr(bestnr, 15)) + xb::str(apos, 6, 0)), soft);
    // In an order led by something else the seek goes by line number alone; bestnr plays no part
    // in it.
    return zeile.seek(xb::Value(apos, 0), soft);
}

void zeilenDerBestellung(dbf::WorkArea& zeile, const std::string& bestnr, const std::function<void()>& je) {
    // The first index whose key begins with the order number wins; blanks and case are dropped
    // first, so "Upper( BESTNR )" matches as well.
    int fuehrend = 0;
    for (int n = 1; n <= zeile.orderCount() && fuehrend == 0; ++n) {
        const std::string key = xb::lower(xb::strtran(zeile.orderInfo(n).keyExpr, " ", ""));
        if (key.rfind("bestnr", 0) == 0 || key.rfind("upper(bestnr)", 0) == 0) fuehrend = n;
    }
    const int vorher = zeile.order();
    const std::string nummer = xb::padr(bestnr, 15);
    if (fuehrend > 0) {
        zeile.setOrder(fuehrend);
        const bool gross = xb::lower(zeile.orderInfo(fuehrend).keyExpr).find("upper") != std::string::npos;
        zeile.seek(xb::Value(gross ? xb::upper(nummer) : nummer));
        // skip goes on from the record je leaves current, so je must not move the table or change
        // its order. The walk ends at the first line of another number.
        for (; !zeile.eof() && xb::eq(fieldText(zeile, "BESTNR"), nummer); zeile.skip()) je();
    } else {
        // A table without such an index: its lines walked in the order it has.
        for (zeile.goTop(); !zeile.eof(); zeile.skip())
            if (xb::eq(fieldText(zeile, "BESTNR"), nummer)) je();
    }
    // Only the order is restored; the record stays where the walk ended.
    zeile.setOrder(vorher);
}

double letzteZeile(dbf::WorkArea& zeile, const std::string& bestnr, double sonst) {
    double letzte = -1;
    zeilenDerBestellung(zeile, bestnr, [&] { letzte = std::max(letzte, fieldNumber(zeile, "APOS")); });
    return letzte < 0 ? sonst : letzte;
}

std::string bestellzeilenErweitern(dbf::WorkArea& zeile) {
    const Erweiterung e = erweitern(zeile, veq28(g<Network>().artlaenge));
    if (!e.meldung.empty() || !zeile.used()) return e.meldung;
    if (!zeile.hasField("APOSSTR")) return {};
    const int order = zeile.order();
    // Walked without an index, since filling APOSSTR under an order that sorts by it could move
    // the record and disturb the skip.
    zeile.setOrder(0);
    {
        // One change of the table: one journal cycle however many lines it fills.
        const dbf::TableChange change(zeile);
        const int aposstr = zeile.fieldPos("APOSSTR");
        for (zeile.goTop(); !zeile.eof(); zeile.skip())
            if (xb::alltrim(zeile.fieldGet(aposstr).text()).empty()) setzeApos(zeile, fieldNumber(zeile, "APOS"));
    }
    zeile.setOrder(order);
    zeile.goTop();
    return {};
}

void bestellindexe(dbf::WorkArea& z, const std::string& ordner,
                   const std::vector<std::pair<std::string, std::string>>& indexe) {
    // Each index is checked once, as it is added; only a missing or unreadable one is
    // built, and then all are added again.
    z.clearIndexes();
    std::vector<std::pair<std::string, std::string>> fehlend;
    for (const auto& [index, schluessel] : indexe) {
        const std::string ntx = os::native(netpath(index, ordner) + ".NTX");
        bool lesbar = os::isFile(netpath(index, ordner) + ".NTX");
        if (lesbar) {
            try {
                z.addIndex(ntx);
            } catch (const dbf::Error&) {
                // A file that exists but cannot be added as an index joins the missing ones and is
                // built afresh.
                lesbar = false;
            }
        }
        if (!lesbar) fehlend.emplace_back(ntx, schluessel);
    }
    if (fehlend.empty()) return;
    for (const auto& [ntx, schluessel] : fehlend) z.createIndex(ntx, schluessel);
    // An index built out of turn would upset the numbering that setOrder(1) relies on, so all are
    // added again in the sequence of the list.
    z.clearIndexes();
    for (const auto& [index, schluessel] : indexe) z.addIndex(os::native(netpath(index, ordner) + ".NTX"));
}

}  // namespace veq
