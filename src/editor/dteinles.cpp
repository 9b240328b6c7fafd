/*
 * Offers the long text and the dimension text of an article for take-over into the document and
 * runs the take-overs the processing code allows. A dimension text is looked for first; only
 * without one does the long text alone lead to the question. The answer lives in v.dtanz, and
 * v.satzneu collects whether a take-over reported true. Work areas are switched on the way, and
 * both paths end by selecting the document again.
 */
#include "editor/dteinles.h"

#include "common/dialogkit.h"
#include "common/leinl.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kDimtextByArticle = 4;  // DIMTEXT3: supplier code + article number

// Wants exactly one character, so an empty or longer code matches no set.
bool oneCodeOf(const std::string& code, std::string_view set) {
    return code.size() == 1 && set.find(code[0]) != std::string_view::npos;
}

void helpId() {
    g<DialogState>().wnr = g<DocumentContext>().vwnr[0] + "     ";
}

// The question, with the code row where the article's stored code is one of "1" to "9"
// (`withCode`); answers whether "J" was confirmed.
bool asked(Vormaske& v, std::string& tkz1, bool withCode) {
    helpId();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Einlesen Lang/Dimensionstext");
    gl.get(3 + hz, 35, ui::anchor(v.dtanz, "dtanz"), "!").withValid(oneOf(v.dtanz, "JN"));
    if (withCode) {
        gl.text(4.5, 5, "Verarbeitungskennz. (1-6)");
        gl.get(4.5 + hz, 35, ui::anchor(tkz1, "tkz1"));
    }
    frameButtons(gl);
    return ReadGui1(gl, g<DialogState>().titelzeile) && v.dtanz == "J";
}

bool confirmedAnyway(Vormaske& v) {
    helpId();
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "Einlesen nicht vorgesehen - trotzdem einlesen");
    gl.get(3 + g<Workstation>().hz, 52, ui::anchor(v.dtanz, "dtanz"), "!").withValid(oneOf(v.dtanz, "JN"));
    frameButtons(gl);
    return ReadGui1(gl, g<DialogState>().titelzeile) && v.dtanz == "J";
}

// The field is tested before it is read, so an article table without LTNR simply counts as having
// no long text.
bool hasLongTextNumber(const dbf::WorkArea& art) {
    return art.hasField("LTNR") && !xb::alltrim(fieldText(art, "LTNR")).empty();
}

}  // namespace

bool dteinles(Vormaske& v) {
    dbf::Workspace& ws = dbf::workspace();
    // Only an empty answer is preset with "N"; an earlier "J" or "N" is offered again.
    if (xb::alltrim(v.dtanz).empty()) v.dtanz = "N";
    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    const std::string stored = xb::alltrim(fieldText(art, "TKZ1"));
    // The numeric value decides: "3" shows the code row, while "0", "A" and blank give 0 and hide
    // it.
    const bool withCode = xb::val(stored).value > 0;
    // A local copy with the field's padding for the input; a changed code serves this take-over
    // and is not written back to the article here.
    std::string tkz1 = fieldText(art, "TKZ1");
    const std::string artschdf = g<DocumentContext>().artschdf;
    const std::string dimart = xb::upper(fieldText(art, "LIEFERER") + artschdf);
    const std::uint32_t dimartrecno = static_cast<std::uint32_t>(art.recno());
    dbf::WorkArea& doc = ws.area(v.vorselect);
    TextTakeOver t{doc, v.aposdf, v.teildf};

    dbf::WorkArea& dim = ws.select(area::DIMTEXT);
    // The dimension text's first line, sought again before each take-over.
    auto onDimensionText = [&] {
        // Without an open table or without the fourth index there is no dimension text to offer,
        // and setOrder is not reached.
        if (!dim.used() || dim.orderCount() < kDimtextByArticle) return false;
        dim.setOrder(kDimtextByArticle);
        return dim.seek(xb::Value(dimart));
    };
    if (onDimensionText()) {
        if (asked(v, tkz1, withCode)) {
            tkz1 = xb::alltrim(tkz1);
            bool taken = false;
            // "1" and "4" bring the long text only, "2" and "5" the dimension text only, "3", "6"
            // and "A" both, long text first.
            if (oneCodeOf(tkz1, "1346A") && hasLongTextNumber(art)) {
                ws.select(area::ARTIKEL);
                // The call stands left of the || on purpose: the other way round a satzneu already
                // true would skip the take-over.
                v.satzneu = leinl(t, tkz1) || v.satzneu;
            }
            // Puts ARTIKEL back on the article, wherever the long text step left it.
            art.goTo(dimartrecno);
            if (oneCodeOf(tkz1, "2356A") && onDimensionText()) {
                ws.select(area::ARTIKEL);
                v.satzneu = dimeinl(t, artschdf) || v.satzneu;
                taken = true;
            }
            // A stored "0" is asked about a second time; v.dtanz still holds the "J" of the first
            // question and is the preset.
            if (stored == "0" && !taken && confirmedAnyway(v) && onDimensionText()) {
                ws.select(area::ARTIKEL);
                v.satzneu = dimeinl(t, artschdf) || v.satzneu;
            }
        }
    } else if (hasLongTextNumber(art)) {
        dbf::WorkArea& lt = ws.select(area::LANGTEXT);
        if (lt.used()) {
            lt.setOrder(1);
            // The question comes only after the text was found; the code does not choose here but
            // is handed to leinl.
            if (lt.seek(xb::Value(fieldText(art, "LIEFERER") + fieldText(art, "LTNR"))) && asked(v, tkz1, withCode)) {
                ws.select(area::ARTIKEL);
                v.satzneu = leinl(t, xb::alltrim(tkz1)) || v.satzneu;
            }
        }
    }
    ws.select(v.vorselect);
    return true;
}

}  // namespace veq
