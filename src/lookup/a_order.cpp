/*
 * Switches the article browse between sort orders and searches in the one that is active. Both
 * functions work on whatever work area is current and take their wording from one table keyed by
 * order number, so sort line and search prompt agree. The session and search state carry the
 * titles to the browse.
 */
#include "lookup/a_order.h"

#include <string>

#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct OrderTexts {
    int order;
    const char* sortzeige;
    const char* suchtitel;
    const char* suchtext;
};

// The last row serves order 1 and every order the browse does not offer.
const OrderTexts kTexts[] = {
    {2, "Sortierung: Artikeltext 1 ", "Suche nach Artikeltext 1      ", "Artikeltext 1 eingeben      "},
    {3, "Sortierung: LKZ +Artikelschlüssel", "Suche nach Lieferer und Artikelschlüssel     ",
     "LKZ und Artikelnummer eingeben       "},
    {5, "Sortierung: Artikeltext 2", "Suche nach Artikeltext 2      ", "Artikeltext 2 eingeben     "},
    {1, "Sortierung: Artikelschlüssel    ", "Suche nach Artikelnummer      ", "Artikelnummer eingeben      "},
};

// An unlisted order, such as 0 or 4, gets the texts of the last row, so that row must stay last.
const OrderTexts& textsOf(int order) {
    for (const OrderTexts& t : kTexts)
        if (t.order == order) return t;
    return kTexts[std::size(kTexts) - 1];
}

}  // namespace

// Without an open table the texts are still set; just the switch and the jump to the top are left
// out.
int a_order(int newindex) {
    dbf::WorkArea& area = dbf::workspace().current();
    if (area.used()) area.setOrder(newindex);
    g<Session>().stype = "C";
    g<ArticleSearch>().sortzeige = textsOf(newindex).sortzeige;
    // Only the order of article text 2 names itself in the title line.
    if (newindex == 5) {
        g<FrameState>().ctitle = "Artikelauswahl - Sortierung: Artikeltext 2";
        g<Session>().browsetitel = g<FrameState>().ctitle;
    } else {
        g<Session>().browsetitel = "Artikelauswahl";
    }
    if (area.used()) area.goTop();
    return newindex;
}

bool perssuches2() {
    // The width matches the 15 places of the input picture, whose exclamation marks turn letters
    // into capitals.
    std::string entry(15, ' ');
    g<Session>().stype = "C";
    dbf::WorkArea& area = dbf::workspace().current();
    const OrderTexts& t = textsOf(area.used() ? area.order() : 1);
    const Workstation& ws = g<Workstation>();

    ui::GetList list;
    list.text(1, 60, g<DialogState>().wnr);
    list.text(3, 5, t.suchtitel);
    list.text(5, 5, t.suchtext);
    // The prompt starts in column 5, so adding 8 to its trimmed length leaves a gap of 3: a prompt
    // of 30 characters puts the field in column 38.
    list.get(5 + ws.hz, static_cast<double>(xb::len(xb::alltrim(t.suchtext)) + 8), ui::anchor(entry, "suchwert"),
             "!!!!!!!!!!!!!!!");
    list.button(7, 0, "OK", ui::ends(6), ws.button1, 1).withFont(ws.textfont1);
    if (!ReadGui(list, xb::alltrim(t.suchtitel))) return true;
    // Order 0 means no index is active, so there is nothing to seek in.
    if (area.used() && area.order() > 0) positionBrowse(area, xb::Value(xb::alltrim(entry)));
    return true;
}

}  // namespace veq
