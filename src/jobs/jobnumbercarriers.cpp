#include "jobs/jobnumbercarriers.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>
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
#include "os/listing.h"
#include "os/path.h"
#include "common/printoutnames.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// The catalogue's carriers of a job's number (common/numbercarriers.h), each with the
// text a message names it by: of this file alone, outside its unnamed namespace, since
// JobNumberCarriers::Table holds one.
struct CarrierTable {
    const NumberCarrier* of;
    std::string carrier;
};

namespace {

constexpr std::size_t kLastJob = 99999;

const std::vector<CarrierTable>& jobCarrierTables() {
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

// So many numbers are looked up one by one in the printout folders; past them a proposal
// reads every folder whole, as one reading costs less than so many looks.
constexpr int kLooks = 256;

// A printout folder with the namer's reader of its names, the beginnings of the names it
// makes for a job, and how a message names its file.
struct PrintoutFolder {
    const std::string* path;
    std::size_t (*job)(const std::string&);
    std::vector<std::string> (*beginnings)(std::size_t);
    const char* named;
};

std::vector<PrintoutFolder> printoutFolders() {
    const PrintOptions& o = g<PrintOptions>();
    return {{&o.pdfpfad, &printedJob, &jobPrintoutBeginnings, "dem gedruckten Beleg "},
            {&o.mailpfad, &printedJob, &jobPrintoutBeginnings, "dem gedruckten Beleg "},
            {&g<Folders>().gaebpfad, &exchangedJob, &exchangeBeginnings, "der GAEB-Datei "}};
}

// The folder on this machine; empty where it is not set or can't be mapped.
std::string nativeFolder(const std::string& folder) {
    if (xb::alltrim(folder).empty()) return {};
    try {
        return os::native(xb::alltrim(folder));
    } catch (const std::exception&) {
        return {};
    }
}

bool regularFile(const std::string& folder, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / name, ec);
}

}  // namespace

// A carrying table that is there, read whole.
struct JobNumberCarriers::Table {
    const CarrierTable* of;
    std::string name;   // in the system's form
    std::string path;   // native
    CarriedNumbers carried;
};

JobNumberCarriers::JobNumberCarriers(Documents documents) : documents_(documents) {}
JobNumberCarriers::~JobNumberCarriers() = default;

void JobNumberCarriers::read() {
    read_ = true;
    whole_ = false;
    asked_ = 0;
    unreadable_.reset();
    printouts_.clear();
    printoutOf_.clear();
    listed_.clear();
    opened_.clear();
    for (const CarrierTable& t : jobCarrierTables()) {
        for (const std::string& table : carrierTables(*t.of)) {
            const std::string name = table + ".DBF";
            const std::string path = os::native(name);
            if (!dbf::fileExists(path)) continue;
            // Every table at once: what can't be read is known before any number is
            // asked, so that the asker waits for it before its change, not inside it.
            opened_.push_back({&t, name, path, nullptr});
            readWhole(opened_.back());
            if (unreadable_) return;
        }
    }
}

void JobNumberCarriers::readWhole(Table& t) {
    try {
        t.carried = carriedNumbers(t.path, t.of->of->field, t.of->of->objectPlaces);
        if (!t.carried && !unreadable_) unreadable_ = Unreadable{t.name, true, {}};
    } catch (const dbf::Error& e) {
        if (!unreadable_) unreadable_ = Unreadable{t.name, false, e.what()};
    }
}

bool JobNumberCarriers::carries(const Table& t, std::size_t n) {
    return t.carried && t.carried->count(static_cast<double>(n)) != 0;
}

// Past so many looks, every printout folder whole: the printouts marked by number.
void JobNumberCarriers::readAllWhole() {
    whole_ = true;
    markPrintouts();
}

