/*
 * Lets the user edit the constants of the cash-sale receipt, held in the first record of fikonst4,
 * through a copy in memory. bvfikon opens the table shared, gelesen fills a Formularwerte from the
 * record, and bestaetigt binds the dialog's fields to that copy. Only a confirmed dialog leads on
 * to the record lock and the writing back, so leaving it early changes nothing in the table.
 */
#include "sales/bvfikon.h"

#include <array>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Formularwerte {
    std::string bvfiko1;
    std::array<std::string, 4> bl, nt;
};

// The loops count from 0 but the columns from 1: the stem "BL" with k = 3 gives "BL4".
std::string feldname(const char* stamm, std::size_t k) { return stamm + std::to_string(k + 1); }

Formularwerte gelesen(const dbf::WorkArea& a) {
    Formularwerte f;
    f.bvfiko1 = fieldText(a, "BVFIKO1");
    for (std::size_t k = 0; k < 4; ++k) {
        f.bl[k] = fieldText(a, feldname("BL", k));
        f.nt[k] = fieldText(a, feldname("NT", k));
    }
    return f;
}

bool bestaetigt(Formularwerte& f) {
    Workstation& w = g<Workstation>();
    ui::GetList gl;
    frameTop(gl);
    gl.text(6, 5, "Druck Firma in Kopftext A/J/N");
    gl.get(6 + w.hz, 40, ui::anchor(f.bvfiko1, "BVFIKO1"), "!").withValid(oneOf(f.bvfiko1, "JNA"));
    gl.text(8, 5, "Eingabe von 4 Fußtextzeilen für Blatt 1");
    for (std::size_t k = 0; k < 4; ++k)
        gl.get(9.5 + 1.5 * static_cast<double>(k) + w.hz, 5, ui::anchor(f.bl[k], feldname("BL", k)));
    gl.text(16, 5, "Eingabe von 4 Textzeilen als vorgeschlagener Nachtext");
    for (std::size_t k = 0; k < 4; ++k)
        gl.get(17.5 + 1.5 * static_cast<double>(k) + w.hz, 5, ui::anchor(f.nt[k], feldname("NT", k)));
    frameButtons(gl);
    // `esca` is looked at after the dialog has run, so a confirmation counts only when no escape
    // was noted as well.
    return ReadGuiPGDNunfit(gl, "Firmenkonstanten Barverkauf") && !g<DialogState>().esca;
}

}  // namespace

void bvfikon() {
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Eingabe der Parameter und Fußzeilen für die Kopfseite Barverkauf";
    w.w_rahmtext2.clear();
    DialogState& ds = g<DialogState>();
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = opened.add(area::FIKONST4);
    selectArea(area::FIKONST4);
    if (!netopen("fikonst4", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return;
    a.goTop();
    if (a.eof()) return;
    ds.wnr = "H0440";
    Formularwerte f = gelesen(a);
    if (!bestaetigt(f)) {
        ds.esca = true;
        return;
    }
    // The lock is taken only after the dialog, so it is not held while the user types. If it is
    // refused, the typed values are dropped and the record stays as it was.
    RecordLock lock;
    if (!lock.held()) return;
    a.fieldPut("BVFIKO1", xb::Value(f.bvfiko1));
    for (std::size_t k = 0; k < 4; ++k) {
        a.fieldPut(feldname("BL", k), xb::Value(f.bl[k]));
        a.fieldPut(feldname("NT", k), xb::Value(f.nt[k]));
    }
    a.commit();
}

}  // namespace veq
