// The letterhead page of the firm constants editor: twenty lines of the one-record
// table PSFIRMA, edited as copies and written on OK, then copied with its index into
// the list folder, where the report forms read it.
#include <array>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "frame/fikoerf.h"
#include "frame/fikohelp.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "tables/stamsatz.h"

namespace veq {

namespace {

std::string kopfField(int n) { return "FIKOPF" + std::to_string(n); }

// The copy in list folder `folder` and its index on LINK; false when the copy is held
// elsewhere. The source is closed afterwards: the copy takes its work area for the index.
bool copyToListFolder(dbf::WorkArea& source, const std::string& folder) {
    const std::string target = os::native(netpath("psfirma", folder));
    dbf::WorkArea* copy = nullptr;
    try {
        source.copyTo(target + ".dbf");
        source.close();
        copy = &dbf::workspace().select(area::PSFIRMA);
        if (!netopen("psfirma", "E", 0, g<Network>().netdf, folder) || !copy->used()) return false;
        indexLetterhead(*copy, folder);
        copy->close();
        return true;
    } catch (const dbf::Error&) {
        if (copy) copy->close();
        return false;
    }
}

}  // namespace

void fikokopf(const std::string& actpfad) {
    dbf::WorkArea& a = dbf::workspace().select(area::PSFIRMA);
    a.close();
    if (!netopen("psfirma", "E", 0, g<Network>().netdf, actpfad) || !a.used()) {
        a.close();
        return;
    }
    std::array<std::string, 21> kopf;  // 1 to 20
    for (int n = 1; n <= 20; ++n) kopf[n] = xb::padr(a.eof() ? std::string() : a.fieldGet(kopfField(n)).text(), 150);

    g<Workstation>().w_rahmtext1 = "Erfassung Firmenkopf für Reports";
    g<Workstation>().w_rahmtext2 = "";
    g<DialogState>().wnr = "H0401";
    g<DialogState>().titelzeile = "Erfassung Firmenkonstanten (2)";
    ui::GetList gl;
    fiko::frameStart(gl);
    const double ay = 0.3;
    int k = 0;
    for (int n = 1; n <= 20; ++n) {
        if (n == 6) continue;
        gl.get(7 + k + ay * k + g<Workstation>().hz, 5, ui::anchor(kopf[n], xb::lower(kopfField(n))));
        ++k;
    }
    gl.text(32.5, 5, "Text klein für Absenderzeile");
    gl.get(34 + g<Workstation>().hz, 5, ui::anchor(kopf[6], "fikopf6"));
    const double row = g<Workstation>().wrow - 1;
    okCancelButtons(gl, row, 30);
    closingText(gl);
    g<DialogState>().lStatus = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    if (!g<DialogState>().lStatus) {
        zuneu(area::PSFIRMA);
        g<DialogState>().esca = true;
        return;
    }
    std::map<int, std::string> lines;
    for (int n = 1; n <= 20; ++n) lines[n] = kopf[n];
    writeOpenLetterhead(a, actpfad, lines);
}

std::array<std::string, 21> letterheadLines(const std::string& actpfad) {
    std::array<std::string, 21> kopf;
    dbf::WorkArea& a = dbf::workspace().select(area::PSFIRMA);
    a.close();
    if (!os::isFile(netpath("psfirma", actpfad) + ".DBF") ||
        !netopen("psfirma", "S", 0, g<Network>().netdf, actpfad) || !a.used()) {
        a.close();
        return kopf;
    }
    a.goTop();
    for (int n = 1; n <= 20; ++n) kopf[n] = a.eof() ? std::string() : xb::rtrim(a.fieldGet(kopfField(n)).text());
    a.close();
    return kopf;
}

bool writeLetterhead(const std::string& actpfad, const std::map<int, std::string>& lines) {
    dbf::WorkArea& a = dbf::workspace().select(area::PSFIRMA);
    a.close();
    const std::string file = netpath("psfirma", actpfad) + ".DBF";
    if (!os::isFile(file)) dbf::Table::create(os::native(file), st28());
    if (!netopen("psfirma", "E", 0, g<Network>().netdf, actpfad) || !a.used()) {
        a.close();
        return false;
    }
    a.goTop();
    return writeOpenLetterhead(a, actpfad, lines);
}

bool writeOpenLetterhead(dbf::WorkArea& a, const std::string& actpfad, const std::map<int, std::string>& lines) {
    // A table without its record gets one: the letterhead is entered here first.
    if (a.eof() && !a.appendBlank()) {
        zuneu(area::PSFIRMA);
        return false;
    }
    for (const auto& [n, line] : lines) a.fieldPut(kopfField(n), xb::Value(line));
    a.fieldPut("LINK", "1");
    a.commit();
    renewLetterheadIndexes(a, actpfad);
    // Written elsewhere, it is copied into this program's list folder, where the forms
    // read it; written there (the letterhead of a new installation), into the shared
    // list folder, where the other workstations find it.
    const Folders& f = g<Folders>();
    const std::string copyTo = actpfad != f.alpfad ? f.alpfad : f.korvalpfad != f.alpfad ? f.korvalpfad : "";
    bool copied = true;
    if (!copyTo.empty() && !copyToListFolder(a, copyTo)) {
        copied = false;
        nbox(g<Messages>().wz, "H0401", 2,
             {"Der Firmenkopf konnte nicht in den Listenordner kopiert werden",
              "Die Datei wird an einem anderen Arbeitsplatz benutzt"});
    }
    zuneu(area::PSFIRMA);
    return copied;
}

}  // namespace veq
