#pragma once
// The object-number fields of the delivery-address and customer-service dialogs: the
// object a customer `persnrdf` has under the number `obnrdf` ("999": no object), or, when
// there is none of that number, one chosen from the list of the customer's objects.
// KDOBJEKT is open in work area 29 and PERSDAT in work area 9 before the call.
#include <optional>
#include <string>

namespace veq {

// What the lookup came to.
enum class ObjektFund {
    Ohne,          // "999": nothing looked up
    Gefunden,      // the customer's object of that number
    Gewaehlt,      // chosen in the list of the customer's objects
    KundeGewaehlt, // no customer yet: chosen among all objects, its customer taken with it
    Abgebrochen,   // the list was left (`esca` set); the object number under the cursor is taken
    Keine,         // the customer has no object: told, `obnrdf` back to "999"
};

// Looks the object up in the first order of KDOBJEKT; on a miss the list opens on the
// customer's first object (all objects when `persnrdf` is 0). A pick sets `obnrdf` and
// `objektname`; the customer changes only when there was none, and PERSDAT then stands
// on the picked object's customer. KDOBJEKT stays on the object found or picked; the
// caller's work area is selected again.
// With `vorstr` (the variant) the first lookup seeks that text followed by `obnrdf`
// and leaves PERSDAT alone; `persnrstr` is set only when it misses.
ObjektFund obsuch1(const std::optional<std::string>& vorstr = std::nullopt);

// The object list over the objects of the customer `persnrstr` (all objects when it is
// empty), from the first of them: `obnrdf` from the row under the cursor when it
// closes, `persnrdf` too when `persnrstr` is empty and the pick was confirmed; a
// cancel sets `esca` and answers false.
bool obwahl();

// Whether KDOBJEKT (area 29, first order) holds the object key `schluessel` (customer
// number as digits and object number) exactly; it then stands on it.
bool objektDa(const std::string& schluessel);

// The object key of a customer number and an object number: the number as digits
// without blanks, the object number right after it.
std::string objektSchluessel(double persnr, const std::string& obnr);

}  // namespace veq
