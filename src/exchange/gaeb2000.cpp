#include "exchange/gaeb2000.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/importzeilen.h"
#include "exchange/gaeb2000read.h"
#include "exchange/gaebwrite.h"
#include "lookup/liefsuch.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Gaeb2000Answers {
    std::string antwort1 = "J";
    std::string ansichr = "J", ttj = "J", langtext = "N", lpvk = "N";
    std::string lkz = "  ";
};

void frame(const std::string& wnr) {
    DialogState& ds = g<DialogState>();
    ds.wnr = wnr;
    ds.titelzeile = "Gaeb-Datei einlesen";
}

// "Soll Inhalt des aktuellen Auftrags gelöscht werden": the old lines go only when the
// new ones are written, in the same step.
bool emptyingAsked(Gaeb2000Answers& a) {
    frame("H1998     ");
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(13, 5, "Soll Inhalt des aktuellen Auftrags gelöscht werden");
    gl.get(13 + hz, 58, ui::anchor(a.antwort1, "antwort1"), "!").withValid(oneOf(a.antwort1, "JN"));
    frameButtons(gl);
    DialogState& ds = g<DialogState>();
    const bool confirmed = ReadGui(gl, ds.titelzeile) && !ds.esca;
    if (!confirmed) ds.esca = true;
    return confirmed;
}

bool gaeb2000OptionsConfirmed(Gaeb2000Answers& a) {
    frame("H1998     ");
    const double hz = g<Workstation>().hz;
    SupplierFields supplier;
    ui::GetList gl;
    frameTop(gl);
    gl.text(13, 5, "ANSI-Text J/N");
    gl.get(13 + hz, 30, ui::anchor(a.ansichr, "ansichr"), "!").withValid(oneOf(a.ansichr, "JN"));
    gl.text(14.5, 5, "mit Titeln");
    gl.get(14.5 + hz, 30, ui::anchor(a.ttj, "ttj"), "!").withValid(oneOf(a.ttj, "JN"));
    gl.text(16, 5, "mit Langtext");
    gl.get(16 + hz, 30, ui::anchor(a.langtext, "langtext"), "!").withValid(oneOf(a.langtext, "JN"));
    gl.text(17.5, 5, "Lieferer");
    // A typed code is checked and else chosen in the supplier browse; blank stays blank.
    gl.get(17.5 + hz, 30, ui::anchor(a.lkz, "lkz"), "!!").withValid([&a, &supplier] {
        supplier.lkz = a.lkz;
        lkzsuch1(supplier);
        a.lkz = xb::padr(supplier.lkz, 2);
        refreshRunning();
        return true;
    });
    gl.text(19, 5, "Listenpreis als VK");
    gl.get(19 + hz, 30, ui::anchor(a.lpvk, "lpvk"), "!").withValid(oneOf(a.lpvk, "JN"));
    frameButtons(gl);
    DialogState& ds = g<DialogState>();
    const bool confirmed = ReadGui(gl, ds.titelzeile) && !ds.esca;
    if (!confirmed) ds.esca = true;
    return confirmed;
}

std::vector<std::uint32_t> liveRecords(dbf::WorkArea& doc) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t rec = 1; rec <= doc.recCount(); ++rec) {
        doc.goTo(rec);
        if (!doc.deleted()) out.push_back(rec);
    }
    return out;
}

void read(Vormaske& v, const std::string& file, const Gaeb2000Answers& a) {
    const auto bytes = importInhalt(file, gaeb::kLargestFile);
    if (!bytes) return;
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    const bool emptied = a.antwort1 == "J";
    gaeb::G2000Options options;
    options.ansi = a.ansichr == "J";
    options.titles = a.ttj == "J";
    options.longText = a.langtext == "J";
    options.listPriceAsSale = a.lpvk == "J";
    options.supplier = xb::rtrim(a.lkz);
    const gaeb::D83Result r = gaeb::read2000(*bytes, options, gaeb::targetOf(doc, emptied));
    if (!r.ok()) {
        gaeb::fileRefused(file, r.refusal);
        return;
    }
    if (r.lines.empty()) {
        importAbgelehnt("Die Datei enthält keine Positionen");
        return;
    }
    if (!gaeb::writeLines(doc, r.lines, emptied ? liveRecords(doc) : std::vector<std::uint32_t>{})) return;
    v.satzneu = true;
    gaeb::reportRead(r);
}

}  // namespace

void gaeb2000(Vormaske& v) {
    const F10Frei f10;
    Gaeb2000Answers a;
    if (!emptyingAsked(a)) return;
    frame("H1998     ");
    const auto file = importDatei(g<Folders>().gaebpfad, "*.*", "GAEB-Importdatei auswählen");
    if (!file) return;
    if (!gaeb2000OptionsConfirmed(a)) return;
    ohneSpeicherNichts(*file, [&] { read(v, *file, a); });
}

}  // namespace veq
