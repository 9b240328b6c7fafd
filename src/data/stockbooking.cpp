#include "data/stockbooking.h"

#include "dbf/workspace.h"
#include "xb/number.h"

namespace veq {

void bookStockChange(dbf::WorkArea& art, double change) {
    const double now = art.fieldGet("BESTAND").number();
    art.fieldPut(dbf::FieldWritePass(), "BESTAND", xb::Value(xb::round(now + change, 2), 2));
}

}  // namespace veq
