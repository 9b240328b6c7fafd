#include "masters/bilddatei.h"

#include "common/bildmaske.h"
#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/artikelbild.h"
#include "masters/masterkit.h"
#include "state/actions.h"
#include "state/articleentry.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/startup.h"
#include "xb/text.h"

namespace veq {

namespace {

// The dialog over the record's picture and caption: the entry fields write the record
// as they are left and a cancel puts back what they wrote. Answers whether it was
// confirmed ("Löschen" confirms too, and marks the run).
bool pictureDialog(dbf::WorkArea& rec) {
    ui::GetList list;
    frameTop(list);
    pictureDialogItems(list, rec, PictureDialog{8, 10, 40, true}, [] {
        bilddela();
        g<ArticleEntry>().isbilddel = true;
    });
    g<StartUp>().ovar = "ophoto1";
    return ReadGui1(list, g<DialogState>().titelzeile);
}

std::string title(const dbf::WorkArea& rec) {
    return "Bild zum Artikel " + xb::alltrim(fieldText(rec, "ARTSCH")) + " -  " + xb::alltrim(fieldText(rec, "ARTTEXT1")) +
           "    einlesen" + std::string(6, ' ');
}

}  // namespace

bool bilddateia() {
    ArticleEntry& entry = g<ArticleEntry>();
    DialogState& ds = g<DialogState>();
    entry.isbilddel = false;
    if (!fieldex("BILD")) return true;
    dbf::WorkArea& rec = dbf::workspace().current();
    if (rec.eof() || !reclock()) return true;
    ds.titelzeile = title(rec);
    ds.wnr = g<DocumentContext>().vwnr[3] + std::string(5, ' ');
    // The picture folder is proposed where no file is named yet; a cancel takes the
    // proposal back with everything else.
    const xb::Value before = rec.fieldGet("BILD");
    const std::string folder = xb::alltrim(g<Folders>().bildpfad);
    if (xb::blank(xb::left(before.text(), 30)) && xb::len(folder) <= xb::len(before.text()))
        rec.fieldPut("BILD", xb::Value(folder));
    if (!pictureDialog(rec)) {
        rec.fieldPut("BILD", before);
        return true;
    }
    if (entry.isbilddel) return true;
    if (!pictureExists(fieldText(rec, "BILD"))) {
        callAction("bildupdatea");
        return true;
    }
    // The preview; its cancel keeps what the entry dialog stored.
    if (!pictureDialog(rec) || entry.isbilddel || xb::left(fieldText(rec, "BILD"), 3) == "---") return true;
    if (!pictureExists(fieldText(rec, "BILD"))) callAction("bildupdatea");
    return true;
}

}  // namespace veq
