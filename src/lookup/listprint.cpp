/*
 * Holds the single ListPrint, built on first call and shared by all callers.
 */
#include "lookup/listprint.h"

namespace veq {

ListPrint& listPrint() {
    static ListPrint entries;
    return entries;
}

}  // namespace veq
