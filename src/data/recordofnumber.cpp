#include "data/recordofnumber.h"

#include "common/format.h"
#include "common/nbox.h"
#include "data/numberintable.h"
#include "dbf/workspace.h"
#include "state/messages.h"

namespace veq {

bool recordOfNumber(dbf::WorkArea& a, double number) {
    const int order = a.order();
    if (order != 1) a.setOrder(1);
    struct PutBack {
        dbf::WorkArea& a;
        int order;
        ~PutBack() {
            if (order != 1) a.setOrder(order);
        }
    } putBack{a, order};
    return a.seek(xb::Value(number, 0));
}

void tellNotOnFile(dbf::WorkArea& a, const NumberedKind& kind, double number, const std::string& helpId,
                   const std::string& undone) {
    const std::string shown = wholeNumberCut(number);
    if (recordWithNumber(a, kind.field, number) != 0) {
        tellIndexMissesNumber(a, std::string(kind.number) + " " + shown, NumberOnFile::BesideIndex, helpId, undone);
        return;
    }
    nbox(g<Messages>().wz, helpId, 3,
         {std::string(kind.noun) + " " + shown + " ist nicht im " + kind.master + ".", undone, kind.wayBack});
}

bool positionBrowse(dbf::WorkArea& a, const xb::Value& key) { return a.seek(key, true); }

}  // namespace veq
