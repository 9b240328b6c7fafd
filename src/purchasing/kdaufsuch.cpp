/*
 * Finds customer-service objects and orders through composed text keys: customer number, three
 * places for the object, a dash and three for the order, as in "1234005-012". `xobsuch1` settles
 * the object and `kdaufsuch` the order, which falls back on the list of `kdaufwahl` when no usable
 * number was typed. Results travel partly through arguments and return values, partly through the
 * session's `persnrdf` and the picker's `obnrdf`. A cancel or an empty search is reported by
 * `esca`, not by the return value. `kundendienstTabelle` leaves its area selected, and the code
 * after it builds on that.
 */
#include "purchasing/kdaufsuch.h"

#include "common/format.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/obwahl22.h"
#include "os/filetools.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/session.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// The area is selected even when the table is already open, and stays selected on return. An open
// table keeps whatever order and filter it has, so callers that depend on them set them
// themselves.
bool kundendienstTabelle(int area, const char* table, const std::string& folder, const char* index) {
    dbf::WorkArea& a = selectArea(area);
    if (a.used()) return true;
    if (!os::isFile(netpath(table, folder) + ".DBF")) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die Kundendienstdatei " + xb::upper(table) + " fehlt in " + folder,
              "Die Adresse kann nicht aus den Kundendienstdaten genommen werden"});
        return false;
    }
    return netopen(table, "S", 1, g<Network>().netdf, folder, {index}) && a.used();
}

namespace {

// A number of a stored key (an order's, an object's): its digits as the table holds them.
double zahl(const std::string& s) { return xb::val(s).value; }

// An order's key "<customer><object>-<order>": the customer's number without blanks, of
// any length, then the object's three places; the order's three after the dash.
struct Auftragsschluessel {
    double persnr;
    std::string obnr;
};
// "1234005-012" is cut at the dash to "1234005", giving customer 1234 and object "005". The object
// is kept as text because its leading zeros belong to the key. Without a dash the whole text is
// taken as the head; a head shorter than three characters goes entirely to the object and leaves
// the customer 0.
Auftragsschluessel schluesselteile(const std::string& obauf) {
    const std::string kopf = obauf.substr(0, obauf.find('-'));
    const std::size_t objekt = kopf.size() >= 3 ? kopf.size() - 3 : 0;
    return {zahl(kopf.substr(0, objekt)), kopf.substr(objekt)};
}

}  // namespace

bool kdaufsuch(std::string& obaufdf, char suchart) {
    if (!kundendienstTabelle(area::KDAUFDAT, "kdaufdat", g<Folders>().kdaufpfad, "kdaufdat")) return true;
    dbf::WorkArea& auftraege = dbf::workspace().area(area::KDAUFDAT);
    auftraege.setOrder(1);
    auftraege.clearFilter();
    // `OBNR` already holds customer and object together, so KDOBJEKT must be open and standing on
    // the object before this call.
    const std::string objekt = xb::rtrim(fieldText(dbf::workspace().area(area::KDOBJEKT), "OBNR"));
    auftraege.seek(xb::Value(objekt + "-" + obaufdf), true);
    const double nummer = ui::entry::typedWholeNumber(obaufdf);
    // 999 is accepted for 'E' but leads to the list for 'F'; any other `suchart` gets the list
    // whatever was typed.
    if ((nummer != 0 && suchart == 'E') || (suchart == 'F' && nummer != 0 && nummer != 999)) return true;
    const std::string schluessel = wholeNumberRounded(g<Session>().persnrdf) + g<PickerState>().obnrdf;
    auftraege.seek(xb::Value(schluessel), true);
    // The soft seek stops at the next higher key when there is no match, so only the comparison of
    // the beginning shows whether the object has an order.
    if (auftraege.eof() || xb::left(fieldText(auftraege, "OBAUF"), static_cast<long>(xb::len(schluessel))) != schluessel) {
        g<DialogState>().wnr = "S0203";
        nbox(g<Messages>().wz, "S0203", 1, {"Keine Aufträge für das KD-Objekt " + schluessel + " vorhanden"});
        g<DialogState>().esca = true;
        return true;
    }
    auftraege.setFilter("left(obauf, " + std::to_string(xb::len(schluessel)) + ") == '" + schluessel + "'");
    auftraege.seek(xb::Value(schluessel), true);
    // `kdaufwahl` works on the current area, which is still KDAUFDAT, narrowed and standing on its
    // first match. The filter is removed afterwards because the table stays open for others.
    kdaufwahl(obaufdf);
    auftraege.clearFilter();
    return true;
}

bool kdaufwahl(std::string& obaufdf) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Auswahl des KD-Auftrags";
    ds.wnr = "S0201";
    dbf::WorkArea& a = dbf::workspace().current();
    PickWindow w;
    pickHeading(w, "Auswahl des KD-Auftrags", 2, 150, "", true);
    w.source = pickSource(a, {{"Auftrag", "OBAUF", 12},
                              {"Datum", "DATUM", 8},
                              {"Bezeichnung", "OBAUFOB", 15},
                              {"Bemerkung", "AUFBEMERK", 30},
                              {"Monteur", "MK", 5},
                              {"Status", "ERL", 1}});
    w.buttons = {okButton(), cancelButton(), helpButton()};
    w.hotKeys = {helpKey()};
    // A cancel does not return early: the row under the cursor is still taken over, and the caller
    // has to look at `esca`.
    if (!runPickWindow(w, ds.titelzeile)) ds.esca = true;
    // Without a row there is no key to split, so customer, object and order keep their values.
    if (a.eof()) return true;
    const std::string obauf = xb::rtrim(fieldText(a, "OBAUF"));
    const Auftragsschluessel teile = schluesselteile(obauf);
    g<Session>().persnrdf = teile.persnr;
    g<PickerState>().obnrdf = teile.obnr;
    obaufdf = xb::right(obauf, 3);
    return true;
}

