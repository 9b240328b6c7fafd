#pragma once
// The label list: the article of the current document line into the list, or its mark
// switched between active and inactive.
#include <string>

namespace veq {

// Works on the label list open and selected in the current work area, for the key
// `artetis`: a new key is appended active, an active one becomes inactive, any other
// becomes active again; the message says which. A refused lock or append changes
// nothing. True.
bool artetierf(const std::string& artetis);

}  // namespace veq
