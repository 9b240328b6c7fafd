#include "frame/programm.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/typednumber.h"
#include "common/workareas.h"
#include "data/lockedchange.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kListSize = 20;
// A row's running number as typed where the table is held alone (it is then read as a
// number): two places, no sign.
constexpr ui::entry::NumberPlaces kRunningNumber{2, 0, false};

// The seven lists of the program list, each of 20 blank entries.
void blankLists() {
    g<FrameState>().programm.assign(kListSize, std::string(30, ' '));
    g<PrintOptions>().prpfad.assign(kListSize, std::string(70, ' '));
    g<FrameState>().lfde.assign(kListSize, " ");
    g<PrintOptions>().progkenne.assign(kListSize, " ");
    g<PrintOptions>().prtyp.assign(kListSize, "  ");
    g<PrintOptions>().Prendung.assign(kListSize, "    ");
    g<PrintOptions>().pransi.assign(kListSize, " ");
}

// The office settings of a row of type "O1".
void officeFrom(dbf::WorkArea& a) {
    g<Session>().progendung = fieldText(a, "PROGENDUNG");
    g<Session>().progansi = fieldText(a, "PROGANSI");
    g<Session>().progpfad = fieldText(a, "PROGPFAD");
    g<Session>().progtyp = fieldText(a, "PROGTYP");
}

bool isType(dbf::WorkArea& a, std::string_view type) { return xb::eq(fieldText(a, "PROGTYP"), type); }

// One row of the table, as the editor shows it.
struct Row {
    std::string name = std::string(30, ' ');
    std::string path = std::string(90, ' ');
    std::string kenn = " ", lfd = " ", typ = "  ", endung = "    ", ansi = " ";
    std::uint32_t recno = 0;  // the record it came from; 0: none yet
};

// The first nine rows in running-number order, each with its record.
std::array<Row, 9> loadRows(dbf::WorkArea& a) {
    std::array<Row, 9> rows;
    a.goTop();
    for (std::size_t n = 0; n < rows.size() && !a.eof(); ++n, a.skip()) {
        Row& r = rows[n];
        r.name = fieldText(a, "PROGNAME");
        r.path = fieldText(a, "PROGPFAD");
        r.kenn = fieldText(a, "PROGKENN");
        r.lfd = fieldText(a, "LFD");
        r.typ = fieldText(a, "PROGTYP");
        r.endung = fieldText(a, "PROGENDUNG");
        r.ansi = fieldText(a, "PROGANSI");
        r.recno = static_cast<std::uint32_t>(a.recno());
    }
    return rows;
}

void buildDialog(ui::GetList& gl, std::array<Row, 9>& rows, bool shared) {
    standardFrame(gl, "Aufruf externer Programme aus NUVELO", "Einstellung der Programme und der Pfade",
                  g<Workstation>().w_rahmtext3, 1);
    const std::array<double, 5> heads = shared ? std::array<double, 5>{72, 82, 90, 100, 110}
                                               : std::array<double, 5>{92, 101, 107, 115, 126};
    const std::array<double, 5> cols = shared ? std::array<double, 5>{77, 82, 90, 100, 110}
                                              : std::array<double, 5>{96, 101, 107, 114, 126};
    gl.text(4, 22, "Programm / Programmpfad");
    const char* captions[] = {"Kennung", "Lfd.", "Typ", "Endung", "Ansi"};
    for (std::size_t i = 0; i < heads.size(); ++i) gl.text(4, heads[i], captions[i]);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        Row& r = rows[n];
        const double y = 1 + 3.5 * static_cast<double>(n);
        const double row = (5 + y) * g<Workstation>().wy;
        const std::string k = std::to_string(n + 1);
        gl.text(row, 5, "Programm " + k + "   ").withColours(g<Workstation>().color1, g<Workstation>().color2);
        gl.get(row, 22 * g<Workstation>().wx, ui::anchor(r.name, "progname" + k));
        gl.get(row, cols[0] * g<Workstation>().wx, ui::anchor(r.kenn, "progkenn" + k), "!");
        auto& lfd = gl.get(row, cols[1] * g<Workstation>().wx, ui::anchor(r.lfd, "lfd" + k), "99");
        if (!shared) lfd.withValid([&r] { return typedNumber(r.lfd, kRunningNumber).has_value(); });
        gl.get(row, cols[2] * g<Workstation>().wx, ui::anchor(r.typ, "progtyp" + k));
        gl.get(row, cols[3] * g<Workstation>().wx, ui::anchor(r.endung, "progendung" + k));
        gl.get(row, cols[4] * g<Workstation>().wx, ui::anchor(r.ansi, "progansi" + k), "!")
            .withValid([&r] { return r.ansi == "J" || r.ansi == "N"; });
        gl.get((6.5 + y) * g<Workstation>().wy, 22 * g<Workstation>().wx, ui::anchor(r.path, "progpfad" + k));
    }
    standardButtons(gl);
    gl.text(g<Workstation>().wrow + g<Workstation>().fa1 - 1, 0, "");
}

