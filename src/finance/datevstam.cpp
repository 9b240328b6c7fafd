// The customers of a DATEV run handed over as debtor master data: the run's rows in
// OPOSCONT give one OPOS2 row per customer, the user reviews them (L removes one), and
// the file oposstam.txt (EXTF category 16) goes to the run's folder and the local
// folder, each written beside its place, renamed and read back; a protocol lists the
// customers. A cancelled review writes nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/vatcase.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "finance/ablage.h"
#include "finance/datevrun.h"
#include "finance/debitorzeile.h"
#include "finance/extf.h"
#include "finance/stammdaten.h"
#include "finance/worktables.h"
#include "finance/zeilenquelle.h"
#include "lookup/detail.h"
#include "masters/handovers.h"
#include "masters/masterlist.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Data passes from OPOSCONT through a map of customers into OPOS2, and the record numbers kept in
// `zeilen` decide which OPOS2 rows reach the file and the protocol. stammdaten runs the steps in
// order: open, select, review, build the bytes, write, empty OPOSCONT, print. The order matters:
// OPOSCONT is emptied only once the file stands in the run's folder, so a failed write there
// leaves its rows for another attempt. datevstam wraps this, reports a database error and closes
// both tables, also after an early return.
constexpr const char* kMasterDataTitle = "Bearbeitung der OPOS-Stammdaten";

}  // namespace

// A missing file is told to the user here; a failed open just returns false without a message of
// its own. The area is selected before the open because the final check looks for the table in
// exactly that area.
bool oposcontOeffnen() {
    const std::string name = netpath("OPOSCONT", g<Folders>().faktpfad);
    if (!os::isFile(name + ".DBF")) {
        meldung("H3164", {"Die Datei OPOSCONT.DBF der DATEV-Übergabe fehlt", "Es wurden keine Stammdaten übergeben"});
        return false;
    }
    selectArea(area::OPOSCONT);
    return netopen("OPOSCONT", "E", 0, g<Network>().netdf, g<Folders>().faktpfad) &&
           dbf::workspace().area(area::OPOSCONT).used();
}

