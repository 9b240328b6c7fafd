/*
 * Asks for a span of years, a sort order and a form, counts each customer's jobs per year and
 * prints the counts. Control runs from the dialog in archivan() through the checks jahrpruef and
 * avformular to fillStatistics, and from there to the print. The two halves meet only in the work
 * tables ARCHIVAN and ARCHIVAN2 of the list folder: fillStatistics writes and closes them, and the
 * print step opens them again by name. A customer lands in exactly one of the two, by whether he
 * has a job in the span.
 */
#include "maintenance/archivan.h"

#include <algorithm>
#include <map>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "maintenance/archivdialogs.h"
#include "maintenance/archivetree.h"
#include "masters/formsuche.h"
#include "os/filetools.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kZeitraumTitel = "Eingabe Betrachtungszeitraum";

std::string sortText(bool byNumber) { return byNumber ? "sortiert nach Kundennummer" : "sortiert nach Kurzname"; }

// A work table of the list folder made anew from its layout, open exclusive in its area.
bool freshTable(const char* name, int areaNo, const char* key, const char* layout) {
    // The area is emptied first, so that a table still open there from an earlier run does not
    // stand in the way of the new one.
    dbf::workspace().select(areaNo).close();
    neudat(name, g<Folders>().alpfad, key, layout);
    if (g<Network>().netstatus && dbf::workspace().area(areaNo).used()) return true;
    tell("H31598", {std::string("Arbeitsdatei ") + name + " konnte nicht angelegt werden"});
    return false;
}

// One row's customer fields, with the span and the sort order repeated in each row. PLZ and ADR3
// are written only with `address`, which the caller sets for rows of ARCHIVAN2.
void writeCustomer(dbf::WorkArea& t, const dbf::WorkArea& customer, const StatisticsSpan& span, bool address) {
    for (const char* f : {"PERSNR", "KURZNAME", "ORT"}) t.fieldPut(f, xb::Value(fieldText(customer, f)));
    if (address)
        for (const char* f : {"PLZ", "ADR3"}) t.fieldPut(f, xb::Value(fieldText(customer, f)));
    t.fieldPut("DATJAHR1", xb::Value(double(span.from), 0));
    t.fieldPut("DATJAHR2", xb::Value(double(span.to), 0));
    t.fieldPut("SORTIERT", xb::Value(sortText(span.byNumber)));
}

}  // namespace

// Both bounds are allowed: 1991 and 2030 pass, 1990 and 2031 are refused with a message.
bool jahrpruef(double jahrzahl) {
    if (jahrzahl >= kFirstYear && jahrzahl <= kLastYear) return true;
    tell("H31598", {"Jahr zwischen 1991 und 2030"});
    return false;
}

// The name comes padded from its entry field, so it is trimmed before the file name is built:
// "AUF" with seven blanks looks for AUF.rrw.
bool avformular(const std::string& formular) {
    if (os::isFile(g<PrintOptions>().rrwpfad + xb::alltrim(formular) + ".rrw")) return true;
    tell("H31598", {"Formular nicht im System vorhanden AUFxx-xx", "xx-xx = 91-00,01-10,11-20,21-30",
                    "xx-xx = 01-05,06-10,11-15,16-20,21-25,26-30"});
    return false;
}

