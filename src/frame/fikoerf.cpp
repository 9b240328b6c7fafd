// The firm constants editor. The page edits copies of the settings; on OK each settings
// record is written under its record lock, so that the tables stay shared while the
// user works and no other workstation is kept from drawing its numbers meanwhile. A
// running number is written only when the user changed it, and only when no other
// workstation advanced it since the page opened.
#include "frame/fikoerf.h"

#include <optional>
#include <utility>

#include "common/firmsettings.h"
#include "common/nbox.h"
#include "common/typednumber.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "frame/fikohelp.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "print/belegnummer.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "xb/number.h"

namespace veq {

namespace {


// The quotation page proposed while the setting is empty.
constexpr const char* kKupferUrl = "https://www.veq.example/kupfernotiz";

// The values of the page while it runs.
struct Vars {
    // FIKONST1
    double pmin = 0, r2 = 0, ustzdf = 0, ustzalt = 0, vnr = 0, kgdf = 0, zudf = 0, cupreis = 0, insdf = 0;
    double fz = 0, sk1 = 0, sz1 = 0, skmind = 0, r5 = 0, r4 = 0, bvnr = 0;
    // The "40" of var04 is what the page shows where FIKONST1 has no field VAR04; hasVar04 then
    // keeps it from being written.
    std::string dlw, plw, var02, var04 = "40", li, lpz, delnotiz;
    std::string rnummer, rnummer1, rnummer2, gnummer, bestnrdf, bvnrdf;
    bool hasVar04 = false;
    // FIKONST7, FIKONST2, VALUTA
    std::string einhkalk, v704, v702, v706;
    // load puts any stored value outside 1 to 2 back to 2, so a stored 0 opens as 2, which the
    // note on the page gives the same meaning.
    double nvendor = 2;
    // Both start as blanks of a fixed length, so that the page has an entry to show where FIKONST7
    // lacks the fields; such a table gets nothing written for them either.
    std::string gostadt = std::string(35, ' '), gokfz = std::string(4, ' ');  // town shown by its plate prefix
    std::string cu, rn, bn, gn;
    std::string valuta;
    // FIKONST9 holds the order counter
    bool fikonst9 = false;
    // kupferabfrage sets this anew to "J" and reads it straight after its dialog; it is stored in
    // no table.
    std::string cuabfrage = "J";
};

// A running number as it was when the page opened and as the user left it.
struct Counter {
    const char* field;
    const char* caption;
    // The value to compare the record with under its lock: a difference there means that another
    // workstation moved the counter meanwhile.
    xb::Value opened;
    xb::Value edited;
};

// Closes whatever the area held, opens the table shared in it and leaves the area selected. True
// needs both the answer of netopen and an area in use afterwards, so a caller may read fields at
// once.
bool openSetting(int areaNo, const char* name, const std::string& folder) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    g<Network>().netstatus = netopen(name, "S", 0, g<Network>().netdf, folder);
    return g<Network>().netstatus && a.used();
}

// Decides where the order number lives: in BESTNR of FIKONST9 where that table exists, else in
// BNUMMER of FIKONST1. load asks once and keeps the answer in Vars, so that reading and writing
// use the same place.
bool fikonst9Exists() { return os::isFile(netpath("fikonst9", g<Folders>().stpfad) + ".dbf"); }

// The cash sales' counter as the page shows and takes it: seven places, no sign.
constexpr ui::entry::NumberPlaces kCashSaleNumber{7, 0, false};
// The number moved to the left of a seven-place entry: 123 becomes "    123" by str, then "123"
// and at last "123    ".
std::string bvnrText(double bvnr) { return xb::padr(xb::alltrim(xb::str(bvnr, 7, 0)), 7); }

// Fills the page's copies from the settings tables. FIKONST7, VALUTA, FIKONST2 and FIKONST1 stay
// open, without a record lock taken here, until closeAll; a later table that is refused closes
// those opened before it, so that fikoerf can simply return on false.
bool load(Vars& v) {
    if (!openSetting(area::FIKONST7, "fikonst7", g<Folders>().stpfad)) return false;
    dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
    v.einhkalk = xb::padr(fieldText(k7, "V700"), 1);
    v.v704 = fieldText(k7, "V704");
    v.v702 = fieldText(k7, "V702");
    v.v706 = fieldText(k7, "V706");
    v.nvendor = fieldNumber(k7, "V820");
    if (v.nvendor < 1 || v.nvendor > 2) v.nvendor = 2;
    if (k7.hasField("GOSTADT")) v.gostadt = fieldText(k7, "GOSTADT");
    if (k7.hasField("GOKFZ")) v.gokfz = fieldText(k7, "GOKFZ");

    if (!openSetting(area::VALUTA, "valuta", g<Folders>().stpfad)) {
        zuneu(area::FIKONST7);
        return false;
    }
    v.valuta = fieldText(dbf::workspace().area(area::VALUTA), "VALUTA");

    if (!openSetting(area::FIKONST2, "fikonst2", g<Folders>().stpfad)) {
        zuneu(area::FIKONST7, area::VALUTA);
        return false;
    }
    dbf::WorkArea& k2 = dbf::workspace().area(area::FIKONST2);
    v.cu = xb::padr(fieldText(k2, "CU"), 1);
    v.rn = xb::upper(xb::padr(fieldText(k2, "RN"), 1));
    v.bn = xb::upper(xb::padr(fieldText(k2, "BN"), 1));
    v.gn = xb::upper(xb::padr(fieldText(k2, "GN"), 1));

    // A counter that could not be read must not be written back: a refused order
    // table ends the editor like the other settings tables.
    v.fikonst9 = fikonst9Exists();
    if (v.fikonst9) {
        if (!openSetting(area::FIKONST9, "fikonst9", g<Folders>().stpfad)) {
            zuneu(area::FIKONST9, area::FIKONST2, area::VALUTA, area::FIKONST7);
            return false;
        }
        v.bestnrdf = fieldText(dbf::workspace().area(area::FIKONST9), "BESTNR");
        // Closed again at once, unlike the other settings tables: writeBestnr opens it anew when
        // the number was changed.
        zuneu(area::FIKONST9);
    }

    if (!openSetting(area::FIKONST1, "fikonst1", g<Folders>().stpfad)) {
        zuneu(area::FIKONST1, area::FIKONST2, area::VALUTA, area::FIKONST7);
        return false;
    }
    dbf::WorkArea& k1 = dbf::workspace().area(area::FIKONST1);
    v.pmin = fieldNumber(k1, "PMIN");
    v.r2 = fieldNumber(k1, "R2");
    // ustzalt keeps the rate as it was at opening. The page edits only ustzdf, and the difference
    // of the two decides on the warning and on passing the rate to customers and suppliers.
    v.ustzalt = v.ustzdf = fieldNumber(k1, "USTZ");
    v.vnr = fieldNumber(k1, "VNR");
    v.kgdf = fieldNumber(k1, "KG");
    v.zudf = fieldNumber(k1, "ZU");
    v.cupreis = fieldNumber(k1, "CUPREIS");
    v.insdf = fieldNumber(k1, "INS");
    v.dlw = fieldText(k1, "DLW");
    v.plw = fieldText(k1, "PLW");
    v.var02 = fieldText(k1, "VAR02");
    v.fz = fieldNumber(k1, "FZ");
    v.sk1 = fieldNumber(k1, "SK1");
    v.sz1 = fieldNumber(k1, "SZ1");
    v.skmind = fieldNumber(k1, "SKMIND");
    v.hasVar04 = k1.hasField("VAR04");
    if (v.hasVar04) v.var04 = fieldText(k1, "VAR04");
    v.li = fieldText(k1, "LI");
    v.r5 = fieldNumber(k1, "R5");
    v.r4 = fieldNumber(k1, "R4");
    v.lpz = fieldText(k1, "LPZ");
    v.rnummer = fieldText(k1, "RNUMMER");
    v.rnummer1 = fieldText(k1, "RNUMMER1");
    v.rnummer2 = fieldText(k1, "RNUMMER2");
    v.gnummer = fieldText(k1, "GNUMMER");
    if (!v.fikonst9) v.bestnrdf = fieldText(k1, "BNUMMER");
    v.bvnr = fieldNumber(k1, "BVNR");
    // The page edits this text, not bvnr; writeFikonst1 turns it back into a number when it saves.
    v.bvnrdf = bvnrText(v.bvnr);
    v.delnotiz = fieldText(k1, "DELNOTIZ");
    return true;
}

// FIKONST9 is not among them, because load and writeBestnr each close it themselves.
void closeAll() { zuneu(area::FIKONST1, area::FIKONST2, area::VALUTA, area::FIKONST7); }

void setFrameTexts() {
    g<Workstation>().w_rahmtext1 = "Erfassung des Minutensatzes, des Ustsatzes, der Faktoren, der fortl.    ";
    g<Workstation>().w_rahmtext2 = "Auftragsnr, Rechnungsnr, Gutschriftsnr, Bestellnr, Skonti    ";
}

// The copper step: the quotation page's address, and whether to look it up now.
void kupferabfrage(Vars& v) {
    // The proposal goes into the page's copy, padded to 90 places so that the entry has room for
    // another address. Confirming the main page later stores it in DELNOTIZ, whether or not the
    // page was looked up.
    if (xb::alltrim(v.delnotiz).empty()) v.delnotiz = xb::padr(kKupferUrl, 90);
    g<DialogState>().wnr = "H0403    ";
    g<DialogState>().titelzeile = "Erfassung Firmenkonstanten (1)    ";
    v.cuabfrage = "J";
    ui::GetList gl;
    fiko::frameStart(gl);
    gl.text(10, 5, "URL zur Kupfernotiz ");
    gl.get(10 + g<Workstation>().hz, 26, ui::anchor(v.delnotiz, "delnotiz"));
    gl.text(11.5, 5, "Aktuelle DEL-Notierung Kupfer abfragen J/N   ");
    gl.get(11.5 + g<Workstation>().hz, 49, ui::anchor(v.cuabfrage, "cuabfrage"), "!").withValid(oneOf(v.cuabfrage, "JN"));
    frameButtons(gl);
    g<DialogState>().lStatus = ReadGui(gl, g<DialogState>().titelzeile);
    // Leaving this step or answering "N" skips only the browser; fikoerf goes on to the main page
    // in either case.
    if (!g<DialogState>().lStatus || v.cuabfrage != "J") return;
    // The address is one argument of the desktop's handler, never part of a command line.
    if (os::launcher().openUrl(xb::alltrim(v.delnotiz)) < 0)
        nbox(g<Messages>().wz, "H2938", 1, {"Internet-Browser konnte nicht gestartet werden"});
}

// The check of the VAT entry: a changed rate is announced. It reaches the customers and
// suppliers only when the page is confirmed.
bool ustzpruef(const Vars& v) {
    // Both ways answer true: the check informs the user and never holds the entry. Setting the
    // rate back to the one at opening brings no message.
    if (v.ustzdf == v.ustzalt) return true;
    g<Messages>().msg1 = "Achtung! Wenn ein anderer Benutzer gerade einen Kundenstamm/Liefererstamm bearbeitet, wir dessen Ust nicht geändert";
    nbox(g<Messages>().wz + 5, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    return true;
}

// A drive letter ("+" the server share where `plusOk`); the stored value stays
// acceptable, so that an older record with a blank drive does not hold the page.
ui::Rule driveLetter(const std::string& var, bool plusOk) {
    // The rule refers to the live entry but copies its value at the moment the rule is built, so
    // the variable must outlive the list of entries. With a blank stored, blank and "D" pass and
    // "7" does not; "+" passes where plusOk is set, or where it was the stored value.
    return [&var, plusOk, opened = var] {
        if (var == opened) return true;
        const std::string t = xb::alltrim(var);
        if (t.size() != 1) return false;
        return (t[0] >= 'A' && t[0] <= 'Z') || (plusOk && t[0] == '+');
    };
}

void leftColumn(ui::GetList& gl, Vars& v, double c1) {
    const double hz = g<Workstation>().hz;
    // Adds the prompt and answers the row of its entry, moved by hz. As it runs as an argument of
    // gl.get, each prompt joins the list before the entry it belongs to.
    auto row = [&](double r, const char* prompt) { gl.text(r, 5, prompt); return r + hz; };
    gl.get(row(7, "Minutensatz in EUR"), c1, ui::anchor(v.pmin, "pmin", 4), "@U 9.9999");
    gl.get(row(8.5, "Lohnselbstkosten/Std"), c1, ui::anchor(v.r2, "r2", 3), "@U 999.999");
    gl.get(row(10, "Ust-Satz in Prozent"), c1, ui::anchor(v.ustzdf, "ustzdf", 1), "@U 99.9")
        .withValid([&v] { return ustzpruef(v); });
    // The range leaves out 0 and 99999, so the highest number accepted still has a successor
    // within the five digits of the picture.
    gl.get(row(11.5, "Auftragsnummer"), c1, ui::anchor(v.vnr, "vnr"), "99999").withValid(within(v.vnr, 1, 99998));
    gl.get(row(13, "Kalkulationfaktor"), c1, ui::anchor(v.kgdf, "kgdf", 2), "@U 9.99").withValid(within(v.kgdf, 1, 9.99));
    gl.get(row(14.5, "Vorgabe einheitl. KZ"), c1, ui::anchor(v.einhkalk, "einhkalk"), "!")
        .withValid(oneOf(v.einhkalk, "JN"));
    gl.get(row(16, "Zulagefaktor"), c1, ui::anchor(v.zudf, "zudf", 2), "@U 9.99").withValid(within(v.zudf, 1, 9.99));
    gl.get(row(17.5, "Kupferpreis berechnen"), c1, ui::anchor(v.cu, "cu"), "!");
    gl.get(row(19, "DEL-Notiz Kupfer"), c1, ui::anchor(v.cupreis, "cupreis"), "@U 999");
    // The rate has to be above 0; a blank or zero entry does not pass.
    gl.get(row(20.5, "Insgemeinkostensatz"), c1, ui::anchor(v.insdf, "insdf", 2), "@U 99.99")
        .withValid([&v] { return v.insdf > 0; });
    gl.get(row(22, "Externer Datenträger"), c1, ui::anchor(v.dlw, "dlw"), "!")
        .withValid(driveLetter(v.dlw, false));
    gl.get(row(23.5, "Programm-Laufwerk"), c1, ui::anchor(v.plw, "plw"), "!")
        .withValid(driveLetter(v.plw, true));
    gl.get(row(25, "Daten-Laufwerk"), c1, ui::anchor(v.var02, "var02"), "!")
        .withValid(driveLetter(v.var02, true));
}

// Built like leftColumn, with the prompts at c3 and the entries at c4; the two columns use the
// same row positions, 7 to 25 in steps of 1.5.
void rightColumn(ui::GetList& gl, Vars& v, double c3, double c4) {
    const double hz = g<Workstation>().hz;
    auto row = [&](double r, const char* prompt) { gl.text(r, c3, prompt); return r + hz; };
    gl.get(row(7, "Zielzeitraum in Tagen"), c4, ui::anchor(v.fz, "fz"), "@U 99");
    gl.get(row(8.5, "Skontozeit 1 in Tagen"), c4, ui::anchor(v.sk1, "sk1"), "@U 99");
    gl.get(row(10, "Skontosatz 1 in Prozent"), c4, ui::anchor(v.sz1, "sz1", 1), "@U 9.9");
    gl.get(row(11.5, "Mindestrechnungsbetrag Skonto"), c4, ui::anchor(v.skmind, "skmind", 2), "@U 9999.99");
    // The system works in euro: the currency is shown, and stored as "EUR" on OK.
    gl.get(row(13, "Währung"), c4, ui::anchor(v.valuta, "valuta")).withReadOnly();
    gl.get(row(14.5, "Map"), c4, ui::anchor(v.nvendor, "nvendor"), "9").withValid(within(v.nvendor, 0, 2));
    gl.text(14.5, 130, "(1 = Karte des Kundenorts   0, 2 = Route von der Firma)");
    gl.get(row(16, "Länge Textzeile Auftrag"), c4, ui::anchor(v.var04, "var04"), "@U 99");
    gl.get(row(17.5, "Liefererkennzeichen"), c4, ui::anchor(v.li, "li"), "!!");
    gl.get(row(19, "Artikel mit Bild J/N"), c4, ui::anchor(v.v704, "v704"), "!").withValid(oneOf(v.v704, "JN", true));
    gl.get(row(20.5, "Einlesen Langtext J/N"), c4, ui::anchor(v.v702, "v702"), "!")
        .withValid(oneOf(v.v702, "JN", true));
    gl.get(row(22, "Listenpreis als VK J/N"), c4, ui::anchor(v.v706, "v706"), "!")
        .withValid(oneOf(v.v706, "JN", true));
    gl.get(row(23.5, "Lesepause bei Übernahme"), c4, ui::anchor(v.r5, "r5"), "99").withValid(within(v.r5, 0, 20));
    gl.text(23.5, 130, "(Werte 0-20    0=keine Pause)");
    gl.get(row(25, "Leseintervall Übernahme"), c4, ui::anchor(v.r4, "r4"), "99").withValid(within(v.r4, 0, 50));
    gl.text(25, 130, "(Werte 0-50    0=keine Anzeige)");
}

// The invoice, order and credit note numbers are plain text entries without a check here; what may
// be stored is decided at saving, in writeCounters. The one switch rn stands beside circle 1, and
// circles 2 and 3 have none of their own.
void numberBlock(ui::GetList& gl, Vars& v, double c1, double c3, double c4, double c5) {
    const double hz = g<Workstation>().hz;
    const std::string fill3 = "   \u00a0\u00a0\u00a0";
    gl.text(27.5, 5, "Vorgabe RG-Kreis     \u00a0\u00a0");
    gl.text(27.5, 70, "Nummer einlesen");
    gl.text(27.5, 150, "Nummern einlesen");
    gl.get(27.5 + hz, c1, ui::anchor(v.lpz, "lpz"), "9");
    gl.text(29, 5, "RG-Nummer Kreis 1      ");
    gl.get(29 + hz, c1, ui::anchor(v.rnummer, "rnummer"));
    gl.get(29 + hz, c5, ui::anchor(v.rn, "rn"), "!").withValid(oneOf(v.rn, "JN"));
    gl.text(30.5, 5, "RG-Nummer Kreis 2" + fill3);
    gl.get(30.5 + hz, c1, ui::anchor(v.rnummer1, "rnummer1"));
    gl.text(32, 5, "RG-Nummer Kreis 3" + fill3);
    gl.get(32 + hz, c1, ui::anchor(v.rnummer2, "rnummer2"));
    gl.text(29, c3, "Bestellnummer");
    gl.get(29 + hz, c4, ui::anchor(v.bestnrdf, "bestnrdf"));
    gl.get(29 + hz, 155, ui::anchor(v.bn, "bn"), "!").withValid(oneOf(v.bn, "JN"));
    gl.text(30.5, c3, "Gutschriftsnummer");
    gl.get(30.5 + hz, c4, ui::anchor(v.gnummer, "gnummer"));
    gl.get(30.5 + hz, 155, ui::anchor(v.gn, "gn"), "!").withValid(oneOf(v.gn, "JN"));
    gl.text(33.5, 5, "Ort mit Kfz-Kürzel im Teilort");
    gl.get(33.5 + hz, c1, ui::anchor(v.gostadt, "gostadt"));
    gl.text(33.5, c3, "Kürzel dieses Orts");
    gl.get(33.5 + hz, c4, ui::anchor(v.gokfz, "gokfz"), "!!!!");
    gl.text(32, c3, "Barverkaufsnummer");
    gl.get(32 + hz, c4, ui::anchor(v.bvnrdf, "bvnrdf"), "9999999").withValid([&v] {
        // Text that gives no number is refused, as are 0 and anything from 999999 up, so the
        // accepted numbers run from 1 to 999998. writeFikonst1 reads the text with the same places
        // and so gets the number checked here.
        const std::optional<double> n = typedNumber(v.bvnrdf, kCashSaleNumber);
        return n && *n > 0 && *n < 999999;
    });
}

// Runs the main page on the copies in v; no table is touched while it is open. False means that
// the user left it, and fikoerf then writes nothing.
bool seite1(Vars& v) {
    g<DialogState>().wnr = "H0400   ";
    g<DialogState>().titelzeile = "Erfassung Firmenkonstanten (1)    ";
    ui::GetList gl;
    fiko::frameStart(gl);
    const double c1 = 30, c3 = 90, c4 = 120, c5 = 75;
    leftColumn(gl, v, c1);
    rightColumn(gl, v, c3, c4);
    numberBlock(gl, v, c1, c3, c4, c5);
    frameButtons(gl);
    g<DialogState>().lStatus = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    return g<DialogState>().lStatus;
}

// Two numbers compare by value, anything else as text without its trailing blanks: "4711" equals
// "4711   ", since a field comes back padded to its width. Leading blanks do count as a
// difference.
bool sameValue(const xb::Value& a, const xb::Value& b) {
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    return xb::rtrim(a.text()) == xb::rtrim(b.text());
}

// Writes the counters of the locked record of `area` that the user changed, unless
// another workstation moved them since the page opened; answers the refused ones. An
// invoice circle's or the credit notes' counter (`belege`) is set by the numbering, which
// refuses a value of another circle's range or one its counter gave out.
void writeCounters(dbf::WorkArea& a, const std::vector<Counter>& counters, std::vector<std::string>& refused,
                   bool belege = false) {
    // Three values decide. Opened at 100 and edited to 200, the counter becomes 200 if the record
    // still holds 100; if the record holds 103 by now, 103 stays and the refusal is noted. Left at
    // 100 on the page, it is passed over, whatever the record holds. The caller's lock keeps the
    // record from moving between the comparison and the write.
    for (const Counter& c : counters) {
        if (sameValue(c.edited, c.opened)) continue;
        if (!sameValue(a.fieldGet(c.field), c.opened)) {
            refused.push_back(std::string(c.caption) + " wurde an einem anderen Arbeitsplatz geändert");
            continue;
        }
        // An order or cash sales number goes straight into its field. For the others
        // belegzaehlerSetzen answers an empty text when it has set the counter, else the reason,
        // which ends the line of the report.
        if (!belege) {
            a.fieldPut(c.field, c.edited);
        } else if (const std::string warum = belegzaehlerSetzen(a, c.field, c.edited.text()); !warum.empty()) {
            refused.push_back(std::string(c.caption) + " " + xb::alltrim(c.edited.text()) + " " + warum);
        }
    }
}

// The FIKONST1 record, locked by the caller.
void writeFikonst1(const Vars& v, const Vars& opened, std::vector<std::string>& refused) {
    // The settings up to DELNOTIZ are written as the page holds them, changed or not, without the
    // comparison the counters get: of two workstations saving one after the other, the later one's
    // settings stand.
    dbf::WorkArea& a = dbf::workspace().area(area::FIKONST1);
    a.fieldPut("PMIN", xb::Value(v.pmin, 4));
    // The page takes three places and the record gets two: 45.678 is stored as 45.68.
    a.fieldPut("R2", xb::Value(xb::round(v.r2, 2), 2));
    a.fieldPut("USTZ", xb::Value(v.ustzdf, 1));
    a.fieldPut("KG", xb::Value(v.kgdf, 2));
    a.fieldPut("ZU", xb::Value(v.zudf, 2));
    a.fieldPut("CUPREIS", xb::Value(v.cupreis, 2));
    a.fieldPut("INS", xb::Value(v.insdf, 2));
    a.fieldPut("DLW", v.dlw);
    a.fieldPut("PLW", v.plw);
    a.fieldPut("VAR02", v.var02);
    a.fieldPut("FZ", xb::Value(v.fz, 0));
    a.fieldPut("SK1", xb::Value(v.sk1, 0));
    a.fieldPut("SZ1", xb::Value(v.sz1, 1));
    a.fieldPut("SKMIND", xb::Value(v.skmind, 2));
    if (v.hasVar04) a.fieldPut("VAR04", v.var04);
    a.fieldPut("LI", v.li);
    a.fieldPut("R5", xb::Value(v.r5, 0));
    a.fieldPut("R4", xb::Value(v.r4, 0));
    a.fieldPut("LPZ", v.lpz);
    a.fieldPut("DELNOTIZ", v.delnotiz);
    // The last argument sends these four through the numbering's own checks; the counters further
    // down are written without them.
    writeCounters(a,
                  {{"RNUMMER", "RG-Nummer Kreis 1", opened.rnummer, v.rnummer},
                   {"RNUMMER1", "RG-Nummer Kreis 2", opened.rnummer1, v.rnummer1},
                   {"RNUMMER2", "RG-Nummer Kreis 3", opened.rnummer2, v.rnummer2},
                   {"GNUMMER", "Gutschriftsnummer", opened.gnummer, v.gnummer}},
                  refused, true);
    std::vector<Counter> counters = {
        {"VNR", "Auftragsnummer", xb::Value(opened.vnr, 0), xb::Value(v.vnr, 0)},
        {"BVNR", "Barverkaufsnummer", xb::Value(opened.bvnr, 0),
         xb::Value(ui::entry::readNumber(v.bvnrdf, kCashSaleNumber).value, 0)},
    };
    // Only without FIKONST9 does this record hold the order number. Both sides are trimmed and
    // padded alike, so that a number merely shifted within its entry is no change.
    if (!v.fikonst9)
        counters.push_back({"BNUMMER", "Bestellnummer", xb::padr(xb::alltrim(opened.bestnrdf), 20),
                            xb::padr(xb::alltrim(v.bestnrdf), 20)});
    writeCounters(a, counters, refused);
    // Ends the lock fikoerf took before the call; code added after this function must lock the
    // record again before it writes.
    a.unlock();
}

void writeBestnr(const Vars& v, const Vars& opened, std::vector<std::string>& refused) {
    // An unchanged number leaves the table unopened, so a table in use elsewhere gives no refusal
    // the user has no part in. Without FIKONST9 the number was already dealt with in
    // writeFikonst1.
    if (!v.fikonst9 || v.bestnrdf == opened.bestnrdf) return;
    if (!openSetting(area::FIKONST9, "fikonst9", g<Folders>().stpfad)) {
        refused.push_back("Bestellnummer nicht gespeichert");
        zuneu(area::FIKONST9);
        return;
    }
    // The value at opening was read without a lock and the table closed since, so writeCounters
    // looks at the field again under this one. A record that can't be locked costs the order
    // number only; the rest of the save goes on.
    if (fiko::lockRecordOf(area::FIKONST9)) {
        dbf::WorkArea& a = dbf::workspace().area(area::FIKONST9);
        writeCounters(a, {{"BESTNR", "Bestellnummer", opened.bestnrdf, v.bestnrdf}}, refused);
        a.unlock();
    } else {
        refused.push_back("Bestellnummer nicht gespeichert");
    }
    zuneu(area::FIKONST9);
}

// Each record is locked, written and released by itself. If one is refused, the other is still
// saved, and the report names the group of settings that was not.
void writeSwitches(const Vars& v, std::vector<std::string>& refused) {
    if (fiko::lockRecordOf(area::FIKONST2)) {
        dbf::WorkArea& a = dbf::workspace().area(area::FIKONST2);
        a.fieldPut("CU", v.cu);
        a.fieldPut("RN", v.rn);
        a.fieldPut("BN", v.bn);
        a.fieldPut("GN", v.gn);
        a.unlock();
    } else {
        refused.push_back("Kupferschalter und Nummernvorgaben nicht gespeichert");
    }
    // Taken outside the lock's branch because the record is read below in either case.
    dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
    if (fiko::lockRecordOf(area::FIKONST7)) {
        k7.fieldPut("V700", v.einhkalk);
        k7.fieldPut("V704", v.v704);
        k7.fieldPut("V702", v.v702);
        k7.fieldPut("V706", v.v706);
        k7.fieldPut("V820", xb::Value(v.nvendor, 0));
        if (k7.hasField("GOSTADT")) k7.fieldPut("GOSTADT", xb::Value(v.gostadt));
        if (k7.hasField("GOKFZ")) k7.fieldPut("GOKFZ", xb::Value(v.gokfz));
        k7.unlock();
    } else {
        refused.push_back("Optionen (Bild, Langtext, Listenpreis, Map) nicht gespeichert");
    }
    // What the records hold is in force, as after the next start.
    readFirmSwitches(dbf::workspace().area(area::FIKONST2));
    readOptionFlags(k7);
    // Read from the record and not from the page: if the lock on FIKONST7 was refused, the old
    // V706 stays in force along with the old record.
    g<DocumentContext>().lpvkdf = fieldText(k7, "V706");
    // The page shows the currency read-only, so a refused lock loses no entry of the user and adds
    // nothing to the report.
    if (fiko::lockRecordOf(area::VALUTA)) {
        dbf::WorkArea& a = dbf::workspace().area(area::VALUTA);
        a.fieldPut("VALUTA", "EUR");
        a.fieldPut("VALUTA1", "EUR");
        a.unlock();
    }
}

// The drive letters in the program folder's drive table, when the installation has one.
void writeDatenlw() {
    // An installation without this table is left as it is. The letters written come from the
    // settings in force, not from the page's copies, which is why fikoerf calls this after reading
    // the constants anew.
    if (!os::isFile(netpath("datenlw", g<Session>().exepfad) + ".dbf")) return;
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FREE);
    // The conditions build on each other: the lock is tried only on a table that opened and has a
    // current record. An empty table or a locked record is passed over without a line in the
    // report.
    if (netopen("datenlw", "S", 0, g<Network>().netdf, g<Session>().exepfad) && a.used() && !a.eof() &&
        fiko::lockRecordOf(a.number())) {
        if (a.hasField("XLW")) a.fieldPut("XLW", g<FirmSettings>().xlwdf);
        if (a.hasField("PLW")) a.fieldPut("PLW", g<Network>().plwdf);
        a.unlock();
    }
}

// Spreads the lines over boxes of at most six, each under the same heading: 14 lines give boxes of
// 6, 6 and 2. The size passed to nbox counts the heading too, so a full box has 7. An empty list
// shows nothing.
void report(const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); i += 6) {
        std::vector<std::string> part = {"Folgende Werte wurden nicht gespeichert:"};
        for (std::size_t k = i; k < lines.size() && k < i + 6; ++k) part.push_back(lines[k]);
        nbox(g<Messages>().wz + 5, "H0400", static_cast<double>(part.size()), part);
    }
}

}  // namespace

