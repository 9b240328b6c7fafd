#pragma once
// Closing the work areas a function opened, the optional-field test, and the
// navigation of table browses and record dialogs.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace dbf {
class WorkArea;
}
namespace ui {
class Dialog;
struct Item;
}

namespace veq {

// Closes the given work areas (one to nine), then selects the area that was current
// on entry, even when it was closed.
bool zuneu(std::initializer_list<int> areas);
template <typename... Areas>
bool zuneu(Areas... z) {
    static_assert(sizeof...(z) >= 1 && sizeof...(z) <= 9, "zuneu closes one to nine work areas");
    return zuneu({static_cast<int>(z)...});
}
// Closes one work area when a table is open in it; the current area stays selected.
bool aufzu(int z1);
// Does nothing.
bool zu(int z1);

// Whether the table of the current work area has a field of exactly that name
// (blanks around it and case do not count).
bool fieldex(std::string_view feldname);
// The text of a field of the area's current record (blank-padded to its width).
std::string fieldText(const dbf::WorkArea& a, std::string_view field);
// The text of `field` where the area's table has it; `fallback` for a table without it.
std::string fieldTextOr(const dbf::WorkArea& a, std::string_view field, std::string_view fallback);
// The number in `field` of the current record.
double fieldNumber(const dbf::WorkArea& a, std::string_view field);
// The width of a field of the area's table as the open table has it; 0 without it.
int fieldWidth(const dbf::WorkArea& a, std::string_view field);
// Selects work area `area` and answers it.
dbf::WorkArea& selectArea(int area);

// The text followed by `fuellz` up to `lang` characters; a longer text stays whole.
std::string leerzu(std::string_view zeichen, long lang, std::string_view fuellz);

// Puts the navigation of a table browse on the table of `area`: skip, top, bottom,
// record number, key number and key count, first position 1. The browse keeps its
// columns and colours.
void _SetNavBlocks(ui::Item& oBrowse, dbf::WorkArea& area);

// A record copied out of its table: every field by name, its number and deleted mark.
struct RecordObject {
    std::map<std::string, xb::Value> fields;
    std::uint32_t recno = 0;
    bool deleted = false;
};
// Moves the customer table (alias PERSDAT) by `nSkip` records, copies the record into
// `oRecord` and shows it in the dialog's fields (when a dialog is given).
void mydbSkip(long nSkip, RecordObject& oRecord, ui::Dialog* getList);

// Applies the job-list sort letter `vorart` to the current work area, sets the sort
// caption `text3` (28 characters) and goes to the first record.
bool wsuchorder(std::string& text3);

}  // namespace veq
