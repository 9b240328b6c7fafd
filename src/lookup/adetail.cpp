/*
 * Looks up the article named by the caller's current record and shows its data and derived prices
 * in a read-only window. The caller's place and the two naming fields are taken first, because the
 * lookup changes order and record of the article table, which may be the caller's own. The window
 * then draws either the data lines or a notice, and F5 or its button runs the print action. At the
 * end the caller's area, order and record are put back.
 */
#include "lookup/adetail.h"

#include <cstdint>

#include "common/dialogkit.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kArtdruck = "artdruck";
constexpr double c1 = 25, c2 = 40, c3 = 55, c4 = 70, c5 = 85;

std::string number(double v, int width, int dec) { return xb::str(v, width, dec); }
std::string plus4(const std::string& s) { return s + "    "; }

// The caller's work area as it stood when the window was asked for.
struct CallerPlace {
    int selealt;
    int indexalt;
    std::uint32_t suchartsatz;
};

// The article area is selected again afterwards, so the window carries on with it whichever area
// the action left current.
void printSheet() {
    callAction(kArtdruck);
    dbf::workspace().select(area::ARTIKEL);
}

void dataLines(ui::GetList& gl, dbf::WorkArea& art) {
    const std::string bold = g<Workstation>().textfont1;
    auto label = [&gl](double row, double col, const std::string& text) { gl.text(row, col, text); };
    auto value = [&gl, &bold](double row, double col, const std::string& text) { gl.text(row, col, text).withFont(bold); };

    // The two factors come from the records on which the RG and KG areas stand at this moment; no
    // seek is made for them here.
    const double rgsatz = fieldNumber(dbf::workspace().area(area::RG), "RGSATZ");
    const double kgsatz = fieldNumber(dbf::workspace().area(area::KG), "KGSATZ");
    const ArticlePrices p = articlePrices(fieldNumber(art, "LPREIS"), rgsatz, fieldNumber(art, "NPREIS"), kgsatz);
    double row = 5;
    label(row + 3, 5, "Artikelschlüssel   ");
    value(row + 3, c1, fieldText(art, "ARTSCH"));
    label(row + 3, c2, " vom ");
    // A field that holds no date is shown as an empty date.
    value(row + 3, c2 + 10, xb::dtoc(art.fieldGet("DATUM").isDate() ? art.fieldGet("DATUM").date() : xb::Date()) + "     ");
    label(row + 3, c4, "Lieferer ");
    value(row + 3, c5, plus4(fieldText(art, "LIEFERER")));
    label(row + 4.5, 5, "Artikeltext  ");
    value(row + 4.5, c1, fieldText(art, "ARTTEXT1"));
    value(row + 6, c1, fieldText(art, "ARTTEXT2"));
    label(row + 7.5, 5, "Rabattgruppe   ");
    value(row + 7.5, c1, plus4(fieldText(art, "RG")));
    label(row + 7.5, c2, "Faktor    ");
    value(row + 7.5, c3, plus4(number(rgsatz, 5, 3)));
    label(row + 7.5, c4, "Nettopreis RG ");
    value(row + 7.5, c5, number(p.gruppennetto, 9, 2));
    // Compared decimal-exactly: a binary remainder of the product makes no difference.
    if (xb::round(p.gruppennetto, 6) != xb::round(fieldNumber(art, "NPREIS"), 6)) {
        label(row + 9, 5, "Nettopreis  ");
        value(row + 9, c1, number(fieldNumber(art, "NPREIS"), 9, 2));
        label(row + 9, c2, "Sonderpreis  ");
        value(row + 9, c3, number(fieldNumber(art, "SPREIS"), 9, 2));
    } else {
        label(row + 9, 5, "Sonderpreis  ");
        value(row + 9, c1, number(fieldNumber(art, "SPREIS"), 9, 2));
    }
    // Moves the remaining rows down, so the calculation group lands on row 15.5 and not on the
    // price row at 14.
    row += 1.5;
    label(row + 9, 5, "Kalk.gruppe    ");
    value(row + 9, c1, plus4(fieldText(art, "KG")));
    label(row + 9, c2, "Faktor    ");
    value(row + 9, c3, plus4(number(kgsatz, 5, 3)));
    label(row + 10.5, 5, "Listenpreis    ");
    value(row + 10.5, c1, plus4(number(fieldNumber(art, "LPREIS"), 9, 2)));
    label(row + 10.5, c2, "Nettopreis  ");
    value(row + 10.5, c3, plus4(number(p.netto, 9, 2)));
    label(row + 10.5, c4, "Endpreis ");
    value(row + 10.5, c5, plus4(number(p.endpreis, 9, 2)));
    label(row + 12, 5, "Minuten   ");
    value(row + 12, c1, plus4(number(fieldNumber(art, "MIN"), 5, 0)));
    label(row + 12, c2, "Menge    ");
    value(row + 12, c3, plus4(number(fieldNumber(art, "PE"), 4, 0)));
    label(row + 12, c4, "Einheit     ");
    value(row + 12, c5, fieldText(art, "ME"));
}

}  // namespace

