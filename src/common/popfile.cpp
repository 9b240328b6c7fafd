/*
 * Lets the user pick a file through the backend's dialog and hands the choice back as text, or as
 * an array where several may be chosen. A field's popup action calls the same picker and writes
 * the answer into the field's buffer. The dialog at the end puts that action on its one field,
 * works in one folder while it is open and moves to another when it closes, and leaves its outcome
 * in the shared dialog state.
 */
#include "common/popfile.h"

#include <filesystem>
#include <system_error>

#include "common/drives.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

// An argument left out or of another type takes the default; text that is merely empty stays
// empty.
std::string text(const xb::Value& v, std::string_view def) { return v.isText() ? v.text() : std::string(def); }
bool logical(const xb::Value& v, bool def) { return v.isLogical() ? v.logical() : def; }

// A path on a network share comes back in its UNC form.
std::string clean(const std::string& path) { return xb::strtran(path, "\\:\\\\", "\\\\"); }

// Puts the process's current folder back when the dialog closes.
class RestoreDir {
public:
    explicit RestoreDir(bool on) : on_(on) {
        std::error_code ec;
        if (on_) dir_ = std::filesystem::current_path(ec);
        // Where the current folder can't be read, restoring is switched off, so the destructor
        // never changes to an empty path.
        on_ = on_ && !ec;
    }
    ~RestoreDir() {
        std::error_code ec;
        if (on_) std::filesystem::current_path(dir_, ec);
    }
    RestoreDir(const RestoreDir&) = delete;
    RestoreDir& operator=(const RestoreDir&) = delete;

private:
    bool on_;
    std::filesystem::path dir_;
};

}  // namespace

xb::Value DC_PopFile(const xb::Value& cFileName, const xb::Value& cDirectory, const xb::Value& cWildCard,
                     const xb::Value& cTitle, const xb::Value& aFileFilter, const xb::Value& lSaveAs,
                     const xb::Value& lRestoreDir, const xb::Value& lMultiple) {
    const std::string name = text(cFileName, "");
    std::string folder = text(cDirectory, "");
    const std::string pattern = text(cWildCard, "*.*");
    const bool multiple = logical(lMultiple, false);

    ui::FileDialog req;
    req.title = text(cTitle, "");
    req.save = logical(lSaveAs, false);
    // Saving overrides a multiple choice, so the answer's form further down hangs on this field
    // and not on the argument.
    req.multiple = multiple && !req.save;
    if (aFileFilter.isArray())
        for (const auto& f : aFileFilter.array())
            if (f.isText()) req.filters.push_back(f.text());

    const std::size_t width = xb::len(name);
    if (!xb::alltrim(folder).empty() && !folder.ends_with('\\')) folder += '\\';
    const bool blankName = xb::alltrim(name).empty();
    // A blank name with folder "C:\VEQ" starts at "C:\VEQ\*.*"; a name that isn't blank takes the
    // pattern's place.
    const std::string start =
        blankName && (!xb::alltrim(folder).empty() || !xb::alltrim(pattern).empty()) ? folder + pattern
                                                                                      : folder + name;
    req.startPath = xb::alltrim(start);

    std::vector<std::string> chosen;
    {
        // The block ends the guard's life right after the dialog, so the folder is back before any
        // return below.
        RestoreDir restore(logical(lRestoreDir, true));
        chosen = ui::backend().fileDialog(req);
    }
    // Without a choice the start text itself comes back, untrimmed and with its pattern, so the
    // answer is still text.
    if (chosen.empty() || (chosen.size() == 1 && chosen.front().empty())) return start;

    if (req.multiple) {
        xb::Array out;
        for (const auto& p : chosen) out.emplace_back(clean(p));
        return out;
    }
    std::string path = clean(chosen.front());
    // Reached only with name, folder and pattern all blank: the path is then filled up to the
    // length of the name passed in.
    if (xb::alltrim(start).empty() && width > 0 && xb::len(path) < width) path = xb::padr(path, static_cast<long>(width));
    return path;
}

ui::Action tablePopup() {
    return [](ui::Dialog& d) {
        ui::Item* field = d.focus();
        if (!field) return;
        const xb::Value chosen = DC_PopFile(xb::Value(field->buffer), xb::Value(g<Folders>().veqpfad), xb::Value("*.dbf"),
                                            xb::Value("Auswahl Datei"));
        if (!chosen.isText()) return;
        // A field without an anchor, or whose anchor gives no width, is filled to 40 places.
        const long width = field->anchor && field->anchor->width() > 0 ? field->anchor->width() : 40;
        field->buffer = xb::padr(chosen.text(), width);
        field->changed = true;
    };
}

std::string popfile2(std::string* datei3) {
    DialogState& d = g<DialogState>();
    const Folders& f = g<Folders>();
    const Workstation& w = g<Workstation>();
    chdir(f.datanormpfad);
    d.wnr = "H3800";
    d.titelzeile = "Änderung Dateistruktur";
    std::string cFileName(40, ' ');
    ui::GetList gl;
    gl.text(1, 2, "Auswahl der Datenquelle").withFont(w.textfont1);
    gl.text(1, 60, d.wnr).withFont(w.textfont1);
    gl.text(3, 2, "Dateiname eingeben");
    gl.get(3 + w.hz, 25, ui::anchor(cFileName, "cFileName"))
        .withPopupAction(tablePopup())
        .withMessage("auswählen und übernehmen mit OK");
    gl.button(6, 2, "OK", ui::ends(ui::Confirmed), 12, 1).withFont(w.textfont1);
    gl.button(6, 16, "Abbruch", ui::ends(ui::Cancelled), 12, 1).withFont(w.textfont1);
    d.lStatus = ui::read(gl, d.titelzeile, dialogOptions());
    chdir(f.veqpfad);
    // The flag is only raised here, never cleared; lStatus holds this dialog's own outcome. The
    // name is returned after a cancel too.
    if (!d.lStatus) d.esca = true;
    if (datei3) *datei3 = xb::alltrim(cFileName);
    return cFileName;
}

}  // namespace veq
