/*
 * Collects customer or supplier addresses in a table for serial letters and hands that table to
 * the office program. serbrief runs one or more passes, each with its own dialog, filters and
 * choice of source, and sorts and hands over the table after the last one; serbriefd does only the
 * sorting and handing over for an existing table. SerbriefVars carries the choices through the
 * field rules, the filters and the hand-over, and the fields of an address come from the source
 * record and partly from these variables. The work areas belong to the shared workspace, so the
 * tables must be open before serbriefPass runs.
 */
#include "masters/serbrief.h"

#include <set>
#include <tuple>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/uebergabe.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/adressbank.h"
#include "masters/auftraeges.h"
#include "masters/sharedtable.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The fields an address takes from its customer or supplier record.
constexpr const char* kTaken[] = {"PERSNR", "KURZNAME", "ANREDE",  "PLZ",     "ORT",      "ADR1",    "ADR2",     "ADR3",
                                  "ADR4",   "ADR5",     "IKZ",     "TELEFON", "FAX",      "FUNKTEL", "BANKNAME", "IBAN",
                                  "BIC",    "SKZEIT1",  "SKSATZ1", "SKZEIT2", "FALLZEIT", "USTZ",    "SK",       "MKZ"};

// An address of the table: the same number stands for a customer and for a supplier.
using AddressKey = std::tuple<std::string, std::string, std::string>;

// Number, first address line and postcode together identify an address, trimmed so that differing
// field widths in the two tables do not matter.
AddressKey keyOf(const dbf::WorkArea& a) {
    return {xb::alltrim(fieldText(a, "PERSNR")), xb::alltrim(fieldText(a, "ADR1")), xb::alltrim(fieldText(a, "PLZ"))};
}

bool allowed(const std::string& value, const std::string& letters, const std::string& artliste, const char* helpId) {
    // The size test comes first because find would also accept an empty value, or several letters
    // in a row such as "KL".
    if (value.size() == 1 && letters.find(value) != std::string::npos) return true;
    g<DialogState>().wnr = helpId;
    g<Messages>().msg1 = "Zulässige Eingaben sind " + artliste;
    nbox(g<Messages>().wz, helpId, 1, {g<Messages>().msg1});
    return false;
}

bool passesFilters(SerbriefVars& v, dbf::WorkArea& source) {
    // "N" switches this filter off and does not select records marked "N"; any other value must
    // match the record's own mark.
    if (v.seriendf != "N" && !xb::eq(fieldText(source, "SERIEN"), v.seriendf)) return false;
    const std::string prefix = xb::alltrim(v.plz1);
    // Compares the beginning only: "53" takes 53111 as well as 53225, and an empty entry takes
    // all.
    if (!prefix.empty() && !fieldText(source, "PLZ").starts_with(prefix)) return false;
    // Its verdict comes back in v.usatz. It is called last, so records that fail the simpler tests
    // never reach it.
    umsatzfilter(v, source);
    return v.usatz;
}

void fill(dbf::WorkArea& out, const dbf::WorkArea& source, const SerbriefVars& v) {
    // Copies just the fields that both tables have, so a customer and a supplier record can go
    // through the same list.
    for (const char* name : kTaken)
        if (out.hasField(name) && source.hasField(name)) out.fieldPut(name, source.fieldGet(name));
    // These three come from v and not from the record: SERIEN is the choice made in the dialog.
    // fill must therefore run while v still belongs to the record that passesFilters has just
    // tested.
    if (out.hasField("SERIEN")) out.fieldPut("SERIEN", xb::Value(v.seriendf));
    if (out.hasField("UMSATZ")) out.fieldPut("UMSATZ", xb::Value(v.sumaumsatz, 2));
    if (out.hasField("RDAT")) out.fieldPut("RDAT", xb::Value(v.rdat));
}

