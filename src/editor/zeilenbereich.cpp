#include "editor/zeilenbereich.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

std::vector<std::uint32_t> rangeRecords(dbf::WorkArea& doc, const LineRange& r, bool skipDeleted) {
    std::vector<std::uint32_t> out;
    byLineNumber(doc);
    if (!doc.seek(xb::Value(r.first, 0))) return out;
    for (; !doc.eof() && fieldNumber(doc, "APOS") <= r.last; doc.skip()) {
        if (skipDeleted && lineText(doc, "M") == "*") continue;
        out.push_back(static_cast<std::uint32_t>(doc.recno()));
    }
    return out;
}

bool numbersFit(const LineRange& r, std::size_t count) {
    if (count == 0 || r.aposneu + r.step * static_cast<double>(count - 1) <= 999999) return true;
    nbox(g<Messages>().wz, "H9003", 1, {"Zeilennummer zu groß - keine Verabeitung möglich"});
    return false;
}

bool isSurcharge(dbf::WorkArea& doc) { return xb::eq(xb::rtrim(lineText(doc, "ARTSCH")), "ZULAGE"); }

void followSurcharge(dbf::WorkArea& doc, std::uint32_t record, const std::map<double, double>& renumbered) {
    doc.goTo(record);
    for (const char* field : {"BPREIS", "LOHN"}) {
        const auto it = renumbered.find(fieldNumber(doc, field));
        if (it != renumbered.end()) doc.fieldPut(field, xb::Value(it->second, 2));
    }
}

}  // namespace veq
