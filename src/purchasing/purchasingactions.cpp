#include "purchasing/purchasingactions.h"

#include "purchasing/artsuchm.h"
#include "purchasing/bestell.h"
#include "purchasing/bestellav.h"
#include "purchasing/bestell3n.h"
#include "purchasing/bestelln.h"
#include "purchasing/bestfiko.h"
#include "purchasing/jahresdruck.h"
#include "state/actions.h"

namespace veq {

// The material order list of the print menu and of the editor's Ctrl+B; the order
// parameters of the firm's settings.
void registerPurchasingActions(ActionTable& table) {
    registerAction(table, "bestell", [] { bestell(); });
    // The same menu item while the test switch is on: an order of the order table.
    registerAction(table, "bestelln", [] { bestelln(); });
    registerAction(table, "bestfiko", [] { bestfiko(); });
    // The material of a job's job list or offer into an order of the order table.
    registerAction(table, "bestellv", [] { bestellv(); });
    registerAction(table, "bestella", [] { bestella(); });
    // The article search's read-in key while an order is captured.
    registerAction(table, "matbestlese", [] { matbestlese(); });
    // "~Bearbeitung" > "~Materialbestellung": the orders captured line by line, over the
    // order table while the test switch is on, over the year file while it is off.
    registerAction(table, "bestell3n", [] { bestell3n(); });
    registerAction(table, "bestell3", [] { bestell3(); });
    // The order list of an order kept in a year file, bound to no menu item: reached by
    // name, with the order it prints asked first.
    registerAction(table, "bdruckd", [] { jahresbestellungDrucken(); });
}

}  // namespace veq
