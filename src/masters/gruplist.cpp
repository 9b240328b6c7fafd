/*
 * Copies the group articles into a print table and prints that. gruplistTable walks GRUPPART in
 * its first order, gathers texts and component slots for each group and hands them to pgruplist,
 * which appends one record. gruplist builds the table, has leerpruefe look at it, closes it and
 * starts the form. Both of its ways out after a successful build leave the print lines area closed
 * and GRUPPART selected.
 */
#include "masters/gruplist.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "tables/artikellayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kGroupListTable = "PGRUPPAR";

// Builds the numbered field names: "ART" and 3 give "ART3".
std::string slotField(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

void pgruplist(const std::string& artsch, const std::string& arttext1, const std::string& arttext2, double grmin,
               const std::array<GroupSlot, 18>& slots) {
    dbf::Workspace& ws = dbf::workspace();
    const int before = ws.selected();
    dbf::WorkArea& out = ws.select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("ARTSCH", xb::Value(artsch));
    out.fieldPut("GRMIN", xb::Value(grmin, 3));
    out.fieldPut("GRARTTEXT1", xb::Value(arttext1));
    out.fieldPut("GRARTTEXT2", xb::Value(arttext2));
    for (int n = 1; n <= 18; ++n) {
        // The fields count from 1 and the array from 0, so ART1 comes from slots[0] and ART18 from
        // slots[17].
        const GroupSlot& s = slots[static_cast<std::size_t>(n - 1)];
        out.fieldPut(slotField("ART", n), xb::Value(s.art));
        out.fieldPut(slotField("LI", n), xb::Value(s.li));
        out.fieldPut(slotField("MENGE", n), xb::Value(s.menge, 2));
    }
    ws.select(before);
}

bool gruplistTable() {
    dbf::WorkArea* found = sharedTable(area::GRUPPART, "GRUPPART", g<Folders>().pfad, {"GRUPPART"}, "H");
    if (!found) return false;
    dbf::WorkArea& gruppart = *found;
    // LI1 stands for the whole row of supplier fields; in a table without it the li of each slot
    // stays empty.
    const bool suppliers = gruppart.hasField("LI1");
    if (!freshListTable(area::PRINT_LINES, kGroupListTable, pgrupparstruct())) return false;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    gruppart.setOrder(1);
    for (gruppart.goTop(); !gruppart.eof(); gruppart.skip(1)) {
        const std::string number = fieldText(gruppart, "ARTSCH");
        // The group's texts are those of its own record: its number with a blank supplier.
        std::string text1, text2;
        // An article table that isn't open doesn't stop the list; the groups are then listed
        // without texts.
        if (art.used()) {
            art.setOrder(1);
            if (art.seek(xb::Value(xb::upper(xb::padr(number, 15)) + "  ")) && fieldText(art, "GA") == "J") {
                text1 = fieldText(art, "ARTTEXT1");
                text2 = fieldText(art, "ARTTEXT2");
            }
        }
        // Made anew for each group, so that nothing of the previous one can remain in a slot.
        std::array<GroupSlot, 18> slots;
        for (int n = 1; n <= 18; ++n) {
            GroupSlot& s = slots[static_cast<std::size_t>(n - 1)];
            s.art = fieldText(gruppart, slotField("ART", n));
            if (suppliers) s.li = fieldText(gruppart, slotField("LI", n));
            s.menge = fieldNumber(gruppart, slotField("MENGE", n));
        }
        pgruplist(number, text1, text2, fieldNumber(gruppart, "GRMIN"), slots);
    }
    return true;
}

void gruplist() {
    g<DialogState>().wnr = "H0110";
    if (!gruplistTable()) return;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) {
        out.close();
        dbf::workspace().select(area::GRUPPART);
        return;
    }
    // The table was opened exclusive and is given up before the print run. It is closed once more
    // after the run, so the area ends up free in whatever state the run left it.
    out.close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Gruppenartikel";
    po.cbetreff = po.ctarget;
    rrdruck1("grliste", std::string("R"));
    dbf::workspace().area(area::PRINT_LINES).close();
    dbf::workspace().select(area::GRUPPART);
}

}  // namespace veq
