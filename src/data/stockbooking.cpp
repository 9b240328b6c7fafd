#include "data/stockbooking.h"

#include "dbf/workspace.h"
#include "xb/number.h"

// This gate's key to the pass of guarded fields (dbf/fieldguard.h), defined here alone.
struct dbf::gate::Stock {
    static FieldWritePass pass() { return FieldWritePass(); }
};

namespace veq {

void bookStockChange(dbf::WorkArea& art, double change) {
    const double now = art.fieldGet("BESTAND").number();
    art.fieldPut(dbf::gate::Stock::pass(), "BESTAND", xb::Value(xb::round(now + change, 2), 2));
}

}  // namespace veq
