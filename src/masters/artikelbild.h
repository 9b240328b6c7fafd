#pragma once
// The picture of an article record: the file chosen in the picture folder, shown with
// its caption for confirmation. Works on the current record of the current work area,
// which may also be a document line whose picture file is missing.

namespace veq {

// The file dialog, its answer into BILD (blank for a cancel), then the dialog with the
// picture. Answers true.
bool bildupdatea();

// "Löschen": BILD and BILDTEXT of the current record blank.
bool bilddela();

}  // namespace veq
