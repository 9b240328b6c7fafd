/*
 * Lets the user choose a picture file, stores its path in a record and lays out the dialog that
 * shows it. The functions do not call each other; they meet in the field BILD, which the storing
 * fills and the dialog reads when it is built. The picture folder, window sizes and message texts
 * come from shared state, and building the dialog changes that state too, in the workstation's
 * `fa`.
 */
#include "common/bildmaske.h"

#include "common/nbox.h"
#include "common/popfile.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "xb/text.h"

namespace veq {

std::string choosePictureFile() {
    const xb::Value chosen = DC_PopFile(xb::Value(""), xb::Value(xb::alltrim(g<Folders>().bildpfad)),
                                        xb::Value("*.jpg;*.bmp"), xb::Value("Auswahl der Bilddatei"));
    return chosen.isText() ? chosen.text() : std::string();
}

bool storePicturePath(dbf::WorkArea& a, const std::string& path) {
    // Stays 0 when the table has no BILD, and then a path that is not blank is refused.
    std::size_t width = 0;
    for (const auto& f : a.structure())
        if (xb::upper(f.name) == "BILD") width = f.len;
    const std::string trimmed = xb::rtrim(path);
    if (xb::len(trimmed) > width) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Der Pfad der Bilddatei ist länger als " + std::to_string(width) + " Zeichen:",
              "Bitte die Bilddatei in einem Ordner mit kürzerem Pfad ablegen"});
        return false;
    }
    a.fieldPut("BILD", xb::Value(trimmed));
    return true;
}

bool pictureExists(const std::string& path) {
    const std::string name = xb::alltrim(path);
    // A blank field counts as no picture without a look at the disk.
    return !name.empty() && os::isFile(name);
}

void pictureDialogItems(ui::GetList& gl, dbf::WorkArea& rec, const PictureDialog& layout,
                        std::function<void()> remove) {
    Workstation& w = g<Workstation>();
    const double c1 = 16;
    if (layout.articleRow) {
        gl.text(6, 5, "Artikel").withFont(w.textfont);
        gl.text(6, c1, xb::alltrim(fieldText(rec, "ARTSCH")) + " -  " + xb::alltrim(fieldText(rec, "ARTTEXT1")))
            .withFont(w.textfont1);
    }
    gl.text(layout.fieldRow, 5, "Bilddatei");
    gl.get(layout.fieldRow + w.hz, c1, ui::fieldAnchor(rec, "BILD"));
    gl.text(layout.fieldRow + 1.5, 5, "Bildtext");
    gl.get(layout.fieldRow + 1.5 + w.hz, c1, ui::fieldAnchor(rec, "BILDTEXT"));
    // The picture of the file named now; editing the name later does not change it.
    const std::string cBitMap1 = xb::alltrim(fieldText(rec, "BILD"));
    gl.picture(layout.pictureRow, 40, layout.pictureSize, layout.pictureSize,
               cBitMap1.empty() ? std::string() : os::native(cBitMap1))
        .withId("oPhoto1");
    // `fa` must be set before the row is worked out, and the closing text uses it again: with wrow
    // 20 and fa1 3, `fa` becomes 2, the buttons stand in row 21 and the text in row 22.
    w.fa = w.fa1 - 1;
    const double row = w.wrow - 1 + w.fa, step = w.button1 + 3;
    gl.button(row, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(row, step, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    // The handler owns `remove`, since it can run after this function has returned. `remove` must
    // hold a function, as calling an empty one throws.
    gl.button(row, 2 * step,
              "Löschen",
              [remove = std::move(remove)](ui::Dialog& d) {
                  remove();
                  d.refresh();
                  d.end(ui::Confirmed);
              },
              w.button1, 1)
        .withFont(w.textfont1);
    gl.text(w.wrow + w.fa, 0, "");
}

}  // namespace veq
