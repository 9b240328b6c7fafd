/*
 * Calculates the totals of a document or a part of it and shows them in a window. summzeige
 * controls the run: it settles the wage question, has analysisWalk pass over the chosen lines,
 * keeps the sums in the editor and then opens the job total or the totals by title. The wage
 * answer must be known before the walk, because it is part of the walk's input. Times are whole
 * minutes, split into hours, minutes and hundredths of an hour for display.
 */
#include "editor/summzeige.h"

#include <cmath>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "editor/titelsumme.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The range of the document: from the start line up to the last line not above aposmax.
Document rangeOf(const Document& all, const TotalsRange& r) {
    Document d = all;
    d.lines.clear();
    // Start record 0 means from the first line. A start record that is not among the lines leaves
    // the range empty, and analysisWalk then returns without walking.
    bool started = r.startRecord == 0;
    for (const DocLine& l : all.lines) {
        started = started || l.recno == r.startRecord;
        if (!started) continue;
        if (r.aposmax != 0 && l.APOS > r.aposmax) break;
        d.lines.push_back(l);
    }
    // A title the range ends in is closed at the range's end by the walk.
    return d;
}

void jobFactors(PassVars& c) {
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    // When the job table is closed or the job is not found, the factors in `c` stay as they were.
    if (!job.used()) return;
    job.setOrder(1);
    if (!recordOfNumber(job, kJobNumber, g<Session>().nummerdf)) return;
    c.faktor1 = fieldNumber(job, "FAKTOR1");
    c.faktor2 = fieldNumber(job, "FAKTOR2");
    c.sumsatz = fieldNumber(job, "SUMSATZ");
}

std::string hours(long v) { return zahlstr(xb::Value(static_cast<double>(v), 0), 0, zahlart::Hours, 4, g<Session>().dz); }
std::string minutesOfHour(long v) {
    return zahlstr(xb::Value(static_cast<double>(v), 0), 0, zahlart::Minutes, 2, g<Session>().dz);
}
std::string hundredths(long v) {
    return xb::alltrim(zahlstr(xb::Value(static_cast<double>(v), 2), 2, zahlart::DecMinutes, 3, g<Session>().dz));
}

// One working-time row: as figures, or as a bracketed remark when the wage is left out.
void timeRow(ui::GetList& gl, double row, const std::string& caption, const std::string& remark,
             const WorkingTime& t, bool withWage) {
    const std::string font = g<Workstation>().textfont1;
    if (withWage) {
        gl.text(row, 5, caption).withFont(font);
        gl.text(row, 40, hours(t.stunde)).withFont(font);
        gl.text(row, 50, minutesOfHour(t.minute1)).withFont(font);
        gl.text(row, 60, "( " + hundredths(t.dezminute1) + " )").withFont(font);
    } else {
        // Without wage the row is a single text: `remark` brings the opening bracket, the closing
        // one is added here, and `caption` is not used.
        gl.text(row, 40, remark + " " + hours(t.stunde) + " " + minutesOfHour(t.minute1) + " ( " +
                             hundredths(t.dezminute1) + " ) ]")
            .withFont(font);
    }
}

void jobTotalWindow(Vormaske& v, const TotalsCall& call, const PassVars& walk, const std::string& lzantwort) {
    double xsumme = walk.netsumme;
    // The later choice wins: the net sum, then for "f8" the job's own SUMSATZ unless it is 0, and
    // for a group its price whatever came before.
    if (call.fx == "f8" && walk.sumsatz != 0) xsumme = walk.sumsatz;
    double minutes = walk.lst;
    if (call.group) xsumme = walk.grpreis;
    const WorkingTime positions = workingTime(minutes);
    // `F7menge` is in hours and workingTime takes minutes, hence the 60. The fitters' row and the
    // sum row appear only when this time is above zero.
    const WorkingTime fitters = workingTime(walk.F7menge * 60);
    const WorkingTime total = addTimes(positions, fitters);
    DialogState& ds = g<DialogState>();
    ds.titelzeile = !v.summen.lzabfrage ? "Auftragssumme"
                    : lzantwort == "J"  ? "Auftragssumme mit Lohn"
                                        : "Auftragssumme ohne Lohn";
    ds.wnr = "H1017";
    const std::string font = g<Workstation>().textfont1;
    const bool withWage = lzantwort == "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr).withFont(font);
    gl.text(4.5, 5, v.summen.summtext).withFont(font);
    gl.text(4.5, 40, sumAmount(xsumme)).withId("xsumme").withFont(font);
    timeRow(gl, 6, "Arbeitszeit", "[ Arbeitszeit:", positions, withWage);
    if (fitters.stunde > 0 || fitters.minute1 > 0) {
        timeRow(gl, 7.5, "eingelesene Monteurstunden:", "[ Montagezeit:", fitters, withWage);
        gl.text(8.5, withWage ? 5 : 40, std::string(125, '-'));
        timeRow(gl, 9.5, "summe Arbeitszeit", "[ Summe Arbeitszeit", total, withWage);
    }
    gl.button(12, 0, "OK", ui::ends(6), g<Workstation>().button1).withFont(font);
    ReadGuiOK(gl, ds.titelzeile);
}

