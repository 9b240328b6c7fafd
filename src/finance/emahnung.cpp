// The single dunning letter: one open invoice named exactly or through the picker, the
// dunning date, pay-by date, interest rate, payments date and fee; the letter's lines
// and header computed into PFORD and PSMAHN, then printed (preview, PDF, mail).
#include "finance/dunning.h"

#include "common/dialogkit.h"
#include "common/firmsettings.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/printoutnames.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "finance/rnrsuche.h"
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
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

void tell(const std::string& line) { nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {line}); }

// A settings table of the master folder read once in `areaNo` and closed again.
template <class Read>
bool readSettings(int areaNo, const char* name, Read read) {
    const KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    const bool opened = !a.used();
    if (opened && !netopen(name, "S", 0, g<Network>().netdf, g<Folders>().stpfad, {}, "H")) return false;
    if (!a.used()) return false;
    a.goTop();
    read(a);
    if (opened) a.close();
    return true;
}

}  // namespace

DunningDefaults dunningDefaults(xb::Date arbdatum, double vzins, double mahntime4, double mahnmin, double mahngeb) {
    DunningDefaults d;
    d.m_mahndat = arbdatum;
    d.m_zahlbis = arbdatum + static_cast<int>(mahntime4);
    d.m_buchbis = arbdatum - 1;
    d.m_vzins = vzins;
    d.m_mahngeb = proposedFee(mahnmin, mahngeb);
    return d;
}

