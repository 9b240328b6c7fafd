#include "common/notemarker.h"

#include "state/actions.h"
#include "state/framestate.h"
#include "ui/getlist.h"

namespace veq {

void noteMarker(ui::GetList& gl, double row, double col, bool withJob) {
    FrameState& fs = g<FrameState>();
    fs.mzeigfeld = "   ";
    fs.obnrex = false;  // no printout is about a customer object: none an earlier screen left
    const char* check = withJob ? "kmemopruef(.T.)" : "kmemopruef(.F.)";
    if (available(check)) callAction(check);
    gl.text(row, col, "Memo:");
    gl.text(row, col + 8, fs.mzeigfeld).withId("mzeigfeld");
}

}  // namespace veq