bool fillStatistics(const StatisticsSpan& span) {
    dbf::Workspace& ws = dbf::workspace();
    KeepSelected caller;
    const std::string& st = g<Folders>().stpfad;
    if (!openShared("VORDAT", area::VORDAT, st) || !openShared("PERSDAT", area::PERSDAT, st)) return false;
    if (!freshTable("ARCHIVAN", area::ARCHIVAN, "persnr", "st38") ||
        !freshTable("ARCHIVAN2", area::ARCHIVAN2, "", "st39"))
        return false;
    dbf::WorkArea& counts = ws.area(area::ARCHIVAN);
    dbf::WorkArea& without = ws.area(area::ARCHIVAN2);
    dbf::WorkArea& jobs = ws.area(area::VORDAT);
    dbf::WorkArea& customers = ws.area(area::PERSDAT);
    // Noted before the walk below changes the customers' order, and put back at the end.
    const int jobOrder = jobs.order(), customerOrder = customers.order();
    // Walking the jobs must not move the customers: the job master's relation into them
    // is set aside while the statistics counts, and set again after.
    jobs.clearRelations();
    // The jobs of the span in one pass over the job master, each by its customer's
    // number, whatever form the job writes it in, and its year; ordered by the two, so
    // that each customer's lie together. One array, not a tree of each customer's years:
    // the customers' walk then finds the heap as it was.
    struct JobOfYear {
        double customer;
        int year;
        bool operator<(const JobOfYear& o) const { return customer != o.customer ? customer < o.customer : year < o.year; }
    };
    std::vector<JobOfYear> ofSpan;
    for (jobs.goTop(); !jobs.eof(); jobs.skip()) {
        const xb::Date d = jobs.fieldGet("DATUM").date();
        // Both end years count in full: with 2015 to 2024 a job of 31.12.2024 is taken, one of
        // 01.01.2025 is not. Undated jobs are left out.
        if (d.empty() || d.year() < span.from || d.year() > span.to) continue;
        ofSpan.push_back({wholeNumberIn(fieldText(jobs, "PERSNR")), d.year()});
    }
    std::sort(ofSpan.begin(), ofSpan.end());
    // Rows are appended as the walk meets the customers, so this order becomes the record order of
    // both lists.
    customers.setOrder(span.byNumber ? 3 : 2);
    bool complete = true;
    for (customers.goTop(); !customers.eof(); customers.skip()) {
        const double number = wholeNumberIn(fieldText(customers, "PERSNR"));
        // The search compares the customer alone. That is valid because the sort puts the customer
        // before the year; the 0 is only a filler. A customer without jobs gets an empty range.
        const auto [first, last] = std::equal_range(ofSpan.begin(), ofSpan.end(), JobOfYear{number, 0},
                                                    [](const JobOfYear& a, const JobOfYear& b) { return a.customer < b.customer; });
        std::map<std::string, double> perYear;
        for (auto job = first; job != last; ++job) {
            // The field name is "A" and the last two digits of the year: 2007 counts in A07, 1991
            // in A91. Two digits stay unambiguous because the years allowed span less than a
            // century. The count stops at 999.
            double& n = perYear["A" + xb::right(xb::strzero(job->year, 4), 2)];
            n = std::min(999.0, n + 1);
        }
        dbf::WorkArea& t = perYear.empty() ? without : counts;
        // A failed append ends the walk but not the function: the orders, the relation and the
        // closing below must still be done before the message.
        if (!t.appendBlank()) {
            complete = false;
            break;
        }
        writeCustomer(t, customers, span, perYear.empty());
        // The year fields are set to 0 from A0 onwards, so that a year without jobs shows a zero.
        // This has to come before the counts are written, or it would wipe them.
        if (&t == &counts)
            for (int pos = t.fieldPos("A0"); pos > 0 && pos <= t.fieldCount(); ++pos)
                if (xb::left(t.fieldName(pos), 1) == "A") t.fieldPut(pos, xb::Value(0.0, 0));
        for (const auto& [field, n] : perYear) t.fieldPut(field, xb::Value(n, 0));
    }
    // Work tables of this workstation alone, held exclusively: written in one change.
    jobs.setOrder(jobOrder);
    // The customers leave the list's order before the jobs are related to them by PERSNR again.
    customers.setOrder(customerOrder);
    jobs.setRelation(customers, "PERSNR");
    counts.close();
    without.close();
    if (!complete) tell("H31598", {"Die Statistik konnte nicht vollständig geschrieben werden"});
    return complete;
}

