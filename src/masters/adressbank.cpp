/*
 * Finds, opens, sorts and hands over the address table of the serial letters, and checks or picks
 * the letter document that goes with it. The functions share the work area SERIAL_ADDRESSES:
 * openAdressbank leaves the table open there, resortAdressbank and serienbriefUebergabe select it
 * again and expect it open. The document is sought in the template folder, while the table may lie
 * there or in the workstation folder. Refusals are told to the user through tellKept.
 */
#include "masters/adressbank.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "common/nbox.h"
#include "common/popfile.h"
#include "common/uebergabe.h"
#include "common/dialogkit.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "tables/neudat.h"
#include "xb/text.h"

namespace veq {

namespace {

// The width of the document field: a longer name could not be shown nor typed.
constexpr long kDokdateiWidth = 11;

// Needs at least one line: the first also goes into msg1, and the number of lines is passed to the
// window.
void tellKept(const std::string& wnr, const std::vector<std::string>& lines) {
    g<DialogState>().wnr = wnr;
    g<Messages>().msg1 = lines.front();
    nbox(g<Messages>().wz, wnr, static_cast<double>(lines.size()), lines);
}

// Asks the file system instead of comparing text, so two spellings of one folder count as the
// same. A folder that cannot be reached counts as different.
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(os::native(a), os::native(b), ec) && !ec;
}

// The office program's document extension; ".doc" when its row leaves it blank, as the
// hand-over takes it.
std::string officeEndung() {
    const std::string endung = xb::alltrim(g<Session>().progendung);
    return endung.empty() ? ".doc" : endung;
}

}  // namespace

std::string adressbankFolder(const std::string& name) {
    const Folders& f = g<Folders>();
    if (os::isFile(netpath(name, f.localpfad) + ".dbf")) return f.localpfad;
    if (os::isFile(netpath(name, f.vorlagenpfad) + ".dbf")) return f.vorlagenpfad;
    // Also the answer for a table found in neither folder, which makes it the place where
    // openAdressbank creates a new one.
    return f.localpfad;
}

bool openAdressbank(SerbriefVars& v, bool create, const std::string& wnr) {
    const std::string name = xb::alltrim(v.adressbank);
    // Outer blanks are already trimmed; an inner one is refused, as are dots and separators.
    // "kunden1" passes, "kunden 1" and "kunden1.dbf" do not. The name is later joined to a folder
    // and ".dbf", so it must bring neither.
    if (name.empty() || name.find_first_of("\\/:.*?\"<>| ") != std::string::npos) {
        tellKept(wnr, {"Der Name der Adressdatenbank \"" + name + "\" ist kein Dateiname",
                       "Er besteht aus Buchstaben und Ziffern, ohne Verzeichnis und Endung"});
        return false;
    }
    dbf::WorkArea& a = dbf::workspace().select(area::SERIAL_ADDRESSES);
    a.close();
    // Set before the table is known to exist: the test, the creation and the open below all use
    // this folder.
    v.actpfad = adressbankFolder(name);
    if (!os::isFile(netpath(name, v.actpfad) + ".dbf")) {
        if (!create) {
            tellKept(wnr, {"Die Adressdatenbank " + name + ".dbf existiert weder in " + g<Folders>().localpfad +
                               " noch in " + g<Folders>().vorlagenpfad,
                           "Sie muss zuvor über Adressdatenbank erstellen angelegt werden"});
            return false;
        }
        neudat(name, v.actpfad, "", "st1");
        // The outcome of the creation is read from netstatus, the same flag the open below sets.
        return g<Network>().netstatus;
    }
    g<Network>().netstatus = netopen(name, "E", 0, g<Network>().netdf, v.actpfad, {}, "H");
    return g<Network>().netstatus;
}

