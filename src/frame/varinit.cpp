/*
 * Fills the program-wide state with first values, lets vorgaben() replace them with what the path
 * table and the firm's tables hold, and then sets the values that must win over both. State is
 * shared through the g<...>() groups, so the order of the assignments decides which value stays. A
 * start whose defaults step failed leaves varinit() early with `esca` set. After a complete step
 * the network values are restored and the report-data version stored in VERSNR is compared with
 * the running one.
 */
#include "frame/varinit.h"

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "common/savedvars.h"
#include "frame/vorgaben.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "xb/date.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

// Joins the words at a fixed step of 15 characters, 255 in all: TITELANFANG, the fourth, starts at
// offset 45, and "E" is followed by 14 blanks. The longest word has 14 characters, so a blank
// still parts it from the next one; a longer word would break that.
std::string m_ausschlussListe() {
    std::string list;
    for (auto w : {"INSGEMEIN", "DIMTEXT", "TEXTZEILE", "TITELANFANG", "PROJEKT", "KUPFERBASIS", "TITELENDE",
                   "RESTZAHLUNG", "SEITENUMBRUCH", "GRUPPENARTIKEL", "NACHTEXT", "PROTEXT", "INSTEXT",
                   "NACHLASS", "LOHN", "E", "LEERZEILE"})
        list += xb::padr(w, 15);
    return list;
}

bool durch() {
    ui::keyboard(155);
    return true;
}

bool altT() {
    ui::keyboard(255);
    return true;
}

// Works out `versnr` anew from `version`, so the caller's text is overwritten: "8.0.720" gives
// "720". The values go into the current record of the selected area and are committed at once.
bool upkorval(std::string& versnr) {
    dbf::WorkArea& a = dbf::workspace().current();
    versnr = xb::right(g<Session>().version, 3);
    a.fieldPut("VERSNR", xb::Value(versnr));
    a.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
    a.commit();
    return true;
}

