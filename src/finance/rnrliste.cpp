// The invoice number list: the bookings (DEBIT) of a date or invoice-number range, for
// one customer or all, in one of four orders, with gross and net; form "rnrliste". A
// number given out that no receivable carries (a printout killed after its number was
// drawn) is named in the list of all customers, as "nicht gebucht".
#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "finance/turnover.h"
#include "masters/notes.h"
#include "masters/sharedtable.h"
#include "print/belegnummer.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/turnoverlayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// What the two dialogs collect; fill reads it afterwards. The customer choice is an exception:
// fill takes it from Session::persnrdf, and `persnrsuch` is just the text of the entry field. Only
// one pair of bounds is offered for editing, so the other keeps its default.
struct ListEntry {
    std::string selektionsart = "D";  // D by date, R by invoice number
    xb::Date adatum, edatum;
    std::string abrechnr = std::string(15, ' '), bisrechnr = std::string(15, ' ');
    std::string persnrsuch = "99999";
    std::string sort = "R";  // R number, D date, A job, K contra account
};

// One sort choice: the letter typed, the DEBIT order it activates, and the caption printed in
// FELD2. `order` is passed to setOrder, so it has to match the sequence of indexes with which
// rnrliste opens DEBIT.
struct Order {
    char letter;
    int order;
    const char* caption;
};
// The invoice number must stay first, because orderOf falls back to the first entry.
constexpr Order kOrders[] = {{'R', 1, "Rechnungsnummer "}, {'D', 2, "Datum "}, {'A', 3, "Auftragsnummer "},
                             {'K', 4, "Kundennummer "}};

// Returns a reference into the constant table, so it stays valid for the whole run. An empty sort
// or one longer than a letter matches nothing and gives the number order.
const Order& orderOf(const std::string& sort) {
    for (const Order& o : kOrders)
        if (sort.size() == 1 && sort[0] == o.letter) return o;
    return kOrders[0];
}

// Asked in a window of its own because the fields of rangeDialog depend on the answer.
bool kindDialog(ListEntry& v) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Selektion nach Datum (D) oder Rechnungsnummer (R)");
    gl.get(10 + w.hz, 60, ui::anchor(v.selektionsart, "selektionsart"), "!").withValid(oneOf(v.selektionsart, "DR"));
    frameButtons(gl);
    // Both have to agree: the read must succeed and the escape flag must be clear.
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// Shows the kind already chosen as plain text and offers either the dates or the numbers. False
// means the user left, and rnrliste then ends without printing.
bool rangeDialog(ListEntry& v) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(8.5, 5, "Selektion nach Datum (D) oder Rechnungsnummer (R)   " + v.selektionsart);
    if (v.selektionsart == "D") {
        gl.text(10, 5, "Anfangsdatum");
        gl.get(10 + w.hz, 30, ui::anchor(v.adatum, "adatum"));
        gl.text(11.5, 5, "Enddatum");
        gl.get(11.5 + w.hz, 30, ui::anchor(v.edatum, "edatum"));
    } else {
        gl.text(10, 5, "Rechnungnummern");
        gl.text(10, 25, "ab");
        gl.get(10 + w.hz, 30, ui::anchor(v.abrechnr, "abrechnr"));
        gl.text(11.5, 25, "bis");
        gl.get(11.5 + w.hz, 30, ui::anchor(v.bisrechnr, "bisrechnr"));
    }
    gl.text(13, 5, "Kundennummer");
    listCustomerField(gl, 13, 30, v.persnrsuch, 40);
    gl.text(14, 40, "99999 = alle Kunden / 0 = Auswahl");
    gl.text(15.5, 5, "Sortierung R/D/A/K");
    gl.get(15.5 + w.hz, 30, ui::anchor(v.sort, "sort"), "!").withValid(oneOf(v.sort, "DRAK"));
    gl.text(17, 5, "Drucker");
    // Edited directly in the shared print options, not in `v`; rnrliste has preset it from
    // rdrucker1.
    gl.get(17 + w.hz, 30, ui::anchor(g<PrintOptions>().drucker1, "drucker1"), "!!!!!!!!");
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// The chosen range in a form ready for comparing. `byDate` decides which pair of bounds counts;
// both bounds are inclusive, so a range entered the wrong way round holds nothing.
struct Range {
    bool byDate;
    xb::Date from, to;
    std::string lo, hi;  // upper case; `hi` with "ZZZZ" appended
    std::string text;    // FELD1
    bool holds(const dbf::WorkArea& debit) const {
        if (byDate) {
            const xb::Date d = debit.fieldGet("RDAT").date();
            return d >= from && d <= to;
        }
        // Compared as text, not by value: with "9" as the lower bound, "10000" is out of range
        // because "1" sorts before "9".
        const std::string rnr = xb::upper(xb::alltrim(debit.fieldGet("RNR").text()));
        return rnr >= lo && rnr <= hi;
    }
};

