#pragma once
// Pieces the job master's dialogs share: the J/N rule of their answer fields and the
// one-question form that ends when its answer is given.
#include <functional>
#include <string>
#include <vector>

#include "ui/getlist.h"

namespace veq {

// The rule of a J/N answer field: only "J" or "N" leave it.
ui::Rule jaNein(const std::string& answer);

// A question without buttons: the help id at the top right, the lines from row 3 on and
// the answer field (picture "!") after the last line. Answers whether it was confirmed.
bool askJN(const std::vector<std::string>& lines, std::string& answer, const std::string& title);

// The two job-number fields of a range dialog (vordf1, vordf2; "99999"), each after its
// prompt: leaving one runs the all-jobs browse for it, the upper one then `afterUpper`,
// and every field is shown again.
struct RangePrompt {
    const char* text;
    double row, col;  // of the prompt
    double entryCol;
};
void rangeFields(ui::GetList& list, RangePrompt lower, RangePrompt upper, std::function<void()> afterUpper = {});

// A lock of the current record that gives up instead of ending the program when the user
// declines at the conflict question; the abort letter is put back afterwards.
bool reclockOrSkip();
// The same for the lock of the whole table.
bool fillockOrSkip();

}  // namespace veq
