#include "common/help.h"

#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "os/mailto.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

// Opens `table` with its one index of the same name into the selected area unless a
// table is open there; the answer goes to `netstatus`.
bool ensureOpen(dbf::WorkArea& a, const char* table, const std::string& folder) {
    if (a.used()) return true;
    g<Network>().netstatus = netopen(table, "S", 1, g<Network>().netdf, folder, {table});
    return g<Network>().netstatus && a.used();
}

bool helpLookup(const char* pdfField) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& help = ws.select(area::WHELP);
    if (!ensureOpen(help, "whelp", g<Folders>().hilfenpfad)) {
        return true;
    }
    std::string file = "H9999.pdf";
    const std::string id = xb::alltrim(g<DialogState>().wnr);
    if (!id.empty() && help.orderCount() > 0 && help.seek(xb::Value(id)) && help.hasField(pdfField)) {
        // The file handed over is the one tested: the PDF the record names.
        const std::string named = xb::alltrim(help.fieldGet(pdfField).text()) + ".pdf";
        if (os::isFile(netpath(named, g<Folders>().hilfenpfad))) file = named;
    }
    pdfuebergabe(file);
    return true;
}

}  // namespace

bool helpme() { return helpLookup("PDF"); }
bool helpmectrl() { return helpLookup("PDF2"); }
bool helpmealt() { return helpLookup("PDF3"); }

std::string programPath(std::string_view progpfad) {
    std::string p = xb::alltrim(progpfad);
    if (!p.empty() && p.front() == '"') {
        p.erase(0, 1);
        if (!p.empty() && p.back() == '"') p.pop_back();
    }
    return xb::alltrim(p);
}

bool pdfuebergabe(std::string_view p_wnr) {
    const std::string pdf = netpath(xb::alltrim(p_wnr), g<Folders>().hilfenpfad);
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& programs = ws.select(area::PROGRAMM);
    if (!ensureOpen(programs, "programm", g<Folders>().progpfad1)) {
        return true;
    }
    programs.goTop();
    while (!programs.eof() && xb::rtrim(programs.fieldGet("PROGTYP").text()) != "O5") programs.skip();
    if (programs.eof()) {
        g<Messages>().msg1 = "Office-Programm mit der Kennung O5 nicht vorhanden     ";
        nbox(g<Messages>().wz, p_wnr, 1, {g<Messages>().msg1});
        return true;
    }
    const std::string viewer = programPath(programs.fieldGet("PROGPFAD").text());
    os::launcher().start(viewer, {os::native(pdf)});
    return true;
}

int DC_SpawnURL(std::string_view cUrl, bool, bool lAsync) {
    os::launcher().start("xdg-open", {xb::alltrim(cUrl)}, !lAsync);
    return 1;
}

void SendMailToDefault(std::string_view cTo, std::string_view cCC, std::string_view cSubject,
                       std::string_view cBody, std::string_view) {
    os::MailMessage m;
    if (!xb::alltrim(cTo).empty()) m.to.push_back(xb::alltrim(cTo));
    if (!xb::alltrim(cCC).empty()) m.cc.push_back(xb::alltrim(cCC));
    m.subject = std::string(cSubject);
    m.body = std::string(cBody);
    os::launcher().openUrl(os::mailtoUrl(m));
}

}  // namespace veq
