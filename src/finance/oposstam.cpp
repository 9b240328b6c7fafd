// The older master-data hand-over after "Übergabe an ~OPOS": the customers of the run's
// rows (OPOSCONT, by their number) reviewed, and oposstam.txt in the root of the run's
// drive: one fixed-width line per customer, code page 850, written beside its place,
// renamed and read back; a protocol lists the customers. A cancelled review writes nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/error.h"
#include "dbf/transfer.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/oposzeile.h"
#include "finance/stammdaten.h"
#include "finance/worktables.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

// The lines of the reviewed rows through OPOSSTAM; true only when the file holds them all.
bool datei(const std::string& ziel, dbf::WorkArea& opos2, const std::vector<std::uint32_t>& zeilen,
           dbf::WorkArea& stam) {
    for (std::uint32_t recno : zeilen) {
        opos2.goTo(recno);
        stam.appendBlank();
        stam.fieldPut("FELD", xb::Value(oposstamZeile(opos2)));
    }
    stam.commit();
    const std::uint64_t breite = static_cast<std::uint64_t>(stam.structure().at(0).len) + 2;
    try {
        stam.goTop();
        const std::uint32_t n = dbf::copyToText(stam, os::native(ziel), dbf::TextFormat::Sdf);
        return os::isFile(ziel) && std::filesystem::file_size(os::native(ziel)) == n * breite + 1;  // and the end mark
    } catch (const dbf::Error&) {
        return false;
    }
}

void stammdatenOpos(const DatevRun& r) {
    if (!dbf::workspace().area(area::PERSDAT).used()) {
        meldung("H3164", {"Die Kundendatei ist nicht geöffnet", "Es wurden keine Stammdaten übergeben"});
        return;
    }
    if (!oposcontOeffnen() || !exclusiveWorkTable(area::OPOS2, "OPOS2") ||
        !exclusiveWorkTable(area::OPOSSTAM, "OPOSSTAM"))
        return;
    dbf::WorkArea& cont = dbf::workspace().area(area::OPOSCONT);
    dbf::WorkArea& opos2 = dbf::workspace().area(area::OPOS2);
    dbf::WorkArea& stam = dbf::workspace().area(area::OPOSSTAM);
    std::vector<std::uint32_t> zeilen;
    if (!stammZeilen(cont, opos2, zeilen)) return;
    std::vector<Protokollzeile> liste;
    for (std::uint32_t recno : zeilen) {
        opos2.goTo(recno);
        liste.push_back({xb::alltrim(fieldText(opos2, "PERSNR")), xb::alltrim(fieldText(opos2, "ADR1")),
                         xb::alltrim(fieldText(opos2, "ORT")), ""});
    }
    const std::string ziel = r.lwziel + "oposstam.txt";
    meldung("H3165", {"Die Daten werden in das Verzeichnis " + ziel + " kopiert", "Bitte etwas Geduld"});
    if (!datei(ziel, opos2, zeilen, stam)) {
        meldung("H3165", {"Die Datei " + ziel + " wurde nicht geschrieben", "Es wurden keine Stammdaten übergeben"});
        return;
    }
    cont.zap();
    cont.close();
    opos2.close();
    stammProtokoll("Übergabe der Stammdaten an OPOS", ziel, liste);
    if (os::isFile(r.lwziel + "oposstam.sdf")) os::deleteFile(r.lwziel + "oposstam.sdf");
    meldung("H3166", {"Die Übergabe OPOS-Stammdaten ist beendet."});
}

}  // namespace

void oposstam(const DatevRun& r) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = "Bearbeitung der OPOS-Stammdaten";
    ds.esca = false;
    try {
        stammdatenOpos(r);
    } catch (const dbf::Error& e) {
        meldung("H3164", {"Die Übergabe der Stammdaten wurde abgebrochen:", e.what(), "Es wurde keine Datei geschrieben"});
    }
    for (int a : {area::OPOS2, area::OPOSCONT, area::OPOSSTAM}) dbf::workspace().area(a).close();
}

}  // namespace veq
