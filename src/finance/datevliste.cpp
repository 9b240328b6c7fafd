// The export list of a DATEV run: one line per booking of the work table DATEV in the
// print work table POPOS of the list folder, printed with the form "oposdruck".
#include <string>

#include "common/workareas.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/extf.h"
#include "finance/worktables.h"
#include "masters/masterlist.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

namespace {

// The four head texts stand beside the booking's own fields because the table is flat: each record
// repeats them. An amount has two columns, SOLL and HABEN, of which a booking fills one.
// exportListe writes by these names, so a renamed field must change there too.
dbf::Structure poposstruct() {
    return {{"KOPF", 'C', 80, 0},  {"TITEL", 'C', 60, 0},  {"BEREICH", 'C', 60, 0}, {"KONTEN", 'C', 120, 0},
            {"RDAT", 'D', 8, 0},   {"BELEG", 'C', 36, 0},  {"KONTO", 'C', 9, 0},    {"GEGEN", 'C', 8, 0},
            {"BU", 'C', 2, 0},     {"SOLL", 'N', 12, 2},   {"HABEN", 'N', 12, 2},   {"BTEXT", 'C', 40, 0}};
}

// The 19 % account and the one without VAT are named in any case, the other rates only when an
// account is set. With 4401, 4300 and 4337 set this gives "Erlöskonten: 19 % 4401, 7 % 4300, ohne
// Ust 4337".
std::string konten(const DatevRun& r) {
    std::string s = "Erlöskonten: 19 % " + xb::alltrim(r.xm_konto);
    if (!xb::alltrim(r.m2_konto).empty()) s += ", 16 % " + xb::alltrim(r.m2_konto);
    if (!xb::alltrim(r.konto7).empty()) s += ", 7 % " + xb::alltrim(r.konto7);
    if (!xb::alltrim(r.konto5).empty()) s += ", 5 % " + xb::alltrim(r.konto5);
    return s + ", ohne Ust " + xb::alltrim(r.om_konto);
}

}  // namespace

void exportListe(const std::string& titel, const std::string& bereich, const std::string& kontenText,
                 const std::vector<Listenzeile>& zeilen, const std::string& ziel) {
    const dbf::SyncsOff unsynced;  // the list's table, made anew for this print: it holds this run's rows only
    if (!freshListTable(area::PRINT_LINES, "POPOS", poposstruct())) return;
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    const std::string kopf = letterheadLine();
    // Starts a record and fills its head; it must run before the booking's fields are put, since
    // those go into the record appended here.
    const auto kopfzeile = [&] {
        out.appendBlank();
        out.fieldPut("KOPF", xb::Value(kopf));
        out.fieldPut("TITEL", xb::Value(titel));
        out.fieldPut("BEREICH", xb::Value(bereich));
        out.fieldPut("KONTEN", xb::Value(kontenText));
    };
    for (const Listenzeile& z : zeilen) {
        kopfzeile();
        out.fieldPut("RDAT", xb::Value(z.rdat));
        out.fieldPut("BELEG", xb::Value(z.beleg));
        out.fieldPut("KONTO", xb::Value(z.konto));
        out.fieldPut("GEGEN", xb::Value(z.gegen));
        out.fieldPut("BU", xb::Value(z.bu));
        // A booking of 119.00 with `haben` set goes to HABEN, and SOLL stays as appendBlank left
        // it.
        out.fieldPut(z.haben ? "HABEN" : "SOLL", xb::Value(z.betrag, 2));
        out.fieldPut("BTEXT", xb::Value(z.btext));
    }
    // Without bookings one record holding just the head is written, so title, range and accounts
    // still reach the form.
    if (zeilen.empty()) kopfzeile();
    // The rows are written out and the area given up before the print starts; rrdruck1 gets the
    // form's name, not the rows.
    out.commit();
    out.close();
    // PrintOptions is shared state, so these values have to be set before rrdruck1 and replace
    // what an earlier print left in them.
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = ziel;
    po.cbetreff = po.ctarget;
    rrdruck1("oposdruck", std::string("R"));
}

void datevListe(const DatevRun& r) {
    dbf::WorkArea& a = dbf::workspace().area(area::DATEV);
    const std::string titel = r.online ? "DATEV-Übergabe Offene Posten online" : "DATEV-Übergabe Buchungsstapel";
    // Each end falls back by itself: with only the end date entered, the range starts at the first
    // posted invoice date and still ends at the entered one.
    const xb::Date von = !r.rechab.empty() ? r.rechab : r.erster, bis = !r.rechbis.empty() ? r.rechbis : r.letzter;
    std::vector<Listenzeile> zeilen;
    for (a.goTop(); !a.eof(); a.skip(1)) {
        // "H" and "-" both put the amount under Haben; any other mark, a blank one included, puts
        // it under Soll.
        const std::string shkz = xb::alltrim(fieldText(a, "SHKZ"));
        zeilen.push_back({a.fieldGet("BDATUM").date(), extf::belegfeld1(fieldText(a, "BELEG1")), fieldText(a, "KONTO"),
                          fieldText(a, "GEGEN"), fieldText(a, "BU"), a.fieldGet("UMSATZ").number(),
                          shkz == "H" || shkz == "-", fieldText(a, "BTEXT")});
    }
    exportListe(titel, "Zeitraum " + xb::dtoc(von, true) + " bis " + xb::dtoc(bis, true), konten(r), zeilen,
                "Datev-Umsatz");
}

}  // namespace veq
