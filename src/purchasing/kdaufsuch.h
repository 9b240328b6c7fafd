#pragma once
// The customer-service order and object fields of the delivery-address dialogs: the
// orders of a customer object (KDAUFDAT, area 54) and the customer's objects (KDOBJEKT,
// area 29) with the customer link (PERSKD, area 40), all of the sibling customer-service
// product and only read here, except the link record of a customer who has none.
#include <string>

namespace veq {

// Opens a table of the customer-service data shared into `area` with its one index,
// unless it is open there; a missing table is told, never opened. False without it.
bool kundendienstTabelle(int area, const char* table, const std::string& folder, const char* index);

// The rule of the customer-order field `obaufdf` of the object on which KDOBJEKT stands
// (customer `persnrdf`, object `obnrdf`): a number other than 0 is taken as typed ("F":
// also not 999); otherwise the object's orders are offered in the order list, and
// none told. Leaves work area 54 selected, its found flag telling whether the order
// entered exists. Always true.
bool kdaufsuch(std::string& obaufdf, char suchart);

// The list of the object's orders over the current table (KDAUFDAT narrowed to one
// object): the row under the cursor sets `persnrdf`, `obnrdf` and `obaufdf`; a cancel
// sets `esca` as well.
bool kdaufwahl(std::string& obaufdf);

// What the object picker with the customer link hands back.
struct ObjektWahl {
    int antwort = 1;         // 5: the customer has no object
    std::string objektname, hartdf, persnrsuch2, robnrdf, formular1, formular2;
    std::string obaufdf2;    // the object's next free order number (folge 2)
    std::string obnrdf2, objektname2;
    std::string msg1;
};

// Picks an object of customer `persnrdf` (`p_obnrdf` taken when it exists), making sure
// the customer has a link record; with `folge` 2 also the next free order number of the
// object. A customer whose object has order 999 gets no next number (the order key has
// three digits): told, and `obaufdf2` stays blank.
ObjektWahl xobsuch1(double p_persnrdf, std::string p_obnrdf, int folge);

}  // namespace veq
