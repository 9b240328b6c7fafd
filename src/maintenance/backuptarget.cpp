/*
 * Forms the folder a backup goes to and keeps it clear of the live data folders. backupFolderName
 * builds the name from drive and entry, targetRefusal compares it as a resolved path with the
 * configured live folders, and prepareBackupFolder runs both before it asks to create anything.
 * The refusal comes before the test for existence, so a folder that is already there gets no
 * exemption. folderPopup stands apart: it only fills the entry field.
 */
#include "maintenance/backuptarget.h"

#include <filesystem>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "data/readgui.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// The folders that hold live tables.
std::vector<std::string> liveFolders() {
    const Folders& f = g<Folders>();
    return {f.veqpfad, f.stpfad, f.pfad, f.vorpfad, f.angpfad, f.recpfad, f.lvzpfad, f.gutpfad, f.flpfad, f.arrpfad};
}

fs::path canonical(const std::string& nativePath) {
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
    // folder not yet created can be compared too. On an error the path is only tidied as text.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(nativePath), ec);
    if (ec) p = fs::absolute(fs::path(nativePath)).lexically_normal();
    // A path ending in a slash iterates with an empty last part, which would make `within` miss
    // its subfolders. The root "/" keeps its slash.
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return fs::path(s);
}

// Whether `inner` is `outer` or lies below it.
bool within(const fs::path& inner, const fs::path& outer) {
    // Compared part by part, not as text: /data/veq2 is not inside /data/veq. An inner path that
    // runs out first lies above the outer one.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

}  // namespace

std::string backupFolderName(const std::string& lwziel, const std::string& sichneu) {
    std::string folder = xb::alltrim(sichneu);
    if (folder.size() < 2 || folder[1] != ':') {
        while (!folder.empty() && folder.front() == '\\') folder.erase(0, 1);
        // A blank entry on drive E gives "E:\"; the limit of three characters below keeps that
        // backslash.
        folder = xb::alltrim(lwziel).substr(0, 1) + ":\\" + folder;
    }
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return xb::upper(folder);
}

std::string targetRefusal(const std::string& systemFolder) {
    const fs::path target = canonical(os::native(systemFolder));
    for (const std::string& live : liveFolders()) {
        if (xb::alltrim(live).empty()) continue;
        const fs::path l = canonical(os::native(live));
        // Tested both ways: a target above a live folder is refused as well as one inside it.
        if (within(target, l) || within(l, target)) {
            std::string shown = xb::alltrim(live);
            if (!shown.empty() && shown.back() == '\\') shown.pop_back();
            return "Sicherungspfad darf nicht " + shown + " sein";
        }
    }
    return {};
}

std::optional<std::string> prepareBackupFolder(const std::string& lwziel, const std::string& sichneu) {
    DialogState& d = g<DialogState>();
    const std::string name = backupFolderName(lwziel, sichneu);
    if (const std::string why = targetRefusal(name); !why.empty()) {
        tell("H3115", {why, "(" + name + ")"});
        return std::nullopt;
    }
    const std::string native = os::native(name);
    std::error_code ec;
    if (fs::is_directory(native, ec)) return native;
    std::string mantw = "J";
    d.wnr = "H3115";
    ui::GetList gl;
    frameTop(gl);
    gl.text(9, 5, "Verzeichnis " + name + " nicht angelegt");
    gl.text(10.5, 5, "Soll Verzeichnis angelegt werden");
    gl.get(10.5, 45, ui::anchor(mantw, "mantw"), "!").withValid(oneOf(mantw, "JN"));
    frameButtons(gl);
    if (!ReadGui(gl, "Verzeichnis anlegen") || d.esca || mantw != "J") {
        d.esca = true;
        return std::nullopt;
    }
    if (os::makeFolderPath(native) != 0) {
        tell("H3115", {"Verzeichnis " + name + " kann nicht angelegt werden"});
        d.esca = true;
        return std::nullopt;
    }
    return native;
}

ui::Action folderPopup() {
    return [](ui::Dialog& d) {
        ui::Item* field = d.focus();
        if (!field) return;
        const std::string start = xb::alltrim(field->buffer);
        const xb::Value chosen = DC_PopFile(xb::Value(std::string()), xb::Value(start), xb::Value("*.dbf"),
                                            xb::Value("Auswahl Sicherungsverzeichnis"));
        if (!chosen.isText()) return;
        const std::string path = xb::alltrim(chosen.text());
        const auto cut = path.find_last_of('\\');
        // A cancel answers the start folder with the pattern.
        if (cut == std::string::npos || path.ends_with("*.dbf")) return;
        // "E:\SICH\PERSDAT.DBF" leaves "E:\SICH\", filled with blanks to the field's width, or to
        // 65 where none is known.
        const long width = field->anchor && field->anchor->width() > 0 ? field->anchor->width() : 65;
        field->buffer = xb::padr(path.substr(0, cut + 1), width);
        field->changed = true;
    };
}

}  // namespace veq