// The wage question; false when it was cancelled.
bool askWage(Vormaske& v) {
    const std::string& lohnmit = g<FirmSettings>().lohnmit;
    // A firm setting of "N" or "J" answers the question without a window; any other value asks,
    // with "J" as the default.
    if (lohnmit == "N" || lohnmit == "J") {
        v.lzantwort = lohnmit;
        return true;
    }
    DialogState& ds = g<DialogState>();
    ds.wnr = "H1018";
    ds.titelzeile = "Einbeziehung Lohn";
    v.lzantwort = "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Soll der Lohn eingerechnet werden");
    gl.get(3 + g<Workstation>().hz, 40, ui::anchor(v.lzantwort, "lzantwort"), "!").withValid([&v] {
        return v.lzantwort == "J" || v.lzantwort == "N";
    });
    const bool ok = ReadGuiOK(gl, ds.titelzeile);
    if (!ok || ds.esca) {
        // Set here too, because the window can end without OK while `esca` is still false, and
        // callers may look at either.
        ds.esca = true;
        return false;
    }
    return true;
}

}  // namespace

std::string sumAmount(double v) { return zahlstr(xb::Value(v, 2), 2, zahlart::Currency, 6, g<Session>().dz); }

PassVars analysisWalk(const TotalsRange& range) {
    PassVars c = walkInput();
    c.vvar = "ANA";
    c.grzeige = false;
    // No limit is given to the walk because rangeOf has already cut the lines.
    c.aposmax = 0;
    c.lz = range.lz;
    c.f7gr = range.group;
    c.skzeige = "N";
    c.oart = "N";
    c.usteuer = "N";
    jobFactors(c);
    // The range's factors come after jobFactors so that they replace the job's; a factor that is
    // not given leaves the job's in force.
    if (range.faktor1) c.faktor1 = *range.faktor1;
    if (range.faktor2) c.faktor2 = *range.faktor2;
    dbf::WorkArea& doc = dbf::workspace().area(static_cast<int>(g<DocumentContext>().vorselect));
    if (!doc.used()) return c;
    const Document d = rangeOf(readDocument(doc), range);
    if (d.lines.empty()) return c;
    walkDocument(c, d);
    // `d` ends with this function, so the result must not carry a pointer to it.
    c.doc = nullptr;
    return c;
}

// 125.4 minutes are rounded to 125 and give 2 hours, 5 minutes and 8 hundredths (5 * 100 / 60 =
// 8.33). Rounding before the split keeps the minutes below 60.
WorkingTime workingTime(double minutes) {
    WorkingTime t;
    const double m = xb::round(minutes, 0);
    t.stunde = static_cast<long>(std::floor(m / 60));
    t.minute1 = static_cast<long>(m - static_cast<double>(t.stunde) * 60);
    t.dezminute1 = static_cast<long>(xb::round(static_cast<double>(t.minute1) * 100.0 / 60.0, 0));
    return t;
}

WorkingTime addTimes(const WorkingTime& a, const WorkingTime& b) {
    WorkingTime t{a.stunde + b.stunde, a.minute1 + b.minute1, a.dezminute1 + b.dezminute1};
    // 1:40 and 1:30 add up to 2 hours, 70 minutes and 67 + 50 = 117 hundredths, which becomes 3:10
    // and 17. One carry is enough, since each part from workingTime has at most 59 minutes.
    if (t.minute1 >= 60) {
        t.stunde += 1;
        t.minute1 -= 60;
        t.dezminute1 -= 100;
    }
    return t;
}

// The minute price comes from three places, the later one winning: the document's `pminfiko`, the
// customer's PMIN, the job's PMIN. A PMIN of 0 counts as not set, so 0.80, 0.90 and 0 give 0.90.
// The customer is read from the record PERSDAT stands on; only the job is looked up.
double jobMinutePrice() {
    double price = g<DocumentContext>().pminfiko;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& customer = ws.area(area::PERSDAT);
    if (customer.used() && !customer.eof() && customer.hasField("PMIN") && fieldNumber(customer, "PMIN") != 0)
        price = fieldNumber(customer, "PMIN");
    dbf::WorkArea& job = ws.area(area::VORDAT);
    if (!job.used()) return price;
    job.setOrder(1);
    if (recordOfNumber(job, kJobNumber, g<Session>().nummerdf) && job.hasField("PMIN") && fieldNumber(job, "PMIN") != 0)
        price = fieldNumber(job, "PMIN");
    return price;
}

void showTotals(Vormaske& v, const TotalsCall& call, const PassVars& walk, const std::string& lzantwort) {
    // "xx" calculates without a window: summzeige has already stored the sums when it gets here.
    if (call.fx == "xx") return;
    if (call.mittitel && !call.group) {
        titelsumme(v, walk, lzantwort);
        return;
    }
    jobTotalWindow(v, call, walk, lzantwort);
}

bool summzeige(Vormaske& v, const TotalsCall& call, TotalsRange range) {
    if (v.summen.lzabfrage) {
        // Cancelling leaves before anything is calculated, so the earlier sums and the current
        // record stay.
        if (!askWage(v)) return false;
        range.lz = v.lzantwort;
    }
    if (call.fx != "xx" && v.summen.satzzahl > 300)
        nbox(g<Messages>().wz, g<DialogState>().wnr = "H1009", 1, {"Bitte etwas Geduld, der Wert wird berechnet"});
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    // Noted before the walk and the window, so that the document can be put back on this record
    // afterwards; `aktreco` takes precedence when it is not 0.
    const auto here = doc.recno();
    const PassVars walk = analysisWalk(range);
    // The sums are stored before the window opens, because the totals by title are handed the
    // editor as well as the walk.
    v.lst = walk.lst;
    v.artohne = walk.artohne;
    v.artohnemin = walk.artohnemin;
    v.artohnelohn = walk.artohnelohn;
    v.summen.netsumme = walk.netsumme;
    v.summen.summe = walk.summe;
    showTotals(v, call, walk, v.lzantwort);
    if (doc.used()) doc.goTo(static_cast<std::uint32_t>(v.summen.aktreco != 0 ? v.summen.aktreco : here));
    return true;
}

}  // namespace veq