// The running number as the table keeps it: one digit, "9" for an empty or zero entry.
std::string runningNumber(const std::string& entry, bool checked) {
    if (!checked) return xb::left(xb::alltrim(entry), 1);
    const double v = ui::entry::readNumber(entry, kRunningNumber).value;
    if (v <= 0) return "9";
    if (v > 9) return "9";
    return xb::str(v, 1, 0);
}

void put(dbf::WorkArea& a, const Row& r, bool checkLfd) {
    a.fieldPut("LFD", runningNumber(r.lfd, checkLfd));
    a.fieldPut("PROGPFAD", r.path);
    a.fieldPut("PROGNAME", r.name);
    a.fieldPut("PROGKENN", r.kenn);
    a.fieldPut("PROGTYP", r.typ);
    a.fieldPut("PROGENDUNG", r.endung);
    a.fieldPut("PROGANSI", r.ansi);
}

// After a save the program list and the menu follow the table again: the list as the
// start reads it, and the bar built anew from it, so that every program item starts
// the program its caption names.
void refreshAfterSave() {
    dbf::workspace().area(area::PROGRAMM).close();
    programmlesen();
    rebuildMenuBar();
}

bool editor(bool shared) {
    auto& ws = dbf::workspace();
    g<DialogState>().wnr = "H5700";
    ws.select(area::PROGRAMM);
    if (!shared) ws.current().close();
    if (!ws.current().used()) {
        g<Network>().netstatus = netopen("PROGRAMM", shared ? "S" : "E", 1, g<Network>().netdf, g<Folders>().progpfad1, {"programm"});
    }
    dbf::WorkArea& a = ws.area(area::PROGRAMM);
    if (!a.used()) return true;

    std::array<Row, 9> rows = loadRows(a);
    g<DialogState>().titelzeile = "Programmaufruf";
    g<DialogState>().wnr = "H5200";
    ui::GetList gl;
    buildDialog(gl, rows, shared);
    const bool confirmed = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    if (!confirmed || g<DialogState>().esca || ui::lastKey() == ui::key::Esc) {
        if (!shared) a.close();
        return true;
    }

    // The rows go back as one change: each into the record it was read from (one that
    // another workstation holds keeps its row), a row without one into a new record.
    // Rows beyond the ninth stay as they are. A table held whole elsewhere refuses the
    // new records: then no row is written and the list is not reloaded.
    ws.select(area::PROGRAMM);
    std::vector<std::uint32_t> recnos;
    for (const Row& r : rows)
        if (r.recno != 0) recnos.push_back(r.recno);
    struct Refused {};
    try {
        changeLockedRecords(a, recnos, {}, [&](const std::vector<std::uint32_t>& held) {
            for (const Row& r : rows) {
                if (r.recno == 0) {
                    if (!a.appendBlank()) throw Refused{};
                } else if (std::find(held.begin(), held.end(), r.recno) != held.end()) {
                    a.goTo(r.recno);
                } else {
                    continue;
                }
                put(a, r, !shared);
            }
        });
    } catch (const Refused&) {
        a.close();
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die Programmliste ist an einem anderen Arbeitsplatz gesperrt", "Es wurde nichts gespeichert"});
        return true;
    }
    if (!shared) a.reindex();
    refreshAfterSave();
    if (!shared) {
        ws.select(area::PROGRAMM);
        g<Network>().netstatus = netopen("PROGRAMM", "S", 1, g<Network>().netdf, g<Folders>().progpfad1, {"programm"});
    }
    return true;
}

}  // namespace

