#pragma once
// The one file chooser of the system: the platform's file dialog, started from a
// folder and a name or pattern, answering the chosen path in the system's form.
#include <string>

#include "ui/item.h"
#include "xb/value.h"

namespace veq {

// cFileName (text, ""), cDirectory (text, ""), cWildCard (text, "*.*"), cTitle (text,
// ""), aFileFilter (array, empty), lSaveAs (logical, false), lRestoreDir (logical,
// true), lMultiple (logical, false): an argument of another type takes the default.
// Answers the chosen path; with lMultiple the array of chosen paths; after a cancel
// the start path (folder and pattern or name) unchanged.
xb::Value DC_PopFile(const xb::Value& cFileName = {}, const xb::Value& cDirectory = {},
                     const xb::Value& cWildCard = {}, const xb::Value& cTitle = {},
                     const xb::Value& aFileFilter = {}, const xb::Value& lSaveAs = {},
                     const xb::Value& lRestoreDir = {}, const xb::Value& lMultiple = {});

// The popup of an entry field that names a table file: the file dialog "Auswahl Datei"
// over the tables ("*.dbf") of the VEQ folder, started from the entry; the chosen path
// becomes the entry (a cancel leaves it as it was).
ui::Action tablePopup();

// The stand-alone choice of a table file "Auswahl der Datenquelle": runs in the
// DATANORM folder and leaves the VEQ folder current, whatever the answer. Answers the
// entry as typed or chosen (40 characters); a cancel sets esca. The trimmed entry goes
// to `datei3` when given.
std::string popfile2(std::string* datei3 = nullptr);

}  // namespace veq
