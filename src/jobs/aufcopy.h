#pragma once
// One document kind of a job made from another and opened in the editor.
#include <optional>
#include <string>

namespace veq {

// The conversion the editor asked for: the kind to copy from and its job.
struct EditorConversion {
    std::string source;  // "V" the job list, "A" the offer
    double job = 0;
    bool datesJob = false;  // the job's date of change goes with the new document's mark
};

// Makes the document of the target kind `vor1` (status field `feld`) from the kind
// `vor`: from a menu (no `fromEditor`) after the dialog "Kopiervorgang" with the source
// kind (invoices and bills of quantities) and the job; after an editor conversion for
// the source and job it names, without a dialog. The new document is opened in the
// editor without conversion keys and printed when the editor is left with its print
// key. Answers true; `esca` tells whether the copy was abandoned.
bool aufcopy(const std::optional<EditorConversion>& fromEditor = std::nullopt);

// The printout of a document kind ("V" the position list, "A" the offer ...), for the
// job in `numdf` without asking for another.
void printKind(const std::string& kind);

}  // namespace veq
