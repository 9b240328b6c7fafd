/*
 * Gathers a customer's jobs from VORDAT, totals their turnover under a year rule and, when asked,
 * lists the last 30 in a window. The customer number is taken from the work area that is current
 * on entry, so a caller selects its source first. The jobs are all read into memory before
 * anything is summed or shown, and the total therefore covers jobs the window leaves out. VORDAT
 * stays selected at the end; pauftraege adds the opening of the table and the return to the
 * customer's record.
 */
#include "masters/auftraege.h"

#include "data/recordofnumber.h"
#include "masters/sharedtable.h"

#include <algorithm>
#include <vector>

#include "common/format.h"
#include "common/numberrecords.h"
#include "common/workareas.h"
#include "state/areas.h"
#include "tables/catalogue.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "state/folders.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kMaxShown = 30;

struct JobRow {
    double vorgang;
    std::string projekt;
    xb::Date datum;
    std::string letters[5];  // V, A, L, R, G
    double umsatz;
};

// The customer's jobs in ascending job number, whatever form a job master writes his
// number in.
std::vector<JobRow> jobsOf(dbf::WorkArea& jobs, const std::string& persnr) {
    std::vector<JobRow> rows;
    eachRecordOfNumber(jobs, kJobsByCustomer, "PERSNR", persnr, [&jobs, &rows] {
        JobRow r{jobs.fieldGet("VORGANG").number(), fieldText(jobs, "PROJEKT"), jobs.fieldGet("DATUM").date(), {},
                 jobs.fieldGet("UMSATZ").number()};
        // The order must match the captions V to G of the window: letter k is printed at column 52
        // + 3 * k, so R, with k = 3, stands at 61.
        const char* fields[] = {"V", "A", "L", "R", "G"};
        for (int k = 0; k < 5; ++k) r.letters[k] = fieldText(jobs, fields[k]);
        rows.push_back(std::move(r));
        return true;
    });
    // The tail of this order is what the window shows as the last jobs. Jobs that share a number
    // have no fixed order among themselves.
    std::sort(rows.begin(), rows.end(), [](const JobRow& a, const JobRow& b) { return a.vorgang < b.vorgang; });
    return rows;
}

std::string amount(double x) { return zahlstr(xb::Value(x, 2), 2, 2, 9, g<Session>().dz); }

}  // namespace

// The test for year 0 comes first, so an undated job counts only while no year is set. With ujahr
// 2020 a day in 2022 counts if ufolg is set and is dropped if not.
bool countsForYear(const xb::Date& day, double ujahr, bool ufolg) {
    if (ujahr == 0) return true;
    if (day.empty()) return false;
    return ufolg ? day.year() >= ujahr : day.year() == ujahr;
}

bool auftraege(bool auftrzeige, JobHistory& h) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    dbf::Workspace& ws = dbf::workspace();
    // Read before VORDAT is selected, because select changes the area that current() answers.
    const std::string persnrstr = fieldText(ws.current(), "PERSNR");
    const dbf::WorkArea& pers = ws.area(area::PERSDAT);
    const std::string headNr = pers.used() ? fieldText(pers, "PERSNR") : std::string(5, ' ');
    const std::string headName = pers.used() ? fieldText(pers, "KURZNAME") : std::string(15, ' ');
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    const std::vector<JobRow> rows = jobsOf(jobs, persnrstr);

    h.sumaumsatz = 0;
    for (const JobRow& r : rows)
        if (countsForYear(r.datum, h.ujahr, h.ufolg)) h.sumaumsatz += r.umsatz;
    h.sumaumsatz = xb::round(h.sumaumsatz, 2);
    if (!auftrzeige) return true;

    ds.titelzeile = rows.size() > kMaxShown ? "Auflistung der letzten " + std::to_string(kMaxShown) +
                                                  " Aufträge des Kunden " + headNr + "   " + headName + "   "
                                            : "Auflistung der Aufträge des Kunden " + headNr + "   " + headName + "   ";
    ds.wnr = h.vwnr;
    // With 35 jobs first is 5 and the entries 5 to 34 are listed. The subtraction is made only
    // above the limit, as the unsigned difference would wrap below it.
    const std::size_t first = rows.size() > kMaxShown ? rows.size() - kMaxShown : 0;
    ui::GetList list;
    list.text(1, 90, ds.wnr);
    list.text(1.5, 5, ds.titelzeile + "     ");
    const double captionCols[] = {5, 12, 42, 52, 55, 58, 61, 64, 75};
    const char* captions[] = {"Auftrag  ", "Projekt   ", "Datum    ", "V ", "A ", "L ", "R ", "G ", "Umsatz   "};
    for (int c = 0; c < 9; ++c) list.text(3, captionCols[c], captions[c]);
    const std::string rule = std::string(80, '_') + "     ";
    list.text(4, 5, rule);
    double row = 4.5;
    for (std::size_t k = first; k < rows.size(); ++k) {
        const JobRow& r = rows[k];
        row += 1;
        list.text(row, 5, xb::str(r.vorgang, 5, 0) + "  ");
        list.text(row, 12, r.projekt);
        list.text(row, 42, xb::dtoc(r.datum) + "  ");
        for (int c = 0; c < 5; ++c) list.text(row, 52 + 3 * c, r.letters[c]);
        list.text(row, 67, amount(r.umsatz) + "   ");
    }
    // The number of listed jobs places the footer: with 2 jobs the lines stand at 5.5 and 6.5, the
    // rule at 7.5, the total at 9 and the button at 10.5.
    const double n = static_cast<double>(rows.size() - first);
    list.text(5.5 + n, 5, rule);
    list.text(7 + n, 5, "Gesamtumsatz aller Aufträge     ");
    list.text(7 + n, 67, amount(h.sumaumsatz));
    list.button(8.5 + n, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    ReadGuiPGDN(list, ds.titelzeile);
    ws.select(area::VORDAT);
    return true;
}

bool pauftraege() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& pers = ws.select(area::PERSDAT);
    if (!pers.used() || pers.eof()) return true;
    const auto aktrec = static_cast<std::uint32_t>(pers.recno());
    if (sharedTable(area::VORDAT, "VORDAT", g<Folders>().stpfad, {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"},
                    "A")) {
        // The year stays 0 here, so the total takes in every job of the customer, undated ones
        // too.
        JobHistory h;
        h.vwnr = "H0505    ";
        auftraege(true, h);
    }
    // Moving through the jobs moves the customers along their relation.
    ws.select(area::PERSDAT);
    // Back to the customer first, then the lock, so that reclock works on this record and not on
    // the one the relation reached.
    pers.goTo(aktrec);
    reclock();
    return true;
}

}  // namespace veq
