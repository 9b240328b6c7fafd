#pragma once
// The order capture's hold of a year's order lines (BESTEL<yy>, common/orderlinenames.h).
// The capture holds the year's table alone for its whole dialog (purchasing/jahresdatei.h),
// and a colleague orders material all day long: read as carrying every number, the table
// would stop every customer entry meanwhile, so the number proposal passes it over
// (common/numbercarriers.h). Only that hold is passed over: the year's table held alone by
// anything else (the reorganisation's pack, a backup, a repair) carries every number, as
// any carrier held alone does. The numbers the capture writes meanwhile are of customers
// on file; the lines a customer deleted before left there are met at the next proposal
// after the capture.
//
// The capture's hold is told by a mark that only it makes: a lock in the table file,
// beyond its data where the engine takes none, taken through the very descriptor that
// holds the table alone. It comes after that hold and goes with it: at the capture's end, when
// the table is closed, and when its program dies in any way, since the system lets go of
// a dead program's locks. Another holder of the table never has it, and a mark without
// the hold can't stand.
#include <string>

namespace dbf {
class Table;
}

namespace veq {

class OrderCaptureMark {
    // Marks the year's order lines `lines`, which this program's year file opener has just
    // opened alone, as held by the order capture. Where the mark can't be taken, the table
    // stays what any table held alone is to the proposal: it carries every number.
    static void take(const dbf::Table& lines);
    // The year file's opener alone marks its hold.
    friend bool jahresdateiOeffnen(int jahr);
};

// Whether the table file `file` (native), held alone elsewhere, is a year's
// order lines that the order capture holds, its mark standing: the one answer of whether
// the number proposal passes such a table over. A table whose mark can't be looked at
// (gone from its name, anything but a regular file there) is no capture's.
bool heldByTheOrderCapture(const std::string& file);

}  // namespace veq