void archivan() {
    DialogState& ds = g<DialogState>();
    PrintOptions& po = g<PrintOptions>();
    const double hz = g<Workstation>().hz;
    // The end year defaults to that of the working date, 2030 at most, and to 2030 where the date
    // is empty.
    double datjahr2df = std::min<double>(kLastYear, g<Session>().arbdatum.empty() ? kLastYear
                                                                                : g<Session>().arbdatum.year());
    // Ten years by default, both ends included: an end of 2024 proposes 2015, an end of 1995 would
    // give 1986 and is raised to 1991.
    double datjahr1df = std::max<double>(kFirstYear, datjahr2df - 9);
    std::string ksortdf = "K";
    std::string formular = "AUF" + std::string(7, ' ');
    std::string beschreibung(40, ' ');
    std::string ohneauf = "N";

    // The answers live outside this lambda, so a refused pass shows the dialog again with what was
    // entered.
    auto dialog = [&]() {
        ds.wnr = "H31570";
        ui::GetList gl;
        standardFrame(gl, "Auftragsstammdaten aller Kunden in einem definierten Datumsintervall", "", "", 2);
        gl.text(10, 5, "Eingabe Startjahr");
        gl.get(10 + hz, 30, ui::anchor(datjahr1df, "datjahr1df"), "9999").withValid([&datjahr1df] {
            return jahrpruef(datjahr1df);
        });
        gl.text(11.5, 5, "Eingabe Endjahr");
        gl.get(11.5 + hz, 30, ui::anchor(datjahr2df, "datjahr2df"), "9999").withValid([&datjahr2df] {
            return jahrpruef(datjahr2df);
        });
        gl.text(13, 5, "Sortierung KD-Nummer (N) / Kurzname (K)");
        gl.get(13 + hz, 50, ui::anchor(ksortdf, "ksortdf"), "!").withValid(oneOf(ksortdf, "KN"));
        gl.text(14.5, 5, "Formular");
        gl.get(14.5 + hz, 30, ui::anchor(formular, "formular"), "!!!!!!!!!!").withValid([&formular, &beschreibung] {
            // A chosen form replaces the name, padded back to the field's ten characters; an
            // accepted one keeps the name and only brings its description. Cancelling the search
            // makes the entry invalid.
            const FormPick p = formsuche("Archiv", "AS", formular, "AS");
            if (p.outcome == FormPick::Outcome::Chosen) formular = xb::padr(p.name, 10);
            if (p.outcome == FormPick::Outcome::Accepted || p.outcome == FormPick::Outcome::Chosen)
                beschreibung = xb::padr(p.description, 40);
            showText("beschreibung", beschreibung);
            return p.outcome != FormPick::Outcome::Cancelled;
        });
        gl.text(14.5, 50, beschreibung).withId("beschreibung");
        gl.text(16, 5, "Anzeige der Kunden ohne Aufträge J/N");
        gl.get(16 + hz, 45, ui::anchor(ohneauf, "ohneauf"), "!").withValid(oneOf(ohneauf, "JN"));
        gl.text(20, 5, "Die Analyse kann einige Momente dauern");
        frameButtons(gl);
        return ReadGui(gl, kZeitraumTitel);
    };
    for (;;) {
        // Leaving by either way ends with `esca` set, so that the caller sees the abort.
        if (!dialog() || ds.esca) {
            ds.esca = true;
            return;
        }
        // Both years checked together: a start raised past the end is refused too.
        if (!jahrpruef(datjahr1df) || !jahrpruef(datjahr2df)) continue;
        // Equal years are allowed and give a statistics of one year.
        if (datjahr1df > datjahr2df) {
            tell("H31598", {"Endjahr kann nicht vor Startjahr liegen"});
            continue;
        }
        if (!avformular(formular)) continue;
        break;
    }
    const StatisticsSpan span{static_cast<int>(datjahr1df), static_cast<int>(datjahr2df), ksortdf == "N"};
    // No message is needed here for a work table that failed, as fillStatistics has told it.
    if (!fillStatistics(span)) return;

    OpenedTables opened;
    // Opens the table only to check it with leerpruefe, and closes it again before rrdruck1 runs.
    // False means that nothing was printed.
    auto printList = [&](const char* name, int areaNo, const std::string& form, const std::string& target) {
        dbf::WorkArea& t = opened.add(areaNo);
        if (!netopen(name, "E", 0, g<Network>().netdf, g<Folders>().alpfad, {}, "H")) return false;
        if (!leerpruefe()) return false;
        t.close();
        po.rkopie = "N";
        po.schacht = "N";
        po.ctarget = target;
        po.cbetreff = target;
        rrdruck1(xb::alltrim(form), "R");
        return true;
    };
    // If the first list is not printed, the list of customers without jobs is dropped too, even
    // when it was asked for.
    if (!printList("ARCHIVAN", area::ARCHIVAN, formular, "Zahl der Aufträge nach Kunden")) return;
    if (ohneauf == "J") printList("ARCHIVAN2", area::ARCHIVAN2, "AUF0", "Kunden ohne Aufträge im Zeitraum");
}

}  // namespace veq
