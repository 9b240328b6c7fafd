#pragma once
// The one file chooser of the system: the platform's file dialog, started from a
// folder and a name or pattern, answering the chosen path in the system's form.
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

}  // namespace veq
