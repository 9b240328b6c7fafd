/*
 * Finds the range of lines that belongs to the cursor's position and runs the totals window over
 * it. vteilsumme1 asks hasTitles whether a composition is to be shown, takes range and heading
 * from partialRange and passes them to summzeige while F10 is unbound. Both helpers move the
 * document's record and set it back, so the cursor line survives.
 */
#include "editor/teilsumme.h"

#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/keyactions.h"
#include "editor/linefields.h"
#include "editor/requests.h"
#include "editor/titlelines.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {

void unbindF10() { clearKeyAction(ui::key::fn(10)); }
void bindF10() { setKeyAction(ui::key::fn(10), [] { vorhelp(); }); }

bool hasTitles(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used()) return false;
    byLineNumber(doc);
    const auto here = doc.recno();
    bool found = false;
    for (doc.goTop(); !doc.eof() && !found; doc.skip()) found = kindStartsTitle(lineText(doc, "ARTSCH"));
    doc.goTo(static_cast<std::uint32_t>(here));
    return found;
}

PartialRange partialRange(Vormaske& v) {
    PartialRange p;
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    byLineNumber(doc);
    const auto cursor = static_cast<std::uint32_t>(doc.recno());
    p.range.aposmax = lineNumber(doc, "APOS");
    if (kindStartsTitle(lineText(doc, "ARTSCH"))) {
        // To the title's own end line, its sub-titles within; a title without one
        // runs to the document's end and is closed there.
        p.range.startRecord = cursor;
        const auto end = documentTitles(doc).endOf(cursor);
        if (end) doc.goTo(*end);
        p.range.aposmax = end ? lineNumber(doc, "APOS") : 0;
        p.heading = "Titelsumme";
    } else if (keyWord(doc, "GRUPPENARTIKEL")) {
        p.range.startRecord = cursor;
        p.range.group = true;
        // Members follow their head directly, and the first line whose GA is not "J" ends the
        // group. A head without members keeps its own number as aposmax.
        for (doc.skip(); !doc.eof() && xb::upper(lineText(doc, "GA")) == "J";) {
            p.range.aposmax = lineNumber(doc, "APOS");
            doc.skip();
        }
        p.heading = "Gruppenartikel";
    } else {
        p.heading = "Teilsumme";
    }
    doc.goTo(cursor);
    return p;
}

bool vteilsumme1(Vormaske& v) {
    v.istitel = hasTitles(v);
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof()) {
        v.requests.vteilsumme = false;
        return true;
    }
    v.summen = Summenanzeige{};
    v.summen.aktreco = static_cast<double>(doc.recno());
    v.summen.satzzahl = doc.recCount();
    const PartialRange p = partialRange(v);
    v.summen.summtext = v.summen.summtext1 = p.heading;
    unbindF10();
    v.summen.lzabfrage = true;
    TotalsCall call;
    call.fx = "f7";
    call.mittitel = v.istitel;
    call.group = p.range.group;
    // The result is not used: after a cancelled wage question F10 and the request flag must be
    // reset just the same.
    summzeige(v, call, p.range);
    g<PrintOptions>().vvar = "AL";
    bindF10();
    v.requests.vteilsumme = false;
    v.summen.lzabfrage = false;
    return true;
}

}  // namespace veq
