#include "jobs/jobnumbercarriers.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/nbox.h"
#include "data/backupmark.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "jobs/jobdocuments.h"
#include "os/path.h"
#include "common/printoutnames.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kLastJob = 99999;

// The catalogue's carriers of a job's number (common/numbercarriers.h), each with the
// text a message names it by.
struct CarrierTable {
    const NumberCarrier* of;
    std::string carrier;
};

const std::vector<CarrierTable>& carrierTables() {
    static const std::vector<CarrierTable> tables = [] {
        std::vector<CarrierTable> out;
        for (const NumberCarrier& c : numberCarriers())
            if (c.kind == NumberKind::Job) out.push_back({&c, c.carrier});
        return out;
    }();
    return tables;
}

const std::string& archivedDocumentCarrier() {
    static const std::string text = "einer archivierten Auftragsdatei";
    return text;
}

const std::string& nobody() {
    static const std::string none;
    return none;
}

enum class Marked { Read, Held, Damaged };

// Marks the numbers the live records of a table carry; Held or Damaged when the table is
// there but can't be read (`why` then says what the engine met).
Marked mark(const std::string& path, const CarrierTable& t, std::vector<const std::string*>& carriers,
            std::string& why) {
    try {
        const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
        if (!table) return Marked::Held;
        const int field = table->fieldIndex(t.of->field);
        if (field < 0) return Marked::Read;
        std::vector<char> rec(static_cast<std::size_t>(table->recordLength()));
        xb::Value v;
        for (std::uint32_t r = 1; r <= table->recCount(); ++r) {
            if (!table->readRecord(r, rec.data(), dbf::Table::Read::Sequential)) break;
            if (dbf::Table::isDeleted(rec.data())) continue;
            table->getField(rec.data(), field, v);
            const double n = v.isNumber() ? v.number() : xb::val(v.text()).value;
            if (n >= 1 && n <= static_cast<double>(kLastJob) && !carriers[static_cast<std::size_t>(n)])
                carriers[static_cast<std::size_t>(n)] = &t.carrier;
        }
        return Marked::Read;
    } catch (const dbf::Error& e) {
        why = e.what();
        return Marked::Damaged;
    }
}

}  // namespace

void JobNumberCarriers::read() {
    read_ = true;
    unreadable_.reset();
    printouts_.clear();
    carriers_.assign(kLastJob + 1, nullptr);
    for (const CarrierTable& t : carrierTables()) {
        const std::string folder = folderOf(t.of->folder);
        if (folder.empty()) continue;
        const std::string name = netpath(t.of->table, folder) + ".DBF";
        const std::string path = os::native(name);
        std::string why;
        if (!dbf::fileExists(path)) continue;
        if (const Marked m = mark(path, t, carriers_, why); m != Marked::Read && !unreadable_)
            unreadable_ = Unreadable{name, m == Marked::Held, why};
    }
    markPrintouts();
}

// The printouts of the PDF and mail folders, in the order of their names: the first of
// a job's printouts is the one a message names.
void JobNumberCarriers::markPrintouts() {
    const PrintOptions& o = g<PrintOptions>();
    // Each folder with the namer's reader of its names and how a message names its file.
    struct Folder {
        const std::string* path;
        std::size_t (*job)(const std::string&);
        const char* named;
    };
    const Folder folders[] = {{&o.pdfpfad, &printedJob, "dem gedruckten Beleg "},
                              {&o.mailpfad, &printedJob, "dem gedruckten Beleg "},
                              {&g<Folders>().gaebpfad, &exchangedJob, "der GAEB-Datei "}};
    std::vector<std::pair<std::string, const Folder*>> names;
    for (const Folder& folder : folders) {
        if (xb::alltrim(*folder.path).empty()) continue;
        std::error_code ec;
        std::string native;
        try {
            native = os::native(xb::alltrim(*folder.path));
        } catch (const std::exception&) {
            continue;
        }
        for (const auto& e : std::filesystem::directory_iterator(native, ec))
            if (e.is_regular_file(ec) && folder.job(e.path().filename().string()) != 0)
                names.emplace_back(xb::upper(e.path().filename().string()), &folder);
    }
    std::sort(names.begin(), names.end());
    for (const auto& [name, folder] : names) {
        const std::size_t n = folder->job(name);
        if (carriers_[n]) continue;
        printouts_.push_back(folder->named + name);
        carriers_[n] = &printouts_.back();
    }
}