bool programmlesen() {
    auto& ws = dbf::workspace();
    g<FrameState>().satznummer = 0;
    blankLists();
    ws.select(area::PROGRAMM);
    if (os::isFile(xb::alltrim(g<Folders>().localpfad) + "programm.dbf")) g<Folders>().progpfad1 = g<Folders>().localpfad;
    else if (os::isFile(xb::alltrim(g<Folders>().stpfad) + "programm.dbf")) g<Folders>().progpfad1 = g<Folders>().stpfad;
    else return false;
    if (!netopen("PROGRAMM", "S", 1, g<Network>().netdf, g<Folders>().progpfad1, {"programm"})) return false;
    dbf::WorkArea& a = ws.area(area::PROGRAMM);
    a.goTop();
    while (!a.eof() && g<FrameState>().satznummer < 10) {
        g<FrameState>().satznummer += 1;
        const auto n = static_cast<std::size_t>(g<FrameState>().satznummer) - 1;
        g<PrintOptions>().prpfad[n] = fieldText(a, "PROGPFAD");
        g<FrameState>().programm[n] = "~" + fieldText(a, "PROGNAME");
        g<FrameState>().lfde[n] = fieldText(a, "LFD");
        g<PrintOptions>().progkenne[n] = fieldText(a, "PROGKENN");
        g<PrintOptions>().Prendung[n] = fieldText(a, "PROGENDUNG");
        g<PrintOptions>().pransi[n] = fieldText(a, "PROGANSI");
        g<PrintOptions>().prtyp[n] = fieldText(a, "PROGTYP");
        if (isType(a, "O1")) officeFrom(a);
        if (isType(a, "M1")) g<PrintOptions>().cprogkenne = fieldText(a, "PROGKENN");
        if (xb::eq(fieldText(a, "PROGKENN"), "A")) g<FrameState>().satznummer -= 1;
        a.skip();
    }
    a.close();
    return true;
}

bool progstart(int n) {
    if (n < 1 || static_cast<std::size_t>(n) > g<PrintOptions>().prpfad.size()) return true;
    const auto i = static_cast<std::size_t>(n) - 1;
    const std::string path = xb::alltrim(g<PrintOptions>().prpfad[i]);
    if (i < g<PrintOptions>().progkenne.size() && xb::eq(g<PrintOptions>().progkenne[i], "H")) {
        g<DialogState>().wnr = "H5001";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Programm kann sich nicht selbst aufrufen"});
        return true;
    }
    if (path.empty()) return true;
    // The stored path names the program file, blanks and all; a path that names no file
    // is read as a command line, quotes keeping blanks inside the program's name. Nothing
    // of the system's own is handed to the program.
    std::string file = path;
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    if (os::isFile(file)) {
        os::launcher().start(file, {}, false);
        return true;
    }
    const std::vector<std::string> parts = os::splitArguments(path);
    if (!parts.empty()) os::launcher().start(parts.front(), {parts.begin() + 1, parts.end()}, false);
    return true;
}

bool progedit() { return editor(false); }
bool xprogedit() { return editor(true); }

}  // namespace veq
