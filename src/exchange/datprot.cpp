#include "exchange/datprot.h"

#include <algorithm>
#include <map>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/changegroup.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "masters/masterlist.h"
#include "os/filetools.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/artikellayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Line {
    std::uint32_t recno;
    std::string vorblock, block;
};

// The lines of DATPROT in the order of the file, without those marked deleted.
std::vector<Line> protocolLines() {
    dbf::WorkArea& prot = dbf::workspace().area(area::DATPROT);
    std::vector<Line> out;
    const int order = prot.order();
    prot.setOrder(0);
    for (prot.goTop(); !prot.eof(); prot.skip(1))
        if (!prot.deleted())
            out.push_back({static_cast<std::uint32_t>(prot.recno()), xb::alltrim(prot.fieldGet("VORBLOCK").text()),
                           xb::rtrim(prot.fieldGet("BLOCK").text())});
    prot.setOrder(order);
    return out;
}

bool headerKind(const std::string& key, const char* kind) {
    const std::size_t n = std::char_traits<char>::length(kind);
    if (key.compare(0, n, kind) != 0 || key.size() <= n) return false;
    const char next = key[n];
    return next != 'A' && next != 'B';  // "V" + date, never "VA…"/"VB…"
}

bool endsWith(const std::string& s, const std::string& tail) {
    return !tail.empty() && s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string dateText() { return xb::dtoc(g<Session>().arbdatum); }

}  // namespace

ProtocolPage datanormProtocol() {
    ProtocolPage page;
    page.lines = {"Einleseprotokoll vom:  " + dateText(), " ", " "};
    const std::vector<Line> lines = protocolLines();
    // A run's event lines come before its three header lines, which the run writes last.
    std::size_t from = 0;
    bool anyRun = false;
    // `always`: the list keeps its title when the run has no line of its kind.
    auto list = [&](const std::vector<const Line*>& events, char kind, const char* title, int blanks, bool always) {
        std::vector<const Line*> of;
        for (const Line* l : events)
            if (l->vorblock[0] == kind) of.push_back(l);
        if (of.empty() && !always) return;
        for (int i = 0; i < blanks; ++i) page.lines.push_back(" ");
        page.lines.push_back(title);
        std::stable_sort(of.begin(), of.end(), [](const Line* a, const Line* b) { return a->vorblock < b->vorblock; });
        for (const Line* l : of) {
            page.lines.push_back(l->block);
            page.printed.push_back(l->recno);
        }
    };
    auto lists = [&](const std::vector<const Line*>& events) {
        list(events, 'W', "Liste der nicht übernommenen Warengruppen ", 2, true);
        list(events, 'R', "Liste der nicht gefundenen Rabattgruppen ", 4, true);
        list(events, 'X', "Liste der geänderten Artikelnummern", 4, true);
        list(events, 'L', "Liste der gelöschten Artikelnummern", 4, true);
        // What the import read otherwise than the file had it, or left out.
        list(events, 'H', "Hinweise zum Einlesen", 4, false);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!headerKind(lines[i].vorblock, "V")) continue;
        const std::string dat = lines[i].vorblock.substr(1);
        if (anyRun) page.lines.insert(page.lines.end(), {" ", " "});
        anyRun = true;
        page.lines.push_back(lines[i].block);
        page.printed.push_back(lines[i].recno);
        for (const char* kind : {"VA", "VB"}) {
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                if (lines[j].vorblock == kind + dat) {
                    page.lines.push_back(lines[j].block);
                    page.printed.push_back(lines[j].recno);
                    break;
                }
        }
        std::vector<const Line*> events;
        for (std::size_t j = from; j < i; ++j) {
            const std::string& k = lines[j].vorblock;
            if (!k.empty() && std::string("WRXLH").find(k[0]) != std::string::npos && endsWith(k, dat))
                events.push_back(&lines[j]);
        }
        lists(events);
        from = i + 1;
    }
    if (!anyRun) {
        page.lines.insert(page.lines.end(), {" ", " ", " "});
        lists({});
    }
    return page;
}

ProtocolPage reorganisationProtocol() {
    ProtocolPage page;
    page.lines = {" ", " ", "Liste der Reorganisationsfehler vom:  " + dateText(), "  "};
    for (const Line& l : protocolLines()) page.lines.push_back(l.block);
    return page;
}

bool pprot(const std::string& al_zeile, const std::string& kopf) {
    dbf::Workspace& ws = dbf::workspace();
    const int selected = ws.selected();
    dbf::WorkArea& out = ws.select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("ZEILE", xb::Value(al_zeile));
    if (out.hasField("KOPF")) out.fieldPut("KOPF", xb::Value(kopf));
    ws.select(selected);
    return true;
}

bool datprot1(const std::string& protform) {
    dbf::Workspace& ws = dbf::workspace();
    struct Close {
        ~Close() {
            dbf::workspace().area(area::PRINT_LINES).close();
            aufzu(area::DATPROT);
        }
    } close;
    if (!openListTable(area::PRINT_LINES, "PDATPROT", &pdatprotstruct)) return true;
    ws.area(area::PRINT_LINES).zap();
    ws.select(area::DATPROT);
    const ProtocolPage page = protform == "R" ? reorganisationProtocol() : datanormProtocol();
    const std::string kopf = letterheadLine();
    for (const std::string& l : page.lines) pprot(l, kopf);
    ws.select(area::PRINT_LINES);
    if (!leerpruefe()) return true;
    ws.area(area::PRINT_LINES).close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    if (protform == "R") {
        po.ctarget = "Reorganisationsprotokoll";
        po.cbetreff = po.ctarget;
        if (!os::isFile(xb::alltrim(po.rrwpfad) + "REORGPROT.rrw")) return true;
        rrdruck("REORGPROT", "R");
        return true;
    }
    po.ctarget = "Datanormprotokoll";
    // The lines leave the protocol only once the printout exists.
    if (!rrdruck("DATPROT", "R") || page.printed.empty()) return true;
    dbf::WorkArea& prot = ws.area(area::DATPROT);
    try {
        dbf::ChangeGroup change({&prot});
        for (std::uint32_t recno : page.printed) {
            prot.goTo(recno);
            prot.deleteRecord();
        }
        change.commit();
    } catch (const dbf::Error& e) {
        g<DialogState>().wnr = "H4200";
        nbox(g<Messages>().wz, "H4200", 2, {"Das Protokoll wurde gedruckt, die Zeilen bleiben gespeichert:", e.what()});
    }
    return true;
}

void datprot() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Ausgabeprotokoll der Datenübernahme(n) seit";
    w.w_rahmtext2 = "der letzten Protokollierung";
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::DATPROT).close();
    if (!netopen("DATPROT", "E", 1, g<Network>().netdf, g<Folders>().veqpfad, {"DATPROT"}, "H")) return;
    struct Close {
        ~Close() { dbf::workspace().area(area::DATPROT).close(); }
    } close;
    ds.wnr = "H4200";
    ds.esca = false;
    std::string protform = "D";
    ds.titelzeile = "Ausgabe der Protokolldatei";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Protokollart D/R");
    gl.get(10 + w.hz, 30, ui::anchor(protform, "protform"), "!").withValid(oneOf(protform, "DR"));
    frameButtons(gl);
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return;
    }
    ws.select(area::DATPROT);
    datprot1(protform);
}

}  // namespace veq
