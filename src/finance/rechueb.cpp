// The overview of receivables (FORD, form "r-umsatz") or of bookings (DEBIT, form
// "r-umsatz1") of a period, for one customer or all, in one of four orders: a line per
// document with its amounts split into net and VAT, and the totals of the lines listed.
#include <algorithm>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/dunningtables.h"
#include "finance/turnover.h"
#include "masters/notes.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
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

// What the dialog edits for one run. The row filters don't read persnrsuch: they go by
// Session::persnrdf, which rechueb() sets to the same 99999 before the dialog opens.
struct OverviewEntry {
    std::string persnrsuch = "99999";
    xb::Date dfeld1, dfeld2;
    std::string auswahl = "R";  // F short name, R invoice number, K customer number, D date
};

// Fills `v` in place and returns true only when the dialog was completed and not escaped. The mode
// F/U and the printer are not part of `v`: their fields are bound straight to FrameState::rechart
// and PrintOptions::drucker1, where run() and the printing find them.
bool overviewDialog(OverviewEntry& v) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Druck einer selektierten Rechnungsübersicht ";
    w.w_rahmtext2.clear();
    ui::GetList gl;
    frameTop(gl);
    gl.text(8.5, 5, "Kundennummer      ");
    listCustomerField(gl, 8.5, 30, v.persnrsuch, 50);
    gl.text(8.5, 90, "(99999 = alle Kunden)     ").withFont(w.textfont1);
    gl.text(10, 5, "Rechnungen von    ");
    gl.get(10 + w.hz, 30, ui::anchor(v.dfeld1, "dfeld1"));
    gl.text(10, 47, "bis ");
    gl.get(10 + w.hz, 52, ui::anchor(v.dfeld2, "dfeld2"));
    gl.text(11.5, 5, "Sortierung F/R/K/D  ");
    // The entry must stay one of these four letters: receivables() and bookings() use its position
    // in "FRKD" as an index into their order tables without a further check.
    gl.get(11.5 + w.hz, 30, ui::anchor(v.auswahl, "auswahl"), "!").withValid(oneOf(v.auswahl, "FRKD"));
    std::string& mode = g<FrameState>().rechart;
    gl.text(13, 5, "Forderungen/Umsatz F/U)    ");
    gl.get(13 + w.hz, 30, ui::anchor(mode, "rechart"), "!").withValid(oneOf(mode, "FU"));
    gl.text(14.5, 5, "Drucker 1 ").withFont(w.textfont);
    gl.get(14.5 + w.hz, 30, ui::anchor(g<PrintOptions>().drucker1, "drucker1"), "!!!!!!!!");
    frameButtons(gl);
    return ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
}

// R has no test of its own; it is what remains after F, K and D.
const char* sortName(const std::string& auswahl) {
    return auswahl == "F" ? "Kunde" : auswahl == "K" ? "Kundennummer" : auswahl == "D" ? "Rechnungsdatum"
                                                                      : "Rechnungsnummer";
}

// Both ends belong to the period. An empty start date leaves it open towards the past; an empty
// end date has no such meaning here, so run() replaces it with the working date before any row is
// tested.
bool inPeriod(xb::Date rdat, const OverviewEntry& v) {
    return (v.dfeld1.empty() || rdat >= v.dfeld1) && rdat <= v.dfeld2;
}

// 99999 lets every row through, also one whose customer is not on file; any other value must match
// exactly.
bool chosen(double customer) {
    const double persnrdf = g<Session>().persnrdf;
    return persnrdf == 99999 || customer == persnrdf;
}

// The name is read from the record seekCustomer() has just found, so the seek must come first. An
// unknown customer gives an empty name, and the line is still listed.
std::string shortName(const std::string& persnr) {
    return seekCustomer(persnr) ? dbf::workspace().area(area::PERSDAT).fieldGet("KURZNAME").text() : std::string();
}

// Both sums are in whole cents, so adding many rows gathers no floating-point error; run() turns
// them back into an amount once, for the header.
struct Totals {
    std::int64_t rsumme = 0, osumme = 0;
};

