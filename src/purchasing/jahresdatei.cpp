#include "purchasing/jahresdatei.h"

#include <string>
#include <utility>
#include <vector>

#include "common/ordercapturehold.h"
#include "common/orderlinenames.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "purchasing/bestellmeldung.h"
#include "purchasing/bestzeile.h"
#include "state/areas.h"
#include "state/folders.h"
#include "tables/neudat.h"
#include "xb/text.h"

namespace veq {

namespace {

// The year file `datei` (native) opened alone into `z` for the capture. A colleague's
// capture that holds it refuses at once, named; anything else that has it open a moment
// (a colleague's customer entry reading its lines for the numbers they carry, a backup
// copying it) is waited for as a table lock is, with the question after the usual wait.
bool alleinGeoeffnet(dbf::WorkArea& z, const std::string& datei, const std::string& name) {
    bool erfasst = false;
    const bool frei = heldTableWaitedFor(
        [&] { return z.open(datei, name, dbf::OpenMode::Exclusive) || (erfasst = heldByTheOrderCapture(datei)); },
        name);
    if (frei && !erfasst) return true;
    if (erfasst)
        bestellMeldung("Die Bestelldatei " + name + " ist an einem anderen Arbeitsplatz geöffnet",
                       "Bitte dort die Materialbestellung beenden");
    return false;
}

}  // namespace

std::string jahresdateiName(int jahr) { return orderLinesOfYear(jahr); }

bool jahresdateiOeffnen(int jahr) {
    const std::string yy = xb::right(std::to_string(jahr), 2);
    const std::string ordner = g<Folders>().veqpfad;
    const std::string name = jahresdateiName(jahr);
    const std::vector<std::pair<std::string, std::string>> indexe = {
        {"BESTEL" + yy, "apos"}, {"BESTEM" + yy, "upper(bestnr)+str(apos)"}, {"BESTEN" + yy, "upper(lkz)+upper(bestnr)+str(apos)"}};
    dbf::WorkArea& z = selectArea(area::ORDER_LINES);
    z.close();
    try {
        // A new file stays open exclusive as it was made: no second open. One a colleague
        // made meanwhile, or opened as soon as it was made, is opened as any other.
        const bool neu = !os::isFile(netpath(name, ordner) + ".DBF");
        if (neu && !neudat(name, ordner, "apos", "veq28")) return false;
        if (!z.used() && !alleinGeoeffnet(z, os::native(netpath(name, ordner) + ".DBF"), name)) return false;
        // The capture's hold marked from its first moment: its extension and its indexes
        // below may take a while, and a colleague's customer entry meanwhile passes it over.
        OrderCaptureMark::take(z.table());
        if (const std::string fehler = bestellzeilenErweitern(z); !fehler.empty()) {
            z.close();
            bestellMeldung(fehler, "Die Materialbestellung wird beendet");
            return false;
        }
        bestellindexe(z, ordner, indexe);
        z.setOrder(1);
        z.goTop();
        OrderCaptureMark::take(z.table());
        return true;
    } catch (const dbf::Error& e) {
        z.close();
        bestellMeldung("Die Bestelldatei " + name + " ist beschädigt: " + std::string(e.what()), "Die Materialbestellung wird beendet");
        return false;
    }
}

}  // namespace veq