// Walks through customers and suppliers, replaces their VAT rate by the new one and answers a line
// for each table or record that was refused. One refusal never ends the walk, so a change may
// reach some records and not others.
std::vector<std::string> ustzverteilen(double ustz) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    std::vector<std::string> refused;
    const std::pair<int, const char*> tables[] = {{area::PERSDAT, "PERSDAT"}, {area::LIEFDAT, "LIEFDAT"}};
    for (auto [no, name] : tables) {
        dbf::WorkArea& a = ws.select(no);
        // A table somebody already had open in this area is used as it is and stays open; only one
        // opened here is closed at the end.
        const bool openedHere = !a.used();
        if (openedHere && !netopen(name, "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
            refused.push_back(std::string(no == area::PERSDAT ? "Kunden" : "Lieferer") + ": Datei gesperrt");
            continue;
        }
        for (a.goTop(); !a.eof(); a.skip()) {
            const double rate = fieldNumber(a, "USTZ");
            // A rate of 0 is kept, and a record that already has the new rate needs no lock. With
            // 19 as the new rate, 16 becomes 19, while 0 and 19 are passed over.
            if (rate == 0 || rate == ustz) continue;
            if (!fiko::lockRecordOf(no)) {
                refused.push_back(std::string(no == area::PERSDAT ? "Kunde " : "Lieferer ") +
                                  xb::alltrim(fieldText(a, "PERSNR")) + " " + xb::alltrim(fieldText(a, "KURZNAME")));
                continue;
            }
            // The record as it stands now: another workstation may have set it to 0.
            if (fieldNumber(a, "USTZ") != 0) a.fieldPut("USTZ", xb::Value(ustz, 1));
            // Released before the next record is looked at, so that other workstations are kept
            // from one record at a time and not from the whole table.
            a.unlock();
        }
        if (openedHere) a.close();
    }
    return refused;
}

