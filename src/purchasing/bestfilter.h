#pragma once
// The checks of the order dialogs' switches and list kind: the texts beside "Artikeldatei
// filtern J/N" and "Erfassung auf LKZ filtern J/N", and the list kinds explained when
// the kind typed is none of them.
#include <string>

namespace veq {

// The text beside the article filter `afilter` for the supplier in force `lkz`.
std::string afiltern(const std::string& afilter, const std::string& lkz);
// The text beside the line filter `zfilter` for the supplier typed `lieferer`; all
// suppliers ("99") switch the filter off.
std::string zfiltern(std::string& zfilter, const std::string& lieferer);
// A list kind other than B, A, S, M, E and P: the kinds told in the message window.
// Always true.
bool lanfragen(const std::string& lanfrage);

}  // namespace veq
