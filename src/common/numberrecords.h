#pragma once
// A customer's or supplier's records found by his number through an index: the job
// history, the account statement, the payments on account of a job, the archive's jobs
// of a customer and every other reader of one person's records. A number is written in
// more than one form ("    1", "1    ", "00001"), which sameWholeNumber takes for one
// customer; an order by the number's text holds each form elsewhere, so each form is
// sought in turn, and only a table without such an order is read whole.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// Every text of `width` places that sameWholeNumber takes for `number`, each once: for a
// whole number its digits with leading zeros and blanks on either side ("1" in five
// places: "1    ", "    1", "00001", " 01  " …), for any other text that text between
// blanks; none for a blank number or one longer than the field.
std::vector<std::string> storedFormsOf(std::string_view number, std::size_t width);

// Hands `each` every live record of `area` whose `field` holds `number` as
// sameWholeNumber reads it, in order `order` where that order's key begins with the
// field (the records of each form in the order's own sequence, the forms merged by the
// rest of the key), else reading the table whole in its natural order; `each` answers
// false to stop. The area's order is left as it was, its record pointer where the walk
// left it (the last record handed over where `each` stopped it). Answers how many records
// were handed over. The area's filter and deleted setting apply as to any walk.
std::size_t eachRecordOfNumber(dbf::WorkArea& area, int order, std::string_view field, std::string_view number,
                               const std::function<bool()>& each);

}  // namespace veq
