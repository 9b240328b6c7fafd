#include "masters/customerfolder.h"

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// In the order they are taken out; a slash becomes a hyphen.
constexpr std::string_view kInadmissible[] = {"<", ">", "\"", "/", "|", "?", "[", "]",
                                              "=", "%", "$", "+", ",", ";", "*"};
constexpr std::size_t kKeptBehind = 100;

std::string fieldValue(const dbf::WorkArea& pers, const std::string& name) {
    const std::string field = xb::upper(xb::alltrim(name));
    if (!pers.hasField(field)) return {};
    const xb::Value v = pers.fieldGet(field);
    return v.isText() ? xb::alltrim(v.text()) : std::string();
}

std::string cleaned(std::string path) {
    for (std::string_view c : kInadmissible) {
        const std::size_t at = path.find(c);
        if (at == std::string::npos) continue;
        const std::string behind = xb::left(path.substr(at + c.size()), kKeptBehind);
        path = path.substr(0, at) + (c == "/" ? "-" : "") + behind;
    }
    return path;
}

}  // namespace

std::function<bool(const std::string& file)>& folderSchemeReader() {
    static std::function<bool(const std::string&)> reader;
    return reader;
}

bool kverz1(const dbf::WorkArea& pers) {
    Folders& f = g<Folders>();
    const std::string* names[] = {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4};
    std::string path = xb::rtrim(f.kfeldhverz) + xb::rtrim(f.kfelduverz) + fieldValue(pers, f.kfeld1);
    for (int n = 1; n < 4 && !xb::alltrim(*names[n]).empty(); ++n) path += " " + fieldValue(pers, *names[n]);
    f.verzeichnis = path;
    f.kfeld = cleaned(path);
    return true;
}

void makeCustomerFolder(const dbf::WorkArea& pers) {
    const std::string settings = netpath("kverzeichnis", g<Session>().exepfad) + ".xbm";
    if (!folderSchemeReader() || !os::isFile(settings) || !folderSchemeReader()(settings)) return;
    kverz1(pers);
    const std::string folder = g<Folders>().kfeld;
    const int made = os::makeFolder(folder);
    Messages& m = g<Messages>();
    const std::string& wnr = g<DialogState>().wnr;
    if (made == 0) nbox(m.wz, wnr, 2, {"Es wird folgendes Verzeichnis angelegt", folder});
    else if (made == os::code::kAlreadyExists) nbox(2, wnr, 2, {"Verzeichnis existiert bereits", folder});
    else nbox(m.wz, wnr, 2, {"Verzeichnis konnte nicht angelegt werden", folder});
}

}  // namespace veq
