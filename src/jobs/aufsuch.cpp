#include "jobs/aufsuch.h"

#include <string>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "state/areas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "jobs/jobbrowse.h"
#include "state/jobcontext.h"
#include "os/filetools.h"
#include "os/path.h"
#include "tables/neudat.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The kind filter of the document browses: the status letter of the kind `vor` (its
// leading letter counts, so "AB" is an offer) holds "J" or "D". Other kinds list every
// job. The filter the job master was opened with (deleted jobs hidden) stays part of it
// and is put back at every way out.
class KindFilter {
public:
    KindFilter(dbf::WorkArea& jobs, bool on) : jobs_(jobs), before_(jobs.filterText()) {
        if (!on) return;
        const std::string vor = g<DocumentContext>().vor;
        for (const char* kind : {"A", "R", "V", "G", "L"}) {
            if (!vor.starts_with(kind)) continue;
            const std::string own = xb::lower(kind) + std::string(" $\"JD\"");
            jobs_.setFilter(before_.empty() ? own : "(" + before_ + ") .and. " + own);
            // The window opens on the first job the filter lets through.
            if (!jobs_.eof() && !jobs_.visible()) jobs_.skip(1);
            return;
        }
    }
    ~KindFilter() { remove(); }
    KindFilter(const KindFilter&) = delete;
    KindFilter& operator=(const KindFilter&) = delete;
    void remove() {
        if (jobs_.used()) jobs_.setFilter(before_);
    }

private:
    dbf::WorkArea& jobs_;
    std::string before_;
};

double jobNumberOf(const dbf::WorkArea& jobs) { return jobs.fieldGet("VORGANG").number(); }

// Where a document browse starts and how it treats its choice.
struct Choice {
    bool xaufsuch = false;    // a missing document table is created
    bool setsVordf = true;    // vordf takes the chosen job outside the job master entry
    bool reportsMissing = false;  // a missing table is reported and counts as cancelled
};

// The customer of the chosen job, sought exactly by its number as text (order 3). True
// when found: a missing customer leaves PERSDAT unmoved.
bool positionCustomer(const std::string& persnr) {
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    if (!pers.used()) return false;
    const std::uint32_t before = static_cast<std::uint32_t>(pers.recno());
    const int order = pers.order();
    pers.setOrder(3);
    if (recordOfNumber(pers, kCustomerNumber, xb::val(persnr).value)) {
        pers.setOrder(1);
        return true;
    }
    pers.setOrder(order);
    pers.goTo(before);
    return false;
}

// Opens the existing document table exclusive in work area 8: with its index rebuilt, or
// without one and the index then built on the line number. Answers the browse's answer
// when the open failed (false for a failed indexed open), nothing when it is open.
std::optional<bool> openDocument(const std::string& datei) {
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    Network& net = g<Network>();
    const std::string stem = netpath(datei, ses.uverz);
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.select(static_cast<int>(g<DocumentContext>().vorselect));
    if (os::isFile(stem + ".NTX")) {
        net.netstatus = netopen(datei, "E", 1, net.netdf, ses.uverz, {datei}, "H");
        if (!net.netstatus) {
            ds.esca = true;
            return false;
        }
        doc.reindex();
    } else {
        net.netstatus = netopen(datei, "E", 0, net.netdf, ses.uverz, {}, "H");
        if (!net.netstatus) return true;
        doc.createIndex(os::native(stem + ".NTX"), "apos");
    }
    if (ds.esca) return true;
    return std::nullopt;
}

// Creates the missing document table after the notice; answers the browse's answer when
// it could not be opened.
std::optional<bool> createDocument(const std::string& datei) {
    DialogState& ds = g<DialogState>();
    Messages& msgs = g<Messages>();
    DocumentContext& doc = g<DocumentContext>();
    JobContext& js = g<JobContext>();
    ds.wnr = doc.wnr7 + "   ";
    msgs.msg1 = "Hinweis:   ";
    msgs.msg2 = "Datei " + js.datei3 + " existiert nicht und wird angelegt      ";
    nbox(msgs.wz, ds.wnr, 2, {msgs.msg1, msgs.msg2});
    dbf::workspace().select(static_cast<int>(doc.vorselect));
    neudat(datei, g<Session>().uverz, "APOS", "SATZAUF");
    if (!g<Network>().netstatus) return true;
    ds.esca = false;
    return std::nullopt;
}