Range rangeOf(const ListEntry& v) {
    Range r;
    r.byDate = v.selektionsart == "D";
    r.from = v.adatum;
    r.to = v.edatum;
    r.lo = xb::upper(xb::alltrim(v.abrechnr));
    // The suffix makes the upper bound cover everything that starts with it: "1200" becomes
    // "1200ZZZZ", which lets in "1200", "1200A" and also "12001". A blank bound becomes "ZZZZ", so
    // all numbers starting with a digit pass.
    r.hi = xb::upper(xb::alltrim(v.bisrechnr)) + "ZZZZ";
    r.text = r.byDate ? dtoc4(v.adatum) + " bis " + dtoc4(v.edatum)
                      : xb::alltrim(v.abrechnr) + " bis " + xb::alltrim(v.bisrechnr);
    return r;
}

// Positions on the first booking that can be in range: a seek where the order is the
// one the range is of, else the top. Answers whether the walk may stop at the first
// booking after the range (dates only: numbers are compared in upper case, which the
// index does not order by).
bool start(dbf::WorkArea& debit, const Range& r, const Order& o) {
    // The soft seek lands on the next booking when the first day of the range has none. Dates
    // ascend in this order, which is what makes stopping early correct.
    if (r.byDate && o.letter == 'D') {
        debit.seek(xb::Value(r.from), true);
        return true;
    }
    // With no lower bound there is nothing to seek, so the walk begins at the top. It also does
    // when the sort order differs from the kind of range, since matches may then lie anywhere.
    if (!r.byDate && o.letter == 'R' && !r.lo.empty()) debit.seek(xb::Value(r.lo), true);
    else debit.goTop();
    return false;
}

