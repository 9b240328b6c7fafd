#include "jobs/jobdocuments.h"

#include <filesystem>

#include "common/format.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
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

std::string documentStem(const std::string& folder, const DocumentKind& kind, double job) {
    return folder + kind.letter + wholeNumberRounded(job);
}

void makeArchiveTree(const std::string& archpfad) {
    std::vector<std::string> folders = {kArchiveMeasurementFolder, kArchiveMasterFolder};
    for (const DocumentKind& k : documentKinds()) folders.push_back(k.archiveFolder);
    for (const std::string& f : folders) std::filesystem::create_directories(os::native(archpfad + f));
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
