#include "exchange/untertitel.h"

#include <cstdint>
#include <vector>

#include "common/format.h"
#include "common/nbox.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "jobtools/markerlines.h"
#include "print/walk.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

// Key words are told by their leading characters.
bool startsTitle(const dbf::WorkArea& doc) { return kindStartsTitle(lineText(doc, "ARTSCH")); }

markers::NewLine endLine(double apos, const std::string& teil, const std::string& text1, const std::string& epos) {
    return {{"APOS", xb::Value(apos, 0)},     {"TEIL", xb::Value(teil)}, {"ARTSCH", xb::Value("TITELENDE")},
            {"ARTTEXT1", xb::Value(text1)}, {"GA", xb::Value("N")},    {"EPOS", xb::Value(epos)}};
}

void noRoom(double last, double next) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Hinter Zeile " + wholeNumberRounded(last) + " ist kein Platz für die Titelendezeilen,",
          "die nächste Zeile ist " + wholeNumberRounded(next)});
}

// The enclosing title of the subtitle that starts after the current line: the nearest
// title start from the current line up whose first-level title is the subtitle's.
Untertitel enclosingOf(dbf::WorkArea& doc) {
    Untertitel u;
    const auto from = static_cast<std::uint32_t>(doc.recno());
    doc.skip();
    const bool subtitle = !doc.eof() && startsTitle(doc);
    const std::string sub = lineText(doc, "TEIL");
    doc.goTo(from);
    if (!subtitle) return u;
    for (; !doc.bof(); doc.skip(-1)) {
        if (!startsTitle(doc) || lineText(doc, "TEIL") == sub || titleOf(lineText(doc, "TEIL")) != titleOf(sub)) continue;
        u.oteil = lineText(doc, "TEIL");
        u.oarttext1 = lineText(doc, "ARTTEXT1");
        u.oepos = lineText(doc, "EPOS");
        break;
    }
    doc.goTo(from);
    return u;
}

}  // namespace

double titleOf(std::string_view teil) { return xb::val(xb::left(teil, 2)).value; }

bool untertitel(dbf::WorkArea& doc, Untertitel& u) {
    byLineNumber(doc);
    if (doc.eof()) return false;
    const auto from = static_cast<std::uint32_t>(doc.recno());
    const auto nothing = [&] {
        doc.goTo(from);
        return false;
    };
    double last = lineNumber(doc, "APOS");
    doc.skip();
    if (doc.eof() || !startsTitle(doc)) return nothing();
    const std::string teil = lineText(doc, "TEIL");
    const std::string text1 = lineText(doc, "ARTTEXT1");
    const std::string epos = lineText(doc, "EPOS");
    u.endtitel = false;
    for (doc.skip(); !doc.eof() && !startsTitle(doc); doc.skip()) {
        last = lineNumber(doc, "APOS");
        u.endtitel = true;
    }
    // A subtitle running to the end of the document, or without lines, stays open.
    if (doc.eof() || !u.endtitel) return nothing();
    const auto next = static_cast<std::uint32_t>(doc.recno());
    const double nextApos = lineNumber(doc, "APOS");
    const double nextTitle = titleOf(lineText(doc, "TEIL"));

    std::vector<markers::NewLine> block = {endLine(last + 20, teil, text1, epos)};
    // A first-level title has no title around it: nothing of its own to close.
    const bool enclosing = nextTitle > titleOf(teil) && !xb::alltrim(u.oteil).empty();
    if (enclosing) block.push_back(endLine(last + 30, u.oteil, u.oarttext1, u.oepos));
    if (last + 10 * static_cast<double>(block.size() + 1) >= nextApos) {
        noRoom(last, nextApos);
        return nothing();
    }
    if (!markers::writeBlock(doc, block, {})) return nothing();
    u.nobteil1 = enclosing ? nextTitle : titleOf(teil);
    if (enclosing) doc.goTo(next);
    return true;
}

void untertitel(Vormaske& v) {
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    if (!doc.used() || doc.eof()) return;
    byLineNumber(doc);
    Untertitel u = enclosingOf(doc);
    if (untertitel(doc, u)) v.satzneu = true;
}

}  // namespace veq::gaeb
