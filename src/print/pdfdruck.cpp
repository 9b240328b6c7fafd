// The additional PDF of a printout and the PDF rule of the print dialogs.
#include "data/areas.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "os/filetools.h"
#include "print/pkorval.h"
#include "print/printerf.h"
#include "xb/text.h"

namespace veq {

bool pdfdruck(PrintRun& r) {
    Globals& G = g();
    if (!beginsWith(G.pdfdrucken, "J") || beginsWith(xb::alltrim(G.drucker1), "PDF")) return true;
    if (!openDrucktab()) return true;
    // The printers are set for the copy and put back on every way out, also when the
    // copy cannot be made.
    struct Restore {
        std::string d1 = g().drucker1, d2 = g().drucker2, d3 = g().drucker3;
        ~Restore() {
            g().drucker1 = d1;
            g().drucker2 = d2;
            g().drucker3 = d3;
        }
    };
    {
        Restore keep;
        // A cancelled choice of the PDF printer makes no copy.
        if (!drucksuch2("PDF", 1)) return true;
        G.drucker2 = "---";
        G.drucker3 = "---";
        dbf::WorkArea& drucktab = dbf::workspace().area(area::DRUCKTAB);
        const std::string pdruckerp =
            machinePrinter(drucktab.fieldGet("DRUCKNAME").text(), drucktab.fieldGet("EDR").text());
        G.pdfmaildf = drucktab.fieldGet("PDFMAIL").text();
        const std::string base = xb::alltrim(r.p_datei);
        r.csourcefile = os::isFile(G.rrwpfad + base + "p.rrw") ? G.rrwpfad + base + "p.rrw"
                                                              : G.rrwpfad + base + ".rrw";
        G.ctarget = ctargetpruef(G.ctarget);
        G.ctargetfile = (beginsWith(r.p_verz, "R") ? G.pdfpfad : G.mailpfad) + G.ctarget + ".rrw";
        if (!pdfCopyRun(r, r.csourcefile, G.ctargetfile, pdruckerp, r.pvorschau1, "S9013", true)) return true;
    }
    G.rcopie = true;
    mailaufruf();
    G.rcopie = false;
    return true;
}

bool pdfdrucker() {
    Globals& G = g();
    if (xb::alltrim(G.drucker1) == "PDF") {
        G.drucker2 = "PDF";
        G.drucker3 = xb::padr("---", 8);
        if (beginsWith(G.schacht, "N")) G.drucker2 = xb::padr("---", 8);
        G.pdfdrucken = "N";
    }
    return true;
}

}  // namespace veq
