#pragma once
// The choice of a customer's service object: a browse over the current work area as the
// caller filtered and positioned it (the object table KDOBJEKT narrowed to one customer).
#include <string>

namespace veq {

// True when an object was chosen: `obauswahl` holds its OBNR and `obnrdf` the object's
// number within the customer, and the table stands on it. A cancel changes neither and
// puts the table back where it stood, with `esca` set. The caller's filter is kept, and
// F3 and F4 do nothing while the window is open.
bool obwahl22(const std::string& title);

}  // namespace veq
