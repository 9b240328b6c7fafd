#pragma once
// The picture of a document line: the question whether a picture belongs to it, the
// picture taken from the article or chosen in the picture folder, its dialog, and the
// entry of a chosen picture into the article master.

#include <string>

namespace veq {

// The picture step after the value mask stored the current line of the document's
// work area; `bildaufruf`: the line was corrected. False only when the picture dialog
// of a new line was cancelled.
bool bilddatei(bool bildaufruf);

// "Löschen" of the picture dialogs: the current record has no picture any more.
bool bilddel();

// A corrected line whose picture file is missing: the file dialog, then the file, the
// caption and the picture for confirmation.
bool bildupdate();

// The line's mark with and without a picture ("A": quantity from measurements).
std::string markWithPicture(const std::string& m);
std::string markWithoutPicture(const std::string& m);

}  // namespace veq
