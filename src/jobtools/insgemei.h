#pragma once
// The overhead surcharge (letter I), the project surcharge (P) and the discount (O): a
// pair of marker lines at the end of the open document, whose first line carries the
// percentage and whose two lines carry four texts.
namespace veq {

// Each answers whether it wrote its pair; a cancelled dialog writes nothing.
bool insgemei();
bool projekt();
bool nachlass();

}  // namespace veq
