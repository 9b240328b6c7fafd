#include "print/printactions.h"

#include "lookup/listprint.h"
#include "print/aufbest.h"
#include "print/aufmlist.h"
#include "print/invoiceprint.h"
#include "print/liefer.h"
#include "print/liefmask.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printerf.h"
#include "print/sorech.h"
#include "print/sorech3.h"
#include "print/stcklist.h"
#include "state/session.h"

namespace veq {

// The printer master, its deletion, the printer-control settings, the offer and
// bill-of-quantities printouts and their header constants.
void registerPrintActions(ActionTable& table) {
    registerAction(table, "fikodrck", [] { fikodrck(); });
    registerAction(table, "printdel", [] { printdel(); });
    registerAction(table, "PRINTERF", [] { PRINTERF(); });
    registerAction(table, "SORECH3", [] { SORECH3(); });
    registerPrintWalkActions(table);
    // The printouts of the lookup below reach the print entries through its interface.
    listPrint() = {[](std::string_view form, std::string_view verz) { return rrdruck(form, verz); },
                   [](std::string_view form, std::string_view verz) { return rrdruck1(form, std::string(verz)); }};
    registerAction(table, "angebot", [] { angebot(); });
    registerAction(table, "lv", [] { lv(); });
    registerAction(table, "anfikon", [] { anfikon(); });
    registerAction(table, "rechnung", [] { rechnung(); });
    registerAction(table, "gut", [] { gut(); });
    registerAction(table, "rechfiko", [] { rechfiko(); });
    registerAction(table, "sorech", [] { sorech(); });
    registerAction(table, "tzrech", [] { tzrech(); });
    registerAction(table, "tzrechdel", [] { tzrechdel(); });
    registerAction(table, "aufbest", [] { aufbest(); });
    registerAction(table, "liefer(0)", [] { liefer(0); });
    registerAction(table, "aufmlist", [] { aufmlist(); });
    registerAction(table, "stcklist", [] { stcklist(); });
    // The editor hands over its job number and the work area of its document.
    registerAction(table, "liefer", [] { liefer(g<Session>().nummerdf, LieferFrom::Editor); });
    registerAction(table, "liefmask", [] { liefmaskByName(); });
}

}  // namespace veq
