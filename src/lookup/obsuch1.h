#pragma once
// The object-number fields of the delivery-address and customer-service dialogs: the
// object a customer `persnrdf` has under the number `obnrdf` ("999": no object), or, when
// there is none of that number, one chosen from the object list. KDOBJEKT is open in
// work area 29 and PERSDAT in work area 9 before the call.

namespace veq {

// Looks the object up; on a pick sets `persnrdf`, `obnrdf` and `objektname`, and
// PERSDAT stands on the object's customer. A customer without any object is told so and
// sets `esca`, as does a cancelled list. The caller's work area is selected again;
// KDOBJEKT stays on the object found or picked. Always true.
bool obsuch1();

// The object list over all objects of KDOBJEKT, from the first object of the customer
// `persnrstr`: sets `persnrdf` and `obnrdf` from the row under the cursor when it
// closes, and `esca` when it was cancelled.
void obwahl();

}  // namespace veq
