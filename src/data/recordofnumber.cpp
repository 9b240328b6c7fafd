#include "data/recordofnumber.h"

#include "common/format.h"
#include "common/nbox.h"
#include "data/numberintable.h"
#include "dbf/workspace.h"
#include "state/messages.h"
#include "xb/number.h"

// This gate's pass of a number order (its key: dbf/numberseek.h), made here alone.
auto dbf::seekgate::NumberLookup::pass() { return NumberSeekPass(); }

namespace veq {

bool recordOfNumber(dbf::WorkArea& a, const NumberedKind& kind, double number) {
    const int order = a.order();
    if (order != 1) a.setOrder(1);
    struct PutBack {
        dbf::WorkArea& a;
        int order;
        ~PutBack() {
            if (order != 1) a.setOrder(order);
        }
    } putBack{a, order};
    if (!a.seek(dbf::seekgate::NumberLookup::pass(), xb::Value(number, 0))) return false;
    const xb::Value carried = a.fieldGet(kind.field);
    if ((carried.isText() ? xb::val(carried.text()).value : carried.number()) == number) return true;
    a.goTo(a.recCount() + 1);
    return false;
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

// The landing carries the key of the entry it lands on (seekLanding), met or the next:
// a damaged entry is thrown as the index's damage, never shown as the record there.
bool positionBrowse(dbf::WorkArea& a, const xb::Value& key) { return a.seekLanding(dbf::seekgate::NumberLookup::pass(), key); }

}  // namespace veq
