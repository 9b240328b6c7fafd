#include "masters/bilddatei.h"

#include "masters/artikelbild.h"

#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/articleentry.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "common/dialogkit.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kValueCol = 16;

// The picture and its caption as the dialogs edit them; the record takes them on OK.
struct PictureEntry {
    std::string datei, text;
};

bool blank(const std::string& s) { return xb::alltrim(s).empty(); }
bool isPictureFile(const std::string& name) { return !blank(name) && os::isFile(xb::alltrim(name)); }

std::string title(const dbf::WorkArea& rec) {
    return "Bild zum Artikel " + xb::alltrim(fieldText(rec, "ARTSCH")) + " -  " + xb::alltrim(fieldText(rec, "ARTTEXT1")) +
           "    einlesen" + std::string(6, ' ');
}

// The entry dialog, or with `preview` the dialog that shows the picture named when it
// opened. Answers whether it was confirmed ("Löschen" confirms too).
bool pictureDialog(PictureEntry& b, dbf::WorkArea& rec, bool preview) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    const std::string shown = xb::alltrim(b.datei);
    ui::GetList list;
    frameTop(list);
    list.text(6, 5, "Artikel").withFont(w.textfont);
    list.text(6, kValueCol, xb::alltrim(fieldText(rec, "ARTSCH")) + " -  " + xb::alltrim(fieldText(rec, "ARTTEXT1")))
        .withFont(w.textfont1);
    list.text(8, 5, "Bilddatei");
    list.get(8 + w.hz, kValueCol, ui::anchor(b.datei, "BILD"));
    list.text(9.5, 5, "Bildtext");
    list.get(9.5 + w.hz, kValueCol, ui::anchor(b.text, "BILDTEXT"));
    if (preview) {
        g<StartUp>().ovar = "ophoto1";
        list.picture(10, 40, 40, 40, os::native(shown));
    }
    w.fa = w.fa1 - 1;
    const double buttons = w.wrow - 1 + (preview ? w.fa : 0);
    okCancelButtons(list, buttons);
    list.button(buttons, 2 * (w.button1 + 3), "Löschen", [&b, &rec](ui::Dialog& dlg) {
            dbf::workspace().select(rec.number());
            bilddela();
            g<ArticleEntry>().isbilddel = true;
            b.datei = fieldText(rec, "BILD");
            b.text = fieldText(rec, "BILDTEXT");
            dlg.refresh();
            dlg.end(ui::Confirmed);
        }, w.button1, 1)
        .withFont(w.textfont1);
    list.text(w.wrow + w.fa, 0, "");
    return ReadGui1(list, ds.titelzeile);
}

// The confirmed values into the record, which the article dialog holds locked.
bool store(const PictureEntry& b, dbf::WorkArea& rec) {
    dbf::workspace().select(rec.number());
    if (!reclock()) return false;
    rec.fieldPut("BILD", xb::Value(b.datei));
    rec.fieldPut("BILDTEXT", xb::Value(b.text));
    rec.commit();
    return true;
}

}  // namespace

bool bilddateia() {
    ArticleEntry& entry = g<ArticleEntry>();
    DialogState& ds = g<DialogState>();
    entry.isbilddel = false;
    if (!fieldex("BILD")) return true;
    dbf::WorkArea& rec = dbf::workspace().current();
    if (rec.eof()) return true;
    ds.titelzeile = title(rec);
    ds.wnr = g<DocumentContext>().vwnr[3] + std::string(5, ' ');
    PictureEntry b{fieldText(rec, "BILD"), rec.hasField("BILDTEXT") ? fieldText(rec, "BILDTEXT") : std::string()};
    // The picture folder is proposed where no file is named yet, when it fits the field.
    const std::string folder = xb::alltrim(g<Folders>().bildpfad);
    if (blank(xb::left(b.datei, 30)) && xb::len(folder) <= xb::len(b.datei)) b.datei = xb::padr(folder, xb::len(b.datei));
    if (!pictureDialog(b, rec, false) || entry.isbilddel) return true;
    if (!store(b, rec)) return true;
    if (!isPictureFile(b.datei)) {
        callAction("bildupdatea");
        return true;
    }
    // A cancelled preview keeps what the entry dialog stored.
    if (!pictureDialog(b, rec, true) || entry.isbilddel) return true;
    if (!store(b, rec) || xb::left(b.datei, 3) == "---") return true;
    if (!isPictureFile(b.datei)) callAction("bildupdatea");
    return true;
}

}  // namespace veq
