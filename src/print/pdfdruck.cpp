// The additional PDF of a printout and the PDF rule of the print dialogs.
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/pkorval.h"
#include "print/printerf.h"
#include "state/areas.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

bool pdfdruck(PrintRun& r) {
    if (!beginsWith(g<PrintOptions>().pdfdrucken, "J") || beginsWith(xb::alltrim(g<PrintOptions>().drucker1), "PDF")) return true;
    if (!openDrucktab()) return true;
    // The printers are set for the copy and put back on every way out, also when the
    // copy cannot be made.
    struct Restore {
        std::string d1 = g<PrintOptions>().drucker1, d2 = g<PrintOptions>().drucker2, d3 = g<PrintOptions>().drucker3;
        ~Restore() {
            g<PrintOptions>().drucker1 = d1;
            g<PrintOptions>().drucker2 = d2;
            g<PrintOptions>().drucker3 = d3;
        }
    };
    {
        Restore keep;
        // A cancelled choice of the PDF printer makes no copy.
        if (!drucksuch2("PDF", 1)) return true;
        g<PrintOptions>().drucker2 = "---";
        g<PrintOptions>().drucker3 = "---";
        dbf::WorkArea& drucktab = dbf::workspace().area(area::DRUCKTAB);
        const std::string pdruckerp =
            machinePrinter(drucktab.fieldGet("DRUCKNAME").text(), drucktab.fieldGet("EDR").text());
        g<PrintOptions>().pdfmaildf = drucktab.fieldGet("PDFMAIL").text();
        const std::string base = xb::alltrim(r.p_datei);
        r.csourcefile = os::isFile(g<PrintOptions>().rrwpfad + base + "p.rrw") ? g<PrintOptions>().rrwpfad + base + "p.rrw"
                                                              : g<PrintOptions>().rrwpfad + base + ".rrw";
        g<PrintOptions>().ctarget = ctargetpruef(g<PrintOptions>().ctarget);
        g<PrintOptions>().ctargetfile = (beginsWith(r.p_verz, "R") ? g<PrintOptions>().pdfpfad : g<PrintOptions>().mailpfad) + g<PrintOptions>().ctarget + ".rrw";
        if (!pdfCopyRun(r, r.csourcefile, g<PrintOptions>().ctargetfile, pdruckerp, r.pvorschau1, "S9013", true)) return true;
    }
    g<PrintOptions>().rcopie = true;
    mailaufruf();
    g<PrintOptions>().rcopie = false;
    return true;
}

bool pdfdrucker() {
    if (xb::alltrim(g<PrintOptions>().drucker1) == "PDF") {
        g<PrintOptions>().drucker2 = "PDF";
        g<PrintOptions>().drucker3 = xb::padr("---", 8);
        if (beginsWith(g<PrintOptions>().schacht, "N")) g<PrintOptions>().drucker2 = xb::padr("---", 8);
        g<PrintOptions>().pdfdrucken = "N";
    }
    return true;
}

}  // namespace veq
