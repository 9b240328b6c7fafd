/*
 * Checks that the three fitter tables exist, opens them as needed, copies the wage group figures
 * into the shared fitter state and links hours to names. A table already in use is taken as it
 * stands. Failure at a later step leaves what was opened or loaded before it in place.
 */
#include "jobs/montex.h"

#include <string>

#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/fitters.h"
#include "state/folders.h"
#include "state/network.h"

namespace veq {

bool montex() {
    const Folders& f = g<Folders>();
    for (const std::string& file : {netpath("MONTEUR", f.montpfad), netpath("MONTNAME", f.montpfad),
                                    netpath("MONTFIK1", f.stpfad)})
        if (!os::isFile(file + ".DBF")) return false;
    // The selections below change the current work area; this guard puts the caller's back at each
    // return.
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    const int netdf = g<Network>().netdf;

    if (!ws.select(area::MONTEUR).used() &&
        !netopen("MONTEUR", "S", 6, netdf, f.montpfad, {"montauf", "montdat", "montmont", "monteur", "montvn", "montazk"}, "A"))
        return false;

    dbf::WorkArea& settings = ws.select(area::MONTFIK1);
    if (!settings.used() && !netopen("MONTFIK1", "S", 0, netdf, f.stpfad, {}, "A")) return false;
    dbf::WorkArea& fiko = ws.area(area::MONTFIK1);
    fiko.goTop();
    Fitters& fitters = g<Fitters>();
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i + 1);
        // An empty settings table gives zeros instead of a read past its end.
        fitters.dgruppe[static_cast<std::size_t>(i)] = fiko.eof() ? 0 : fiko.fieldGet("LGRUPPE" + n).number();
        fitters.dkosten[static_cast<std::size_t>(i)] = fiko.eof() ? 0 : fiko.fieldGet("LKOSTEN" + n).number();
    }
    fiko.close();

    if (!ws.select(area::MONTNAME).used() && !netopen("MONTNAME", "S", 1, netdf, f.montpfad, {"montname"}, "A"))
        return false;
    dbf::WorkArea& hours = ws.area(area::MONTEUR);
    // Earlier relations are dropped first, so repeated calls leave just this one.
    hours.clearRelations();
    hours.setRelation(ws.area(area::MONTNAME), "montname");
    return true;
}

}  // namespace veq
