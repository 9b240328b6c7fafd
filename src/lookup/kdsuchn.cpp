/*
 * Resolves what was typed into a customer or supplier number field to a record and spreads its
 * number over the shared state. kdsuche tries the direct ways first, in a fixed order: the code
 * for all customers, a number on file, a supplier's short code, a new number. Whatever is left
 * goes to the list of perssuch. The typed number is written to the shared fields before any of
 * this, so the old values are kept aside and put back when the list yields nothing.
 */
#include "lookup/kdsuchn.h"

#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/fields.h"
#include "lookup/perssuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/network.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "ui/entry.h"
#include "xb/text.h"

namespace veq {

namespace {

// The table of the lookup in its area, opened with the catalogue's orders when free.
bool openTable(dbf::WorkArea& a, const char* name) {
    // A table already open is taken as it stands, with the orders it was opened with.
    if (a.used()) return true;
    const TableDef& def = *findTable(name);
    const std::vector<std::string> indexes = openIndexFiles(def, name);
    Network& net = g<Network>();
    net.netstatus = netopen(name, "S", static_cast<int>(indexes.size()), net.netdf, g<Folders>().stpfad, indexes);
    return net.netstatus;
}

// The three copies of the number are set together here; kdsuche saves and restores the same three.
void takeNumber(double n) {
    LookupState& L = g<LookupState>();
    g<Session>().persnrdf = L.rpersnrdf = L.persnrdf1 = n;
}

// Number and number text of the current record.
void takeRecord(dbf::WorkArea& a) {
    const std::string persnr = textOf(a, "PERSNR");
    takeNumber(valOf(persnr));
    g<DialogState>().persnrsuch = xb::Value(persnr);
}

void takeVat(dbf::WorkArea& a) {
    // A rate already set is kept, and a record whose rate is 0 does not count as having one.
    if (g<FirmSettings>().ustzdf == 0 && numberOf(a, "USTZ") != 0) g<FirmSettings>().ustzdf = numberOf(a, "USTZ");
}

}  // namespace

Lookup kdsuche(const std::string& suchdatei, bool stammerf) {
    LookupState& L = g<LookupState>();
    const bool suppliers = L.foart == "L";
    g<Session>().faktart = suppliers ? "L" : "K";
    dbf::WorkArea& a = dbf::workspace().select(suppliers ? area::LIEFDAT : area::PERSDAT);
    if (!openTable(a, suppliers ? "LIEFDAT" : "PERSDAT")) return Lookup::NotOpened;

    const std::string trimmed = xb::alltrim(suchdatei);
    const double number = ui::entry::typedWholeNumber(suchdatei);
    // Must be read before takeNumber overwrites the fields, or there would be nothing to go back
    // to.
    const double before = g<Session>().persnrdf, rBefore = L.rpersnrdf, before1 = L.persnrdf1;
    takeNumber(number);
    if (xb::contains("UF", g<FrameState>().rechart) && !g<FrameState>().rechart.empty() && trimmed == "99999") {
        g<DialogState>().persnrsuch = xb::Value(std::string("99999"));
        takeNumber(99999);
        a.setOrder(1);
        return Lookup::All;
    }

    int browseOrder = 2;
    // A typed 0 is recognised by its text, since a number of 0 also stands for entries that are no
    // number.
    if (number != 0 || trimmed == "0") {
        a.setOrder(1);
        if (recordOfNumber(a, personNumber(suppliers), number)) {
            takeRecord(a);
            g<JobContext>().kundenname = textOf(a, "ADR1");
            g<JobContext>().kurznamedf = textOf(a, "KURZNAME");
            if (g<JobContext>().neusatz) takeVat(a);
            return Lookup::Found;
        }
        browseOrder = 3;
    } else if (suppliers && xb::len(trimmed) == 2) {
        a.setOrder(4);
        if (a.seek(xb::Value(xb::upper(trimmed)), true)) {
            takeRecord(a);
            g<JobContext>().kurznamedf = textOf(a, "KURZNAME");
            return Lookup::ShortCode;
        }
    }

    // A leading zero rules out a new number: 0123, when not on file, opens the list instead.
    if (stammerf && number != 0 && xb::left(suchdatei, 1) != "0") {
        a.setOrder(1);
        g<DialogState>().persnrsuch = xb::Value(suchdatei);
        return Lookup::NewNumber;
    }

    g<Session>().suchstring = xb::Value(suchdatei);
    const xb::Value choice = perssuch(xb::upper(xb::ltrim(suchdatei)), browseOrder, area::PERSDAT);
    // Read from the current area after the browse, not from `a`, because the choice is taken from
    // the area the browse leaves selected.
    dbf::WorkArea& chosen = dbf::workspace().current();
    // Only a logical false means no choice; any other answer counts as long as a record stands
    // there.
    const bool picked = !(choice.isLogical() && !choice.logical()) && !chosen.eof();
    if (picked) {
        takeRecord(chosen);
        g<JobContext>().kundenname = textOf(chosen, "ADR1");
        takeVat(chosen);
    } else {
        g<Session>().persnrdf = before;
        L.rpersnrdf = rBefore;
        L.persnrdf1 = before1;
    }
    if (chosen.used() && chosen.orderCount() > 0) chosen.setOrder(1);
    return picked ? Lookup::Picked : Lookup::NotPicked;
}

// The result of kdsuche is dropped, so a caller that must tell the cases apart has to call kdsuche
// itself.
bool kdsuchn(const std::string& suchdatei, const std::string&, bool stammerf) {
    kdsuche(suchdatei, stammerf);
    return true;
}

}  // namespace veq
