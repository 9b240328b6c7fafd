#pragma once
// The letter commands of the document editor: each prepares the values the dialog it
// calls reads from the editor, calls it, and leaves the hot keys as it found them.
// Commands of other subsystems are reached by name; one that is not there gives the
// signal of a missing function and changes nothing.
#include <string>
#include <string_view>

#include "editor/editorstate.h"

namespace dbf {
class WorkArea;
}

namespace veq {

bool keyB(Vormaske& v);  // title block
bool keyD(Vormaske& v);  // dimension text
bool keyT(Vormaske& v);  // free text
bool keyU(Vormaske& v);  // page break
bool keyF();             // text block
bool keyG(Vormaske& v);  // group article
bool keyJ();             // nothing
bool keyM(Vormaske& v);  // fitter hours
bool keyO();             // discount lines
bool keyP();             // project surcharge lines
bool keyR();             // instalment lines
bool keyZ(Vormaske& v);  // surcharge line over a range of lines
int keyESC();

// Calls the function registered as `name`; when there is none, the signal of a missing
// function. Answers whether it was called.
bool callOrSignal(std::string_view name);

// Whether new lines numbered `first` to `last` may be written into `doc`: yes when no
// line holds one of those numbers (lines whose key word starts with `replaced` do not
// count: they give way to the new ones), else the user is told and asked (question
// titled `title`). The current record stays.
bool numbersAccepted(dbf::WorkArea& doc, double first, double last, const std::string& title,
                     std::string_view replaced = {});

// The record kind of the current line for new lines after it: "N" when blank.
std::string kindForNewLines(const dbf::WorkArea& doc);

}  // namespace veq
