/*
 * Describes the columns of the document list and turns them into a browse source that reads and
 * writes the fields of the document. Each column gets its own pair of functions, which find the
 * work area by alias at the time of the call. They hold the Vormaske by reference, so it must
 * outlive the source.
 */
#include "editor/editorbrowse.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "ui/workarea_source.h"

namespace veq {

// The deduction grows in steps, so the result drops at each limit: 40 gives 27, 41 gives 24, 55
// gives 28 and 56 gives 25.
int artikeltextBreite(int w) {
    if (w <= 40) return w - 13;
    if (w <= 45) return w - 17;
    if (w <= 50) return w - 21;
    if (w <= 55) return w - 27;
    return w - 31;
}

std::vector<EditorColumn> editorColumns(const Vormaske& v) {
    std::vector<EditorColumn> c;
    // A column for a field that not every document has is left out rather than shown empty.
    if (fieldex("M")) c.push_back({"M", "M", 1, ""});
    c.push_back({"Zeile", "APOS", 4, ""});
    c.push_back({"Menge", "MENGE", 4, ""});
    c.push_back({"TL", "TEIL", 3, ""});
    c.push_back({"SA", "GA", 1, "!"});
    c.push_back({"Art.schlüssel", "ARTSCH", 10, std::string(15, '!')});
    if (fieldex("lieferer")) c.push_back({v.feldub6a, "LIEFERER", 2, "!!"});
    c.push_back({"Artikeltext 1", "ARTTEXT1", v.nart, ""});
    c.push_back({"Artikeltext 2", "ARTTEXT2", 15, ""});
    c.push_back({"Pos-Nr", "EPOS", 7, ""});
    c.push_back({"Min", "MIN", 5, ""});
    c.push_back({"Lohn", "LOHN", 5, ""});
    c.push_back({"Preis", "BPREIS", 7, ""});
    c.push_back({"EK-Preis", "NPREIS", 7, ""});
    c.push_back({v.feldub14, "PMIN", 5, ""});
    return c;
}

std::shared_ptr<ui::BrowseSource> editorBrowseSource(Vormaske& v, dbf::WorkArea& doc) {
    auto source = std::make_shared<ui::WorkAreaSource>(doc);
    for (const EditorColumn& c : editorColumns(v)) {
        ui::Column col;
        col.header = c.header;
        col.width = c.width;
        col.picture = c.picture;
        const std::string field = c.field;
        // The alias is looked up at every call: a command may have reopened the document.
        auto opened = [&v]() -> dbf::WorkArea* {
            dbf::WorkArea* a = dbf::workspace().findAlias(v.calias1);
            return a && a->used() ? a : nullptr;
        };
        // For writing, the end of the document counts as no table, since there is no record to
        // store into.
        auto table = [opened]() -> dbf::WorkArea* {
            dbf::WorkArea* a = opened();
            return a && !a->eof() ? a : nullptr;
        };
        // At the end of the document the field's blank value, of its type and length.
        col.value = [opened, field]() {
            dbf::WorkArea* a = opened();
            return a && a->hasField(field) ? a->fieldGet(field) : xb::Value();
        };
        col.put = [table, field](const xb::Value& value) {
            dbf::WorkArea* a = table();
            if (!a || !a->hasField(field)) return;
            const xb::Value now = a->fieldGet(field);
            const bool same = now.isText() && value.isText() ? now.text() == value.text()
                              : now.isNumber() && value.isNumber() ? now.number() == value.number()
                                                                   : false;
            // Unchanged text or numbers are not written. Text must match exactly, trailing blanks
            // included; other types or a change of type count as different and are written.
            if (!same) a->fieldPut(field, value);
        };
        source->columns.push_back(std::move(col));
    }
    return source;
}

}  // namespace veq