namespace {

// The customer whose number is the row's field `schluessel`, exactly, with the account the
// bookings carry. A row whose customer isn't in the master is left out.
void stammAuswahl(dbf::WorkArea& cont, dbf::WorkArea& opos2, const char* schluessel) {
    // The search by number needs order 1, so the caller's order is kept and put back at the end.
    // The record isn't put back: the master is left wherever the last step moved it.
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    const int order = kunden.order();
    kunden.setOrder(1);  // the customer number's value
    struct Treffer {
        std::uint32_t recno;
        std::string konto;
    };
    // One entry per customer, however many bookings the run has for them. The key is the stored
    // text, so the rows of OPOS2 follow text order and not the order of the bookings.
    std::map<std::string, Treffer> kunde;  // stored PERSNR in text order
    for (cont.goTop(); !cont.eof(); cont.skip(1)) {
        const std::string key = xb::alltrim(fieldText(cont, schluessel));
        if (key.empty() || !recordOfNumber(kunden, kCustomerNumber, xb::val(key).value)) continue;
        // VAL reads only the leading number, so a key "12A" would search for 12. Comparing the
        // stored number with the whole key keeps such a row from bringing in a customer it doesn't
        // name.
        if (!sameWholeNumber(fieldText(kunden, "PERSNR"), key)) continue;
        const std::string konto = cont.hasField("KONTO") ? xb::alltrim(fieldText(cont, "KONTO")) : key;
        // A later row of the same customer replaces the earlier one: with KONTO 10001 first and
        // 14000 after it, the customer is handed over once, with 14000. A blank KONTO falls back
        // to the key.
        kunde[fieldText(kunden, "PERSNR")] = {static_cast<std::uint32_t>(kunden.recno()), konto.empty() ? key : konto};
    }
    const dbf::SyncsOff unsynced;  // the run's work table (finance/worktables.h)
    for (const auto& [persnr, t] : kunde) {
        kunden.goTo(t.recno);
        opos2.appendBlank();
        // Fields are matched by name, so a field that OPOS2 has and the master lacks stays blank
        // instead of raising an error.
        for (const auto& f : opos2.structure())
            if (kunden.hasField(f.name)) opos2.fieldPut(f.name, kunden.fieldGet(f.name));
        if (opos2.hasField("KONTONR")) opos2.fieldPut("KONTONR", kunden.fieldGet("PERSNR"));
        // Set after the copying loop, so the account of the bookings wins over a KONTO that the
        // loop may have brought from the master.
        if (opos2.hasField("KONTO")) opos2.fieldPut("KONTO", xb::Value(t.konto));
    }
    opos2.commit();
    kunden.setOrder(order);
}

// The customer master on the row's customer, for the services of the browse keys.
void kundeDerZeile(dbf::WorkArea& opos2) {
    // The master's record stays on the customer found, which is what the services called next work
    // on; only the order is restored.
    dbf::WorkArea& kunden = dbf::workspace().area(area::PERSDAT);
    const int order = kunden.order();
    kunden.setOrder(1);
    recordOfNumber(kunden, kCustomerNumber, xb::val(fieldText(opos2, "PERSNR")).value);
    kunden.setOrder(order);
    g<Session>().faktart = "K";
}

// Returns true only when the dialog was confirmed and no cancellation is flagged. `zeilen` is the
// list under review, and the file is later built from it.
bool stammPruefen(dbf::WorkArea& opos2, std::vector<std::uint32_t>& zeilen) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3164";
    ui::GetList gl;
    gl.text(1, 3, "Bearbeitung für die Übergabe der Stammdaten an OPOS").withFont(w.textfont1);
    gl.text(1, 60, ds.wnr).withFont(w.textfont1);
    gl.text(2, 3, kMasterDataTitle);
    auto source = std::make_shared<SelectionSource>(opos2, zeilen);
    const std::pair<const char*, const char*> spalten[] = {
        {"KD-Nr", "PERSNR"}, {"Anrede", "ANREDE"}, {"Kurzname", "KURZNAME"}, {"Name", "NAME"},
        {"Vorname", "VORNAME"}, {"Strasse", "ADR3"}, {"PLZ", "PLZ"}, {"Ort", "ORT"},
        {"Telefon", "TELEFON"}, {"Telefax", "FAX"}, {"IBAN", "IBAN"}};
    // Paired with `spalten` by position, eleven entries each: a column added or moved there needs
    // its width at the same place here. Columns whose field OPOS2 lacks are skipped together with
    // their width.
    const int breiten[] = {5, 5, 12, 20, 15, 20, 5, 20, 12, 12, 22};
    for (std::size_t i = 0; i < std::size(spalten); ++i)
        if (opos2.hasField(spalten[i].second)) spalte(*source, source, spalten[i].first, spalten[i].second, breiten[i]);
    source->setRowColours(w.color7, w.color8);
    gl.browse(3, 2, w.wcol * w.wx + w.wx1, (w.wrow - 6) * w.wy + w.wy1, source).withId("oBrowse").withFont(w.tabfont);
    standardButtons(gl);
    // Shared by the button and the L key. With no row under the cursor it does nothing. The
    // deletion mark alone wouldn't keep the customer out of the file, because the file is built by
    // record number from the list; so the row is left out of the source as well.
    const auto oposkeyL = [source, &opos2](ui::Dialog& d) {
        if (source->atEnd()) return;
        source->field("PERSNR");  // stands the table on the row under the cursor
        const dbf::SyncsOff unsynced;  // the run's work table (finance/worktables.h)
        opos2.deleteRecord();
        opos2.commit();
        source->leaveOut();
        d.refresh();
    };
    // The buttons stand in slots of button1 + 3 columns: with a width of 10 they start at columns
    // 26 and 39, in the slots after those of the standard buttons.
    const double knopf = w.wrow - 1 - w.vv;
    gl.button(knopf, 2 * (w.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, w.button1, 1);
    gl.button(knopf, 3 * (w.button1 + 3), "L Löschen", oposkeyL, w.button1, 1);
    closingText(gl);
    ui::ReadOptions o = dialogOptions();
    o.helpId = ds.wnr;
    o.handler = [source, &opos2, oposkeyL](const ui::Event& e, ui::Dialog& d, ui::Item*) {
        if (e.kind != ui::KeyboardEvent) return ui::Default;
        if (e.mp1 == ui::key::Enter) return ui::Confirmed;
        if (e.mp1 == ui::key::Esc) return ui::Cancelled;
        if (e.mp1 == ui::key::F1) {
            helpme();
            return ui::Swallow;
        }
        if (e.mp1 == 'L' || e.mp1 == 'l') {
            oposkeyL(d);
            return ui::Swallow;
        }
        // The customer services act on the row's customer; the job and article services
        // have nothing to act on here.
        const auto kunde = [&](bool (*dienst)()) {
            // An empty list has no customer to act on; the key is still swallowed so that it
            // doesn't reach the default handling.
            if (source->atEnd()) return ui::Swallow;
            source->field("PERSNR");
            kundeDerZeile(opos2);
            dienst();
            d.refresh();
            return ui::Swallow;
        };
        if (e.mp1 == ui::key::shift(ui::key::fn(4))) return kunde(&detail);
        if (e.mp1 == ui::key::shift(ui::key::fn(8))) return kunde(&pmail);
        if (e.mp1 == ui::key::shift(ui::key::fn(9))) return kunde(&purl);
        // These service keys are swallowed on purpose: left to the default they could start a
        // service that has no job or article here.
        for (int f : {1, 3, 6, 7})
            if (e.mp1 == ui::key::shift(ui::key::fn(f))) return ui::Swallow;
        return ui::Default;
    };
    const bool ok = ui::read(gl, ds.titelzeile, o);
    // Both ways of cancelling, a read that wasn't confirmed and a flag set during it, end with
    // esca set, so callers can go by either the result or the flag.
    if (!ok || ds.esca) ds.esca = true;
    return ok && !ds.esca;
}

}  // namespace