// The final price builds on the stored net price, not on the group net price: net 55 with factor
// 1.5 gives 82.5, even if list price and discount factor give 60.
ArticlePrices articlePrices(double lpreis, double rgsatz, double npreis, double kgsatz) {
    ArticlePrices p;
    p.gruppennetto = lpreis * rgsatz;
    p.netto = npreis;
    p.endpreis = npreis * kgsatz;
    return p;
}

bool adetail() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& caller = ws.current();
    // An unused area is recorded with order and record 0; the restore at the end then just selects
    // it.
    const CallerPlace place{ws.selected(), caller.used() ? caller.order() : 0,
                            caller.used() ? static_cast<std::uint32_t>(caller.recno()) : 0};
    g<ArticleSearch>().calias = caller.used() ? caller.alias() : std::string();
    // A table without the two naming fields names no article.
    const bool names = caller.used() && caller.hasField("ARTSCH") && caller.hasField("LIEFERER") && !caller.eof();
    // Copied out before the article area is touched: if the caller is that area, the seek would
    // move the record they are read from.
    const std::string suchartnr = names ? caller.fieldGet("ARTSCH").text() : std::string();
    const std::string suchartlkz = names ? caller.fieldGet("LIEFERER").text() : std::string();

    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    bool found = false;
    if (art.used()) {
        art.setOrder(3);
        // Order 3 is keyed by supplier code followed by article key, so the two are joined in that
        // sequence. The seek is exact; a near match would show the wrong article.
        found = names && art.seek(xb::Value(suchartlkz + suchartnr), false);
        // Moves past the last record, so that no unrelated article stays current while the window
        // reports that there is no data.
        if (!found) art.goTo(art.recCount() + 1);
    }

    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Anzeige der Artikeldetails    ";
    w.w_rahmtext2 = "";
    g<DialogState>().wnr = "H1997   ";
    ui::GetList gl;
    windowFrame(gl).withId("oStatic1").withColours(std::nullopt, w.color2);
    for (auto [row, text] : {std::pair{2.0, &w.w_rahmtext1}, {3.0, &w.w_rahmtext2}, {4.0, &w.w_rahmtext3}})
        gl.text(row, 5, *text + "      ").withFont(w.textfont1).withColours(w.color1, w.color2);
    gl.text(w.frow, w.fcol, g<DialogState>().wnr + "      ").withFont(w.textfont1);
    if (found) dataLines(gl, art);
    else gl.text(8, 5, "Keine Daten zu diesem Feld möglich     ");

    const double row = w.wrow - 1 - w.vv;
    okCancelButtons(gl, row);
    gl.button(row, (w.button1 + 3) * 2, "F5 Druck", [](ui::Dialog&) { printSheet(); }, w.button1, 1)
        .withFont(w.textfont1)
        .withWhen([] { return available(kArtdruck); });

    ui::ReadOptions o = dialogOptions();
    g<DialogState>().wnr9 = g<DialogState>().wnr;
    o.handler = [](const ui::Event& e, ui::Dialog&, ui::Item*) {
        // F5 is swallowed even while no print action is registered, so the key has no other effect
        // in this window; other events take their default course.
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::fn(5)) {
            if (available(kArtdruck)) printSheet();
            return ui::Swallow;
        }
        return ui::Default;
    };
    g<DialogState>().lStatus = ui::read(gl, "Detailanzeige", o);
    // Sets the flag on a cancel but does not clear it after a confirmed window.
    if (!g<DialogState>().lStatus) g<DialogState>().esca = true;

    // Needed even when the caller's area was the article table, since its order and record were
    // changed for the lookup.
    dbf::WorkArea& back = ws.select(place.selealt);
    if (back.used()) {
        back.setOrder(place.indexalt);
        back.goTo(place.suchartsatz);
    }
    return true;
}

}  // namespace veq
