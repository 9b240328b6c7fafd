/*
 * Helpers over the shared dbf workspace: they close and select work areas, read fields of the
 * current record, and move browses and record dialogs through a table. Selection is global state,
 * so the closing functions restore it, while selectArea leaves it changed. fieldex and wsuchorder
 * work on whichever area is selected when they are called.
 */
#include "common/workareas.h"

#include <memory>

#include "data/guards.h"
#include "dbf/workspace.h"
#include "state/session.h"
#include "ui/dialog.h"
#include "ui/workarea_source.h"
#include "xb/text.h"

namespace veq {

bool zuneu(std::initializer_list<int> areas) {
    dbf::Workspace& ws = dbf::workspace();
    // Needed because select() in the loop moves the selection; the guard puts it back when the
    // function returns.
    const KeepSelected keep;
    for (int z : areas) ws.select(z).close();
    return true;
}

bool aufzu(int z1) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    dbf::WorkArea& a = ws.select(z1);
    if (a.used()) a.close();
    return true;
}

bool zu(int) { return true; }

std::string fieldText(const dbf::WorkArea& a, std::string_view field) { return a.fieldGet(field).text(); }

std::string fieldTextOr(const dbf::WorkArea& a, std::string_view field, std::string_view fallback) {
    return a.hasField(field) ? fieldText(a, field) : std::string(fallback);
}

double fieldNumber(const dbf::WorkArea& a, std::string_view field) { return a.fieldGet(field).number(); }

int fieldWidth(const dbf::WorkArea& a, std::string_view field) {
    const int pos = a.fieldPos(field);
    // fieldPos counts from 1, with 0 for no such field, while the structure vector counts from 0.
    return pos == 0 ? 0 : a.structure()[static_cast<std::size_t>(pos - 1)].len;
}

dbf::WorkArea& selectArea(int area) { return dbf::workspace().select(area); }

bool fieldex(std::string_view feldname) {
    const std::string name = xb::upper(xb::alltrim(feldname));
    dbf::WorkArea& a = dbf::workspace().current();
    for (int i = 1; i <= a.fieldCount(); ++i)
        if (a.fieldName(i) == name) return true;
    return false;
}

std::string leerzu(std::string_view zeichen, long lang, std::string_view fuellz) {
    // Signed, so a text longer than `lang` gives a negative count and no fill: "AB" to 5 with "0"
    // becomes "AB000".
    const long missing = lang - static_cast<long>(xb::len(zeichen));
    return std::string(zeichen) + (missing > 0 ? xb::replicate(fuellz, missing) : std::string());
}

void _SetNavBlocks(ui::Item& oBrowse, dbf::WorkArea& area) {
    auto nav = std::make_shared<ui::WorkAreaSource>(area);
    if (oBrowse.source) {
        // Columns and colours are taken over before the assignment below drops the browse's hold
        // on its old source.
        nav->columns = oBrowse.source->columns;
        nav->oddColour = oBrowse.source->oddColour;
        nav->evenColour = oBrowse.source->evenColour;
    }
    oBrowse.source = std::move(nav);
}

void mydbSkip(long nSkip, RecordObject& oRecord, ui::Dialog* getList) {
    dbf::WorkArea* customers = dbf::workspace().findAlias("PERSDAT");
    if (customers && customers->used()) {
        customers->skip(nSkip);
        // Cleared first, so that no field of an earlier record from a differently built table
        // stays behind.
        oRecord.fields.clear();
        for (int i = 1; i <= customers->fieldCount(); ++i)
            oRecord.fields[customers->fieldName(i)] = customers->fieldGet(i);
        oRecord.recno = static_cast<std::uint32_t>(customers->recno());
        // Past the last record there is no record to be marked, so the flag is false there.
        oRecord.deleted = !customers->eof() && customers->deleted();
    }
    if (getList) getList->refresh();
}

bool wsuchorder(std::string& text3) {
    struct Sort {
        const char* letter;
        int order;
        const char* caption;
    };
    static constexpr Sort kSorts[] = {
        {"A", 2, "Sortierfolge: Kundenkurzname"}, {"N", 1, "Sortierfolge: Auftragsnummer"},
        {"P", 3, "Sortierfolge: Projekt"},        {"D", 4, "Sortierfolge: Auftragsdatum"},
    };
    dbf::WorkArea& a = dbf::workspace().current();
    const Sort* sort = &kSorts[0];  // also for any other letter
    // Without KURZNAME the order stays as it is and the caption is that of letter "A".
    if (fieldex("KURZNAME")) {
        const std::string art = xb::alltrim(g<Session>().vorart);
        for (const Sort& s : kSorts)
            if (art == s.letter) sort = &s;
        // An order number beyond those the area has is not set.
        if (sort->order <= a.orderCount()) a.setOrder(sort->order);
    }
    text3 = xb::padr(sort->caption, 28);
    // Comes after setOrder, so that the first record is the first of the new order.
    if (a.used()) a.goTop();
    return true;
}

}  // namespace veq
