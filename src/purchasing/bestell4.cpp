#include "purchasing/bestell4.h"

#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "print/pkorval.h"
#include "purchasing/bestell1.h"
#include "purchasing/bestzeile.h"
#include "purchasing/pbestell.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/ordercapture.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// No key of the order is blanked on its own printout; the list in force before comes back.
class OhneAusschluss {
public:
    OhneAusschluss() : vorher_(g<DocumentContext>().ausschluss) { g<DocumentContext>().ausschluss.clear(); }
    ~OhneAusschluss() { g<DocumentContext>().ausschluss = vorher_; }
    OhneAusschluss(const OhneAusschluss&) = delete;
    OhneAusschluss& operator=(const OhneAusschluss&) = delete;

private:
    std::string vorher_;
};

// A component line ("J") holds its quantity per group: the order wants it for every
// group of the head line ("G") before it.
Druckzeile druckzeile(const dbf::WorkArea& z, double& lfd, double& gruppen) {
    Druckzeile d;
    d.arttext1 = fieldText(z, "ARTTEXT1");
    d.arttext2 = fieldText(z, "ARTTEXT2");
    d.arttext = xb::alltrim(d.arttext1) + " " + xb::alltrim(d.arttext2);
    d.me = fieldText(z, "ME");
    const std::string artsch = fieldText(z, "ARTSCH");
    if (xb::left(artsch, 1) == "T") {
        d.artsch = " ";
        return d;
    }
    d.lfd = lfd += 1;
    d.artsch = artsch;
    d.menge = fieldNumber(z, "MENGE");
    const std::string ga = xb::upper(lineText(z, "GA"));
    if (ga == "G") gruppen = d.menge;
    else if (ga != "J") gruppen = 0;
    else if (gruppen > 0) d.menge *= gruppen;
    // The net purchase price is for the price unit; the total for the quantity.
    d.epreis = fieldNumber(z, "NPREIS");
    d.pe = preiseinheit(z);
    d.gpreis = priceAmount({d.pe, d.epreis}, d.menge);
    return d;
}

}  // namespace

bool bestell4(const BestellVars& v) {
    const KeepSelected keep;
    const OhneAusschluss ohne;
    if (!bestellkopf(v)) return false;
    dbf::WorkArea& z = selectArea(g<OrderCapture>().mselect);
    double lfd = 0, gruppen = 0;
    if (z.used())
        for (z.goTop(); !z.eof(); z.skip()) {
            pbestell(druckzeile(z, lfd, gruppen), v.ugltext);
            // Esc stops the printout before anything is printed.
            if (ui::nextTypeAhead() == ui::key::Esc) {
                zuneu(area::PRINT_LINES, area::PRINT_HEADER);
                g<DialogState>().esca = true;
                return false;
            }
        }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    return rrdruck("bestell1", "M");
}

}  // namespace veq
