#include "masters/dirtree.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "data/readgui.h"
#include "os/path.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kTypes = {"*.JPG", "*.BMP", "*.PNG", "*.*"};
const std::string kUp = "..";

// The folder the window stands in, in the system's form with its final backslash, and
// what it holds.
struct FolderView {
    std::string name;
    std::string typ = kTypes.front();

    std::vector<std::string> folders() const {
        std::vector<std::string> out{kUp};
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(os::native(name), ec))
            if (e.is_directory(ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin() + 1, out.end());
        return out;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        const std::string ext = xb::upper(xb::alltrim(typ)).substr(1);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(os::native(name), ec)) {
            if (!e.is_regular_file(ec)) continue;
            const std::string file = e.path().filename().string();
            if (ext == ".*" || xb::upper(e.path().extension().string()) == ext) out.push_back(file);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    void enter(const std::string& sub) {
        if (sub != kUp) {
            name = cdslash(name + sub);
            return;
        }
        const std::string trimmed = slashweg(name);
        const auto cut = trimmed.find_last_of('\\');
        if (cut != std::string::npos && trimmed.find('\\') != cut) name = trimmed.substr(0, cut + 1);
    }
};

}  // namespace

std::string dirtree(const std::string& cbildpfade) {
    const double hz = g<Workstation>().hz;
    FolderView cDirectory{cdslash(g<Network>().plwdf + ":" + xb::alltrim(cbildpfade))};
    std::string cFileName = xb::padr(cDirectory.name + "*.*", 254);
    std::string chosenFolder, chosenFile, type = kTypes.front();
    ui::GetList list;
    list.get(2 + hz, 1, ui::anchor(cFileName, "cFileName")).withSize(40, 1).withId("cFileName");
    auto fill = [&cDirectory](ui::Dialog& dlg) {
        if (ui::Item* f = dlg.item("ORDNER")) f->options = cDirectory.folders();
        if (ui::Item* f = dlg.item("DATEIEN")) f->options = cDirectory.files();
        dlg.refresh();
        dlg.redraw();
    };
    list.listBox(3.5, 1, 20, 10.5, cDirectory.folders(), ui::anchor(chosenFolder, "ordner"))
        .withId("ORDNER")
        .withAction([&](ui::Dialog& dlg) {
            cDirectory.enter(xb::alltrim(chosenFolder));
            fill(dlg);
        });
    list.listBox(3.5, 21, 20, 9.5, cDirectory.files(), ui::anchor(chosenFile, "datei"))
        .withId("DATEIEN")
        .withAction([&](ui::Dialog& dlg) {
            cFileName = xb::padr(cDirectory.name + xb::alltrim(chosenFile), 254);
            dlg.refresh();
        });
    list.comboBox(13, 21, 20, kTypes, ui::anchor(type, "typ")).withAction([&](ui::Dialog& dlg) {
        cDirectory.typ = type;
        fill(dlg);
    });
    okCancelButtons(list, 15);
    ReadGui(list, "Bilder aus Bildverzeichnis einlesen");
    return xb::alltrim(cFileName);
}

}  // namespace veq
