// The monthly turnover or open items of a period on screen: the selection dialog, the
// walk over the bookings (DEBIT) or the receivables (FORD) in date order, and the window
// with a line per month and the totals.
#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "finance/turnover.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Selection {
    xb::Date datum1, datum2;
    std::string reart = "G";   // A, S or G
    std::string qdatei = "U";  // U turnover, O open items
};

// The firm's currency from the first record of VALUTA; the previous one when the table
// cannot be read.
void currency() {
    dbf::WorkArea& a = dbf::workspace().select(area::VALUTA);
    a.close();
    if (os::isFile(netpath("valuta", g<Folders>().stpfad) + ".DBF") &&
        netopen("valuta", "E", 0, g<Network>().netdf, g<Folders>().stpfad) && a.used()) {
        a.goTop();
        if (!a.eof()) g<Session>().waehrungdf = xb::rtrim(a.fieldGet("VALUTA").text());
    }
    a.close();
}

bool selectionDialog(Selection& s) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    for (;;) {
        ds.wnr = g<DocumentContext>().wnr0;
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "von    ");
        gl.get(10 + w.hz, 12, ui::anchor(s.datum1, "datum1"));
        gl.text(10, 30, "bis   ");
        gl.get(10 + w.hz, 37, ui::anchor(s.datum2, "datum2"));
        gl.text(11.5, 5, "Rechnungsart (A)uftrag / (S)ervice / (G)esamt  ");
        gl.get(11.5 + w.hz, 52, ui::anchor(s.reart, "reart"), "!").withValid(oneOf(s.reart, "ASG"));
        gl.text(13, 5, "Umsatz (U) / Offene Posten (O)                ");
        gl.get(13 + w.hz, 52, ui::anchor(s.qdatei, "qdatei"), "!").withValid(oneOf(s.qdatei, "OU"));
        frameButtons(gl);
        if (!ReadGuiPGDN(gl, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return false;
        }
        // Month lines carry no year: a longer period would add two Marches into one line.
        if (!overTwelveMonths(s.datum1, s.datum2)) return true;
        nbox(g<Messages>().wz, ds.wnr, 2,
             {"Der Zeitraum umfasst mehr als zwölf Monate",
              "Bitte höchstens zwölf Monate wählen: die Monate hätten keine Jahre"});
    }
}

// A record of the kind chosen: S immediate invoices, A invoices and credit notes, G all.
bool ofKind(const std::string& code, const std::string& reart) {
    if (reart == "S") return code == "SR";
    if (reart == "A") return code == "AR" || code == "GR";
    return true;
}

std::string kindWord(const std::string& reart) {
    return reart == "S" ? "KD" : reart == "A" ? "Auftrag" : "Gesamt";
}

// Walks `table` in its date order from datum1 to datum2 (both included).
MonthSums walk(dbf::WorkArea& table, int dateOrder, const char* amount, const char* kind, const Selection& s) {
    MonthSums sums;
    table.setOrder(dateOrder);
    for (table.seek(xb::Value(s.datum1), true); !table.eof(); table.skip(1)) {
        const xb::Date rdat = table.fieldGet("RDAT").date();
        if (rdat > s.datum2 || s.datum2.empty()) break;
        if (!ofKind(xb::rtrim(table.fieldGet(kind).text()), s.reart)) continue;
        sums.add(rdat, table.fieldGet(amount).number(), table.fieldGet("USTZ").number());
    }
    return sums;
}

std::string amountText(std::int64_t cents) {
    return zahlstr(xb::Value(fromCents(cents), 2), 2, zahlart::Currency, 8, g<Session>().dz) + "   ";
}

