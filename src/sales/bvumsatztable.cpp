/*
 * Keeps the turnover table BVUMSATZ and takes each sale through its states. umsatzVormerken writes
 * the row marked deleted and leaves it locked; umsatzBuchen recalls it, or umsatzVerwerfen empties
 * it for later reuse, and both then release the lock. The record number returned by the first call
 * ties them together. A deleted row that has a number and can be locked is therefore taken as left
 * by an interrupted sale, and openBvumsatz has verwaisteUmsaetzeKlaeren book or cancel such rows
 * once the table is open.
 */
#include "sales/bvumsatztable.h"

#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "sales/bvdruck.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/saleslayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The customer of a cancelled number: no customer number, which has digits only.
constexpr const char* kStorniert = "STORN";

// The table and its three index files, made afresh in the area, which is closed after.
void makeBvumsatz(const TableDef& def) {
    const std::string folder = g<Folders>().veqpfad;
    const std::string name = netpath("BVUMSATZ", folder);
    dbf::Table::create(os::native(name + ".DBF"), bvumsatzstruct());
    dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
    a.open(os::native(name + ".DBF"), "BVUMSATZ", dbf::OpenMode::Exclusive);
    for (const IndexDef& ix : def.indexes)
        a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"), indexKey(ix, KeyOptions{}));
    a.close();
}

dbf::WorkArea& bvumsatzTabelle() { return dbf::workspace().area(area::BVUMSATZ); }

// Writes into the current row, so the caller must have moved to it and hold its lock. The number
// arrives as text and is stored as a number.
void schreiben(dbf::WorkArea& a, const BvUmsatz& u) {
    a.fieldPut("BVNR", xb::Value(xb::val(u.bvnr).value, 0));
    a.fieldPut("PERSNR", xb::Value(u.persnr));
    a.fieldPut("UMSATZ", xb::Value(u.umsatz, 2));
    a.fieldPut("ART", xb::Value(u.art));
    a.fieldPut("DATUM", xb::Value(u.datum));
}

std::string aufgezaehlt(const std::vector<std::string>& nummern) {
    std::string s;
    for (const std::string& n : nummern) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Whether the current row is a sale reserved and not yet booked or voided.
bool schwebend(const dbf::WorkArea& a) { return a.deleted() && a.fieldGet("BVNR").number() > 0; }

// A voided row nobody holds, locked for this workstation; false when there is none.
bool leereZeileNehmen(dbf::WorkArea& a) {
    // Voided rows carry the deleted mark, so the view must take in all records. By number they
    // stand together at 0, and the walk stops at the first other number; a row another workstation
    // has locked is passed over.
    const AllRecords alle(a);
    a.setOrder(1);
    for (a.seek(xb::Value(0.0, 0)); !a.eof() && a.fieldGet("BVNR").number() == 0; a.skip(1))
        if (a.deleted() && a.lockRecord()) return true;
    return false;
}

}  // namespace

