/*
 * Lets the user edit the screen settings of one workstation: fonts, colours, sizes, waiting times
 * and button layout. hfarbsele reads V801 from FIKONST7, finds or creates the wfenster record for
 * the current mapp, and binds most inputs straight to that record's fields. Once the mask is
 * accepted, the values go into the shared state read through g<>(), and V801 is written back last.
 * wfensterNeu fills a new record, and colorliste shows the colour numbers on demand.
 */
#include "frame/hfarbsele.h"

#include <string>

#include "common/dialogkit.h"
#include "common/drives.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/vorgaben.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

dbf::WorkArea& areaOf(int n) { return dbf::workspace().area(n); }


// A rule that accepts the record field's value within [lo, hi].
ui::Rule fieldWithin(dbf::WorkArea& a, std::string field, double lo, double hi) {
    // The rule keeps a reference to the work area and reads the field anew at each check, so the
    // area must outlive the mask; the field name is copied. Both bounds are accepted: for WCOL
    // with 100 and 210, 210 passes and 211 does not.
    return [&a, field, lo, hi] {
        const double v = fieldNumber(a, field);
        return v >= lo && v <= hi;
    };
}

// The standard frame and header of both pages.
void frame(ui::GetList& list, const std::string& caption) {
    // The header draws wnr as it stands at this moment, so the caller sets it beforehand.
    g<StartUp>().ovar = "ostatic1";
    windowFrame(list).withColours(std::nullopt, g<Workstation>().color2).withId("oStatic1");
    list.text(2, 5, "Systemanpassung      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    list.text(3, 5, "Einstellung von Farben, Auflösungen und Variablen      ")
        .withFont(g<Workstation>().textfont1)
        .withColours(g<Workstation>().color1, g<Workstation>().color2);
    list.text(4, 5, g<Workstation>().w_rahmtext3 + "      ").withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
    list.text(g<Workstation>().frow, g<Workstation>().fcol, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
    // Without a caption, row 6.5 stays free for the caller's own text, as the test page needs.
    if (!caption.empty()) list.text(6.5, 105, caption).withFont(g<Workstation>().textfont1);
}

}  // namespace

// Gives a freshly added record its starting values; the record must be current and writable.
// Fields the table lacks are passed over, so tables of different layouts can be filled, and fields
// not named here keep what they hold.
void wfensterNeu(dbf::WorkArea& a, double app) {
    auto n = [&a](std::string_view f, double v, int scale = 0) {
        if (a.hasField(f)) a.fieldPut(f, xb::Value(v, scale));
    };
    auto t = [&a](std::string_view f, std::string_view v) {
        if (a.hasField(f)) a.fieldPut(f, xb::Value(std::string(v)));
    };
    n("APP", app);
    t("W_TITEL", "VEQ-Service");
    n("WROW", 40);
    n("WCOL", 200);
    n("WROWPOPUP", 120);
    n("WCOLPOPUP", 5);
    n("WROWMSG", 120);
    n("WCOLMSG", 5);
    t("TEXTFONT", "9.Arial");
    t("TEXTFONT1", "9.Arial fett");
    t("FELDFONT", "10.Tahoma");
    t("TABFONT", "10.Tahoma");
    // All twenty colours are zeroed first and the exceptions set afterwards; the other way round
    // would wipe them out.
    for (int c = 1; c <= 20; ++c) n("COLOR" + std::to_string(c), 0);
    n("COLOR1", 1);
    n("COLOR3", 2);
    n("COLOR4", 1);
    n("COLOR5", 7);
    n("COLOR11", 1);
    n("COLOR17", 7);
    n("COLOR18", 7);
    n("HV", 1);
    n("I", 2);
    n("DF", 1);
    n("WINX", 1440);
    n("WINY", 800);
    n("PWARTEZEIT", 1);
    n("MWARTEZEIT", 1);
    n("BUTTON1", 16);
    n("BUTTON2", 20);
}

// Shows the list of colour numbers and returns true however it is closed. The numbers are those to
// be typed into the colour fields, whose rules also take -5 to -1, which are not listed here.
bool colorliste() {
    g<DialogState>().wnr = "S0231";
    ui::GetList list;
    list.text(1, 50, g<DialogState>().wnr).withFont(g<Workstation>().textfont1);
    list.text(2, 5, "Zulässige Farben").withFont(g<Workstation>().textfont1);
    const char* left[] = {" 0  weiß", " 1  schwarz", " 2  blau", " 3  rot", " 4  pink", " 5  grün", " 6  cyan", " 7  gelb"};
    const char* right[] = {"14 braun",     "15 blassgrau",  " 8  grau",     " 9 blassblau",
                           "10 blassrot",  "11 blasspink",  "12 blassgrün", "13 blasscyan"};
    // Both columns are read with the same r, so each array needs eight texts; row 0 shows 0 beside
    // 14.
    for (int r = 0; r < 8; ++r) {
        list.text(4 + r, 5, left[r]).withFont(g<Workstation>().textfont1);
        list.text(4 + r, 25, right[r]).withFont(g<Workstation>().textfont1);
    }
    list.button(14, 0, "OK", ui::ends(6), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    ReadGui(list, g<DialogState>().titelzeile);
    return true;
}

void hfarbsele() {
    auto& ws = dbf::workspace();
    g<DialogState>().wnr = "H0470";
    // A local object that lives until the function ends, so its destructor runs on every return
    // below.
    const KeepSelected keep;

    ws.select(area::FIKONST7);
    if (!netopen("FIKONST7", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
        areaOf(area::FIKONST7).close();
        return;
    }
    // Cut or padded to one character to suit the one-character input below. The table is closed
    // again at once and reopened for writing after the mask, so it isn't held open while the user
    // types.
    std::string geringbs = xb::padr(areaOf(area::FIKONST7).fieldGet("V801").text(), 1);
    areaOf(area::FIKONST7).close();

    // A wfenster.dbf in the local folder takes precedence over the one in stpfad. The choice is
    // kept in the shared fensterpfad.
    g<Folders>().fensterpfad = os::isFile(g<Folders>().localpfad + "wfenster.dbf") ? g<Folders>().localpfad : g<Folders>().stpfad;
    ws.select(area::WFENSTER);
    dbf::WorkArea& w = areaOf(area::WFENSTER);
    // If the table can't be opened, the whole mask is skipped and the code below writes V801 back
    // as it was read.
    if (netopen("wfenster", "S", 1, g<Network>().netdf, g<Folders>().fensterpfad, {"wfenster"})) {
        // No record for this mapp yet: one is added and filled with the defaults under the same
        // number.
        if (!w.seek(xb::Value(g<Network>().mapp, 0))) {
            if (!addrec()) {
                return;
            }
            wfensterNeu(w, g<Network>().mapp);
        } else {
            if (!reclock()) {
                return;
            }
            // An existing record is changed only after it has been locked, and just its blank
            // fonts are filled; chosen ones stay.
            for (auto [f, def] : {std::pair{"TEXTFONT", "9.Arial"}, {"TEXTFONT1", "9.Arial fett"}, {"FELDFONT", "10.Tahoma"}})
                if (xb::alltrim(w.fieldGet(f).text()).empty()) w.fieldPut(f, xb::Value(std::string(def)));
        }
        // A new record or filled-in fonts are written before the mask opens, so leaving the mask
        // doesn't take them back.
        w.commit();
        const bool hasMemo = w.hasField("MEMOFONT");
        // The table may have no MEMOFONT field, so this font is edited in a padded variable,
        // starting from the workstation's value in that case.
        std::string memofontdf = xb::padr(hasMemo ? w.fieldGet("MEMOFONT").text() : g<Workstation>().memofont, 30);
        const std::string titel = xb::padr(w.fieldGet("W_TITEL").text(), 40);
        g<DialogState>().titelzeile = "Einstellungen der Bildschirmvariablen für " + titel + "   ";

        ui::GetList list;
        frame(list, "Einstellung der Bildschirmvariablen für " + titel);
        const double hz = g<Workstation>().hz;
        auto label = [&list](double row, double col, const std::string& t) { list.text(row, col, t); };
        // Binds an input directly to a field of the record, hz rows below the label's row, and
        // returns the item so that rules and popups can be chained.
        auto field = [&](double row, double col, const std::string& f) -> ui::Item& {
            return list.get(row + hz, col, ui::fieldAnchor(w, f));
        };
        label(6.5, 5, "Schriftart Text");
        field(6.5, 31, "TEXTFONT").withFontPopup();
        label(8, 5, "Schriftart Text Fett");
        field(8, 31, "TEXTFONT1").withFontPopup();
        label(9.5, 5, "Schriftart Eingabe");
        field(9.5, 31, "FELDFONT").withFontPopup();
        label(11, 5, "Schriftart Tabelle");
        field(11, 31, "TABFONT").withFontPopup();
        label(12.5, 5, "Schriftart Memofeld");
        list.get(12.5 + hz, 31, ui::anchor(memofontdf, "memofontdf")).withFontPopup();
        label(14, 5, "Spaltenzahl");
        field(14, 31, "WCOL").withValid(fieldWithin(w, "WCOL", 100, 210));
        label(14, 60, "Zeilenzahl");
        field(14, 91, "WROW").withValid(fieldWithin(w, "WROW", 35, 42));
        label(15.5, 5, "Bildschirm Höhe (Pixel)");
        field(15.5, 31, "WINY");
        label(15.5, 60, "Bildschirm Breite");
        field(15.5, 91, "WINX");
        label(17.5, 5, "Farbeinstellungen");
        const char* colourLabels[] = {"Textfarbe (VG)",      "Texthintergrund (HG)", "Text aktives Feld",
                                      "HG aktives Feld",     "Text nichtakt. Feld",  "HG nichtaktives Feld",
                                      "Browsefeld ungerade", "Browsefeld gerade",    "Text Meldebox",
                                      "HG Meldebox"};
        // Paired with colourLabels by position, so the two lists must be changed together. COLOR5
        // comes before COLOR4 because the fourth label, "HG aktives Feld", belongs to COLOR5.
        const char* colourFields[] = {"COLOR1", "COLOR2", "COLOR3", "COLOR5", "COLOR4",
                                      "COLOR6", "COLOR7", "COLOR8", "COLOR9", "COLOR10"};
        for (int k = 0; k < 10; ++k) {
            // k / 2 is a whole-number division, which puts two fields on each row: k = 4 and k = 5
            // both land on row 22, the odd one on the right.
            const double row = 19 + 1.5 * (k / 2);
            const bool rightSide = k % 2 == 1;
            label(row, rightSide ? 60 : 5, colourLabels[k]);
            field(row, rightSide ? 91 : 31, colourFields[k]).withValid(fieldWithin(w, colourFields[k], -5, 15));
        }
        label(26.5, 5, "Wartezeit Druck");
        field(26.5, 31, "PWARTEZEIT").withPicture("99");
        label(26.5, 60, "Wartezeit Meldetext");
        field(26.5, 91, "MWARTEZEIT").withPicture("99").withValid([&w] { return fieldNumber(w, "MWARTEZEIT") < 20; });
        g<FrameState>().multical = xb::padr(g<FrameState>().multical, 1);
        label(28, 5, "Multiple Module");
        // This input and the next are bound to variables, not to the wfenster record; the rules
        // accept only the capital letters named in them.
        list.get(28 + hz, 31, ui::anchor(g<FrameState>().multical, "multical"), "!").withValid([] {
            return g<FrameState>().multical == "J" || g<FrameState>().multical == "N";
        });
        label(28, 60, "Geringe Auflösung J/N");
        list.get(28 + hz, 91, ui::anchor(geringbs, "geringbs"), "!").withValid([&geringbs] {
            return geringbs == "J" || geringbs == "N" || geringbs == "X";
        });
        label(29.5, 5, "Buttongröße F");
        field(29.5, 31, "BUTTON1").withValid(fieldWithin(w, "BUTTON1", 14, 18));
        label(29.5, 60, "Buttongröße SH F");
        // The lower bound is whatever BUTTON1 holds when the rule runs: with 16 there, 16 to 22
        // are accepted.
        field(29.5, 91, "BUTTON2").withValid([&w] {
            const double v = fieldNumber(w, "BUTTON2");
            return v >= fieldNumber(w, "BUTTON1") && v <= 22;
        });
        label(31, 5, "Abstand zw. Buttons");
        field(31, 31, "HV").withValid(fieldWithin(w, "HV", 1, 4));
        label(31, 60, "Höhersetzung Buttons");
        field(31, 91, "VV").withValid(fieldWithin(w, "VV", 0, 2));
        label(32.5, 5, "Farbe Startbildschirm");
        field(32.5, 31, "BSFARBE");
        label(32.5, 60, "Schrift Startbildschirm");
        field(32.5, 91, "BSFONT").withFontPopup();
        // COLOR13 stands for the whole group COLOR11 to COLOR18; a table without it gets no second
        // colour block.
        if (w.hasField("COLOR13")) {
            list.text(17.5, 105, "Farbeinstellungen Vergleichsauftrag");
            for (int k = 0; k < 8; ++k) {
                const double row = 19 + 1.5 * (k / 2);
                const bool rightSide = k % 2 == 1;
                // Here the field number simply follows k: k = 3 gives COLOR14 on row 20.5 at the
                // right, under the fourth label.
                const std::string f = "COLOR" + std::to_string(11 + k);
                label(row, rightSide ? 145 : 105, colourLabels[k]);
                field(row, rightSide ? 176 : 136, f).withValid(fieldWithin(w, f, -5, 15));
            }
        }
        // Position and size of the buttons come from the loaded workstation state, not from the
        // record being edited, so new values don't move them while this mask is open.
        const double buttonRow = g<Workstation>().wrow - 1 - g<Workstation>().vv;
        // eingabe() runs before the dialog is ended with 6. The handler of "Farben" ends nothing,
        // so the mask stays open behind the colour list.
        list.button(buttonRow, 0, "OK", [](ui::Dialog& d) {
                eingabe();
                d.end(6);
            }, g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1).withColours(g<Workstation>().color1, g<Workstation>().color2);
        list.button(buttonRow, g<Workstation>().button1 + g<Workstation>().hv, "Farben", [](ui::Dialog&) { colorliste(); }, g<Workstation>().button1, 1)
            .withFont(g<Workstation>().textfont1)
            .withColours(g<Workstation>().color1, g<Workstation>().color2);

        // Leaving the mask this way skips everything below: the fonts in the workstation state,
        // V801 and bs1280 stay as they were.
        if (!ReadGuiPGDN(list, g<DialogState>().titelzeile)) {
            w.close();
            return;
        }
        // The fields are padded with blanks, which must not become part of the font names.
        for (auto [f, var] : {std::pair{"FELDFONT", &g<Workstation>().feldfont}, {"TEXTFONT", &g<Workstation>().textfont},
                              {"TEXTFONT1", &g<Workstation>().textfont1}, {"TABFONT", &g<Workstation>().tabfont}})
            *var = xb::alltrim(w.fieldGet(f).text());
        if (hasMemo) w.fieldPut("MEMOFONT", xb::Value(memofontdf));

        if (g<FrameState>().istest4) {
            // The blanks cut from the title are put back behind it, so the text keeps its length:
            // for "VEQ-Service" in 40 places, 4 + 29 blanks follow.
            std::string t = "Einstellungen der Test-Bildschirmvariablen für " + xb::rtrim(titel) + "    " +
                            std::string(xb::len(titel) - xb::len(xb::rtrim(titel)), ' ');
            ui::GetList test;
            frame(test, {});
            test.text(6.5, 5, "Folgende Variable nur in der Testphase sichtbar");
            double row = 8;
            test.text(row, 5, "DF");
            test.get(row + hz, 31, ui::fieldAnchor(w, "DF"));
            // row is raised inside the call, and the input in the next statement uses the raised
            // value; FA1 and its input belong to 9.5.
            test.text(row += 1.5, 5, "FA1");
            // fa1, frow and fcol are edited in the workstation state itself, whereas DF, LEFT1 to
            // LEFT4 and the W fields belong to the record.
            test.get(row + hz, 31, ui::anchor(g<Workstation>().fa1, "fa1", 1), "9.9").withValid([] { return g<Workstation>().fa1 >= 0.5 && g<Workstation>().fa1 <= 1.5; });
            test.text(row += 1.5, 5, "Frow");
            test.get(row + hz, 31, ui::anchor(g<Workstation>().frow, "frow"));
            test.text(row += 1.5, 5, "Fcol");
            test.get(row + hz, 31, ui::anchor(g<Workstation>().fcol, "fcol"));
            // Without the LEFT fields the row isn't raised, so the lines below move up. With them,
            // the four inputs stand at columns 31, 41, 51 and 61.
            if (w.hasField("LEFT1")) {
                test.text(row += 1.5, 5, "Left 1-4");
                for (int k = 0; k < 4; ++k) test.get(row + hz, 31 + 10 * k, ui::fieldAnchor(w, "LEFT" + std::to_string(k + 1)));
            }
            test.text(row += 1.5, 5, "Vergrößerungsfaktor");
            test.text(row += 1.5, 5, "Horizontal (Spalten)");
            test.get(row + hz, 31, ui::fieldAnchor(w, "WX"), "9.99").withValid(fieldWithin(w, "WX", 1, 1.5));
            test.text(row += 1.5, 5, "Vertikal (Zeilen)");
            test.get(row + hz, 31, ui::fieldAnchor(w, "WY"), "9.99").withValid(fieldWithin(w, "WY", 1, 1.5));
            test.text(row += 1.5, 5, "Versch. Spalten  abs.");
            test.get(row + hz, 31, ui::fieldAnchor(w, "WX1"), "99").withValid(fieldWithin(w, "WX1", -20, 99));
            test.text(row += 1.5, 5, "Versch. Zeilen absolut");
            test.get(row + hz, 31, ui::fieldAnchor(w, "WY1"), "99").withValid(fieldWithin(w, "WY1", -5, 10));
            if (!ReadGuiPGDN(test, t)) {
                w.close();
                return;
            }
        }
        // wfensterlese() takes no work area, so the right one is selected first, and w must stay
        // open until the waiting times have been read.
        ws.select(area::WFENSTER);
        wfensterlese();
        g<Messages>().wz = fieldNumber(w, "MWARTEZEIT");
        g<Messages>().pwz = fieldNumber(w, "PWARTEZEIT");
        // Always four more than the message waiting time: an MWARTEZEIT of 1 gives 5.
        g<StartUp>().wlang = g<Messages>().wz + 4;
        w.close();
    }

    ws.select(area::FIKONST7);
    if (!netopen("FIKONST7", "S", 0, g<Network>().netdf, g<Folders>().stpfad)) {
        areaOf(area::FIKONST7).close();
        return;
    }
    // V801 is written only under a record lock. If the lock fails, the stored value stays, but
    // bs1280 below still follows the input for the running program.
    if (reclock()) {
        areaOf(area::FIKONST7).fieldPut("V801", xb::Value(geringbs));
        areaOf(area::FIKONST7).commit();
    }
    areaOf(area::FIKONST7).close();
    // "J" and "X" both switch it on; "N" or a blank leaves it off.
    g<FirmSettings>().bs1280 = geringbs == "J" || geringbs == "X";
}

}  // namespace veq