// Loads the settings, runs the copper step where it applies and then the main page, and only after
// its OK writes table by table. Refusals are gathered on the way and shown together once the
// tables are closed. Leaving the page, or finding FIKONST1 locked, sets esca and ends without
// anything saved.
void fikoerf() {
    g<StartUp>().bsp = 45;
    setFrameTexts();
    Vars v;
    if (!load(v)) return;
    // Must be copied before the dialogs edit v: the counters are compared with it, and a later
    // copy would make every change look like none.
    const Vars opened = v;
    dbf::workspace().select(area::FIKONST1);
    // Goes by the switch as stored; changing it on the main page takes effect for this step at the
    // next call.
    if (xb::alltrim(v.cu) == "J") kupferabfrage(v);
    if (!seite1(v)) {
        g<DialogState>().esca = true;
        closeAll();
        return;
    }

    std::vector<std::string> refused;
    // Locked before anything is written, so that a refusal here leaves all tables as they were.
    // Refusals further on cost only their own part.
    if (!fiko::lockRecordOf(area::FIKONST1)) {
        report({"Die Firmenkonstanten sind an einem anderen Arbeitsplatz gesperrt"});
        g<DialogState>().esca = true;
        closeAll();
        return;
    }
    writeFikonst1(v, opened, refused);
    writeBestnr(v, opened, refused);
    writeSwitches(v, refused);
    // Runs after the constants are written, and only for a changed rate, since it goes through
    // both tables record by record. Its answers are worded into the report, such as "Ust-Satz
    // Kunden: Datei gesperrt (gesperrt)" for a whole table.
    if (v.ustzdf != v.ustzalt) {
        for (const std::string& r : ustzverteilen(v.ustzdf)) refused.push_back("Ust-Satz " + r + " (gesperrt)");
    }
    // What the record holds is in force, as after the next start.
    readFirmConstants(dbf::workspace().area(area::FIKONST1));
    // The constants were read from the record just before, which needs FIKONST1 still open;
    // nothing after this line uses the settings tables opened by load.
    closeAll();
    writeDatenlw();
    if (!refused.empty()) report(refused);

    // Reached only after a save, even one with refusals; the earlier returns skip this step.
    dbf::workspace().select(area::PSFIRMA);
    fikokopf(psfirmaOrdner());
}

}  // namespace veq
