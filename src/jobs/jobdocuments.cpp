#include "jobs/jobdocuments.h"

#include <cstring>

#include "common/format.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "os/error.h"
#include "os/filetools.h"
#include "state/folders.h"
#include "os/path.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string DocumentKind::folder() const {
    Folders& dirs = g<Folders>();
    switch (letter[0]) {
        case 'V': return dirs.vorpfad;
        case 'A': return dirs.angpfad;
        case 'R': return dirs.recpfad;
        case 'L': return dirs.lvzpfad;
        default: return dirs.gutpfad;
    }
}

const std::vector<DocumentKind>& documentKinds() {
    static const std::vector<DocumentKind> kinds = {
        {"V", "Vorgang", "VNR", "VDAT", "VOR\\"},    {"A", "Angebot", "ANR", "ADAT", "ANG\\"},
        {"R", "Rechnung", "RNR", "RDAT", "REC\\"},   {"L", "LV", "LNR", "LDAT", "LVZ\\"},
        {"G", "Gutschrift", "GNR", "GDAT", "GUT\\"},
    };
    return kinds;
}

std::vector<JobTable> jobTables() {
    std::vector<JobTable> tables;
    for (const DocumentKind& k : documentKinds()) tables.push_back({k.letter, k.name, k.folder(), &k});
    tables.push_back({kMeasurementLetter, "Aufmaß", g<Folders>().masspfad, nullptr});
    return tables;
}

namespace {

std::string stemOf(const std::string& folder, const std::string& letter, double job) {
    return folder + letter + wholeNumberRounded(job);
}

}  // namespace

std::string documentStem(const std::string& folder, const DocumentKind& kind, double job) {
    return stemOf(folder, kind.letter, job);
}

std::string tableStem(const JobTable& t, double job) { return stemOf(t.folder, t.letter, job); }

void makeArchiveTree(const std::string& archpfad) {
    std::vector<std::string> folders = {kArchiveMeasurementFolder, kArchiveMasterFolder};
    for (const DocumentKind& k : documentKinds()) folders.push_back(k.archiveFolder);
    for (const std::string& f : folders)
        if (const int error = os::makeFolderPath(os::native(archpfad + f)))
            throw os::Error(os::native(archpfad + f), std::string("cannot make the folder: ") + std::strerror(error));
}

bool eraseDocument(const std::string& stem) {
    const std::string table = os::native(stem + ".DBF");
    const std::string index = os::native(stem + ".NTX");
    if (!dbf::fileExists(table)) return true;
    if (dbf::inUse(table)) return false;
    try {
        dbf::eraseFile(table);
    } catch (const dbf::Error&) {
        return false;  // another workstation opened it meanwhile
    }
    dbf::eraseFile(index);
    return true;
}

}  // namespace veq
