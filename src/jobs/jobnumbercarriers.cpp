#include "jobs/jobnumbercarriers.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <thread>

#include "common/format.h"
#include "common/numbercarriers.h"
#include "common/nbox.h"
#include "data/backupmark.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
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
Marked mark(const std::string& path, const CarrierTable& t, std::vector<bool>& marks, std::string& why) {
    marks.assign(kLastJob + 1, false);
    try {
        const bool read = eachCarriedNumber(path, t.of->field, [&marks](double n) {
            if (n >= 1 && n <= static_cast<double>(kLastJob)) marks[static_cast<std::size_t>(n)] = true;
        });
        return read ? Marked::Read : Marked::Held;
    } catch (const dbf::Error& e) {
        why = e.what();
        return Marked::Damaged;
    }
}

// So many numbers are looked up one by one; past them a proposal reads every table and
// folder whole, as one reading costs less than so many looks.
constexpr int kLooks = 256;

// The smallest number whose text has the field's five places to itself: below it a text
// field may hold the number in several forms (" 1234", "1234 ", "01234"), which no
// exact seek finds all of.
constexpr std::size_t kFiveDigits = 10000;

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

// A carrying table that is there: looked up through its index in an area of the
// carriers' workspace, or read whole into its marks.
struct JobNumberCarriers::Table {
    const CarrierTable* of;
    std::string name;   // in the system's form
    std::string path;   // native
    int area = 0;       // 0: no index opened
    std::vector<bool> marks;  // empty: not read whole
};

JobNumberCarriers::JobNumberCarriers(Tables tables) : tables_(tables) {}
JobNumberCarriers::~JobNumberCarriers() = default;

void JobNumberCarriers::read() {
    read_ = true;
    whole_ = false;
    asked_ = 0;
    unreadable_.reset();
    printouts_.clear();
    printoutOf_.clear();
    opened_.clear();
    ws_ = std::make_unique<dbf::Workspace>();
    ws_->setHideDeleted(true);
    int next = 1;
    for (const CarrierTable& t : carrierTables()) {
        const std::string folder = folderOf(t.of->folder);
        if (folder.empty()) continue;
        const std::string name = netpath(t.of->table, folder) + ".DBF";
        const std::string path = os::native(name);
        if (!dbf::fileExists(path)) continue;
        opened_.push_back({&t, name, path});
        Table& table = opened_.back();
        const std::string index = t.of->index ? os::native(netpath(t.of->index, folder) + ".NTX") : std::string();
        if (tables_ == Tables::ByIndex && !index.empty() && dbf::fileExists(index)) {
            try {
                dbf::WorkArea& a = ws_->select(next);
                if (!a.open(path, t.of->table, dbf::OpenMode::ReadOnly)) {
                    unreadable_ = unreadable_ ? unreadable_ : Unreadable{name, true, {}};
                    continue;
                }
                a.addIndex(index);
                a.setOrder(1);
                table.area = next++;
            } catch (const dbf::Error& e) {
                unreadable_ = unreadable_ ? unreadable_ : Unreadable{name, false, e.what()};
            }
            continue;
        }
        markWhole(table);
    }
}

void JobNumberCarriers::markWhole(Table& t) {
    std::string why;
    if (const Marked m = mark(t.path, *t.of, t.marks, why); m != Marked::Read && !unreadable_)
        unreadable_ = Unreadable{t.name, m == Marked::Held, why};
}

bool JobNumberCarriers::carries(Table& t, std::size_t n) {
    if (t.marks.empty() && t.area != 0 && (t.of->of->numericKey || n >= kFiveDigits)) {
        dbf::WorkArea& a = ws_->area(t.area);
        try {
            const double number = static_cast<double>(n);
            // The archived jobs are asked for the record of the number.
            return t.of->of->numericKey ? recordOfNumber(a, kJobNumber, number) : a.seek(xb::Value(std::to_string(n)));
        } catch (const dbf::Error& e) {
            if (!unreadable_) unreadable_ = Unreadable{t.name, false, e.what()};
            return true;
        }
    }
    if (t.marks.empty()) markWhole(t);
    return !t.marks.empty() && t.marks[n];
}

// Past so many looks, every table and folder whole: the areas closed, the printouts
// marked by number.
void JobNumberCarriers::readAllWhole() {
    whole_ = true;
    for (Table& t : opened_)
        if (t.marks.empty()) markWhole(t);
    ws_->closeAll();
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
    for (Table& t : opened_) {
        const bool carried = carries(t, number);
        if (unreadable_) return unreadable;
        if (carried) return t.of->carrier;
    }
    if (const std::string* printed = printout(number)) return *printed;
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
