#include "print/printactions.h"

#include "print/printerf.h"

namespace veq {

// The printer master, its deletion and the printer-control settings.
void registerPrintActions(ActionTable& table) {
    registerAction(table, "fikodrck", [] { fikodrck(); });
    registerAction(table, "printdel", [] { printdel(); });
    registerAction(table, "PRINTERF", [] { PRINTERF(); });
    registerPrintWalkActions(table);
}

}  // namespace veq
