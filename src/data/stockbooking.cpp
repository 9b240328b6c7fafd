#include "data/stockbooking.h"

#include <cstdint>

#include "dbf/error.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "xb/number.h"

namespace veq {

namespace {

bool holdsArticle(dbf::WorkArea& art) {
    const dbf::Table& table = art.table();
    return art.holdsCurrent() || table.exclusive() || table.recordLocked(static_cast<std::uint32_t>(art.recno()));
}

}  // namespace

void bookStockChange(dbf::WorkArea& art, double change) {
    if (!holdsArticle(art)) throw dbf::Error("ARTIKEL", "the stock is booked only under the article's lock");
    const double now = art.fieldGet("BESTAND").number();
    art.fieldPut("BESTAND", xb::Value(xb::round(now + change, 2), 2));
}

}  // namespace veq