// The printouts of the PDF and mail folders and the GAEB files, in the order of their
// names: the first of a job's printouts is the one a message names.
void JobNumberCarriers::markPrintouts() {
    printoutOf_.assign(kLastJob + 1, nullptr);
    const std::vector<PrintoutFolder> folders = printoutFolders();
    std::vector<std::pair<std::string, const PrintoutFolder*>> names;
    for (const PrintoutFolder& folder : folders) {
        const std::string native = nativeFolder(*folder.path);
        if (native.empty()) continue;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(native, ec))
            if (e.is_regular_file(ec) && folder.job(e.path().filename().string()) != 0)
                names.emplace_back(xb::upper(e.path().filename().string()), &folder);
    }
    std::sort(names.begin(), names.end());
    for (const auto& [name, folder] : names) {
        const std::size_t n = folder->job(name);
        if (printoutOf_[n]) continue;
        printouts_.push_back(folder->named + name);
        printoutOf_[n] = &printouts_.back();
    }
}

bool JobNumberCarriers::there(const std::string& name) {
    const std::size_t slash = name.find_last_of('\\');
    if (!whole_ || slash == std::string::npos) return dbf::fileExists(os::native(name));
    const auto [at, added] = listed_.try_emplace(name.substr(0, slash + 1));
    if (added) {
        const std::string native = nativeFolder(at->first);
        std::error_code ec;
        if (!native.empty())
            for (const auto& e : std::filesystem::directory_iterator(native, ec))
                if (e.is_regular_file(ec)) at->second.insert(xb::upper(e.path().filename().string()));
    }
    return at->second.count(xb::upper(name.substr(slash + 1))) != 0;
}

// One look per folder at the names the namer makes for job `n`, each read back by the
// folder's reader; the first in the order of the names (upper case) is the one named.
const std::string* JobNumberCarriers::printout(std::size_t n) {
    if (whole_) return printoutOf_[n];
    std::string first;
    const char* named = nullptr;
    for (const PrintoutFolder& folder : printoutFolders()) {
        const std::string native = nativeFolder(*folder.path);
        if (native.empty()) continue;
        for (const std::string& name : os::namesBeginningWith(native, folder.beginnings(n))) {
            const std::string upper = xb::upper(name);
            if ((first.empty() || upper < first) && folder.job(name) == n && regularFile(native, name)) {
                first = upper;
                named = folder.named;
            }
        }
    }
    if (!named) return nullptr;
    printouts_.push_back(named + first);
    return &printouts_.back();
}

const std::string& JobNumberCarriers::carrier(double n) {
    if (!read_) read();
    static const std::string unreadable = "vielleicht einem Satz einer Tabelle, die nicht zu lesen ist";
    if (unreadable_) return unreadable;
    if (n < 1 || n > static_cast<double>(kLastJob)) return nobody();
    const std::size_t number = static_cast<std::size_t>(n);
    if (!whole_ && ++asked_ > kLooks) readAllWhole();
    for (const Table& t : opened_)
        if (carries(t, number)) return t.of->carrier;
    if (const std::string* printed = printout(number)) return *printed;
    const Folders& f = g<Folders>();
    // A job's document left in its kind's folder: a new job under the number would show
    // the lost job's lines as its own.
    if (documents_ == Documents::Carry)
        for (const DocumentKind& k : documentKinds()) {
            const std::string folder = k.folder();
            if (xb::alltrim(folder).empty()) continue;
            if (there(documentStem(folder, k, n) + ".dbf")) {
                printouts_.push_back("der Auftragsdatei " + xb::upper(documentStem("", k, n)) + ".DBF");
                return printouts_.back();
            }
        }
    if (!f.archpfad.empty()) {
        for (const DocumentKind& k : documentKinds()) {
            if (there(documentStem(f.archpfad + k.archiveFolder, k, n) + ".dbf")) return archivedDocumentCarrier();
        }
        if (there(f.archpfad + kArchiveMeasurementFolder + kMeasurementLetter + wholeNumberRounded(n) + ".dbf"))
            return archivedDocumentCarrier();
    }
    // A measurement whose job is gone (a deletion met it open elsewhere and kept the
    // job, which was then deleted otherwise) is not taken up by a new job.
    if (!f.masspfad.empty() && there(f.masspfad + kMeasurementLetter + wholeNumberRounded(n) + ".dbf")) {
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