const std::string& JobNumberCarriers::carrier(double n) {
    if (!read_) read();
    if (unreadable_) {
        static const std::string unreadable = "vielleicht einem Satz einer Tabelle, die nicht zu lesen ist";
        return unreadable;
    }
    if (n < 1 || n > static_cast<double>(kLastJob)) return nobody();
    if (const std::string* c = carriers_[static_cast<std::size_t>(n)]) return *c;
    const Folders& f = g<Folders>();
    if (!f.archpfad.empty()) {
        for (const DocumentKind& k : documentKinds()) {
            if (dbf::fileExists(os::native(documentStem(f.archpfad + k.archiveFolder, k, n) + ".dbf")))
                return archivedDocumentCarrier();
        }
        if (dbf::fileExists(os::native(f.archpfad + kArchiveMeasurementFolder + kMeasurementLetter +
                                       wholeNumberRounded(n) + ".dbf")))
            return archivedDocumentCarrier();
    }
    // A measurement whose job is gone (a deletion met it open elsewhere and kept the
    // job, which was then deleted otherwise) is not taken up by a new job.
    if (!f.masspfad.empty() &&
        dbf::fileExists(os::native(f.masspfad + kMeasurementLetter + wholeNumberRounded(n) + ".dbf"))) {
        static const std::string measurement = "einer Aufmaßdatei eines gelöschten Auftrags";
        return measurement;
    }
    return nobody();
}

bool JobNumberCarriers::readable() {
    if (!read_) read();
    return !unreadable_;
}

const std::optional<JobNumberCarriers::Unreadable>& JobNumberCarriers::unreadable() {
    if (!read_) read();
    return unreadable_;
}

namespace {

// A backup holds a table for its copy only: it is tried again this often, this long
// apart, before the user is told.
constexpr int kHeldTries = 25;
constexpr auto kHeldWait = std::chrono::milliseconds(40);

// Whether another program still holds the table (the system's form) alone.
bool stillHeld(const std::string& table) {
    try {
        return dbf::Table::tryOpen(os::native(table), dbf::OpenMode::ReadOnly) == nullptr;
    } catch (const dbf::Error&) {
        return false;  // gone or damaged: the next reading says which
    }
}

}  // namespace

bool carriersReadOrTold(JobNumberCarriers& carriers) {
    DialogState& ds = g<DialogState>();
    while (true) {
        for (int n = 0; n < kHeldTries && carriers.unreadable() && carriers.unreadable()->held; ++n) {
            std::this_thread::sleep_for(kHeldWait);
            if (!stillHeld(carriers.unreadable()->table)) carriers.forget();
        }
        if (carriers.readable()) return true;
        const JobNumberCarriers::Unreadable u = *carriers.unreadable();
        ds.wnr = "H07-98";
        if (!u.held) {
            nbox(g<Messages>().wz, ds.wnr, 3,
                 {"Die Auftragsnummern sind nicht zu prüfen: " + u.table + " ist beschädigt", u.why,
                  "Bitte die Reorganisation aufrufen"});
            return false;
        }
        const std::vector<std::string> backups = runningBackups();
        const std::string holder = backups.empty() ? std::string("einer anderen Anwendung im Netz") : "der " + backups.front();
        bool waits = true;
        nbox(g<Messages>().wz, ds.wnr, 3,
             {"Die Auftragsnummern sind nicht zu prüfen: " + u.table,
              "ist gerade von " + holder + " allein geöffnet", "Abwarten oder Ende mit ESC"},
             &waits);
        if (!waits) return false;
        carriers.forget();
    }
}

}  // namespace veq
