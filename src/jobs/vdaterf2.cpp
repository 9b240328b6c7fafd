#include "jobs/vdaterf2.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/nbox.h"
#include "state/areas.h"
#include "data/guards.h"
#include "data/lockedchange.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobdocuments.h"
#include "os/filetools.h"
#include "os/path.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kJobsPerChange = 1000;

bool confirmed() {
    DialogState& ds = g<DialogState>();
    std::string antwort = "J";
    ui::GetList list;
    frameTop(list);
    list.text(8.5, 5, " Die Reorganisation aller Aufträge kann bei vielen Aufträgen länger dauern");
    list.text(10, 5, "Sollen die Auftragsstammdaten aktualisiert werden");
    list.get(10 + g<Workstation>().hz, 56, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(list);
    return ReadGui(list, ds.titelzeile) && !ds.esca && antwort == "J";
}

// The document tables of one folder, by upper-case name, as they lie when the walk
// starts: one listing per folder instead of two file tests per job and kind. A missing
// folder holds none.
class Listing {
public:
    explicit Listing(const std::string& folder) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(os::native(folder), ec))
            if (e.is_regular_file(ec)) names_.insert(xb::upper(e.path().filename().string()));
    }
    bool has(const std::string& stem) const { return names_.count(xb::upper(stem) + ".DBF") != 0; }

private:
    std::unordered_set<std::string> names_;
};

// The letter a kind gets from what lies on disk.
std::string letterFor(const std::string& before, bool inFolder, bool inArchive) {
    if (inFolder) return before == "A" || before == "N" ? "J" : before;
    return inArchive ? "A" : "N";
}

// The first kind whose folder cannot be reached; nullptr when all can.
const DocumentKind* unreachableKind() {
    for (const DocumentKind& k : documentKinds())
        if (!os::isFolder(os::native(k.folder()))) return &k;
    return nullptr;
}

}  // namespace

void vdaterf2() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Messages& msgs = g<Messages>();
    StartUp& su = g<StartUp>();
    su.bsp = 45;
    w.w_rahmtext1 = "Reorganisation bestehender Aufträge";
    w.w_rahmtext2 = "in der Auftragsstammdatei";
    ds.wnr = "H0730";
    su.ovar = "ostatic1";
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    jobs.setOrder(1);
    if (!confirmed()) {
        ds.esca = true;
        return;
    }
    if (const DocumentKind* k = unreachableKind()) {
        // Judged without its folder every job would lose its documents of that kind.
        nbox(msgs.wz, ds.wnr, 2,
             {"Der Ordner " + k->folder() + " (" + k->name + ") ist nicht erreichbar",
              "Die Auftragsstammdaten wurden nicht aktualisiert"});
        return;
    }
    std::vector<std::pair<Listing, Listing>> listings;  // kind folder, archive folder
    for (const DocumentKind& k : documentKinds())
        listings.emplace_back(Listing(k.folder()), Listing(g<Folders>().archpfad + k.archiveFolder));
    // The letters a job gets from what lies on disk, as the record stands now.
    const auto& kinds = documentKinds();
    auto changesOf = [&](const dbf::WorkArea& job) {
        std::vector<std::pair<std::string, std::string>> changes;  // field, new letter
        const double x = job.fieldGet("VORGANG").number();
        for (std::size_t n = 0; n < kinds.size(); ++n) {
            const std::string stem = documentStem("", kinds[n], x);
            const std::string before = xb::padr(job.fieldGet(kinds[n].letter).text(), 1);
            const std::string after = letterFor(before, listings[n].first.has(stem), listings[n].second.has(stem));
            if (after != before) changes.emplace_back(kinds[n].letter, after);
        }
        return changes;
    };
    // Only a job whose letters change is locked and written, a batch of them in one
    // change: the disk is waited for per batch, not per job.
    std::vector<std::uint32_t> changing;
    for (jobs.goTop(); !jobs.eof(); jobs.skip(1))
        if (!changesOf(jobs).empty()) changing.push_back(static_cast<std::uint32_t>(jobs.recno()));
    std::size_t skipped = 0;
    const LockGivesUp givingUp;
    for (std::size_t from = 0; from < changing.size(); from += kJobsPerChange) {
        const std::vector<std::uint32_t> batch(changing.begin() + from,
                                               changing.begin() + std::min(changing.size(), from + kJobsPerChange));
        const auto written = changeLockedRecords(jobs, batch, {}, [&](const std::vector<std::uint32_t>& held) {
            for (std::uint32_t recno : held) {
                jobs.goTo(recno);
                for (const auto& [field, letter] : changesOf(jobs)) jobs.fieldPut(field, xb::Value(letter));
            }
        });
        skipped += batch.size() - written.size();
    }
    ds.wnr = "H0731";
    msgs.msg1 = "Die Aktualisierung der Auftragsstammdaten ist abgeschlossen";
    if (skipped == 0) {
        nbox(msgs.wz, ds.wnr, 1, {msgs.msg1});
        return;
    }
    msgs.msg2 = std::to_string(skipped) + (skipped == 1 ? " Auftrag war" : " Aufträge waren") +
             " von einem anderen Anwender gesperrt und blieb" + (skipped == 1 ? "" : "en") + " unverändert";
    nbox(msgs.wz, ds.wnr, 2, {msgs.msg1, msgs.msg2});
}

}  // namespace veq