// The choice of a job in a document browse: its document table of the kind `vor` is
// opened (or created, or reported missing), the customer positioned, VORDAT left on the
// job in job-number order and the document's work area selected.
bool takeChoice(const Choice& how) {
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    Messages& msgs = g<Messages>();
    DocumentContext& doc = g<DocumentContext>();
    JobContext& js = g<JobContext>();
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& jobs = ws.select(area::VORDAT);
    if (doc.vdaterf) {
        js.neusatz = false;
        js.vordf = jobNumberOf(jobs);
        ses.nummerdf = js.vordf;
        jobs.setOrder(1);
        doc.vdaterf = false;
    }
    ses.nummerdf = jobNumberOf(jobs);
    if (how.setsVordf) js.vordf = ses.nummerdf;
    const std::string datei = doc.vor + wholeNumberRounded(ses.nummerdf);
    js.datei = datei;
    js.datei2 = datei + ".NTX";
    js.datei3 = ses.uverz + datei;
    const std::string jobPersnr = fieldText(jobs, "PERSNR");

    // A table an earlier pick left in the document's area is never taken for this job.
    aufzu(static_cast<int>(doc.vorselect));
    ds.persnrsuch = jobPersnr;
    if (os::isFile(netpath(datei, ses.uverz) + ".DBF")) {
        if (const auto answer = openDocument(datei)) return *answer;
        if (positionCustomer(jobPersnr)) ds.persnrsuch = fieldText(ws.area(area::PERSDAT), "PERSNR");
    } else if (how.reportsMissing) {
        ds.wnr = doc.wnr7 + "   ";
        msgs.msg1 = "Datei " + js.datei3 + " existiert nicht       ";
        nbox(msgs.wz, ds.wnr, 1, {msgs.msg1});
        ds.esca = true;
    } else if (how.xaufsuch) {
        if (const auto answer = createDocument(datei)) return *answer;
    }
    js.al_persnr = xb::val(ds.persnrsuch.isText() ? ds.persnrsuch.text() : std::string()).value;
    ws.select(area::VORDAT).setOrder(1);
    ws.select(static_cast<int>(doc.vorselect));
    return true;
}

// The part of the document browses before their window: the work areas and the kind
// filter's host are set, VORDAT selected.
dbf::WorkArea& prepare() {
    JobContext& js = g<JobContext>();
    dbf::Workspace& ws = dbf::workspace();
    g<Session>().faktart = "K";
    g<DocumentContext>().vorselect = area::DOCUMENT;
    js.selealt = ws.selected();
    return ws.select(area::VORDAT);
}

void noteStart(dbf::WorkArea& jobs) {
    g<Session>().nummerdf = jobNumberOf(jobs);
    g<DialogState>().persnrsuch = fieldText(jobs, "PERSNR");
    g<JobContext>().text3.clear();
}

// The window and the choice of a document browse. A confirmed window without a job under
// the cursor (an empty list) is no choice.
bool browseAndChoose(KindFilter& filter, const Choice& how) {
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    const bool confirmed = runJobBrowse(documentBrowseLook());
    dbf::workspace().select(area::VORDAT);
    filter.remove();
    if (!confirmed || ds.esca || jobNumberOf(jobs) == 0) {
        ds.esca = true;
        return true;
    }
    return takeChoice(how);
}

}  // namespace

bool aufsuch(std::optional<double> ap_nummerdf, bool xaufsuch) {
    dbf::WorkArea& jobs = prepare();
    const std::string switchValue = xb::alltrim(g<FirmSettings>().auffiltern);
    KindFilter filter(jobs, switchValue == "J" || switchValue.empty());
    if (ap_nummerdf && *ap_nummerdf == 0) {
        jobs.setOrder(2);
        g<DialogState>().esca = false;
        jobs.goTop();
    }
    noteStart(jobs);
    return browseAndChoose(filter, Choice{xaufsuch, true, false});
}

bool caufsuch(std::optional<double>) {
    dbf::WorkArea& jobs = prepare();
    KindFilter filter(jobs, true);
    const std::string& typed = g<JobContext>().cnummerdf;
    if (ui::entry::typedWholeNumber(typed) == 0) {
        jobs.setOrder(2);
        positionBrowse(jobs, xb::Value(xb::upper(xb::rtrim(typed))));
        g<DialogState>().esca = false;
    }
    noteStart(jobs);
    return browseAndChoose(filter, Choice{false, false, true});
}

bool aufsuch1(std::string_view reihe) {
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    JobContext& js = g<JobContext>();
    const bool lower = reihe == "1";
    ses.faktart = "K";
    ds.wnr = g<DocumentContext>().wnr1;
    js.selealt = dbf::workspace().selected();
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    ds.esca = false;
    // The range fields hold job numbers: they are sought, and the window opens, in
    // job-number order; the order picked in the window stays afterwards.
    jobs.setOrder(1);
    jobs.goTop();
    ses.nummerdf = jobNumberOf(jobs);
    js.text3.clear();
    if (lower) js.vordf3 = js.vordf1;
    if (positionBrowse(jobs, xb::Value(lower ? js.vordf1 : js.vordf2, 0))) return true;
    positionBrowse(jobs, xb::Value(js.vordf3, 0));

    const bool confirmed = runJobBrowse(allJobsLook());
    ses.abbruch = !confirmed;
    dbf::workspace().select(area::VORDAT);
    if (!confirmed || ds.esca) {
        ds.esca = true;
        return true;
    }
    const double chosen = jobNumberOf(jobs);
    if (lower) js.vordf1 = js.vordf3 = chosen;
    else js.vordf2 = chosen;
    return true;
}

}  // namespace veq