void varinit() {
    // Text and layout values.
    g<DocumentContext>().fartliste = "A /AB/AT/AV/G /KD/KR/R /L /LI/LV/RP/SR";
    g<Workstation>().frow = 2;
    g<Workstation>().fcol = 150;
    g<Session>().version = "8.0.720";
    g<Session>().stand = "08.05.24";
    g<StartUp>().w_titel = "VEQ-Auftragsbearbeitung - ";
    g<Workstation>().w_rahmtext1.clear();
    g<Workstation>().w_rahmtext2.clear();
    g<DocumentContext>().m_ausschluss = m_ausschlussListe();
    g<Messages>().wz = g<Messages>().pwz = 1;
    g<Workstation>().wrow = 40;
    g<Workstation>().wcol = 200;
    g<StartUp>().wrowpopup = g<StartUp>().wrowmsg = g<Workstation>().wrow;
    g<StartUp>().wcolpopup = g<StartUp>().wcolmsg = g<Workstation>().wcol;
    // The cast cuts 197.5 to 197 underscores; with the blank the line has 198 characters.
    // wfensterlese() builds it again, since `wcol` can change there.
    g<Workstation>().w_rahmtext3 = std::string(static_cast<std::size_t>(g<Workstation>().wcol - 2.5), '_') + " ";
    g<Workstation>().wx = g<Workstation>().wy = 1;
    g<Workstation>().wx1 = g<Workstation>().wy1 = 0;
    g<Workstation>().winx = 1440;
    g<Workstation>().winy = 800;
    g<StartUp>().left = 8;
    g<StartUp>().left1 = g<StartUp>().left2 = g<StartUp>().left3 = g<StartUp>().left4 = 0;
    g<Workstation>().textfont = g<Workstation>().feldfont = "10.Arial";

    g<Workstation>().color1 = 1, g<Workstation>().color2 = 0, g<Workstation>().color3 = 2, g<Workstation>().color4 = 1, g<Workstation>().color5 = 7, g<Workstation>().color6 = 0, g<Workstation>().color7 = 1;
    g<Workstation>().color8 = 15, g<Workstation>().color9 = 1, g<Workstation>().color10 = 3, g<Workstation>().color11 = 3;
    g<Workstation>().color17 = g<Workstation>().color7;
    g<Workstation>().color18 = g<Workstation>().color8;
    g<DialogState>().lStatus = false;
    g<RunState>().wahlarr.assign(30, std::string(15, ' '));
    g<RunState>().wahlmenge.assign(30, 0.0);
    g<DocumentContext>().copymark.assign(100, 0.0);
    g<DocumentContext>().vor = " ";
    g<PrintOptions>().durchlauf = 1;
    g<RunState>().parentproc = 0;
    g<DocumentContext>().tzminus = 0;
    g<DocumentContext>().lpvkdf = " ";
    g<Session>().persnrdf = 0;
    g<PrintOptions>().mitbild = "N";
    g<DocumentContext>().aktauf = true;
    g<RunState>().f1 = 0;
    g<RunState>().lesepause = 0;
    g<Messages>().meldung = 0;
    g<DocumentContext>().mitust = "J";

    // Runtime settings: texts compare by their beginning until the path table is read;
    // two-digit years lie in 1950 to 2049 and dates show them ("dd.mm.yy").
    xb::setExactSetting(false);
    xb::setCenturySetting(false);

    g<StartUp>().farbe1 = "W/B,R/W,N,N,N/W";
    g<DocumentContext>().ancop = g<DocumentContext>().rechcop = g<DocumentContext>().lvzcop = g<DocumentContext>().adruck = false;
    g<DocumentContext>().text1 = " ";
    g<DocumentContext>().zeilentext = std::string(120, '_');
    g<DocumentContext>().mark2 = g<PrintOptions>().rkopie = g<DocumentContext>().kurz = "N";
    g<Network>().netz = true;
    g<RunState>().xfleer = false;
    g<PrintOptions>().hzeil = 7;
    g<RunState>().leertext = " ";
    g<Session>().suchstring = std::string();
    g<DocumentContext>().einkopnr = 1;
    g<DocumentContext>().sksumme = 0;
    g<RunState>().cases = true;
    g<FrameState>().mfilter = "N";
    g<DocumentContext>().lsnummer = std::string(20, ' ');
    g<RunState>().escdel = false;
    g<Session>().arbdatum = xb::Date::today();
    g<PrintOptions>().ausgabe = "PRN     ";
    g<DocumentContext>().art = "CON";
    g<PrintOptions>().druckseite = g<PrintOptions>().druckseit2 = 0;
    g<PrintOptions>().zeile = 10;
    g<Session>().cu = "N";

    // Must follow the first values: keyHelpTexts() already needs `wcol`, and wfensterlese()
    // replaces only what its table has a field for. It also changes some values set above, such as
    // `xfleer`, which it sets to true.
    const bool complete = vorgaben();

    // Only the first switch that is on counts: `istest` and `istest1` together give "8.0.720T",
    // `istest1` alone gives "8.0.720T1". The main title shows the result.
    for (auto [on, suffix] : {std::pair{g<FrameState>().istest, "T"}, {g<FrameState>().istest1, "T1"}, {g<FrameState>().istest2, "T2"},
                              {g<FrameState>().istest3, "T3"}, {g<FrameState>().istest4, "T4"}}) {
        if (on) {
            g<Session>().version += suffix;
            break;
        }
    }
    g<StartUp>().datumdf = g<Session>().arbdatum;
    g<PrintOptions>().datapfad = g<Folders>().alpfad;
    // varinit() answers nothing, so `esca` is the sign left for the caller. The network values,
    // the version check and the last assignments are skipped then.
    if (!complete || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return;
    }

    g<RunState>().pass = true;
    // The mere presence of the file turns `pass` off; what it holds plays no part in that.
    if (os::isFile(g<Folders>().veqpfad + "veqnet.xbm")) {
        g<RunState>().pass = false;
        // The shared data folder's file sets the network values, never any other global.
        restoreVariables(g<Folders>().veqpfad + "veqnet.xbm", veqnetName);
    }
    g<PrintOptions>().geraet = g<PrintOptions>().ausgabe;
    g<PrintOptions>().druckname = std::string(8, ' ');
    dbf::workspace().current().close();

    std::string versnr = xb::right(g<Session>().version, 3);
    if (os::isFile(g<Folders>().localpfad + "versnr.dbf")) {
        // A free area is taken so that the check displaces no table that vorgaben() left open.
        dbf::WorkArea& a = dbf::workspace().select(dbf::workspace().lowestFree());
        if (netopen("VERSNR", "E", 0, g<Network>().netdf, g<Folders>().localpfad)) {
            const std::string versalt = a.fieldGet("VERSNR").text();
            // Compared as numbers, not as text: a stored "719" is below "720" and gets the message
            // and the new stamp, while an equal or higher number changes nothing. When the table
            // cannot be opened, the start goes on without the check.
            if (xb::val(versalt).value < xb::val(versnr).value) {
                g<Messages>().msg1 = "Reportdaten werden auf Version " + versnr + " aktualisiert        ";
                g<DialogState>().wnr = "H9011     ";
                nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
                upkorval(versnr);
            }
        }
        a.close();
    }

    // These have to follow vorgaben(): it cleared `f8ok`, and `plwdf` may now hold the drive typed
    // into the dialog of serverDrive(), which `lwdf` takes over.
    g<DocumentContext>().vorproc = g<DocumentContext>().anproc = g<DocumentContext>().rechproc = g<DocumentContext>().bvt = g<DocumentContext>().sof = false;
    g<DocumentContext>().lwdf = g<Network>().plwdf;
    g<DialogState>().auswahl = 1;
    g<DialogState>().esca = false;
    g<DocumentContext>().art = "CON";
    g<DocumentContext>().neuein = false;
    g<DocumentContext>().vdaterf = false;
    g<Session>().drzahl = 0;
    g<DocumentContext>().f8ok = true;
    g<DocumentContext>().aposmax = 0;
    g<DocumentContext>().usteuer = "J";

    // Only a missing file leads to neudat(), so a table already in the folder is left as it is.
    if (!os::isFile(g<Folders>().impfad + "DATWAHL.DBF")) neudat("DATWAHL", g<Folders>().impfad, "datnamen", "datwahlstruct");
}

}  // namespace veq
