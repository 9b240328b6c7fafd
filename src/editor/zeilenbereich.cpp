#include "editor/zeilenbereich.h"

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/apossuch.h"
#include "state/pickers.h"
#include "state/workstation.h"
#include "ui/getlist.h"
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

void startRange(dbf::WorkArea& doc) {
    PickerState& p = g<PickerState>();
    p.aposver1 = lineNumber(doc, "APOS");
    p.aposver2 = 0;
    p.aposneu = 0;
    p.temp = 0;
}

double rangeFields(ui::GetList& gl, const RangePrompts& prompts, double col, double& neupos2,
                   std::function<void()> firstCheck) {
    PickerState& p = g<PickerState>();
    const double hz = g<Workstation>().hz;
    gl.text(10, 5, prompts.first);
    gl.get(10 + hz, col, ui::anchor(p.aposver1, "aposver1"), "999999").withValid([firstCheck] {
        firstCheck();
        return true;
    });
    gl.text(11.5, 5, prompts.last);
    gl.get(11.5 + hz, col, ui::anchor(p.aposver2, "aposver2"), "999999").withValid([&p] {
        apossuch2a(p.aposver2);
        return true;
    });
    gl.text(13, 5, prompts.neu);
    gl.get(13 + hz, col, ui::anchor(p.aposneu, "aposneu"), "999999").withValid([] {
        apossuch3();
        return true;
    });
    gl.text(14.5, 5, prompts.step);
    gl.get(14.5 + hz, col, ui::anchor(neupos2, "neupos2"), "9999").withValid(
        [&neupos2] { return neupos2 > 0 && neupos2 <= 100; });
    return 16;
}

}  // namespace veq
