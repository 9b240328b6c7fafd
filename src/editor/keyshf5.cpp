#include "editor/keyshf5.h"

#include <cstdint>

#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/document.h"
#include "state/session.h"

namespace veq {

void keyshf5() {
    dbf::Workspace& ws = dbf::workspace();
    const int area = ws.selected();
    const auto line = static_cast<std::uint32_t>(ws.area(area).recno());
    const double job = g<Session>().nummerdf;
    DocumentContext& d = g<DocumentContext>();
    // The delivery note reads the lines of the table the editor shows, a cash sale's too.
    d.vorselect = area;
    callAction("liefer");
    ws.select(area);
    if (ws.area(area).used()) ws.area(area).goTo(line);
    g<Session>().nummerdf = job;
}

}  // namespace veq
