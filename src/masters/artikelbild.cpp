#include "masters/artikelbild.h"

#include "common/bildmaske.h"
#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "xb/text.h"

namespace veq {

bool bildupdatea() {
    dbf::WorkArea& rec = dbf::workspace().current();
    DialogState& d = g<DialogState>();
    std::string bildpfad1 = choosePictureFile();
    d.titelzeile = "Bild zum Artikel " + xb::alltrim(fieldText(rec, "ARTSCH")) + "  -  " +
                   xb::alltrim(fieldText(rec, "ARTTEXT1")) + "    einlesen      ";
    // A cancelled choice answers the pattern: no file then.
    if (xb::at("*", bildpfad1) != 0) bildpfad1 = std::string(30, ' ');
    d.wnr = g<DocumentContext>().vwnr[3] + "     ";
    storePicturePath(rec, bildpfad1);
    ui::GetList gl;
    frameTop(gl);
    pictureDialogItems(gl, rec, PictureDialog{8, 10, 40, true}, [] { bilddela(); });
    ReadGui1(gl, d.titelzeile);
    return true;
}

bool bilddela() {
    dbf::WorkArea& rec = dbf::workspace().current();
    rec.fieldPut("BILD", xb::Value(""));
    rec.fieldPut("BILDTEXT", xb::Value(""));
    return true;
}

}  // namespace veq