// Receivables mode: a line per receivable of the period and the customer, in the order
// chosen; the totals of the listed ones: the gross without the partial invoices (their
// final invoice carries the job's amount), the open amount with them (it is what each
// paper asks: the final invoice less its partial invoices, and they until paid).
Totals receivables(const OverviewEntry& v) {
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    // Indexed by the letter's position in "FRKD": K is at position 2 and so takes order 5.
    static const int orders[] = {2, 6, 5, 4};  // F R K D
    ford.setOrder(orders[std::string("FRKD").find(v.auswahl)]);
    Totals t;
    for (ford.goTop(); !ford.eof(); ford.skip(1)) {
        const xb::Date rdat = ford.fieldGet("RDAT").date();
        if (!inPeriod(rdat, v)) continue;
        const std::string persnr = ford.fieldGet("PERSNR").text();
        if (!chosen(xb::val(persnr).value)) continue;
        const bool partial = xb::rtrim(ford.fieldGet("TRNR").text()) == "TR";
        const double rbetrag = ford.fieldGet("RBETRAG").number(), opsumme = ford.fieldGet("OPSUMME").number();
        // Example: a final invoice of 1000.00 with 700.00 open and its partial invoice of 300.00,
        // still unpaid, give rsumme 1000.00 (the 300.00 is left out) and osumme 700.00 + 300.00 =
        // 1000.00.
        if (!partial) t.rsumme += toCents(rbetrag);
        t.osumme += toCents(opsumme);
        prechueb(partial ? "*" : " ", shortName(persnr), ford.fieldGet("RNR").text(), rbetrag,
                 ford.fieldGet("USTZ").number(), opsumme, rdat, ford.fieldGet("VORGANG").text(), persnr);
    }
    return t;
}

// A booking's values copied out of DEBIT and PERSDAT, so that the lines can be sorted after the
// scan, when both areas have moved on.
struct BookingLine {
    std::string tz, fa, rnr, vorgang, persnr, gegen;
    double umsatz = 0, ustz = 0;
    xb::Date rdat;
};

// Turnover mode: a line per booking of the period and the customer; sort F (the
// bookings have no order by name) by short name, then date.
Totals bookings(const OverviewEntry& v) {
    dbf::WorkArea& debit = dbf::workspace().select(area::DEBIT);
    // Position in "FRKD" again; the 1 for F only settles the order of the scan, which the stable
    // sort keeps among equal lines.
    static const int orders[] = {1, 1, 4, 2};  // F (sorted below) R K D
    debit.setOrder(orders[std::string("FRKD").find(v.auswahl)]);
    Totals t;
    std::vector<BookingLine> lines;
    for (debit.goTop(); !debit.eof(); debit.skip(1)) {
        const xb::Date rdat = debit.fieldGet("RDAT").date();
        if (!inPeriod(rdat, v)) continue;
        double customer = bookingCustomer(debit);
        const double gegen = debit.fieldGet("GEGEN").number();
        // Stays as the name when the booking's customer is not found; the contra account GEGEN
        // then takes the customer's place.
        std::string fa = "kein Kunde ermittelt";
        // The key is the number right-aligned in five characters: 123 is sought as two blanks and
        // "123".
        if (seekCustomer(xb::str(customer, 5, 0))) fa = dbf::workspace().area(area::PERSDAT).fieldGet("KURZNAME").text();
        else customer = gegen;
        // Must follow the fallback above: a booking without a known customer but with GEGEN 1234
        // is listed when customer 1234 is chosen.
        if (!chosen(customer)) continue;
        const bool partial = xb::rtrim(debit.fieldGet("ART").text()) == "TR";
        const double umsatz = debit.fieldGet("UMSATZ").number();
        if (!partial) t.rsumme += toCents(umsatz);
        // VORGANG and USTZ may be missing from the table; the line then carries an empty text and
        // a rate of 0.
        lines.push_back({partial ? "*" : " ", fa, debit.fieldGet("RNR").text(),
                         debit.hasField("VORGANG") ? debit.fieldGet("VORGANG").text() : std::string(), wholeNumberRounded(customer),
                         wholeNumberRounded(gegen), umsatz, debit.hasField("USTZ") ? debit.fieldGet("USTZ").number() : 0, rdat});
    }
    // For R, K and D the lines are already in the order of the scan and are left alone.
    if (v.auswahl == "F")
        std::stable_sort(lines.begin(), lines.end(), [](const BookingLine& a, const BookingLine& b) {
            // Case and trailing blanks don't count, so "Meier " and "MEIER" form one group, sorted
            // within by date.
            const std::string x = xb::upper(xb::rtrim(a.fa)), y = xb::upper(xb::rtrim(b.fa));
            return x != y ? x < y : a.rdat < b.rdat;
        });
    for (const BookingLine& l : lines)
        pumsueb(l.tz, l.fa, l.rnr, l.umsatz, l.ustz, l.rdat, l.vorgang, l.persnr, l.gegen);
    // The open amount of the customers listed, partial invoices with it (as in the
    // receivables mode).
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    // This sum comes from FORD under the same period and customer, not from the bookings printed,
    // so it can include a receivable that has no line in the list.
    for (ford.goTop(); !ford.eof(); ford.skip(1))
        if (inPeriod(ford.fieldGet("RDAT").date(), v) && chosen(xb::val(ford.fieldGet("PERSNR").text()).value))
            t.osumme += toCents(ford.fieldGet("OPSUMME").number());
    return t;
}