// The dialog of one pass; false when it was not confirmed.
bool passDialog(SerbriefVars& v) {
    const Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    d.titelzeile = "Erstellung einer Serienbriefdatei   ";
    d.wnr = "H3900";
    ui::GetList gl;
    frameTop(gl);
    auto prompt = [&gl](double row, const char* text, const char* note) {
        gl.text(row, 5, text);
        if (note) gl.text(row, 50, note);
    };
    const double hz = w.hz;
    prompt(8, "Quelle Adressdaten K/L     ", "K= Kunden  L=Lieferer    ");
    gl.get(8 + hz, 30, ui::anchor(v.kart, "kart"), "!").withValid([&v] { return xkart(v.kart); });
    prompt(9.5, "Serienbriefkennung J/N     ", "J = Nur Kunden mit Eintrag in den Stammdaten   ");
    gl.get(9.5 + hz, 30, ui::anchor(v.seriendf, "seriendf"), "!").withValid([&v] { return xseriendf(v.seriendf); });
    prompt(11, "PLZ    ", "(leer=alle, Teilangabe möglich)      ");
    gl.get(11 + hz, 30, ui::anchor(v.plz1, "plz1"), "99999");
    prompt(12.5, "ab Mindestumsatz   ", "(0=alle)      ");
    // mumsatzdef and ujahrdef may adjust the values in v, so the refresh comes after them; both
    // rules accept the field in every case.
    gl.get(12.5 + hz, 30, ui::anchor(v.mumsatz, "mumsatz"), "999999").withValid([&v] {
        mumsatzdef(v);
        refreshRunning();
        return true;
    });
    prompt(14, "Jahr Mindestumsatz ", "(0=alle)      ");
    gl.get(14 + hz, 30, ui::anchor(v.ujahr, "ujahr"), "9999").withValid([&v] {
        ujahrdef(v);
        refreshRunning();
        return true;
    });
    prompt(15.5, "Adressdatenbank     ", nullptr);
    gl.get(15.5 + hz, 30, ui::anchor(v.adressbank, "adressbank"), "!!!!!!!!!!");
    prompt(17, "überschreiben J/N    ", nullptr);
    gl.get(17 + hz, 30, ui::anchor(v.adressdel, "adressdel"), "!").withValid([&v] { return xadressdel(v.adressdel); });
    prompt(18.5, "sortieren (P/N)     ", "P = Postleitzahl  N = Anschriftszeile1)    ");
    gl.get(18.5 + hz, 30, ui::anchor(v.sort, "sort"), "!").withValid([&v] { return xsort(v.sort); });
    prompt(20, "Serienbrief ausführen     ", nullptr);
    gl.get(20 + hz, 30, ui::anchor(v.seraus, "seraus"), "!").withValid([&v] { return xseraus(v.seraus); });
    prompt(21.5, "Serienbriefquelle     ", nullptr);
    gl.get(21.5 + hz, 30, ui::anchor(v.dokdatei, "dokdatei"), "!!!!!!!!!!!").withValid([&v] {
        doksuche(v);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    // A cancel can show in either the read result or `esca`, so both are tested.
    return ReadGuiPGDN(gl, d.titelzeile) && !d.esca;
}

// The values every pass starts from; the table's name and the year stay from the last.
void passDefaults(SerbriefVars& v) {
    // Starts from a fresh object, so answers of the last pass, such as "J" for overwriting, do not
    // carry over unnoticed.
    SerbriefVars fresh;
    // Padded to the ten places of its entry picture, as the document name is to eleven; serbrief
    // trims both again after the dialog.
    fresh.adressbank = xb::padr(xb::alltrim(v.adressbank), 10);
    fresh.ujahr = v.ujahr;
    fresh.dokdatei = xb::padr(fresh.dokdatei, 11);
    v = fresh;
    g<Session>().persnrdf = 0;
}

bool mastersOpen() {
    const std::string& st = g<Folders>().stpfad;
    // The chain stops at the first table that cannot be opened, and serbrief then ends before its
    // first dialog.
    return sharedTable(area::LIEFDAT, "LIEFDAT", st,
                       {"LIEFDAT", "LIEFKURZ", "LIEFDAT2", "LKZ", "LIEFORT", "LIEFADR1", "LIEFTEL"}, "H") &&
           sharedTable(area::PERSDAT, "PERSDAT", st,
                       {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM",
                        "PERSVOR"},
                       "H") &&
           sharedTable(area::VORDAT, "VORDAT", st, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}, "H");
}

}  // namespace

// These five rules differ only in their letters and help number; a refused value brings up the box
// from allowed and returns false.
bool xkart(const std::string& kart) { return allowed(kart, "KL", "K/L", "H3902"); }
bool xseriendf(const std::string& seriendf) { return allowed(seriendf, "JN", "J/N", "H3902"); }
bool xadressdel(const std::string& adressdel) { return allowed(adressdel, "JN", "J/N", "H3902"); }
bool xsort(const std::string& sort) { return allowed(sort, "PN", "P/N", "H3902"); }
bool xseraus(const std::string& seraus) { return allowed(seraus, "JN", "J/N", "H9902"); }

bool serbriefPass(SerbriefVars& v) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& out = ws.area(area::SERIAL_ADDRESSES);
    v.bookedRead = false;
    // Only "J" empties the table. A pass over customers followed by one over suppliers with "N"
    // therefore gathers both in one table.
    if (v.adressdel == "J") out.zap();
    std::set<AddressKey> present;
    // The addresses already in the table are read first, so a pass that adds to it does not repeat
    // what earlier passes wrote.
    for (out.goTop(); !out.eof(); out.skip(1)) present.insert(keyOf(out));
    dbf::WorkArea& source = ws.area(v.kart == "L" ? area::LIEFDAT : area::PERSDAT);
    for (source.goTop(); !source.eof(); source.skip(1)) {
        // The session's number follows the record being tested and is set before the filters run.
        g<Session>().persnrdf = xb::val(fieldText(source, "PERSNR")).value;
        if (!passesFilters(v, source)) continue;
        // insert reports whether the key was new. It comes after the filters, so a record that was
        // filtered out does not block a later one with the same key.
        if (!present.insert(keyOf(source)).second) continue;
        // addrec() names no area, so the address table is selected before each append; source is
        // reached through its own reference and keeps its position.
        ws.select(area::SERIAL_ADDRESSES);
        if (!addrec()) return false;
        fill(out, source, v);
    }
    // The table is this workstation's alone: its appends are one change, written here.
    out.unlock();
    return true;
}