// Copies one booking into the print table. `customer` is worked out by the caller because the
// customer filter needs it too; `kunde` is the same for every line.
void writeLine(dbf::WorkArea& debit, const ListEntry& v, const Range& r, const Order& o, double customer,
               const std::string& kunde) {
    dbf::WorkArea& line = dbf::workspace().area(area::PRINT_LINES);
    const double gross = debit.fieldGet("UMSATZ").number();
    // A DEBIT table without the USTZ field is treated as having rate 0.
    const double rate = debit.hasField("USTZ") ? debit.fieldGet("USTZ").number() : 0;
    const double net = fromCents(netCents(gross, rate));
    const bool partial = xb::rtrim(debit.fieldGet("ART").text()) == "TR";
    // The short name can be read only after seekCustomer has positioned PERSDAT; a customer not
    // found is listed as "---".
    const std::string kurzname =
        seekCustomer(xb::str(customer, 5, 0)) ? dbf::workspace().area(area::PERSDAT).fieldGet("KURZNAME").text() : "---";
    line.appendBlank();
    line.fieldPut("RNR", debit.fieldGet("RNR"));
    line.fieldPut("GEGEN", xb::Value(customer, 0));
    putField(line, "GEGEN1", xb::Value(g<FirmSettings>().debkrex == "J" ? debit.fieldGet("GEGEN").number() : customer, 0));
    line.fieldPut("RDAT", debit.fieldGet("RDAT"));
    // Anything other than "J", blank included, is listed as "N".
    line.fieldPut("ERL", xb::Value(xb::rtrim(debit.fieldGet("ERL").text()) == "J" ? "J" : "N"));
    line.fieldPut("USTZ", xb::Value(rate, 1));
    // UMSATZ changes its meaning here: in DEBIT it is the gross amount, in the print table the net
    // one. The gross amount goes to BRUTTO.
    line.fieldPut("UMSATZ", xb::Value(net, 2));
    line.fieldPut("KURZNAME", xb::Value(kurzname));
    line.fieldPut("ADATUM", xb::Value(v.adatum));
    line.fieldPut("EDATUM", xb::Value(v.edatum));
    putField(line, "FELD1", xb::Value(r.text));
    line.fieldPut("FELD2", xb::Value(o.caption));
    line.fieldPut("ART", debit.fieldGet("ART"));
    line.fieldPut("BRUTTO", xb::Value(gross, 2));
    // Bookings of kind "TR" leave this second pair of amounts as appendBlank made it, so a sum
    // over the pair leaves them out while BRUTTO and UMSATZ still show them.
    if (!partial) {
        line.fieldPut("BRUTTO1", xb::Value(gross, 2));
        line.fieldPut("UMSATZ1", xb::Value(net, 2));
    }
    if (debit.hasField("VORGANG")) line.fieldPut("VORGANG", debit.fieldGet("VORGANG"));
    putField(line, "KUNDE", xb::Value(kunde));
}

// A line for a number given out that no booking carries, so that the gap is named.
void writeGapLine(const std::string& number, const char* what, const ListEntry& v, const Range& r, const Order& o) {
    dbf::WorkArea& line = dbf::workspace().area(area::PRINT_LINES);
    line.appendBlank();
    line.fieldPut("RNR", xb::Value(number));
    // The remark takes the place of the customer's short name, as a gap has no customer.
    line.fieldPut("KURZNAME", xb::Value(what));
    line.fieldPut("UMSATZ", xb::Value(0.0, 2));
    line.fieldPut("BRUTTO", xb::Value(0.0, 2));
    line.fieldPut("ADATUM", xb::Value(v.adatum));
    line.fieldPut("EDATUM", xb::Value(v.edatum));
    putField(line, "FELD1", xb::Value(r.text));
    line.fieldPut("FELD2", xb::Value(o.caption));
}

// The gaps of the numbering the list spans: within the number range chosen, or above the
// lowest number the list holds for a date range; a run of numbers as its first and last.
void writeGaps(const ListEntry& v, const Range& r, const Order& o, const std::string& lowest) {
    for (const Nummernluecke& gap : ungebuchteNummern()) {
        const std::string von = xb::upper(gap.von), bis = xb::upper(gap.bis);
        // With a date range, a list starting at 10005 names a gap at 10007 but not one at 10003,
        // and an empty list names none. With a number range, overlap is enough: for 110 to 115, a
        // gap from 100 to 120 is named with its full ends, not cut to the range.
        const bool spanned = r.byDate ? !lowest.empty() && belegnummernVergleich(von, lowest) > 0
                                      : bis >= r.lo && von <= r.hi;
        if (!spanned) continue;
        if (gap.von == gap.bis) {
            writeGapLine(gap.von, "nicht gebucht", v, r, o);
            continue;
        }
        writeGapLine(gap.von, "ungebucht von", v, r, o);
        writeGapLine(gap.bis, "ungebucht bis", v, r, o);
    }
}

