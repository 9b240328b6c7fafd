/*
 * Finds the suppliers of one article key by walking the neighbouring records that share it, and
 * asks when there is more than one. Order 1 keeps equal keys together for the walk; order 3 finds
 * supplier and key in one seek and is active just for that seek.
 */
#include "lookup/gleichli.h"

#include <cstdint>
#include <string>

#include "common/dialogkit.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/artsuch.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/workstation.h"
#include "state/wertmaske.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The vertical line of code page 850 (character 179).
const std::string kBar = "\u2502";

// Asks for the supplier code; false when the question was cancelled.
bool askSupplier(std::string& welief, const std::string& liste) {
    g<DialogState>().titelzeile = " Auswahl Lieferer    ";
    ui::GetList gl;
    const std::string prompt = "Welcher Lieferer " + liste;
    // The field's column depends on the prompt's length, so it stays behind the list however many
    // suppliers that holds.
    gl.text(5, 5, prompt);
    gl.get(5 + g<Workstation>().hz, 7 + static_cast<double>(xb::len(prompt)), ui::anchor(welief, "welief"), "!!");
    standardButtons(gl);
    return ReadGui(gl, g<DialogState>().titelzeile);
}

}  // namespace

bool gleichli() {
    DocumentContext& doc = g<DocumentContext>();
    ArticleSearch& s = g<ArticleSearch>();
    if (doc.ueberartsuch) return true;
    if (doc.artschdf == kOwnArticle) {
        // A free own article is not looked up in the master: it gets a fixed code, and `artrecno`
        // stays as it was.
        doc.welief = s.liefererdf = "EI";
        return true;
    }
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    doc.welief = art.fieldGet("LIEFERER").text();
    doc.artschdf = art.fieldGet("ARTSCH").text();
    const std::uint32_t remembered = static_cast<std::uint32_t>(art.recno());

    int count = 0;
    std::string liste;
    // Two suppliers AA and BB give a count of 2 and the list "│AA│BB│". The walk ends behind the
    // group, so the record must be set again afterwards.
    while (!art.eof() && xb::eq(art.fieldGet("ARTSCH").text(), doc.artschdf)) {
        ++count;
        liste += kBar + art.fieldGet("LIEFERER").text();
        art.skip(1);
    }
    liste += kBar;
    if (count <= 1) {
        art.goTo(remembered);
        s.artrecno = art.recno();
        return true;
    }

    bool chosen = false;
    bool asked = false;
    Wertmaske& m = g<Wertmaske>();
    // With `kor` set the question is asked only if `gleichkor` is set too. A code that does not
    // carry the key asks again, with that code preset.
    while ((!chosen && !doc.kor) || m.gleichkor) {
        asked = true;
        std::string welief = xb::padr(doc.welief, 2);
        if (!askSupplier(welief, liste)) {
            g<DialogState>().esca = true;
            // A cancelled question leaves the master on the article it started from.
            art.setOrder(1);
            art.goTo(remembered);
            return true;
        }
        doc.welief = welief;
        art.setOrder(3);
        // The key of order 3 is the supplier code followed by the article key, hence the padding
        // to two characters above.
        if (art.seek(xb::Value(xb::upper(welief) + doc.artschdf))) {
            doc.welief = art.fieldGet("LIEFERER").text();
            chosen = true;
            m.gleichkor = false;
        }
        // The order switch keeps the record: the key order stays on the chosen supplier.
        art.setOrder(1);
    }
    // No question was asked, so the master still stands behind the group.
    if (!asked) art.goTo(remembered);
    s.artrecno = art.recno();
    art.setOrder(1);
    return true;
}

}  // namespace veq
