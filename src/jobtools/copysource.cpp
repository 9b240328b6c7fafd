#include "jobtools/copysource.h"

#include <filesystem>

#include "common/docnumbers.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "jobs/jobbrowse.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

void sayCopySource(const std::string& helpId, const std::string& line) {
    g<DialogState>().wnr = helpId;
    nbox(g<Messages>().wz, helpId, 1, {line});
}

bool refuse(const std::string& helpId, const std::string& line) {
    sayCopySource(helpId, line);
    g<DialogState>().esca = true;
    return false;
}

// The browse over the jobs with a document of the kind (every job for another letter),
// starting at the top of the short-name order. The job under the cursor is taken unless
// the browse was left with Esc.
bool browseJobs(const std::string& art) {
    dbf::WorkArea& vordat = selectArea(area::VORDAT);
    vordat.setOrder(2);
    if (art == "V" || art == "A" || art == "R") vordat.setFilter(".not. dele() .and. " + art + " <> \"N\"");
    vordat.goTop();
    const JobBrowseLook look{"Anzeige der Aufträge", g<DocumentContext>().wnr3, 2, 120, true, "obrowse2",
                             false, true, false};
    runJobBrowse(look);
    const bool taken = !g<DialogState>().esca && !vordat.eof();
    vordat.setFilter(".not. dele()");
    return taken;
}

}  // namespace

bool isMarked(const dbf::WorkArea& line) { return lineText(line, "M") == g<FirmSettings>().markzeichen; }

void orderByLine() {
    dbf::WorkArea& source = dbf::workspace().area(kSourceArea);
    source.createIndex(os::native(g<Folders>().localpfad + "coptemp.ntx"), "APOS");
    source.goTop();
}

bool numsuch2(SourceJob& s, double nummerdf, const SameDocument& same) {
    DialogState& d = g<DialogState>();
    d.esca = false;
    const int caller = dbf::workspace().selected();
    struct Back {
        int area;
        ~Back() { dbf::workspace().select(area); }
    } back{caller};

    dbf::WorkArea& vordat = selectArea(area::VORDAT);
    if (!vordat.used()) return refuse("H1087", "Auftragsliste nicht geöffnet");
    vordat.setOrder(1);
    if (!recordOfNumber(vordat, kJobNumber, s.nummer2df) && !browseJobs(s.art)) {
        d.esca = true;
        return false;
    }
    s.nummer2df = fieldNumber(vordat, "VORGANG");
    s.kurzname2df = fieldText(vordat, "KURZNAME");
    s.projekt2df = fieldText(vordat, "PROJEKT");
    vordat.setOrder(1);

    if (s.nummer2df == nummerdf && xb::rtrim(s.art) == xb::rtrim(g<DocumentContext>().vor))
        return refuse(same.helpId, same.text);
    const std::string callers = g<Session>().uverz;
    uvsuch(s.art);
    const std::string folder = g<Session>().uverz;
    g<Session>().uverz = callers;
    const std::string name = s.art + wholeNumberCut(s.nummer2df);
    if (!os::isFile(folder + name + ".dbf")) return refuse("H1087", name + " noch nicht erstellt   ");

    dbf::WorkArea& source = selectArea(kSourceArea);
    source.close();
    s.opened.clear();
    try {
        g<Network>().netstatus = netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H");
        if (!g<Network>().netstatus) {
            d.esca = true;
            return false;
        }
        orderByLine();
    } catch (const dbf::Error&) {
        source.close();
        return refuse("H1088", "Quelldatei " + name + " vermutlich defekt ");
    }
    s.opened = name;
    s.hasSupplier = source.hasField("LIEFERER");
    return true;
}

bool openImportTable(const std::string& path) {
    dbf::WorkArea& source = selectArea(kSourceArea);
    source.close();
    const std::string file = os::native(path);
    std::string alias = xb::upper(std::filesystem::path(file).stem().string());
    if (dbf::Workspace& ws = dbf::workspace(); ws.findAlias(alias)) alias = "QUELLE";
    try {
        if (!source.open(file, alias, dbf::OpenMode::ReadOnly))
            return refuse("H9202", "Die Importdatei kann nicht gelesen werden");
        if (!source.hasField("APOS")) {
            source.close();
            return refuse("H9202", "Fehlerhafte Eingabe - keine gültige Importdatei ausgewählt");
        }
        orderByLine();
    } catch (const dbf::Error&) {
        source.close();
        return refuse("H9202", "Die Importdatei ist beschädigt und kann nicht gelesen werden");
    }
    return true;
}

}  // namespace veq
