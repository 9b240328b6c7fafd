#include "editor/vormask4.h"

#include "common/maskline.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/bilddatei.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "xb/text.h"

namespace veq {

namespace {

// `lpvkdf` as the mask found it, on every way out.
class ListPriceSwitch {
public:
    explicit ListPriceSwitch(Wertmaske& m) : m_(m) { m_.lpvkdfalt = g<DocumentContext>().lpvkdf; }
    ~ListPriceSwitch() { g<DocumentContext>().lpvkdf = m_.lpvkdfalt; }
    ListPriceSwitch(const ListPriceSwitch&) = delete;
    ListPriceSwitch& operator=(const ListPriceSwitch&) = delete;

private:
    Wertmaske& m_;
};

// The prices, minutes and wage of the mask into the line.
void store(MaskRun& r) {
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    const DocumentContext& doc = g<DocumentContext>();
    m.rg = m.rgdf;
    m.kg = m.kgdf;
    if (doc.dateialt) l.put("BPREIS", xb::Value(m.bpreisdf, 2));
    if (articleIsWage()) {
        // The wage per unit: the article's, which the mask shows (the line keeps no list
        // price of a wage article).
        const double lohn = doc.voreinkor ? m.pmindf * l.number("MIN") : articleNumber("LPREIS");
        l.put("LOHN", xb::Value(lohn, 2));
        l.put("MIN", xb::Value(m.mindf, 3));
    } else {
        l.put("MIN", xb::Value(m.mindf, 3));
        l.put("PMIN", xb::Value(m.pmindf, 4));
        l.put("LOHN", xb::Value(m.mindf * m.pmindf, 2));
    }
    if (!doc.dateialt) {
        l.put("KF", xb::Value(storedFactor(m.bpreisdf, m.npreisdf), 4));
        putLinePrices(l, articleIsWage() ? 1 : m.preisje, m.npreisdf, m.bpreisdf);
    }
    l.flush();
    documentChanged();
}

}  // namespace

bool vormask4() {
    Wertmaske& m = g<Wertmaske>();
    DialogState& d = g<DialogState>();
    const ListPriceSwitch listPrice(m);
    dbf::WorkArea& doc = selectArea(static_cast<int>(g<DocumentContext>().vorselect));
    MaskRun run(m, doc);
    const MaskLineScope scope(run.line);
    if (!maskSetUp(run)) {
        d.esca = true;
        return true;
    }
    maskValues(run);
    if (run.choseNothing && !m.wahllese) {
        d.esca = true;
        return true;
    }
    maskDialogState();
    // Without its dialog (an import prices thousands of lines so) nobody sees the entries.
    const bool shown = !m.wahlf7;
    if (shown) {
        ui::GetList gl = maskEntries(run);
        if (!ReadGuiPGDN(gl, d.titelzeile)) {
            d.esca = true;
            return true;
        }
        run.line.put("PMIN", xb::Value(m.pmindf, 4));
    }
    store(run);
    // The picture belongs to a line the user has seen and confirmed.
    if (shown && !g<DocumentContext>().bvt) {
        selectArea(doc.number());
        bilddatei(g<DocumentContext>().kor);
    }
    m.wahlf7 = false;
    return true;
}

void registerPricingActions(ActionTable& table) {
    registerAction(table, "vormask4", [] { vormask4(); });
    registerAction(table, "vormask4a", [] { vormask4a(); });
    registerAction(table, "vkkor", [] { vkkor(g<Wertmaske>()); });
}

}  // namespace veq
