#include "data/stockbooking.h"

#include "dbf/workspace.h"
#include "xb/number.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Stock::pass() { return FieldWritePass(); }

namespace veq {

void bookStockChange(dbf::WorkArea& art, double change) {
    const double now = art.fieldGet("BESTAND").number();
    art.fieldPut(dbf::gate::Stock::pass(), "BESTAND", xb::Value(xb::round(now + change, 2), 2));
}

}  // namespace veq
