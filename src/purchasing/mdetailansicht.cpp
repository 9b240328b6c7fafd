/*
 * Lays out two constant tables of key names and texts, row by row, on one GetList, adds an OK
 * button and lets ReadGui() run the window. The only state it shares with the caller is
 * DialogState, whose esca flag is carried over unchanged.
 */
#include "purchasing/mdetailansicht.h"

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"

namespace veq {

namespace {

struct Zelle {
    const char* taste;
    const char* text;
};

// Row by row the left and the right key with its text; nullptr where a cell shows nothing.
constexpr Zelle kLinks[] = {
    {"ESC", "= Abbbruch / Ende"}, {"ENTER", "= Bearbeiten"}, {"", ""}, {"Doppelclick", "= Editieren"},
    {"L", "= Löschvormerkung Zeile"}, {"*", "= vorgemerkte Zeilen löschen"}, {"N", "= Neuer Satz"},
    {"S", "= Suche Zeile"}, {"T", "= Textzeile eingeben"}, {"U", "= Seitenumbruch"},
    {"W", "= Löschmarkierung entfernen"}, {"Y", "= Markieren / Mark. entfernen"}, {"", ""},
};
// The position in the table is the row on the screen, so the empty pairs are spacers that keep the
// groups apart. The 13 left entries fill rows 7 to 19, the 17 right ones rows 7 to 23.
constexpr Zelle kRechts[] = {
    {"F1", "= Hilfe"}, {"F5", "= Ausdruck"}, {"F10", "= Details anzeigen"}, {"", ""},
    {"SH F6", "= Übergabe an Office"}, {"SH F7", "= Briefvorlage"}, {"SH F8", "= Übergabe an Mail"},
    {"SH F9", "= Aufruf Internet"}, {"ALT+F10", "= Aufruf Notizzettel"}, {"ALT+F2", "= Aufruf Memodatei Kunden"},
    {"", ""}, {"Sonderzeichen", ""}, {"ALT+172", "= ¼"}, {"ALT+171", "= ½"}, {"ALT+243", "= ¾"},
    {"ALT+155", "= Durchmesserzeichen (ø)"}, {"", ""},
};

}  // namespace

bool mdetailansicht() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H1905";
    const double hzeil = 6, bsp1 = 15, bsp = 50, bsp3 = bsp + 9;
    ui::GetList gl;
    standardFrame(gl, "Anzeige der Bestellungsdetails", "", w.w_rahmtext3, 2);
    auto zelle = [&](double row, double col, const char* t) {
        gl.text(row, col, t).withFont(w.textfont1);
    };
    for (std::size_t n = 0; n < std::size(kLinks); ++n) {
        const double row = hzeil + 1 + static_cast<double>(n);
        zelle(row, 8, kLinks[n].taste);
        // Index 3 is "Doppelclick": its 11 characters from column 8 would run past column 15, so
        // its text starts at 20. A row inserted above it moves this index.
        zelle(row, n == 3 ? 20 : bsp1, kLinks[n].text);
    }
    for (std::size_t n = 0; n < std::size(kRechts); ++n) {
        const double row = hzeil + 1 + static_cast<double>(n);
        zelle(row, bsp, kRechts[n].taste);
        zelle(row, bsp3, kRechts[n].text);
    }
    gl.button(hzeil + 28, 5, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    ds.titelzeile = "Kürzel für die Materialbestellung";
    // Put back after ReadGui(), so that closing the legend, by Esc for instance, does not reach
    // the calling window as its own Esc.
    const bool esca = ds.esca;
    ReadGui(gl, ds.titelzeile);
    ds.esca = esca;
    return true;
}

}  // namespace veq
