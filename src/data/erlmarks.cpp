#include "data/erlmarks.h"

#include "dbf/workspace.h"

namespace veq {

void markBooking(const dbf::FieldWritePass& pass, dbf::WorkArea& debit, const std::string& mark) {
    debit.fieldPut(pass, "ERL", xb::Value(mark));
}

}  // namespace veq
