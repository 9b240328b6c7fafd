#pragma once
// What the picture dialogs of document lines and articles share: the path of a picture
// file stored in the record's field BILD, the dialog with the file name, the caption
// and the picture, and its buttons.
#include <functional>
#include <string>

#include "ui/getlist.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The file dialog of the picture folder: the chosen path, or after a cancel the folder
// followed by the pattern.
std::string choosePictureFile();

// Writes `path` into BILD of the current record of `a` when it fits the field; a longer
// path would be cut and then name no file, so it is refused with a message. Answers
// whether it was written.
bool storePicturePath(dbf::WorkArea& a, const std::string& path);

// The picture file named (trailing blanks ignored) exists.
bool pictureExists(const std::string& path);

struct PictureDialog {
    double fieldRow = 3;      // row of "Bilddatei"; "Bildtext" stands 1.5 rows below
    double pictureRow = 6;    // the picture box at column 40
    double pictureSize = 25;  // its width and height
    bool articleRow = false;  // "Artikel" with the key and first text at row 6
};

// The dialog's rows over the current record of `rec` from the file name on: entry
// fields BILD and BILDTEXT at column 16, the picture of the file named when the dialog
// is built, and the buttons "OK", "Abbruch" and "Löschen" (which runs `remove`, shows the
// fields again and confirms), then the closing text.
void pictureDialogItems(ui::GetList& gl, dbf::WorkArea& rec, const PictureDialog& layout,
                        std::function<void()> remove);

}  // namespace veq
