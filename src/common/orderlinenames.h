#pragma once
// The names of the order lines' tables in the article folder: BESTELL, the order table,
// and BESTEL<yy>, the order lines of one year ("BESTEL26"), which the material list of a
// job and the order entry write while the test switch is off. One maker of a year's
// name and its inverse, so that whoever looks for a year's table (the order entry, the
// reorganisation, the catalogue of what carries a customer's number) finds the names
// the writer gives.
#include <string>
#include <vector>

namespace veq {

// The year's table of `year`: "BESTEL" and the year's last two digits.
std::string orderLinesOfYear(int year);

// Whether `name` (a table's name, without folder and extension, in any case) is one
// orderLinesOfYear makes.
bool isOrderLinesOfYear(const std::string& name);

// The year's tables in the article folder (veqpfad), as orderLinesOfYear names them (in
// upper case), in the order of their names.
std::vector<std::string> yearOrderLineTables();

}  // namespace veq
