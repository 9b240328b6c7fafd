#include "frame/varinit.h"

#include "common/nbox.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/savedvars.h"
#include "frame/vorgaben.h"
#include "os/filetools.h"
#include "tables/neudat.h"
#include "xb/date.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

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

bool upkorval(std::string& versnr) {
    Globals& G = g();
    dbf::WorkArea& a = dbf::workspace().current();
    versnr = xb::right(G.version, 3);
    a.fieldPut("VERSNR", xb::Value(versnr));
    a.fieldPut("DATUM", xb::Value(G.arbdatum));
    a.commit();
    return true;
}

void varinit() {
    Globals& G = g();
    // Text and layout values.
    G.fartliste = "A /AB/AT/AV/G /KD/KR/R /L /LI/LV/RP/SR";
    G.frow = 2;
    G.fcol = 150;
    G.version = "8.0.720";
    G.stand = "08.05.24";
    G.w_titel = "VEQ-Auftragsbearbeitung - ";
    G.w_rahmtext1.clear();
    G.w_rahmtext2.clear();
    G.m_ausschluss = m_ausschlussListe();
    G.wz = G.pwz = 1;
    G.wrow = 40;
    G.wcol = 200;
    G.wrowpopup = G.wrowmsg = G.wrow;
    G.wcolpopup = G.wcolmsg = G.wcol;
    G.w_rahmtext3 = std::string(static_cast<std::size_t>(G.wcol - 2.5), '_') + " ";
    G.wx = G.wy = 1;
    G.wx1 = G.wy1 = 0;
    G.winx = 1440;
    G.winy = 800;
    G.left = 8;
    G.left1 = G.left2 = G.left3 = G.left4 = 0;
    G.textfont = G.feldfont = "10.Arial";

    G.color1 = 1, G.color2 = 0, G.color3 = 2, G.color4 = 1, G.color5 = 7, G.color6 = 0, G.color7 = 1;
    G.color8 = 15, G.color9 = 1, G.color10 = 3, G.color11 = 3;
    G.color17 = G.color7;
    G.color18 = G.color8;
    G.lStatus = false;
    G.wahlarr.assign(30, std::string(15, ' '));
    G.wahlmenge.assign(30, 0.0);
    G.copymark.assign(100, 0.0);
    G.vor = " ";
    G.durchlauf = 1;
    G.parentproc = 0;
    G.tzminus = 0;
    G.lpvkdf = " ";
    G.persnrdf = 0;
    G.mitbild = "N";
    G.aktauf = true;
    G.f1 = 0;
    G.lesepause = 0;
    G.meldung = 0;
    G.mitust = "J";

    // Runtime settings: texts compare by their beginning until the path table is read;
    // two-digit years lie in 1950 to 2049 and dates show them ("dd.mm.yy").
    xb::setExactSetting(false);
    xb::setCenturySetting(false);

    G.farbe1 = "W/B,R/W,N,N,N/W";
    G.ancop = G.rechcop = G.lvzcop = G.adruck = false;
    G.text1 = " ";
    G.zeilentext = std::string(120, '_');
    G.mark2 = G.rkopie = G.kurz = "N";
    G.netz = true;
    G.xfleer = false;
    G.hzeil = 7;
    G.leertext = " ";
    G.suchstring = std::string();
    G.einkopnr = 1;
    G.sksumme = 0;
    G.cases = true;
    G.mfilter = "N";
    G.lsnummer = std::string(20, ' ');
    G.escdel = false;
    G.arbdatum = xb::Date::today();
    G.ausgabe = "PRN     ";
    G.art = "CON";
    G.druckseite = G.druckseit2 = 0;
    G.zeile = 10;
    G.cu = "N";

    const bool complete = vorgaben();

    for (auto [on, suffix] : {std::pair{G.istest, "T"}, {G.istest1, "T1"}, {G.istest2, "T2"},
                              {G.istest3, "T3"}, {G.istest4, "T4"}}) {
        if (on) {
            G.version += suffix;
            break;
        }
    }
    G.datumdf = G.arbdatum;
    G.datapfad = G.alpfad;
    if (!complete || G.esca) {
        G.esca = true;
        return;
    }

    G.pass = true;
    if (os::isFile(G.veqpfad + "veqnet.xbm")) {
        G.pass = false;
        // The shared data folder's file sets the network values, never any other global.
        restoreVariables(G.veqpfad + "veqnet.xbm", veqnetName);
    }
    G.geraet = G.ausgabe;
    G.druckname = std::string(8, ' ');
    dbf::workspace().current().close();

    std::string versnr = xb::right(G.version, 3);
    if (os::isFile(G.localpfad + "versnr.dbf")) {
        dbf::WorkArea& a = dbf::workspace().select(dbf::workspace().lowestFree());
        if (netopen("VERSNR", "E", 0, G.netdf, G.localpfad)) {
            const std::string versalt = a.fieldGet("VERSNR").text();
            if (xb::val(versalt).value < xb::val(versnr).value) {
                G.msg1 = "Reportdaten werden auf Version " + versnr + " aktualisiert        ";
                G.wnr = "H9011     ";
                nbox(G.wz, G.wnr, 1, {G.msg1});
                upkorval(versnr);
            }
        }
        a.close();
    }

    G.vorproc = G.anproc = G.rechproc = G.bvt = G.sof = false;
    G.lwdf = G.plwdf;
    G.auswahl = 1;
    G.esca = false;
    G.art = "CON";
    G.neuein = false;
    G.vdaterf = false;
    G.drzahl = 0;
    G.f8ok = true;
    G.aposmax = 0;
    G.usteuer = "J";

    if (!os::isFile(G.impfad + "DATWAHL.DBF")) neudat("DATWAHL", G.impfad, "datnamen", "datwahlstruct");
}

}  // namespace veq
