// Stages 4 and 5 of a DATEV run: the turnover rows of the chosen range, found through
// the date index, and their review, in which L leaves a row out of this run.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "common/dialogkit.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/uebergabelauf.h"
#include "finance/zeilenquelle.h"
#include "finance/worktables.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/browse.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// The columns of both variants' review: the customer columns as the table and the
// debtor-account switch have them.
void spalten(const std::shared_ptr<SelectionSource>& s, const dbf::WorkArea& debit) {
    spalte(*s, s, "R-Datum", "RDAT", 10);
    // Where the table has no PERSNR, GEGEN stands in as the customer, the same fallback
    // buchungsKonto uses when it picks the account.
    if (debit.hasField("PERSNR")) {
        spalte(*s, s, "Kunde", "PERSNR", 5);
        // With debkrex "J", buchungsKonto books an invoice on GEGEN, so the review shows that
        // account beside the customer number.
        if (g<FirmSettings>().debkrex == "J") spalte(*s, s, "Debitor", "GEGEN", 9);
    } else {
        spalte(*s, s, "Kunde", "GEGEN", 9);
    }
    spalte(*s, s, "Rechn.nummer", "RNR", 15);
    spalte(*s, s, "Rg-Betrag", "UMSATZ", 12);
    spalte(*s, s, "Ust-Satz", "USTZ", 5);
    spalte(*s, s, "WKZ", "WAEHRUNG", 3);
    spalte(*s, s, "RA", "ART", 3);
    spalte(*s, s, "Belegtext", "BTEXT", 25);
    spalte(*s, s, "erl.", "ERL", 2);
}

// The rows of the ranges, found through the date index when a date is given, then in
// invoice-number order.
void auswaehlen(DatevRun& r, dbf::WorkArea& debit) {
    // The invoice number comes first in the pair, so the plain sort below orders by it as text
    // ("100" before "99") and by record number where two rows share a number.
    std::vector<std::pair<std::string, std::uint32_t>> rows;
    const auto nimm = [&] {
        if (imBereich(r, debit)) rows.emplace_back(debit.fieldGet("RNR").text(), static_cast<std::uint32_t>(debit.recno()));
    };
    // The index order is switched for the search only and put back after the loops.
    const int order = debit.order();
    if (!r.rechab.empty() || !r.rechbis.empty()) {
        debit.setOrder(2);
        if (r.rechab.empty()) debit.goTop();
        else debit.seek(xb::Value(r.rechab), true);
        // Stopping at the first row dated after rechbis works only because order 2 runs by date.
        // With rechbis empty the loop never starts: a start date alone selects nothing, as in
        // imBereich.
        for (; !debit.eof() && !r.rechbis.empty() && debit.fieldGet("RDAT").date() <= r.rechbis; debit.skip(1)) nimm();
    } else {
        debit.setOrder(1);
        for (debit.goTop(); !debit.eof(); debit.skip(1)) nimm();
    }
    debit.setOrder(order);
    std::sort(rows.begin(), rows.end());
    r.auswahl.clear();
    for (const auto& row : rows) r.auswahl.push_back(row.second);
}

}  // namespace

// Also asked again by datevBuchen under each row's lock, so a row changed since the selection is
// held to the same ranges. Invoice numbers compare as text: with the bounds 200 and 300, "25" is
// inside and "1000" is outside. An empty bound does not limit.
bool imBereich(const DatevRun& r, const dbf::WorkArea& debit) {
    const std::string n = xb::alltrim(xb::upper(debit.fieldGet("RNR").text()));
    const std::string ab = xb::alltrim(r.rnrab), bis = xb::alltrim(r.rnrbis);
    if ((!ab.empty() && n < ab) || (!bis.empty() && n > bis)) return false;
    if (r.rechab.empty() && r.rechbis.empty()) return true;
    const xb::Date rdat = debit.fieldGet("RDAT").date();
    return rdat >= r.rechab && !r.rechbis.empty() && rdat <= r.rechbis;
}

