/*
 * Fills in the fitter from the object on which KDOBJEKT stands and checks that the chosen report
 * form exists. Number and name travel together in `FitterFields`, and the fitter table is
 * consulted only when the name is blank. The fitter checks always return true, so they never hold
 * up a field; the form check answers through its result and `esca` alike.
 */
#include "sales/kdformpruef.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

namespace {

bool leer(const std::string& s) { return xb::alltrim(s).empty(); }

// The fitter's name for the number in `f`: "name first-name", blank when the fitter
// table has no such fitter or can't be opened.
void namenachschlagen(FitterFields& f) {
    dbf::WorkArea& namen = dbf::workspace().select(area::MONTNAME);
    if (!namen.used() &&
        !netopen("montname", "S", 1, static_cast<int>(g<Network>().netdf), g<Folders>().montpfad, {"montname"}))
        return;
    if (!namen.used()) return;
    namen.setOrder(1);
    // Written only on a hit. Both callers come with a blank name, so a miss leaves it blank.
    if (namen.seek(xb::Value(f.monteurdf)))
        f.montnamedf = xb::padr(xb::alltrim(fieldText(namen, "NAME")) + " " + xb::alltrim(fieldText(namen, "VORNAME")), 25);
}

}  // namespace

bool monteurpruef(FitterFields& f) {
    const dbf::WorkArea& objekt = dbf::workspace().select(area::KDOBJEKT);
    if (!objekt.used() || objekt.eof()) return true;
    const std::string name = fieldText(objekt, "MONTEUR");
    const std::string nummer = fieldText(objekt, "MK");
    if (leer(name) && leer(nummer)) return true;
    // Both fields are replaced together, even by a blank, so that a typed name never stands beside
    // another fitter's number.
    f.montnamedf = xb::padr(name, 25);
    f.monteurdf = xb::padr(nummer, 5);
    if (leer(name)) namenachschlagen(f);
    return true;
}

bool monteurpruef1(FitterFields& f) {
    dbf::workspace().select(area::KDOBJEKT);
    // A name already there is kept, even if the number belongs to someone else.
    if (leer(f.monteurdf) || !leer(f.montnamedf)) return true;
    namenachschlagen(f);
    return true;
}

bool formnamepruef(const std::string& kd_formular) {
    DialogState& ds = g<DialogState>();
    if (os::isFile(g<PrintOptions>().rrwpfad + xb::alltrim(kd_formular) + ".rrw")) {
        // Cleared on success too, so an earlier cancel does not count against a form that exists.
        ds.esca = false;
        return true;
    }
    ds.wnr = "H0997";
    nbox(g<Messages>().wz, "H0997", 1, {"Formular " + kd_formular + " wurde noch nicht erstellt"});
    ds.esca = true;
    return false;
}

}  // namespace veq
