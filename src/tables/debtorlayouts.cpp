#include "tables/debtorlayouts.h"

namespace veq {

dbf::Structure debkrstruct() { return {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 40, 0}}; }

dbf::Structure pdebstruct() {
    return {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 40, 0}, {"KOPF", 'C', 150, 0}, {"BEREICH", 'C', 80, 0}};
}

}  // namespace veq