// Leaves both print tables open and empty, the header's first. False means a table could not be
// opened; run() then stops before a line is written.
bool emptyOverviewTables() {
    if (!openListTable(area::PRINT_HEADER, "PSUMSATZ", &psumsatzstruct)) return false;
    dbf::workspace().area(area::PRINT_HEADER).zap();
    if (!openListTable(area::PRINT_LINES, "PUMSATZ", &pumsatzstruct)) return false;
    dbf::WorkArea& lines = dbf::workspace().area(area::PRINT_LINES);
    const std::string index = netpath("pumsatz", g<Folders>().alpfad) + ".ntx";
    // The index of the previous run goes before the table is emptied, and a new one is built on
    // the empty table, so it holds no entries of old rows.
    if (os::isFile(index)) os::deleteFile(index);
    lines.zap();
    lines.createIndex(os::native(index), "link", false, false);
    return true;
}

// The order matters: the end date is settled before rows are filtered, the tables are emptied
// before lines are written, and the header comes after the lines because its totals are only known
// then. Both print tables are closed before rrdruck() is called.
void run(OverviewEntry& v) {
    const bool turnover = g<FrameState>().rechart == "U";
    if (v.dfeld2.empty()) v.dfeld2 = g<Session>().arbdatum;
    if (!letterhead() || !emptyOverviewTables()) return;
    const Totals t = turnover ? bookings(v) : receivables(v);
    dbf::WorkArea& header = dbf::workspace().area(area::PRINT_HEADER);
    header.appendBlank();
    // The same "1" that prechueb() and pumsueb() put in each line's LINK, so header and lines
    // share one key.
    header.fieldPut("LINK", xb::Value("1"));
    header.fieldPut("DFELD1", xb::Value(v.dfeld1));
    header.fieldPut("DFELD2", xb::Value(v.dfeld2));
    header.fieldPut("SORTIERUNG", xb::Value(sortName(v.auswahl)));
    header.fieldPut("OSUMME", xb::Value(fromCents(t.osumme), 2));
    header.fieldPut("RSUMME", xb::Value(fromCents(t.rsumme), 2));
    putField(header, "KUNDE", xb::Value(chosenCustomer()));
    header.close();
    dbf::workspace().select(area::PRINT_LINES);
    // Nothing is printed when this check fails; the line table is still open then and is closed by
    // AtEnd in rechueb().
    if (!leerpruefe()) return;
    dbf::workspace().area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.schacht = "N";
    po.persnrdff = 0;
    po.ctarget = "Rechnungsübersicht";
    po.cbetreff = po.ctarget;
    po.dokname1 = turnover ? "R-UMSATZ1" : "R-UMSATZ";
    rrdruck(turnover ? "r-umsatz1" : "r-umsatz", "R");
}

}  // namespace

// Appends one receivable to the print lines, which must be open already. The area selected by the
// caller is selected again on return, and the result is true in every case.
bool prechueb(const std::string& al_tz, const std::string& al_fa, const std::string& al_rnr, double al_rbetrag,
              double al_ustz, double al_opsumme, xb::Date al_rdat, const std::string& al_vorgang,
              const std::string& al_persnr) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    // VAT is stored as gross less net instead of being rounded by itself, so the two columns add
    // up to the gross: with a net of 840 cents in a gross of 1000, UST is 160 cents.
    const std::int64_t net = netCents(al_rbetrag, al_ustz), gross = toCents(al_rbetrag);
    // The open amount nets at the receivable's own rate: what is open of a 7 % invoice
    // holds 7 % VAT, whatever rate is in force today.
    const std::int64_t openNet = netCents(al_opsumme, al_ustz), open = toCents(al_opsumme);
    out.fieldPut("LINK", xb::Value("1"));
    out.fieldPut("TZ", xb::Value(al_tz));
    out.fieldPut("FA", xb::Value(al_fa));
    out.fieldPut("RNR", xb::Value(al_rnr));
    out.fieldPut("RBETRAG", xb::Value(al_rbetrag, 2));
    out.fieldPut("OPSUMME", xb::Value(al_opsumme, 2));
    out.fieldPut("NBETRAG", xb::Value(fromCents(net), 2));
    out.fieldPut("UST", xb::Value(fromCents(gross - net), 2));
    out.fieldPut("USTZ", xb::Value(al_ustz, 1));
    out.fieldPut("OBETRAG", xb::Value(al_opsumme, 2));
    out.fieldPut("NOBETRAG", xb::Value(fromCents(openNet), 2));
    out.fieldPut("OUST", xb::Value(fromCents(open - openNet), 2));
    out.fieldPut("RDAT", xb::Value(al_rdat));
    out.fieldPut("VORGANG", xb::Value(al_vorgang));
    out.fieldPut("PERSNR", xb::Value(al_persnr));
    return true;
}