bool openBvumsatz() {
    dbf::WorkArea& a = dbf::workspace().select(area::BVUMSATZ);
    if (!a.used()) {
        const TableDef& def = *findTable("BVUMSATZ");
        if (!os::isFile(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF")) makeBvumsatz(def);
        const std::vector<std::string> indexes = openIndexFiles(def, "BVUMSATZ");
        if (!netopen("BVUMSATZ", "S", static_cast<int>(indexes.size()), g<Network>().netdf, g<Folders>().veqpfad,
                     indexes, "H") ||
            !a.used())
            return false;
    }
    const Geklaert geklaert = verwaisteUmsaetzeKlaeren(bvBelegAlsPdf);
    if (!geklaert.gebucht.empty())
        nbox(g<Messages>().wz, "H1606", 2,
             {"Barverkauf Nr. " + aufgezaehlt(geklaert.gebucht) + " wurde nach dem Druck nicht zu Ende gebucht",
              "Der Umsatz ist jetzt in BVUMSATZ gebucht"});
    if (!geklaert.storniert.empty())
        nbox(g<Messages>().wz, "H1606", 2,
             {"Barverkauf Nr. " + aufgezaehlt(geklaert.storniert) + " wurde abgebrochen, bevor sein Beleg vorlag",
              "Die Nummer ist ohne Verkauf vergeben und in der Umsatzliste storniert"});
    return true;
}

std::uint32_t umsatzVormerken(const BvUmsatz& u) {
    dbf::WorkArea& a = bvumsatzTabelle();
    const dbf::TableChange change(a);
    // Voided rows are used up before the table grows. 0 can mean failure because record numbers
    // start at 1.
    if (!leereZeileNehmen(a) && !a.appendBlank()) return 0;
    schreiben(a, u);
    // The deleted mark keeps the sale out of gebucht until it is booked. The lock stays held after
    // the return and tells other workstations that the sale is still in progress.
    a.deleteRecord();
    return static_cast<std::uint32_t>(a.recno());
}

void umsatzBuchen(std::uint32_t recno) {
    dbf::WorkArea& a = bvumsatzTabelle();
    {
        // The row is still marked deleted here, hence the view of all records. The block ends the
        // change before the lock is released.
        const AllRecords alle(a);
        const dbf::TableChange change(a);
        a.goTo(recno);
        a.recall();
    }
    a.unlock();
}

void umsatzVerwerfen(std::uint32_t recno) {
    dbf::WorkArea& a = bvumsatzTabelle();
    {
        const AllRecords alle(a);
        const dbf::TableChange change(a);
        a.goTo(recno);
        // With number 0 and still deleted, the row no longer counts as pending, and
        // leereZeileNehmen can take it again.
        schreiben(a, BvUmsatz{"0", "", "", 0, xb::Date()});
    }
    a.unlock();
}

bool gebucht(const dbf::WorkArea& bvu) { return !bvu.deleted(); }

bool storniert(const dbf::WorkArea& bvu) {
    return gebucht(bvu) && xb::alltrim(bvu.fieldGet("PERSNR").text()) == kStorniert;
}

Geklaert verwaisteUmsaetzeKlaeren(const std::function<bool(const std::string&)>& ausgegeben) {
    dbf::WorkArea& a = bvumsatzTabelle();
    Geklaert geklaert;
    if (!a.used()) return geklaert;
    const KeepSelected keep;
    const AllRecords alle(a);
    const int order = a.order();
    std::vector<std::pair<std::uint32_t, bool>> verwaist;  // the row, booked or cancelled
    a.setOrder(0);
    // What the scan read may be older than the lock (it reads ahead): a row its workstation
    // booked or voided in between is seen as it is only under the lock, which reads it afresh.
    for (a.goTop(); !a.eof(); a.skip(1))
        if (schwebend(a) && a.lockAlso() && schwebend(a)) {
            // The number as text for the receipt's name: 123 is padded to width 7 and trimmed to
            // "123".
            const std::string nummer = xb::alltrim(xb::str(a.fieldGet("BVNR").number(), 7, 0));
            const bool verkauft = ausgegeben(nummer);
            verwaist.emplace_back(static_cast<std::uint32_t>(a.recno()), verkauft);
            (verkauft ? geklaert.gebucht : geklaert.storniert).push_back(nummer);
        }
    if (!verwaist.empty()) {
        const dbf::TableChange change(a);
        for (const auto& [r, verkauft] : verwaist) {
            a.goTo(r);
            // A cancelled row keeps its number and date but loses its turnover. Once recalled it
            // counts as booked with the amount 0, and storniert knows it by the customer entry.
            if (!verkauft) {
                a.fieldPut("PERSNR", xb::Value(kStorniert));
                a.fieldPut("UMSATZ", xb::Value(0.0, 2));
            }
            a.recall();
        }
    }
    a.unlock();
    a.setOrder(order);
    a.goTop();
    return geklaert;
}

}  // namespace veq
