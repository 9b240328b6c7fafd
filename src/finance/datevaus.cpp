// A DATEV run from its menu item to the booking-off: the stages in order, the summary
// with the master-data question, and the booking-off of exactly the rows this run
// posted, held under their locks from the posting to it. A damaged table ends the run
// with its message; nothing is booked off then.
#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/gehaltenebuchungen.h"
#include "finance/stammdaten.h"
#include "finance/uebergabelauf.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Stage 8: the settings the run used, and whether the customers' master data go too.
bool zusammenfassung(DatevRun& r, std::string& stamja) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3163";
    ds.titelzeile = r.title();
    w.w_rahmtext1 = "Ausgabe OPOS-Daten";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    const std::pair<std::string, std::string> zeilen[] = {
        {"Gewünschtes Verzeichnis", r.lwziel},
        {"Feldtrennzeichen", r.trenner},
        {"Umsatzdezimale", r.utrenner},
        {"Erlöskonto mit Ust", r.xm_konto},
        {"Erlöskonto ohne Ust", r.om_konto},
        {"Länge Datum 6/8", xb::alltrim(xb::str(r.d_laenge, 2, 0))},
        {"ab Rechnungsdatum", xb::dtoc(r.rechab, true)},
        {"bis Rechnungsdatum", xb::dtoc(r.rechbis, true)}};
    return stammFrage(gl, zeilen, stamja);
}

}  // namespace

void ausbuchenFragen(const DatevRun& r) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3165";
    std::string ausbuch = " ";
    ui::GetList gl;
    frameTop(gl);
    gl.text(6, 5, "Übergebene Daten ausbuchen J/N");
    gl.get(6 + g<Workstation>().hz, 40, ui::anchor(ausbuch, "ausbuch"), "!").withValid(oneOf(ausbuch, "JN"));
    frameButtons(gl);
    ReadGui(gl, ds.titelzeile);
    datevAusbuchen(r, ausbuch == "J");
}

namespace {

// The stages in order; each answers whether the run goes on.
void stufen(DatevRun& r) {
    if (!datevParameter(r) || !datevAuswahl(r) || !datevBuchen(r) || !datevDatei(r)) return;
    std::string stamja = "J";
    if (!zusammenfassung(r, stamja)) return;
    if (stamja == "J") datevstam(r);
    ausbuchenFragen(r);
}

void lauf(bool online) {
    UebergabeLauf uebergabe(online ? "Übergabe an DATEV-Online" : "Übergabe an DATEV");
    if (!uebergabe.gehalten()) return;
    DatevRun r(uebergabe);
    r.online = online;
    const LockGivesUp givesUp;  // a row another workstation holds is given up, never the program
    const BuchungenFreigeben freigeben;
    try {
        stufen(r);
    } catch (const dbf::Error& e) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
             {"Die DATEV-Übergabe wurde abgebrochen:", e.what(),
              abbruchFolge(r)});
    }
    // The tables the run opened for itself, on every way out of it.
    for (int a : {area::FAKTFIK3, area::DATEVFIK, area::DATEV, area::OPOS, area::OPOSCONT})
        dbf::workspace().area(a).close();
}

}  // namespace

std::string abbruchFolge(const DatevRun& r) {
    if (r.lauf.ausgebucht())
        return "Die Buchungen sind ausgebucht; ihre Datei stellt die nächste Übergabe an ihren Platz";
    return r.gebucht.empty() ? "Keine Buchung wurde markiert" : "Keine Buchung wurde ausgebucht";
}

void datevAusbuchen(const DatevRun& r, bool ausbuchen) {
    r.lauf.abschliessen(selectArea(area::DEBIT), r.gebucht, ausbuchen ? "J" : "N");
}

void datevaus() { lauf(false); }
void datevonaus() { lauf(true); }

}  // namespace veq
