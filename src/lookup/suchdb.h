#pragma once
// The lines of an open document in a pick window, "Auswahl der Zeilennummer": a line
// asked for that exists is taken without the window (unless the caller insists on it);
// otherwise the user chooses, starting on that line or the next one.
#include <optional>

namespace veq {

struct LineChoice {
    enum class Outcome {
        Found,      // the line exists and the window was not needed
        Chosen,     // the user confirmed the line under the cursor
        Cancelled,  // the window was left without a choice (`esca` set)
    };
    Outcome outcome = Outcome::Cancelled;
    double line = 0;  // the line taken (Found, Chosen)

    bool taken() const { return outcome != Outcome::Cancelled; }
};

// `apossuche` is the line sought (0: the first line of the document), `p_select` the
// work area of the document, whose order 1 is its line order. That area is current
// afterwards, on the line taken; after a cancel where it stood before. `tsuche` forces
// the window; a chosen line sets `aposneu` to it + 10, a line taken without the window
// or the start at the first line `aposver3` to it + 1.
LineChoice suchdb(double apossuche, int p_select);

}  // namespace veq