ObjektWahl xobsuch1(double p_persnrdf, std::string p_obnrdf, int folge) {
    ObjektWahl w;
    g<DialogState>().wnr = "S0204";
    const std::string persnrstr = wholeNumberRounded(p_persnrdf);
    if (!kundendienstTabelle(area::PERSKD, "perskd", g<Folders>().kdpfad, "perskd")) return w;
    dbf::WorkArea& link = dbf::workspace().area(area::PERSKD);
    // The link record is looked up before the objects, so it is created even for a customer who
    // turns out to have none. `addrec` relies on PERSKD being the selected area; if it fails, the
    // result goes back with its defaults.
    if (!link.seek(xb::Value(persnrstr))) {
        if (!addrec()) return w;
        link.fieldPut("PERSNR", xb::Value(persnrstr));
        link.commit();
        link.unlock();
    }
    if (!kundendienstTabelle(area::KDOBJEKT, "kdobjekt", g<Folders>().kdpfad, "kdobjekt")) return w;
    dbf::WorkArea& objekte = dbf::workspace().area(area::KDOBJEKT);
    objekte.setOrder(1);
    // The seek stands first so that it runs in any case and positions the table. An object number
    // of 0 goes to the list even if such a record exists.
    const bool direkt = objekte.seek(xb::Value(persnrstr + p_obnrdf)) && ui::entry::typedWholeNumber(p_obnrdf) != 0;
    if (!direkt) {
        // A soft seek may land on another customer's object, hence the check of `PERSNR`.
        if (!objekte.seek(xb::Value(persnrstr), true) || !sameWholeNumber(fieldText(objekte, "PERSNR"), persnrstr)) {
            w.msg1 = "Kein Objekt für diesen Kunden in den Objektstammdaten vorhanden";
            g<DialogState>().esca = true;
            w.antwort = 5;
            return w;
        }
        objekte.setFilter(sameWholeNumberFilter("persnr", persnrstr));
        obwahl22(g<DialogState>().titelzeile);
        objekte.clearFilter();
        // The record on which `obwahl22` leaves the table is the choice; its object number is the
        // last three characters of `OBNR`.
        p_obnrdf = xb::right(xb::rtrim(fieldText(objekte, "OBNR")), 3);
    }
    w.hartdf = fieldText(objekte, "HART");
    w.persnrsuch2 = persnrstr;
    const std::string name = xb::alltrim(fieldText(objekte, "OBBEZ")) + " " + fieldText(objekte, "OBADR1");
    if (folge == 2) {
        w.objektname2 = name;
        w.obnrdf2 = p_obnrdf;
        // The next free order number after the object's last one, in key order.
        if (kundendienstTabelle(area::KDAUFDAT, "kdaufdat", g<Folders>().kdaufpfad, "kdaufdat")) {
            dbf::WorkArea& auftraege = dbf::workspace().area(area::KDAUFDAT);
            const std::string schluessel = persnrstr + p_obnrdf;
            double letzte = 0;
            // The dash belongs to the comparison: "123400" (customer 123, object 400) is also the
            // beginning of "1234005-001", an order of customer 1234. Each pass overwrites
            // `letzte`, so the last order in key order counts.
            for (auftraege.seek(xb::Value(schluessel), true);
                 !auftraege.eof() && xb::left(fieldText(auftraege, "OBAUF"), static_cast<long>(xb::len(schluessel)) + 1) ==
                                         schluessel + "-";
                 auftraege.skip(1))
                letzte = zahl(xb::right(xb::rtrim(fieldText(auftraege, "OBAUF")), 3));
            if (letzte >= 999) {
                nbox(g<Messages>().wz, "S0204", 2,
                     {"Das Objekt " + schluessel + " hat schon den Auftrag 999",
                      "Eine weitere Auftragsnummer hat im Auftragsschlüssel keinen Platz"});
                g<DialogState>().esca = true;
            } else {
                // Gaps are not filled: after 001, 002 and 007 comes "008". An object without
                // orders starts at "001".
                w.obaufdf2 = xb::padl(xb::alltrim(xb::str(letzte + 1, 3, 0)), 3, U'0');
            }
        }
        // Opening KDAUFDAT moved the selection there, even if it failed; the object table is made
        // current again.
        selectArea(area::KDOBJEKT);
    } else {
        w.objektname = name;
        g<PickerState>().obnrdf = p_obnrdf;
    }
    w.robnrdf = p_obnrdf;
    w.formular1 = fieldText(objekte, "FORMULAR1");
    w.formular2 = fieldText(objekte, "FORMULAR2");
    return w;
}

}  // namespace veq