// True means the dialog was completed, not that the user agreed: the J or N is in `stamja`, which
// the caller has to check. Each pair takes two rows from row 6 on, so two pairs put the question
// on row 10.
bool stammFrage(ui::GetList& gl, std::span<const std::pair<std::string, std::string>> zeilen,
                std::string& stamja) {
    double row = 6;
    for (const auto& [label, wert] : zeilen) {
        gl.text(row, 5, label);
        gl.text(row, 40, wert);
        row += 2;
    }
    gl.text(row, 5, "Stammdaten übergeben J/N");
    gl.get(row + g<Workstation>().hz, 40, ui::anchor(stamja, "stamja"), "!").withValid(oneOf(stamja, "JN"));
    frameButtons(gl);
    return ReadGuiPGDN(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

// Fills OPOS2 and `zeilen` and then has them reviewed. `zeilen` is cleared first, so nothing from
// an earlier call survives. When no customer was found the review still opens, on an empty list.
bool stammZeilen(dbf::WorkArea& cont, dbf::WorkArea& opos2, std::vector<std::uint32_t>& zeilen) {
    // The account may be a debtor account or the collective one: the customer by number.
    stammAuswahl(cont, opos2, cont.hasField("PERSNR") ? "PERSNR" : "KONTO");
    zeilen.clear();
    for (opos2.goTop(); !opos2.eof(); opos2.skip(1)) zeilen.push_back(static_cast<std::uint32_t>(opos2.recno()));
    // The fill loop ends behind the last record; the review starts from the first.
    opos2.goTop();
    if (stammPruefen(opos2, zeilen)) return true;
    meldung("H3164", {"Die Übergabe der Stammdaten wurde abgebrochen", "Es wurde keine Datei geschrieben"});
    return false;
}

namespace {

Debitor debitor(const dbf::WorkArea& a) {
    // A field the table doesn't have reads as empty text, so tables of differing layouts can be
    // used without an error.
    const auto t = [&a](const char* name) { return a.hasField(name) ? fieldText(a, name) : std::string(); };
    Debitor d;
    // The account falls back to the customer number when KONTO is absent or blank.
    d.konto = a.hasField("KONTO") && !xb::alltrim(t("KONTO")).empty() ? t("KONTO") : t("PERSNR");
    d.anrede = t("ANREDE");
    d.kurzname = t("KURZNAME");
    d.name = t("NAME");
    d.vorname = t("VORNAME");
    d.titel = t("TITEL");
    d.ikz = t("IKZ");
    d.adr1 = t("ADR1");
    d.adr3 = t("ADR3");
    d.adr4 = t("ADR4");
    d.adr5 = t("ADR5");
    d.plz = t("PLZ");
    d.ort = t("ORT");
    d.telefon = t("TELEFON");
    d.fax = t("FAX");
    d.bankname = t("BANKNAME");
    d.iban = t("IBAN");
    d.bic = t("BIC");
    // Kept apart from the value, so that a table without TYP can be told from a customer whose TYP
    // is blank.
    d.hatTyp = a.hasField("TYP");
    d.typ = t("TYP");
    d.ustid = t("USTID");
    return d;
}

dbf::Structure popstamstruct() {
    return {{"KOPF", 'C', 80, 0},  {"TITEL", 'C', 60, 0}, {"BEREICH", 'C', 120, 0}, {"KONTO", 'C', 9, 0},
            {"NAME", 'C', 56, 0},  {"ORT", 'C', 35, 0},   {"HINWEIS", 'C', 60, 0},  {"ANZAHL", 'N', 1, 0}};
}

}  // namespace

void stammProtokoll(const std::string& titel, const std::string& ziel, const std::vector<Protokollzeile>& zeilen) {
    if (!openListTable(area::PRINT_LINES, "POPSTAM", &popstamstruct)) return;
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    const std::string kopf = letterheadLine();
    // Called with null it writes a row with the heading fields only, and ANZAHL then isn't set; a
    // customer's row carries 1 there.
    const auto zeile = [&](const Protokollzeile* z) {
        out.appendBlank();
        out.fieldPut("KOPF", xb::Value(kopf));
        out.fieldPut("TITEL", xb::Value(titel));
        out.fieldPut("BEREICH", xb::Value("Datei " + ziel));
        if (!z) return;
        out.fieldPut("KONTO", xb::Value(z->konto));
        out.fieldPut("NAME", xb::Value(z->name));
        out.fieldPut("ORT", xb::Value(z->ort));
        out.fieldPut("HINWEIS", xb::Value(z->hinweis));
        out.fieldPut("ANZAHL", xb::Value(1.0, 0));
    };
    {
        // The protocol's table, made anew for this print: it holds this run's customers only.
        const dbf::SyncsOff unsynced;
        for (const auto& z : zeilen) zeile(&z);
        // Without customers the table still gets one row, so that the print has its title and file
        // name to show.
        if (zeilen.empty()) zeile(nullptr);
        out.commit();
        // The table is committed and closed before the print is started below, so the report finds
        // complete rows.
        out.close();
    }
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "OPOS-Stamm";
    po.cbetreff = po.ctarget;
    rrdruck1("oposstamm", std::string("R"));
    g<PrintOptions>().datapfad = g<Folders>().alpfad;
}

namespace {

void stammdaten(const DatevRun& r) {
    DialogState& ds = g<DialogState>();
    if (!dbf::workspace().area(area::PERSDAT).used()) {
        meldung("H3164", {"Die Kundendatei ist nicht geöffnet", "Es wurden keine Stammdaten übergeben"});
        return;
    }
    // The online run asks no consultant or client of its own; the master data's header needs both.
    if (r.berater < 1001 || r.berater > 9999999 || r.mandant < 1 || r.mandant > 99999) {
        meldung("H3164", {"Für die Debitoren-Stammdaten fehlen Berater- und Mandantennummer",
                          "Bitte auf der Seite DATEV-Kennzahlen eintragen; es wurden keine Stammdaten übergeben"});
        return;
    }
    // OPOS2 is made only after OPOSCONT has opened. A return from here on may leave tables open;
    // datevstam closes them.
    if (!oposcontOeffnen() || !exclusiveWorkTable(area::OPOS2, "OPOS2")) return;
    dbf::WorkArea& cont = dbf::workspace().area(area::OPOSCONT);
    dbf::WorkArea& opos2 = dbf::workspace().area(area::OPOS2);
    std::vector<std::uint32_t> zeilen;
    if (!stammZeilen(cont, opos2, zeilen)) return;
    // Built once and written twice, so both places get the same bytes, including the creation time
    // in the header.
    const std::string bytes = debitorFile(r, zeilen);
    std::vector<Protokollzeile> liste;
    for (std::uint32_t recno : zeilen) {
        opos2.goTo(recno);
        const Debitor d = debitor(opos2);
        const auto felder = debitorFelder(d);
        // A firm, or a person without a surname, is listed under ADR1; others as first name and
        // surname. The outer trim removes the leading blank that an empty first name leaves.
        const std::string name = xb::alltrim(istFirma(d) || xb::alltrim(d.name).empty() ? d.adr1 : d.vorname + " " + xb::alltrim(d.name));
        liste.push_back({xb::alltrim(d.konto), xb::alltrim(name), xb::alltrim(d.ort),
                         !isoCountry(d.ikz) ? "Länderkennzeichen " + xb::alltrim(d.ikz) + " unbekannt: Land leer" : ""});
    }
    const std::string ziel = r.lwziel + "oposstam.txt";
    ds.wnr = "H3165";
    meldung("H3165", {"Die Daten werden in die Datei " + ziel + " kopiert", "Bitte etwas Geduld"});
    // Without this file the step ends before OPOSCONT is emptied, so the customers can be handed
    // over again. A failed local copy below only gives a message, as the main file is already in
    // place.
    if (!geschrieben(ziel, bytes)) {
        meldung("H3165", {"Die Datei " + ziel + " wurde nicht geschrieben", "Wählen Sie ein anderes Verzeichnis"});
        return;
    }
    const std::string lokal = g<Folders>().localpfad + "oposstam.txt";
    if (!geschrieben(lokal, bytes))
        meldung("H3165", {"Die Kopie " + lokal + " im lokalen Verzeichnis wurde nicht geschrieben",
                          "Die Datei " + ziel + " ist vollständig"});
    // The rows are consumed here. The protocol printed afterwards needs neither table, since
    // `liste` was filled beforehand.
    cont.zap();
    cont.close();
    opos2.close();
    stammProtokoll("DATEV-Übergabe Debitoren-Stammdaten", ziel, liste);
    if (os::isFile(r.lwziel + "oposstam.sdf")) os::deleteFile(r.lwziel + "oposstam.sdf");
    ds.wnr = "H3166";
    meldung("H3166", {"Die Übergabe OPOS-Stammdaten ist beendet."});
}

}  // namespace

// Reads OPOS2 through its work area, which must be open. The result is the header line, the column
// names and one line per entry of `zeilen`, in that order: three customers give five lines.
std::string debitorFile(const DatevRun& r, const std::vector<std::uint32_t>& zeilen) {
    extf::Header h;
    h.category = 16;
    h.formatName = "Debitoren/Kreditoren";
    h.formatVersion = 5;
    h.created = extf::createdNow();
    h.consultant = static_cast<long>(r.berater);
    h.client = static_cast<long>(r.mandant);
    h.accountLength = static_cast<int>(r.ktolaenge);
    // The fiscal year is taken from the run's first date, or from the working date when the run
    // has none.
    const xb::Date stichtag = !r.erster.empty() ? r.erster : g<Session>().arbdatum;
    h.fiscalYearStart = extf::fiscalYearStart(stichtag, static_cast<int>(r.wjtag), static_cast<int>(r.wjmonat));
    h.label = "Debitoren";
    const auto& spalten = extf::debtorColumns();
    std::vector<std::string> lines = {extf::headerLine(h), extf::joinFields(spalten)};
    dbf::WorkArea& a = dbf::workspace().area(area::OPOS2);
    for (std::uint32_t recno : zeilen) {
        a.goTo(recno);
        // Every record is given the number of columns of the heading line, so the two can't drift
        // apart.
        lines.push_back(extf::recordLine(debitorFelder(debitor(a)), spalten.size()));
    }
    return extf::fileBytes(lines);
}

void datevstam(const DatevRun& r) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = kMasterDataTitle;
    ds.esca = false;
    try {
        stammdaten(r);
    } catch (const dbf::Error& e) {
        meldung("H3164", {"Die Übergabe der Stammdaten wurde abgebrochen:", e.what(), "Es wurde keine Datei geschrieben"});
    }
    // Runs after a normal end, an early return and a caught error alike; after a normal end
    // stammdaten has already closed both.
    for (int a : {area::OPOS2, area::OPOSCONT}) dbf::workspace().area(a).close();
}

}  // namespace veq