bool resortAdressbank(const SerbriefVars& v, const std::string& wnr) {
    dbf::WorkArea& a = dbf::workspace().select(area::SERIAL_ADDRESSES);
    const bool byPostcode = v.sort == "P";
    const std::string index = os::native(netpath(byPostcode ? "ord1" : "ord2", g<Folders>().localpfad) + ".ntx");
    try {
        // The new index gives the order in which sortInPlace rewrites the table, so it has to come
        // first. goTop then puts the table on its first record in that order.
        a.createIndex(index, byPostcode ? "plz" : "adr1");
        a.sortInPlace();
        a.goTop();
        return true;
    } catch (const std::exception& e) {
        tellKept(wnr, {"Die Adressdatenbank " + xb::alltrim(v.adressbank) + " konnte nicht sortiert werden:", e.what(),
                       "Sie ist unverändert erhalten"});
        return false;
    }
}

bool dokdateiExists(const std::string& dokdatei) {
    const std::string name = xb::alltrim(dokdatei);
    if (name.empty()) return false;
    const std::string& folder = g<Folders>().vorlagenpfad;
    // With ".doc" as extension, "brief" is sought as "brief.doc". A typed "brief.doc" is first
    // sought as "brief.doc.doc" and then, because it contains a dot, as it stands.
    if (os::isFile(folder + name + officeEndung())) return true;
    return name.find('.') != std::string::npos && os::isFile(folder + name);
}

void dokdateiMissing(const std::string& dokdatei, const std::string& wnr) {
    tellKept(wnr, {"Die Datei " + xb::alltrim(dokdatei) +
                   " existiert nicht, sie muss zuvor im Officeprogramm erstellt worden sein"});
}

bool doksuche(SerbriefVars& v) {
    const std::string& folder = g<Folders>().vorlagenpfad;
    if (os::isFile(folder + xb::alltrim(v.dokdatei) + officeEndung())) return true;
    g<DialogState>().wnr = "S3xxx";
    // The dialog's folder and pattern as one path. If exactly this comes back no file was chosen,
    // and it is treated like an empty answer.
    const std::string start = xb::alltrim(folder) + "*" + officeEndung();
    const xb::Value chosen = DC_PopFile(xb::Value(std::string()), xb::Value(xb::alltrim(folder)),
                                        xb::Value("*" + officeEndung()), xb::Value("Auswahl des Office-Serienbriefes"));
    const std::string path = chosen.isText() ? xb::alltrim(chosen.text()) : std::string();
    // Blanked before the checks, so a cancelled dialog and both refusals leave an empty field
    // without clearing it themselves.
    v.dokdatei = xb::space(kDokdateiWidth);
    if (path.empty() || path == start) return true;
    const std::size_t cut = path.find_last_of('\\');
    const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::string base = file.substr(0, file.find('.'));
    // A path without a backslash names no folder to compare and is refused too. The part up to and
    // including the last backslash is compared.
    if (cut == std::string::npos || !sameFolder(path.substr(0, cut + 1), folder)) {
        tellKept("S3xxx", {"Der Serienbrief " + file + " liegt nicht im Vorlagenverzeichnis " + folder,
                           "Nur Serienbriefe dieses Verzeichnisses werden übergeben"});
    } else if (base.empty() || xb::len(base) > kDokdateiWidth) {
        tellKept("S3xxx", {"Der Name des Serienbriefes " + file + " ist zu lang",
                           "Er darf ohne Endung höchstens " + std::to_string(kDokdateiWidth) + " Zeichen haben"});
    } else {
        // Padded to the field's width: "brief" becomes five letters and six blanks.
        v.dokdatei = xb::padr(base, kDokdateiWidth);
    }
    return true;
}

void serienbriefUebergabe(const SerbriefVars& v, const std::string& wnr) {
    Session& s = g<Session>();
    g<DialogState>().wnr = wnr;
    s.ansi = s.progansi;
    Uebergabe u;
    u.endung = s.progendung;
    u.skunden = "N";
    // Selected right before the hand-over, which is given the document but no table.
    dbf::workspace().select(area::SERIAL_ADDRESSES);
    uebergabe(xb::alltrim(v.dokdatei), "S", wnr, u);
}

}  // namespace veq
