/*
 * Shows the key overview as two columns of fixed texts, in which only the three conversion rows
 * change with the document kind. The kind comes from the shared DocumentContext, the button size
 * and font from Workstation, and the outcome goes back through esca in DialogState. The texts are
 * display only: changing one here does not change what the key does.
 */
#include "editor/detailansicht.h"

#include "data/readgui.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "ui/getlist.h"

namespace veq {

namespace {

// The rows 3 to 29 of the two columns; the rows 5 to 7 of the left one depend on the kind.
constexpr const char* leftColumn[] = {
    "ESC = Abbbruch / Ende", "F1   = Hilfe", nullptr, nullptr, nullptr, "F5   = Ausdruck",
    "F6   = Auftragssumme anzeigen", "F7   = Teilsumme anzeigen", "F8   = Auftragssumme festsetzen",
    "F9   = Pauschalaufschlag", "F10  = Kürzel anzeigen", "A    = Artikelsuche", "B    = Titel",
    "C    = Kupfernotiz", "D    = Dimensionstext", "F    = Textbaustein einlesen", "G    = Gruppenartikel",
    "I     = Insgemeinkostenzuschlag", "", "K    = Zeilen kopieren", "L    = Löschvormerkung Zeile",
    "*    = vorgemerkte Zeilen löschen", "Sonderzeichen", "ALT+172   = ¼", "ALT+171   = ½", "ALT+243   = ¾",
};

constexpr const char* rightColumn[] = {
    "M     = Monteurstunden einlesen", "N     = Neue Zeile eingeben", "O     = Nachlass",
    "P     = Projektkosten", "Q     = Artikeldaten neu einlesen", "R     = Restzahlung",
    "S     = Suchbegriff eingeben", "T     = Textzeile eingeben", "U     = Seitenumbruch",
    "V     = Zeilen verschieben", "W    = Zeile wiederherstellen", "X     = Neuer Minutenpreis",
    "Y     = Zeilen markieren", "Z     = Zulagen einfügen", "ALT+L   = geschützte Leerzeile",
    "ALT+M  = Erfassung Aufmaß", "ALT+U  = Anzeige Umsatz EK zum Auftrag", "ALT+Z  = Anzeige Aufmaß", "",
    "SHIFT+F1  = Schnittstellen (Gaeb/Badplan usw.)", "Doppelclick  = Feld editieren",
    "ENTER  = aktuelle Zeile aufrufen", "", "ALT+155 = Durchmesserzeichen (ø)", "ALT+F10 = Aufruf Notizzettel",
    "ALT+F2   = Aufruf Memodatei Kunden", "ALT+F6   = Aufruf Memodatei Auftrag",
};

}  // namespace

// Starts with the bare key names and replaces those that apply, so the result has three entries
// for whatever kind is passed. "A" gives texts for F3 and F4, "R" for F4 alone, and an unknown
// kind none.
std::vector<std::string> konvertierungstexte(const std::string& vor) {
    std::vector<std::string> t = {"F2", "F3", "F4"};
    const std::string offer = "F2   = Übergabe an Angebot", invoice = "F3   = Übergabe an Rechnung",
                      lvz = "F4   = Übergabe an LVZ";
    if (vor == "V") t = {offer, invoice, lvz};
    if (vor == "A") t = {"F2", invoice, lvz};
    if (vor == "R") t = {"F2", "F3", lvz};
    return t;
}

bool detailansicht() {
    const std::vector<std::string> kind = konvertierungstexte(g<DocumentContext>().vor);
    ui::GetList gl;
    gl.text(1, 1, "Tastaturkürzel");
    int row = 3;
    for (const char* t : leftColumn) {
        // A null entry marks a conversion row: the third entry stands in row 5 and takes kind[0],
        // row 7 takes kind[2]. A line inserted above them shifts the rows, and the 5 must move
        // along.
        gl.text(row, 1, t ? std::string(t) : kind[static_cast<std::size_t>(row - 5)]);
        ++row;
    }
    row = 3;
    // The longer column: its 27 entries end in row 29, directly above the button in row 30.
    for (const char* t : rightColumn) gl.text(row++, 34, t);
    gl.button(30, 0, "OK", ui::ends(6), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    g<DialogState>().titelzeile = "Kürzel für die Auftragsbearbeitung";
    const bool ok = ReadGui(gl, g<DialogState>().titelzeile);
    // esca is set here but not cleared, so a value already true after the dialog stays true.
    if (!ok || g<DialogState>().esca) g<DialogState>().esca = true;
    return true;
}

}  // namespace veq
