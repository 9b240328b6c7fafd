#pragma once
// The firm settings: constants, switches and option flags of the firm tables, currency and
// search settings.
#include <string>

#include "state/g.h"
#include "xb/value.h"

namespace veq {

struct FirmSettings {
    // Firm constants (FIKONST1)
    double mustz = 0, ustzdf = 0, kgfiko = 0, zufiko = 0, pmin = 0, minfaktor = 0, rand = 0, insdf = 0,
           lkfiko = 0, r3 = 0;
    std::string lpzdf, zpzdf, dlwdf, xlwdf, var_03, schnitt;
    // The file system types, separated by commas, the firm names as shares whose locks
    // every workstation sees (field SPERRFS, where the table has it): a shared folder on
    // a type the program does not know opens for several workstations only where named.
    std::string sperrfs;

    // Firm switches (FIKONST2)
    std::string firmtext, lqdf, rn, bn, gn, skzeige, dt, res, hilftext, minart, lohnmit, pman = "N",
        uebrech, uebweis, minschalter, rrkopie, runddf, adrfont, fiko10df, anrep;
    double fiko11df = 0, prozfarbe = 7;

    // Option flags (FIKONST7)
    bool bs1280 = false, massneu1 = false, artt2les = false, isxpform = false, ttrennen = false;
    std::string v811 = "N", v814 = "10000", v832 = "N", xbestand = "N", debkrex = "N", docvor = "N",
        markzeichen = "\x11", bildart, auffiltern = "J", eurosumme = "N";
    double nvendor = 1, eurofaktor = 1, aufstart = 0, schleifenzahl = 0;
    // Changes written without syncing them to the disk (SYNCAUS): faster, but a power
    // failure may lose or tear the last changes. Off: every change is durable.
    bool syncaus = false;
    // Tables may grow past the 2 GB other dBASE programs read (GROSSTAB): only for an
    // installation whose tables no other program reads.
    bool grosstab = false;
    // The shop export: our supplier identification and the host of the shop's namespace.
    std::string idskennung = "VEQ Test", idshost = "shop.example.org";

    // Currency, search settings, sibling programs
    std::string valuta, valuta1, valutadf, suchfolg;
    // The town whose district line is written with the town's plate prefix (ending in
    // "-") instead of its name; empty: none.
    std::string ganzortStadt, ganzortKfz;
    xb::Value kdnum;
    bool waehrungex = false, faktexe = false, isxrechnung = false;
    bool isfacturx = false;  // RFIKOX: the invoice PDF carries the e-invoice (Factur-X)
};

}  // namespace veq