void resultWindow(const Selection& s, const MonthSums& sums) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    const bool open = s.qdatei == "O";
    w.w_rahmtext1 = open ? "Anzeige Offene Posten          " : "Anzeige Umsätze        ";
    ds.wnr = g<DocumentContext>().wnr1;
    const std::string word = kindWord(s.reart);
    ui::GetList gl;
    frameTop(gl);
    gl.text(9.5, 5, "Rechnungsart " + word + "        ");
    gl.text(11, 5, std::string(open ? "Offene Posten " : "Gesamtumsätze ") + word + " vom " + dtoc4(s.datum1) +
                       " bis zum " + dtoc4(s.datum2) + "  ");
    for (double col : {20.0, 85.0}) {
        gl.text(12.5, col, "Netto  ").withFont(w.textfont1);
        gl.text(12.5, col + 15, "Ust    ").withFont(w.textfont1);
        gl.text(12.5, col + 30, "Brutto    ").withFont(w.textfont1);
    }
    gl.text(13.5, 5, std::string(170, '-')).withFont(w.textfont1);
    double y = 14.5;
    for (std::size_t x = 0; x < 6; ++x, y += 1.5)
        for (std::size_t m : {x, x + 6}) {
            const double col = m < 6 ? 5 : 65;
            gl.text(y, col, monate(static_cast<int>(m) + 1) + "     ").id = "monat" + std::to_string(m + 1);
            gl.text(y, col + 10, amountText(sums.net[m])).withFont(w.textfont1).id = "netto" + std::to_string(m + 1);
            gl.text(y, col + 25, amountText(sums.vat[m])).withFont(w.textfont1).id = "ust" + std::to_string(m + 1);
            gl.text(y, col + 40, amountText(sums.gross[m])).withFont(w.textfont1).id = "brutto" + std::to_string(m + 1);
        }
    // The net total is the months' nets added up, also for the open items: netting the
    // gross total at one rate would be wrong for every item of another rate.
    gl.text(25, 5, open ? "Gesamtsumme OP ohne Umsatzsteuer " : "Gesamtumsatz ohne Umsatzsteuer   ");
    gl.text(25, 45, amountText(sums.totalNet())).withFont(w.textfont1).id = "gesnetto";
    gl.text(26.5, 5, "Umsatzsteuer   ");
    gl.text(26.5, 45, amountText(sums.totalVat())).withFont(w.textfont1).id = "gesust";
    gl.text(28, 5, open ? "Gesamtsumme OP mit Umsatzsteuer   " : "Gesamtumsatz mit Umsatzsteuer   ");
    gl.text(28, 45, amountText(sums.totalGross())).withFont(w.textfont1).id = "gesumsatz";
    frameButtons(gl);
    ReadGui(gl, ds.titelzeile);
}

}  // namespace

void mumsatz() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Anzeige Umsätze / Offene Posten          ";
    w.w_rahmtext2.clear();
    ds.titelzeile = w.w_rahmtext1;
    currency();
    const std::string& folder = g<Folders>().faktpfad;
    if (!tableExists("DEBIT", folder)) {
        ds.wnr = g<DocumentContext>().wnr3;
        nbox(g<Messages>().wz, ds.wnr, 1, {"Datei DEBIT noch nicht vorhanden      "});
        return;
    }
    const bool haveFord = tableExists("FORD", folder);
    if (haveFord && !openReceivables()) return;
    dbf::WorkArea* debit = sharedTable(area::DEBIT, "DEBIT", folder, {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"}, "H");
    if (!debit || ds.esca) return;

    Selection s;
    const xb::Date today = g<Session>().arbdatum;
    s.datum1 = xb::Date::fromYmd(today.year(), 1, 1);
    s.datum2 = lastOfMonth(today);
    if (!selectionDialog(s)) return;
    if (s.qdatei == "O" && !haveFord) {
        nbox(g<Messages>().wz, ds.wnr, 1, {"Datei FORD noch nicht vorhanden: keine offenen Posten"});
        return;
    }
    // Open items: the open amounts of the receivables by invoice date, whatever year the
    // period lies in (payments are already taken off OPSUMME).
    const MonthSums sums = s.qdatei == "O" ? walk(dbf::workspace().area(area::FORD), 4, "OPSUMME", "TRNR", s)
                                           : walk(*debit, 2, "UMSATZ", "ART", s);
    resultWindow(s, sums);
}

}  // namespace veq
