#pragma once
// What the record writers share: the checks of a record's fields (a key present and
// within its field, a number field blank or a number), the reading of a field as a
// number, and the groups an article names (product group, discount and calculation
// group), looked up by their whole code (seekGroup) and made when missing.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}

namespace veq {

struct DatanormRun;

bool blankField(std::string_view s);
// The field's leading number (a text without one reads as 0).
double fieldNumber(std::string_view s);
// A price unit of 0 counts as 1.
double oneIfZero(double x);
// An amount at the two decimals of the price fields.
xb::Value money(double x);
// The field upper-cased, padded with blanks to `width` (a longer one stays whole).
std::string upperPadded(std::string_view s, long width);

// A line number of one character gets its leading "0".
std::string lineNumber(const std::string& field);

// The supplier's article of the number (upper-cased, padded to 15) in the article
// master, which it leaves selected, standing on it.
bool seekArticle(const DatanormRun& run, const std::string& number);
// The same for a record that adds to an article (price, supplement, dimension text):
// when the article is missing, its number is noted in the run, so that the record is
// taken again after the file's last line (when the file brought the article later).
bool articleOfRecord(DatanormRun& run, const std::string& number);
// Notes the article the file appended or renumbered under `number`, while ARTIKEL's
// indexes wait for the file's commit (seekArticle then finds it).
void keyArticle(DatanormRun& run, const std::string& number, std::uint32_t recno);
// Forgets the number an article of the file was renumbered from.
void unkeyArticle(DatanormRun& run, const std::string& number);
// Whether the current record of `a` is dated later than the data: the data then leaves it.
bool datedAfterData(const DatanormRun& run, const dbf::WorkArea& a);

// What a check of the check pass found wrong with a field: empty when nothing; `field`
// the field as the record holds it (a view into the record's line), so that the message
// can name its column.
struct FieldFault {
    std::string why;
    std::string_view field;
    explicit operator bool() const { return !why.empty(); }
};
// The checks; `name` is the field's name as the message shows it.
FieldFault checkKey(std::string_view s, std::string_view name, std::size_t width);
FieldFault checkWidth(std::string_view s, std::string_view name, std::size_t width);
FieldFault checkNumber(std::string_view s, std::string_view name);
// The first fault of the checks in their order.
FieldFault firstFault(std::initializer_list<FieldFault> faults);

// Whether the product group `key` (supplier code and group) is stored in WG; a group
// found once is known for the rest of the pass (groups are never removed by a file).
bool productGroupStored(DatanormRun& run, const std::string& key);
// The product group `key` in WG, appended with the working date when missing; false
// when it is still missing (an append refused).
bool ensureProductGroup(DatanormRun& run, const std::string& key);

// The discount factor of the discount group `rgdf`. A missing group is made in RG
// (factor 1, "noch nicht erfasst") with its protocol line "R" once per group, and in
// KG (factor 1) when missing there. A stored calculation group takes the data's date, a
// stored discount group when `datedGroup`. Each group is looked up (and dated) once a
// pass; the pass's discount records forget the group they write (forgetDiscountGroup).
double discountGroupFactor(DatanormRun& run, const std::string& rgdf, bool datedGroup);
void forgetDiscountGroup(DatanormRun& run, const std::string& key);

}  // namespace veq