bool buchungenPruefen(std::vector<std::uint32_t>& auswahl, dbf::WorkArea& debit) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H3161";
    ui::GetList gl;
    gl.text(1, 3, "Übergabe an OPOS-Datei").withFont(w.textfont1);
    gl.text(1, 60, ds.wnr).withFont(w.textfont1);
    gl.text(2, 3, "Bearbeitung des gewünschten Auftrags");
    // The browse, the button and the key handler share this one source, so a row left out by
    // either way is gone from the same list.
    auto source = std::make_shared<SelectionSource>(debit, auswahl);
    spalten(source, debit);
    source->setRowColours(w.color7, w.color8);
    gl.browse(3, 2, w.wcol * w.wx + w.wx1, (w.wrow - 6) * w.wy + w.wy1, source).withId("oBrowse").withFont(w.tabfont);
    standardButtons(gl);
    const double knopf = w.wrow - 1 - w.vv;
    gl.button(knopf, 2 * (w.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, w.button1, 1);
    gl.button(knopf, 3 * (w.button1 + 3), "L Löschen",  // `oposkeyL`
              [source](ui::Dialog& d) {
                  source->leaveOut();
                  d.refresh();
              },
              w.button1, 1);
    closingText(gl);
    ui::ReadOptions o = dialogOptions();
    o.helpId = ds.wnr;
    o.handler = [source](const ui::Event& e, ui::Dialog& d, ui::Item*) {
        if (e.kind != ui::KeyboardEvent) return ui::Default;
        if (e.mp1 == ui::key::Enter) return ui::Confirmed;
        if (e.mp1 == ui::key::Esc) return ui::Cancelled;
        if (e.mp1 == ui::key::F1) {
            helpme();
            return ui::Swallow;
        }
        // Does the same as the button, for both cases of the letter; Swallow keeps the key from
        // being handled further.
        if (e.mp1 == 'L' || e.mp1 == 'l') {
            source->leaveOut();
            d.refresh();
            return ui::Swallow;
        }
        return ui::Default;
    };
    const bool ok = ui::read(gl, ds.titelzeile, o);
    // A cancelled review is reported twice, by the return value, which ends the run before
    // datevBuchen marks a row, and by the shared flag esca.
    if (!ok || ds.esca) ds.esca = true;
    return ok;
}

bool datevAuswahl(DatevRun& r) {
    if (!debitDa()) {
        nbox(g<Messages>().wz, "H3161", 1, {"Die Buchungsdatei DEBIT.DBF fehlt oder ist gesperrt"});
        return false;
    }
    // Comes before the selection, so the rows are chosen from DEBIT as this step leaves it.
    if (!r.lauf.aufraeumen(selectArea(area::DEBIT))) return false;
    // If OPOS can't be had, DATEV may already be open; lauf closes both on every way out.
    if (!exclusiveWorkTable(area::DATEV, "DATEV") || !exclusiveWorkTable(area::OPOS, "OPOS")) return false;
    dbf::WorkArea& debit = selectArea(area::DEBIT);
    // Without an end date an online run goes up to the session's working date, so it always
    // searches by date.
    if (r.online && r.rechbis.empty()) r.rechbis = g<Session>().arbdatum;
    auswaehlen(r, debit);
    selectArea(area::DEBIT);
    // Something to hand over: the files it goes into must not replace one still to hand over.
    const bool offen = std::any_of(r.auswahl.begin(), r.auswahl.end(), [&](std::uint32_t recno) {
        debit.goTo(recno);
        // The selection does not look at ERL, so settled rows appear in the review too;
        // datevBuchen skips them by this same "J".
        return xb::upper(xb::alltrim(fieldText(debit, "ERL"))) != "J";
    });
    // With only settled rows, or none, no file will be written, so the targets aren't checked and
    // the review still opens.
    if (offen && !r.lauf.zieleFrei(laufDateien(r))) return false;
    return buchungenPruefen(r.auswahl, debit);
}

}  // namespace veq