// Walks DEBIT once in the chosen order, writes a line for each booking that passes the range and
// customer tests, then adds the gaps at the end of the table.
void fill(dbf::WorkArea& debit, const ListEntry& v) {
    const Range r = rangeOf(v);
    const Order& o = orderOf(v.sort);
    // Has to come before start, whose seek works in the active order.
    debit.setOrder(o.order);
    const bool stopAfter = start(debit, r, o);
    const double persnrdf = g<Session>().persnrdf;
    const std::string kunde = chosenCustomer();
    std::string lowest;  // the lowest number listed
    for (; !debit.eof(); debit.skip(1)) {
        if (!r.holds(debit)) {
            // Bookings before or outside the range are skipped; the walk ends early only where
            // start has allowed it.
            if (stopAfter && debit.fieldGet("RDAT").date() > r.to) break;
            continue;
        }
        const double customer = bookingCustomer(debit);
        if (persnrdf != 99999 && customer != persnrdf) continue;
        writeLine(debit, v, r, o, customer, kunde);
        // Taken after both filters, so the lowest number comes from lines really listed; writeGaps
        // measures date ranges against it.
        const std::string rnr = xb::upper(xb::alltrim(debit.fieldGet("RNR").text()));
        if (lowest.empty() || belegnummernVergleich(rnr, lowest) < 0) lowest = rnr;
    }
    // A gap is no customer's.
    if (persnrdf == 99999) writeGaps(v, r, o, lowest);
}

}  // namespace

// Prepares the shared state, asks for the selection, fills PDEBIT and hands it to the form
// "rnrliste". A missing DEBIT, a table that cannot be opened, a cancelled dialog or a failed
// leerpruefe ends it before printing.
void rnrliste() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    PrintOptions& po = g<PrintOptions>();
    Session& s = g<Session>();
    FrameState& fs = g<FrameState>();
    w.w_rahmtext1 = "Druck einer Rechnungsliste";
    w.w_rahmtext2.clear();
    const PrintOptionsGuard printOptions;
    po.drucker1 = po.rdrucker1;
    ds.wnr = "H2981";
    ds.titelzeile = "Ausdruck Rechnungsliste";
    const std::string& folder = g<Folders>().faktpfad;
    if (!tableExists("DEBIT", folder)) {
        nbox(g<Messages>().wz, ds.wnr, 1, {"Datei DEBIT noch nicht vorhanden: es gibt keine Buchungen"});
        return;
    }
    dbf::WorkArea* debit = sharedTable(area::DEBIT, "DEBIT", folder, {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"}, "H");
    if (!debit || !masterTableOpen(area::PERSDAT, "PERSDAT")) return;
    // Runs on every return from here on, including a cancelled dialog. It stands after the opening
    // of the tables, so the earlier returns leave rechart and the print area alone.
    struct AtEnd {
        ~AtEnd() {
            g<FrameState>().rechart = "X";
            dbf::workspace().area(area::PRINT_LINES).close();
        }
    } atEnd;
    ListEntry v;
    // Suggests the working year so far: from 1 January up to the working date.
    v.adatum = xb::Date::fromYmd(s.arbdatum.year(), 1, 1);
    v.edatum = s.arbdatum;
    fs.rechart = "F";
    // Matches the "99999" preset in the entry field, so leaving that field untouched lists all
    // customers.
    s.persnrdf = 99999;
    g<JobContext>().kundenname.clear();
    g<LookupState>().foart = "K";
    if (!kindDialog(v) || !rangeDialog(v)) {
        ds.esca = true;
        return;
    }
    if (!letterhead() || !openListTable(area::PRINT_LINES, "PDEBIT", &pdebitstruct)) return;
    // Removes lines left from an earlier run, which would otherwise be printed again.
    dbf::workspace().area(area::PRINT_LINES).zap();
    fill(*debit, v);
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return;
    dbf::workspace().area(area::PRINT_LINES).close();
    po.persnrdff = 0;
    po.dokname1 = "RNRLISTE";
    po.cbetreff = "Rechnungsliste vom: " + dtoc4(s.arbdatum);
    po.ctarget = "Rechnungsliste";
    po.pdfdrucken = "N";
    rrdruck("rnrliste", "R");
}

}  // namespace veq