bool emahnung() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    Session& s = g<Session>();
    const KeepSelected keep;
    const PrintOptionsGuard printOptions;
    w.w_rahmtext1 = "Druck einer Einzelmahnung";
    w.w_rahmtext2.clear();
    po.mitbild = "N";
    s.faktart = "K";
    s.stype = "C";
    if (!openReceivables()) return false;
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (!firm) return false;
    const double ust = firm->ustz;
    DunningDefaults d;
    if (!readSettings(area::FAKTFIK1, "FAKTFIK1", [&d, &s](dbf::WorkArea& a) {
            d = dunningDefaults(s.arbdatum, a.fieldGet("VZINS").number(), a.fieldGet("MAHNTIME4").number(),
                                a.fieldGet("MAHNMIN").number(), a.fieldGet("MAHNGEB").number());
        }))
        return false;
    po.drucker1 = po.rdrucker1;

    DunningEntry e;
    e.m_fa = "Exakt oder Auswahl RG-Nummer oder Kunde";
    std::string mahnform = xb::padr("Mahnung1", 8);
    // The letter is dated, names the day up to which payments count and the day to pay
    // by: it does not go out without them.
    for (bool dated = false; !dated;) {
        ds.wnr = "H2960";
        ds.titelzeile = "Druck Einzelmahnung";
        ds.esca = false;
        ui::GetList gl;
        frameTop(gl);
        const double hz = w.hz;
        gl.text(8, 5, "Rechnungsnummer");
        gl.get(8 + hz, 40, ui::anchor(e.m_rnr, "m_rnr"), std::string(16, '!')).withValid([&e] {
            rnrsuche(e);
            refreshRunning();
            return true;
        });
        gl.get(8 + hz, 75, ui::anchor(e.m_fa, "m_fa")).withReadOnly().withFont(w.textfont1);
        gl.text(9.5, 5, "Mahndatum");
        gl.get(9.5 + hz, 40, ui::anchor(d.m_mahndat, "m_mahndat"));
        gl.text(11, 5, "Zahlung bis:");
        gl.get(11 + hz, 40, ui::anchor(d.m_zahlbis, "m_zahlbis"));
        gl.text(12.5, 5, "Verzugszins in %");
        gl.get(12.5 + hz, 40, ui::anchor(d.m_vzins, "m_vzins", 1), "@U 99.9");
        gl.text(14, 5, "Zahlungseingang geb. bis");
        gl.get(14 + hz, 40, ui::anchor(d.m_buchbis, "m_buchbis"));
        gl.text(15.5, 5, "Mahngebühr");
        gl.get(15.5 + hz, 40, ui::anchor(d.m_mahngeb, "m_mahngeb", 2), "@U 9999.99");
        gl.text(17, 5, "Mahnformular");
        gl.get(17 + hz, 40, ui::anchor(mahnform, "mahnform"), "XXXXXXXX");
        gl.text(18.5, 5, "Drucker");
        gl.get(18.5 + hz, 40, ui::anchor(po.drucker1, "drucker1"), "!!!!!!!!");
        frameButtons(gl);
        if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return false;
        }
        dated = !d.m_mahndat.empty() && !d.m_zahlbis.empty() && !d.m_buchbis.empty();
        if (!dated)
            nbox(g<Messages>().wz, "H2960", 2,
                 {"Die Mahnung ist nicht vollständig datiert:",
                  "bitte Mahndatum, \"Zahlung bis\" und \"Zahlungseingang geb. bis\" eingeben"});
    }
    // The letter dunns the number in the field, whatever the picker last showed.
    const std::string rnr = xb::alltrim(e.m_rnr);
    if (rnr.empty()) {
        tell("Bitte eine Rechnungsnummer eingeben");
        return false;
    }
    if (!seekOpenInvoice(rnr)) {
        tell("Keine offene Rechnung mit der Nummer " + rnr);
        return false;
    }
    const dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const std::string persnr = ford.fieldGet("PERSNR").text();
    if (!seekCustomer(persnr)) {
        tell("Kein Kunde " + xb::alltrim(persnr) + " zur Rechnung " + rnr + " - keine Mahnung");
        return false;
    }
    if (!letterhead() || !emptyDunningTables()) return false;
    addReceivableLine(ford, d.m_mahndat, d.m_vzins);
    const DunningAmounts a = dunningAmounts(ford.fieldGet("OPSUMME").number(), d.m_vzins,
                                            ford.fieldGet("FALLDAT").date(), d.m_mahndat, d.m_mahngeb);
    dbf::WorkArea& header = customerHeader(dbf::workspace().area(area::PERSDAT));
    header.fieldPut("MAHNDAT", xb::Value(d.m_mahndat));
    header.fieldPut("ZAHLBIS", xb::Value(d.m_zahlbis));
    header.fieldPut("BUCHBIS", xb::Value(d.m_buchbis));
    header.fieldPut("VZINS", xb::Value(d.m_vzins, 1));
    header.fieldPut("MAHNGEB", xb::Value(fromCents(a.fee), 2));
    header.fieldPut("UST", xb::Value(ust, 1));
    header.fieldPut("RNR", ford.fieldGet("RNR"));
    header.fieldPut("RDAT", ford.fieldGet("RDAT"));
    header.fieldPut("FALLDAT", ford.fieldGet("FALLDAT"));
    header.fieldPut("OFFEN", xb::Value(fromCents(a.open), 2));
    header.fieldPut("TAGE", xb::Value(static_cast<double>(a.days), 0));
    header.fieldPut("ZINSEN", xb::Value(fromCents(a.interest), 2));
    header.fieldPut("GESAMT", xb::Value(fromCents(a.total), 2));
    header.fieldPut("DATUM", xb::Value(d.m_mahndat));
    header.commit();

    const std::string number = plainNumber(persnr);
    po.kopiezahl = 1;
    s.persnrdf = po.persnrdff = xb::val(persnr).value;
    po.dokname1 = po.ctarget = customerPrintoutName(CustomerPrintout::DunningLetter, persnr);
    po.cbetreff = "Mahnung " + number + " vom " + dtoc4(s.arbdatum);
    dbf::workspace().area(area::PRINT_LINES).close();
    dbf::workspace().area(area::PRINT_HEADER).close();
    rrdruck(xb::alltrim(mahnform), "M");
    dbf::workspace().area(area::FORD).close();
    return true;
}

}  // namespace veq