void serbrief() {
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    if (!mastersOpen()) return;
    readOfficeRow();
    d.esca = false;
    w.w_rahmtext1 = "Übergabe von Kunden- und Liefererdatensätzen an das Officeprogramm      ";
    w.w_rahmtext2.clear();
    SerbriefVars v;
    // Set once before the loop: passDefaults keeps the year, so a year entered in one pass is
    // proposed in the next.
    v.ujahr = g<Session>().arbdatum.year();
    dbf::Workspace& ws = dbf::workspace();
    OpenedTables opened;
    opened.add(area::SERIAL_ADDRESSES);
    do {
        passDefaults(v);
        if (!passDialog(v)) return;
        // Two-digit years are taken as 20xx, so 24 becomes 2024; 0 stays 0 and means all years.
        if (v.ujahr >= 1 && v.ujahr <= 99) v.ujahr += 2000;
        v.dokdatei = xb::alltrim(v.dokdatei);
        // Checked before the address table is opened and possibly emptied, so a missing letter
        // source ends the run with the table untouched.
        if (v.seraus == "J" && !dokdateiExists(v.dokdatei)) {
            dokdateiMissing(v.dokdatei, "H3903");
            return;
        }
        // The wait is announced only for customers with a minimum turnover and when debitExists()
        // is false, since the turnover must then be worked out customer by customer.
        if (v.mumsatz > 0 && v.kart == "K" && !debitExists()) {
            d.wnr = "H3904";
            g<Messages>().msg1 = "Der Verarbeitung kann bei großen Kundendateien bis zu 30 min dauern, da für jeden "
                                 "Kunden der Umsatz berechnet werden muss";
            nbox(g<Messages>().wz, "H3904", 1, {g<Messages>().msg1});
        }
        v.adressbank = xb::alltrim(v.adressbank);
        if (!openAdressbank(v, true, "H3900")) return;
        if (!serbriefPass(v)) return;
        ws.select(area::SERIAL_ADDRESSES);
        // Preset to "N", so the loop ends unless the operator answers "J".
        v.antwort = "N";
        d.wnr = "H3902";
        askAgain(v.antwort, "Noch eine Erfassung J/N ", 3 + w.hz, 30, d.titelzeile);
    } while (v.antwort == "J");

    // Sort order, table name and letter source are those of the last pass, as each pass replaced
    // the values of the one before.
    if (!resortAdressbank(v, "H3900")) return;
    if (v.seraus == "J") serienbriefUebergabe(v, "S3xx");
}

void serbriefd() {
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    w.w_rahmtext1 = "Übergabe von Kunden- und Liefererdatensätzen an das Officeprogramm";
    w.w_rahmtext2.clear();
    d.titelzeile = "Ausdruck einer Serienbriefdatei";
    d.wnr = "H2880";
    g<Session>().persnrdf = 0;
    readOfficeRow();
    d.esca = false;
    SerbriefVars v;
    v.sort = " ";
    v.adressbank = xb::padr(v.adressbank, 10);
    v.dokdatei = xb::padr(v.dokdatei, 11);
    const double hz = w.hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Sortierung P/N");
    gl.get(10 + hz, 25, ui::anchor(v.sort, "sort"), "!").withValid(oneOf(v.sort, "PN", true));
    gl.text(10, 45, "(P = Postleitzahl  N = Anschriftszeile1)");
    gl.text(11.5, 5, "Adressdatenbank");
    gl.get(11.5 + hz, 25, ui::anchor(v.adressbank, "adressbank"), "!!!!!!!!!!");
    gl.text(13, 5, "Serienbriefquelle");
    gl.get(13 + hz, 25, ui::anchor(v.dokdatei, "dokdatei"), "!!!!!!!!!!!").withValid([&v] {
        doksuche(v);
        refreshRunning();
        return true;
    });
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, d.titelzeile) || d.esca) return;
    v.dokdatei = xb::alltrim(v.dokdatei);
    // Tested without a condition, unlike in serbrief, because the hand-over follows here in every
    // case.
    if (!dokdateiExists(v.dokdatei)) {
        dokdateiMissing(v.dokdatei, "H2881");
        return;
    }
    OpenedTables opened;
    opened.add(area::SERIAL_ADDRESSES);
    v.adressbank = xb::alltrim(v.adressbank);
    if (!openAdressbank(v, false, "H2880")) return;
    // Sorting comes before the hand-over, so the office program receives the addresses in the
    // chosen order; if it fails, nothing is handed over.
    if (!resortAdressbank(v, "H2880")) return;
    serienbriefUebergabe(v, "H2882");
}

}  // namespace veq
