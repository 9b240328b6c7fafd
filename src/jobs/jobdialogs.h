#pragma once
// Pieces the job master's dialogs share: the J/N rule of their answer fields and the
// one-question form that ends when its answer is given.
#include <string>
#include <vector>

#include "ui/item.h"

namespace veq {

// The rule of a J/N answer field: only "J" or "N" leave it.
ui::Rule jaNein(const std::string& answer);

// A question without buttons: the help id at the top right, the lines from row 3 on and
// the answer field (picture "!") after the last line. Answers whether it was confirmed.
bool askJN(const std::vector<std::string>& lines, std::string& answer, const std::string& title);

// A lock of the current record that gives up instead of ending the program when the user
// declines at the conflict question; the abort letter is put back afterwards.
bool reclockOrSkip();

}  // namespace veq
