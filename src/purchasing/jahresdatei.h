#pragma once
// The order lines of one year, BESTEL<yy> in the data folder: made from the order-line
// layout when missing and opened with the three indexes every year file carries.

#include <string>

namespace veq {

// The name of the year file of `jahr`: "BESTEL" and the year's last two digits.
std::string jahresdateiName(int jahr);

// The year file of `jahr` in the data folder, made when missing, opened exclusive into
// the order lines' area with its three indexes (each built only when missing or
// unreadable) and brought to today's layout, its hold marked as the order capture's
// (common/ordercapturehold.h), so that a customer entered meanwhile passes it over. A
// colleague's read of it (a customer entry reading its lines) or any other moment's hold
// is waited for as a table lock is, the question after the usual wait. False, after a
// message that names the file, when it is damaged or a colleague's capture holds it, or
// when the user stopped waiting (told).
bool jahresdateiOeffnen(int jahr);

}  // namespace veq