// The counterpart of prechueb() for a booking: it has the contra account GEGEN but no open amount,
// so the columns for open sums are not filled; in this mode the open total stands in the header
// alone.
bool pumsueb(const std::string& al_tz, const std::string& al_fa, const std::string& al_rnr, double al_rbetrag,
             double al_ustz, xb::Date al_rdat, const std::string& al_vorgang, const std::string& al_persnr,
             const std::string& al_gegen) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    const std::int64_t net = netCents(al_rbetrag, al_ustz), gross = toCents(al_rbetrag);
    out.fieldPut("LINK", xb::Value("1"));
    out.fieldPut("TZ", xb::Value(al_tz));
    out.fieldPut("FA", xb::Value(al_fa));
    out.fieldPut("RNR", xb::Value(al_rnr));
    out.fieldPut("RBETRAG", xb::Value(al_rbetrag, 2));
    out.fieldPut("NBETRAG", xb::Value(fromCents(net), 2));
    out.fieldPut("UST", xb::Value(fromCents(gross - net), 2));
    out.fieldPut("USTZ", xb::Value(al_ustz, 1));
    out.fieldPut("RDAT", xb::Value(al_rdat));
    out.fieldPut("VORGANG", xb::Value(al_vorgang));
    out.fieldPut("PERSNR", xb::Value(al_persnr));
    putField(out, "GEGEN", xb::Value(al_gegen));
    return true;
}

// Runs the whole overview: checks and opens the tables, sets the defaults, asks for the selection
// and hands it to run(). Each run starts from the same defaults, whatever was chosen the last
// time.
void rechueb() {
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    Session& s = g<Session>();
    FrameState& fs = g<FrameState>();
    const PrintOptionsGuard printOptions;
    po.drucker1 = po.rdrucker1;
    po.rkopie = "N";
    s.uverz = g<Folders>().faktpfad;
    g<DocumentContext>().hproc = "AÜ";
    const std::string& folder = g<Folders>().faktpfad;
    if (!tableExists("DEBIT", folder) || !tableExists("FORD", folder)) {
        nbox(g<Messages>().wz, "H2850", 1, {"Die Dateien DEBIT und FORD fehlen noch: es gibt keine Rechnungen"});
        return;
    }
    // A failure here returns before AtEnd exists, so the mode is not reset; the print tables have
    // not been opened by this run yet.
    if (!sharedTable(area::DEBIT, "DEBIT", folder, {"DEBITD", "DEBITZ", "DEBITA", "DEBITK"}, "H") ||
        !openReceivables() || !masterTableOpen(area::PERSDAT, "PERSDAT"))
        return;
    // Cleans up on every way out from here on, be it an escaped dialog, an empty list or an
    // exception. The "X" it leaves in rechart is neither of the two modes.
    struct AtEnd {
        ~AtEnd() {
            g<FrameState>().rechart = "X";
            dbf::workspace().area(area::PRINT_LINES).close();
            dbf::workspace().area(area::PRINT_HEADER).close();
        }
    } atEnd;
    OverviewEntry v;
    v.dfeld2 = s.arbdatum;
    // From the first of the working month to the working date: on 17 March the dialog offers 1 to
    // 17 March.
    v.dfeld1 = xb::Date::fromYmd(s.arbdatum.year(), s.arbdatum.month(), 1);
    s.persnrdf = 99999;
    // Set before the dialog, whose mode field is bound to this value and shows it as the default.
    fs.rechart = "F";
    g<JobContext>().kundenname = "Eingabe Kundennummer/Suchbegriff" + std::string(40, ' ');
    g<LookupState>().foart = "K";
    ds.wnr = "H2850";
    g<DocumentContext>().wnr1 = "H2851";
    ds.titelzeile = "Ausdruck Forderungsübersicht     ";
    if (!overviewDialog(v)) {
        ds.esca = true;
        return;
    }
    run(v);
}

}  // namespace veq
