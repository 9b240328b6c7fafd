/*
 * Resolves an object number entered for a customer into a record of the object table, or into a
 * choice from a list. `obsuch1` first seeks the exact key, customer digits plus object number; on
 * a miss it makes sure the list would have rows and then runs `obwahl`, whose window works on the
 * same scoped and filtered rows. Number, name and customer pass between the steps through
 * PickerState and Session, so `persnrstr` has to be set before `obwahl` runs. The position of the
 * object table is itself part of the result.
 */
#include "lookup/obsuch1.h"

#include <memory>

#include "common/format.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/pickwindow.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/pickers.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// OBNR holds the whole key, so its last three characters are the number within the customer:
// "12007" gives "007".
std::string objektnummer(const dbf::WorkArea& objekte) { return xb::right(xb::rtrim(fieldText(objekte, "OBNR")), 3); }

// The rows of the customer `kunde` (every row when it is empty). The keys that begin
// with the customer's number as an object key writes it hold his objects and, for a
// shorter number, those of longer numbers beginning alike; the customer field tells
// them apart, in whatever form it holds his number.
std::shared_ptr<ui::WorkAreaSource> objektzeilen(dbf::WorkArea& objekte, const std::string& kunde) {
    objekte.setOrder(1);
    ui::WorkAreaScope scope;
    std::string filter;
    if (!kunde.empty()) {
        // For customer 12 both bounds are "12", which lets in 12001 but also 123001; the filter on
        // persnr then drops the second.
        scope.top = scope.bottom = xb::Value(objektSchluessel(wholeNumberIn(kunde), ""));
        filter = sameWholeNumberFilter("persnr", kunde);
    }
    return std::make_shared<ui::WorkAreaSource>(objekte, -1, scope, filter);
}

bool hatObjekte(dbf::WorkArea& objekte, const std::string& kunde) {
    const std::shared_ptr<ui::WorkAreaSource> zeilen = objektzeilen(objekte, kunde);
    zeilen->goTop();
    return !zeilen->atEnd();
}

// A closed customer table or a number without a record is passed over silently, as the result of
// the search is not handed on.
void kundeStellen(double persnr) {
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    if (!kunden.used()) return;
    kunden.setOrder(1);
    recordOfNumber(kunden, kCustomerNumber, persnr);
}

}  // namespace

std::string objektSchluessel(double persnr, const std::string& obnr) { return wholeNumberRounded(persnr) + obnr; }

bool objektDa(const std::string& schluessel) {
    dbf::WorkArea& objekte = dbf::workspace().area(area::KDOBJEKT);
    if (!objekte.used()) return false;
    objekte.setOrder(1);
    // A seek on a character key can stop at a longer key that begins alike, so the trimmed texts
    // are compared as well: "1200" must not count as found on "12001".
    return objekte.seek(xb::Value(schluessel)) && xb::rtrim(fieldText(objekte, "OBNR")) == xb::rtrim(schluessel);
}

bool obwahl() {
    PickerState& p = g<PickerState>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& objekte = selectArea(area::KDOBJEKT);
    std::shared_ptr<ui::WorkAreaSource> zeilen = objektzeilen(objekte, p.persnrstr);
    zeilen->goTop();
    ds.titelzeile = "Auswahl des KD-Objekts";
    ds.wnr = "H2909";
    PickWindow w;
    pickHeading(w, "Auswahl des KD-Objekts", 2, 150, "", true);
    zeilen->addField("KD-Nr.", "PERSNR", 6);
    ui::Column& nummer = zeilen->addField("Ob.nr.", "OBNR", 4);
    // The column is computed from the record the table stands on while a row is drawn, so the list
    // shows "007" where the field holds "12007".
    nummer.value = [&objekte] { return xb::Value(objektnummer(objekte)); };
    zeilen->addField("Objektkurzname", "KURZNAME", 15);
    zeilen->addField("Objektbezeichnung", "OBBEZ", 20);
    zeilen->addField("Objektort", "OBORT", 20);
    zeilen->addField("Wart.dat", "WARTDAT", 8);
    w.source = zeilen;
    w.buttons = {okButton(), cancelButton(), helpButton()};
    w.hotKeys = {helpKey()};
    const bool bestaetigt = runPickWindow(w, ds.titelzeile);
    if (!bestaetigt) ds.esca = true;
    // With no record under the cursor there is nothing to read, and `obnrdf` and `persnrdf` keep
    // their values.
    if (objekte.eof()) return bestaetigt;
    // Without a customer the pick brings its customer; a cancel brings none.
    if (p.persnrstr.empty() && bestaetigt) g<Session>().persnrdf = xb::val(fieldText(objekte, "PERSNR")).value;
    p.obnrdf = objektnummer(objekte);
    return bestaetigt;
}

ObjektFund obsuch1(const std::optional<std::string>& vorstr) {
    PickerState& p = g<PickerState>();
    Session& s = g<Session>();
    if (p.obnrdf == "999") return ObjektFund::Ohne;
    const KeepSelected keep;
    if (!vorstr) kundeStellen(s.persnrdf);
    dbf::WorkArea& objekte = selectArea(area::KDOBJEKT);
    if (!objekte.used()) return ObjektFund::Keine;
    // Fixed before the list runs, because `obwahl` may change `persnrdf`; an empty text stands for
    // no customer from here on.
    const std::string kunde = s.persnrdf == 0 ? std::string() : wholeNumberRounded(s.persnrdf);
    if (!vorstr) p.persnrstr = kunde;
    // Without a customer a number names no object: the list of all objects decides.
    if ((vorstr || !kunde.empty()) && objektDa((vorstr ? *vorstr : kunde) + p.obnrdf)) return ObjektFund::Gefunden;
    p.persnrstr = kunde;
    if (!hatObjekte(objekte, kunde)) {
        g<DialogState>().wnr = "H2908";
        nbox(g<Messages>().wz, "H2908", 1, {"Kein Objekt für diesen Auftrag vorhanden"});
        // With "999" in the field the next call answers Ohne at once instead of repeating the
        // message.
        p.obnrdf = "999";
        return ObjektFund::Keine;
    }
    const bool bestaetigt = obwahl();
    if (objekte.eof()) return ObjektFund::Abgebrochen;
    // Set before the cancel is tested, since `obwahl` has by then taken `obnrdf` from the same row
    // and number and name have to agree.
    p.objektname = xb::alltrim(fieldText(objekte, "OBBEZ")) + " " + fieldText(objekte, "OBADR1");
    // `persnrdf` may have come from the picked object just now, so the customer table is
    // positioned again.
    kundeStellen(s.persnrdf);
    if (!bestaetigt) return ObjektFund::Abgebrochen;
    return kunde.empty() ? ObjektFund::KundeGewaehlt : ObjektFund::Gewaehlt;
}

}  // namespace veq
