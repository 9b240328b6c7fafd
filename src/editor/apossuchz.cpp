/*
 * Turns a number into a document line: one found by seek is returned as it is, leaving field
 * untouched; otherwise suchdb offers a choice.
 */
#include "editor/apossuchz.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/suchdb.h"
#include "state/areas.h"
#include "state/pickers.h"

namespace veq {

double apossuchz(double number, double& field) {
    PickerState& p = g<PickerState>();
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    byLineNumber(doc);
    double answer = number;
    if (!(number != 0 && doc.seek(xb::Value(number, 0)))) {
        if (number == 0) {
            number = p.aposver1;
            p.tsuche = true;
        }
        const LineChoice c = suchdb(number, area::DOCUMENT);
        p.tsuche = false;
        // Without a choice, the record the document area then stands on supplies the number.
        answer = c.taken() ? c.line : lineNumber(doc, "APOS");
        field = answer;
    }
    dbf::workspace().select(area::DOCUMENT);
    p.temp = answer;
    return answer;
}

}  // namespace veq
