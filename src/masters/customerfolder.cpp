#include "masters/customerfolder.h"

#include "common/nbox.h"
#include "common/ordnerhier.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/madefolders.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// What a folder name cannot hold; a slash and a backslash become a hyphen.
constexpr std::string_view kDropped = "<>\"|?[]=%$+,;*:";
constexpr std::string_view kSeparators = "/\\";
constexpr long kValueWidth = 100;

std::string fieldValue(const dbf::WorkArea& pers, const std::string& name) {
    if (!isFolderField(pers, name)) return {};
    return xb::left(xb::alltrim(pers.fieldGet(xb::upper(xb::alltrim(name))).text()), kValueWidth);
}

std::string trimmedOf(std::string s, std::string_view chars) {
    const std::size_t from = s.find_first_not_of(chars);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(chars) - from + 1);
}

}  // namespace

std::function<bool(const std::string& file)>& folderSchemeReader() {
    static std::function<bool(const std::string&)> reader;
    return reader;
}

std::function<bool(const std::string& file)>& folderSchemeWriter() {
    static std::function<bool(const std::string&)> writer;
    return writer;
}

std::string folderSchemeFile() { return netpath("kverzeichnis", g<Session>().exepfad) + ".xbm"; }

std::vector<std::string> customersFolders() {
    Folders& f = g<Folders>();
    std::string* scheme[] = {&f.kfeldhverz, &f.kfelduverz, &f.kfeld1, &f.kfeld2,
                             &f.kfeld3,     &f.kfeld4,     &f.kfeld,  &f.verzeichnis};
    std::vector<std::string> held;
    for (const std::string* s : scheme) held.push_back(*s);
    const std::string settings = folderSchemeFile();
    std::vector<std::string> folders;
    if (folderSchemeReader() && os::isFile(settings) && folderSchemeReader()(settings)) {
        const std::string customers = xb::rtrim(f.kfeldhverz) + xb::rtrim(f.kfelduverz);
        if (!customers.empty()) folders.push_back(customers);
    }
    for (std::size_t k = 0; k < held.size(); ++k) *scheme[k] = held[k];
    return folders;
}

bool isFolderField(const dbf::WorkArea& pers, const std::string& name) {
    const std::string field = xb::upper(xb::alltrim(name));
    const int pos = field.empty() || !pers.used() ? 0 : pers.fieldPos(field);
    return pos > 0 && pers.fieldGet(pos).isText();
}

std::string folderNamePart(const std::string& value) {
    std::string out;
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F || kDropped.find(static_cast<char>(c)) != std::string_view::npos) continue;
        if (kSeparators.find(static_cast<char>(c)) != std::string_view::npos) c = '-';
        if (c == '.' && !out.empty() && out.back() == '.') continue;
        out += static_cast<char>(c);
    }
    return trimmedOf(out, ". ");
}

bool kverz1(const dbf::WorkArea& pers) {
    Folders& f = g<Folders>();
    const std::string* names[] = {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4};
    std::string name = fieldValue(pers, f.kfeld1);
    for (int n = 1; n < 4 && !xb::alltrim(*names[n]).empty(); ++n) name += " " + fieldValue(pers, *names[n]);
    const std::string folder = xb::rtrim(f.kfeldhverz) + xb::rtrim(f.kfelduverz);
    f.verzeichnis = folder + name;
    const std::string part = folderNamePart(name);
    f.kfeld = os::madeFolderIn(folder, part);
    return true;
}

std::string customersFolderNotHere() {
    const Folders& f = g<Folders>();
    const std::string customers = xb::rtrim(f.kfeldhverz) + xb::rtrim(f.kfelduverz);
    if (customers.empty()) return {};
    const OrdnerHier hier = ordnerHier(customers);
    if (hier.warum.empty()) return {};
    return "Der Kundenordner " + customers + " ist von diesem Arbeitsplatz aus nicht zu erreichen (" + hier.warum + ")";
}

void makeCustomerFolder(const dbf::WorkArea& pers) {
    const std::string settings = folderSchemeFile();
    if (!folderSchemeReader() || !os::isFile(settings) || !folderSchemeReader()(settings)) return;
    Messages& m = g<Messages>();
    const std::string& wnr = g<DialogState>().wnr;
    if (const std::string why = customersFolderNotHere(); !why.empty()) {
        nbox(m.wz, wnr, 2, {"Verzeichnis konnte nicht angelegt werden", why});
        return;
    }
    kverz1(pers);
    const std::string folder = g<Folders>().kfeld;
    const int made = folder.empty() ? -1 : os::makeFolder(folder);
    if (made == 0) nbox(m.wz, wnr, 2, {"Es wird folgendes Verzeichnis angelegt", folder});
    else if (made == os::code::kAlreadyExists) nbox(2, wnr, 2, {"Verzeichnis existiert bereits", folder});
    else nbox(m.wz, wnr, 2, {"Verzeichnis konnte nicht angelegt werden", folder.empty() ? g<Folders>().verzeichnis : folder});
}

}  // namespace veq
