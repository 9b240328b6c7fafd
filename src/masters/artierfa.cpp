/*
 * Shows a material article in one dialog and takes a confirmed one through saving, texts, picture
 * and copy. The values are first set up from the record buffer; two blocks then lay out fields
 * bound to them by reference, and the field rules recompute prices and factors that the captions
 * show. Some fields write straight into the buffer, others into values of their own that are moved
 * there on confirmation. The table is written only after that, and an abandoned dialog leaves the
 * buffer to be dropped with the pass. Which optional rows appear is decided while the fields are
 * laid out, so the set-up has to come first.
 */
#include "masters/artierfa.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "masters/articledialog.h"
#include "masters/artdruck.h"
#include "masters/articlefields.h"
#include "masters/articlevalues.h"
#include "masters/articlecopy.h"
#include "masters/articleprices.h"
#include "masters/articlesave.h"
#include "masters/bilddatei.h"
#include "masters/dimtanz.h"
#include "masters/ltanz.h"
#include "masters/masterkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/picture.h"
#include "xb/text.h"

namespace veq {

namespace {

// The six column positions of the field lines, and the step between two lines.
constexpr double c1 = 22, c2 = 37, c3 = 65, c4 = 80, c5 = 110, c6 = 130;
constexpr double kLine = 1.5;

std::string price(double v) { return zahlstr(xb::Value(v, 2), 2, zahlart::Plain, 6, g<Session>().dz); }
std::string factor(double v) { return zahlstr(xb::Value(v, 4), 4, zahlart::Plain, 1, g<Session>().dz); }
// Goes by the buffer's supplier, not the code being typed. It decides the layout: an own article
// may edit price unit and record type, another sees its price unit as text and may get the
// division field.
bool own(const ArticleValues& m) { return xb::rtrim(m.satz.text("LIEFERER")) == "EI"; }

// The captions of the price lines, with the unit the dialog's prices are of; a wage
// article's list price is its hourly rate.
std::string listCaption(const ArticleValues& m) {
    // Worked out anew whenever the captions are shown, so the unit in the caption follows a
    // changed division.
    return xb::rtrim(m.satz.text("TKZ1")) == "L" ? m.preisname : "Listenpreis/" + priceUnitWords(m);
}
std::string netCaption(const ArticleValues& m) { return "Nettopreis/" + priceUnitWords(m); }

// The match-code record of the article, as the entry found it in ARTIKELB.
struct MatchCode {
    std::string match, kat;
    double cum = 0, cuk = 0, cug = 0;
};

MatchCode matchcode(const ArticleValues& m) {
    MatchCode c;
    // Without a record everything stays blank or zero, and the upper block leaves out the lines
    // that depend on it. Otherwise ARTIKELB still stands where the entry found the record.
    if (!m.artbex) return c;
    const dbf::WorkArea& b = dbf::workspace().area(area::ARTIKELB);
    c.match = fieldText(b, "MATCH");
    c.kat = fieldText(b, "KAT");
    c.cum = fieldNumber(b, "CUM");
    c.cuk = fieldNumber(b, "CUK");
    c.cug = fieldNumber(b, "CUG");
    return c;
}


// The values set up before the fields: prices, supplier, groups and their factors.
void setUp(ArticleValues& m) {
    RecordBuffer& s = m.satz;
    const bool wage = xb::rtrim(s.text("TKZ1")) == "L";
    m.ltnr = s.text("LTNR");
    // Comes first because it settles the price unit, which the captions' words and the prices read
    // below depend on.
    showArticlePrice(m);
    m.preisname = wage ? "Stundenlohnsatz" : "Listenpreis/" + priceUnitWords(m);
    m.minname = wage ? "Min.faktor" : std::string(13, ' ');
    m.lpreisdf = s.number("LPREIS");
    m.npreisneu = m.npreisdf = s.number("NPREIS");
    m.rgsatzdf = 1;
    m.liefname = supplierName(s.text("LIEFERER"));
    m.nprodukt1 = m.nprodukt2 = 0;
    m.mindf = s.number("MIN");
    // Needs `mindf` from the line above and the minute price the pass put into `pmindf`: 30
    // minutes at 0.80 show as 24.00.
    minneu(m);
    // Keeps the supplier as the dialog started, for finding the long text, while `lieferdf` below
    // is the one the user may change.
    m.lieferer = s.text("LIEFERER");
    wgbezsuch(m);
    m.kgdf = s.text("KG");
    m.rgdf = s.text("RG");
    const std::optional<double> rg = discountFactor(m.rgdf);
    m.rgstern = !rg || *rg == 0;
    // Without a usable group factor the article's own prices give one: net 80 to list 100 is 0.8,
    // and 2 to 3 is 0.6667. A list price of 0 gives 1, which avoids the division.
    if (m.rgstern) m.rgsatzdf = m.lpreisdf != 0 ? xb::round(m.npreisdf / m.lpreisdf, 4) : 1;
    else m.rgsatzdf = *rg;
    const std::optional<double> kg = calculationFactor(m.kgdf);
    // A group whose factor is 0 is marked like a missing one; the factor shown then is the firm's.
    m.kgstern = !kg || *kg == 0;
    m.kgsatzdf = calculationFactorInForce(m.kgdf);
    m.lieferdf = s.text("LIEFERER");
    m.wgdf = s.text("WG");
}

// A group article is not edited here: the window says so and asks whether to go on.
void refuseGroupArticle(ArticleValues& m) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H00015";
    m.antwort = "J";
    ds.titelzeile = "Gruppenartikelsatz aufgerufen";
    ui::GetList list;
    frameTop(list);
    list.text(6, 5, "Gruppenartikel " + xb::alltrim(m.satz.text("ARTSCH")) + " hier nicht aufrufbar");
    list.text(8, 5, "Artikelerfassung erneut aufrufen");
    list.get(8 + g<Workstation>().hz, 45, ui::anchor(m.antwort, "antwort"), "!").withValid(oneOf(m.antwort, "JN"));
    frameButtons(list);
    if (!ReadGui(list, ds.titelzeile)) m.antwort = "N";
}

// The dialog's values into a record buffer, as the save writes them.
void takeValues(const ArticleValues& m, RecordBuffer& s) {
    s.set("KG", m.kgdf);
    s.set("RG", m.rgdf);
    s.set("WG", m.wgdf);
    s.set("MIN", m.mindf);
    s.set("PE", m.pedf);
    storeArticlePrice(m, s);
    s.set("LTNR", m.ltnr);
    // A blank entry keeps the old supplier, since the code is part of the key. A different one
    // makes the save check the key again.
    if (!xb::blank(m.lieferdf)) s.set("LIEFERER", m.lieferdf);
}

void print(const ArticleValues& m) {
    // Works on a copy: the live buffer is still bound to fields and holds LPREIS in the unit
    // shown, so converting it to the stored form during the dialog would change what the user is
    // editing.
    RecordBuffer sheet = m.satz;
    takeValues(m, sheet);
    artdruck(sheet);
}

// The optional rows the lower block has laid out; after the layout only `bild` is read, to tell
// the save whether the picture question was asked.
struct Switches {
    bool dim = false, lang = false, kennzeichen = false, bild = false, bestand = false;
};

// The upper block: identity, supplier, groups, units, minutes, record type, factors,
// list price. Answers the row after it.
double upperBlock(ui::GetList& list, ArticleValues& m, Captions& show, double row) {
    const Workstation& w = g<Workstation>();
    const MatchCode mc = matchcode(m);
    // A two-character discount group gets this note one line above the block, the reason it starts
    // at 7.5 and leaves row 6 free.
    if (xb::len(xb::alltrim(m.satz.text("RG"))) == 2) list.text(row - kLine, c5, "Lieferer-Nettopreis");
    // Tested because CUM is divided by below.
    if (mc.cum != 0) {
        // A base of 0 counts as 100. With a price of 700 that makes 7 per unit, so CUG 50 and CUM
        // 1000 show 0.05 and 0.35. A price of 0 gives the factor 1, and the amount then equals the
        // quantity.
        const double cukdf = mc.cuk != 0 ? mc.cuk : 100;
        const double perUnit = g<Session>().cupreis / cukdf;
        const double cufaktor = perUnit != 0 ? perUnit : 1;
        list.text(row, 5, "CU-Basis");
        list.text(row, c1, xb::transform(xb::Value(cukdf, 0), "999"));
        list.text(row, c2, "CU KG/E.");
        list.text(row, c2 + 15, xb::transform(xb::Value(mc.cug / mc.cum, 5), "999.99999"));
        list.text(row, c3, "Cu-" + g<Session>().waehrungdf);
        list.text(row, c4, xb::transform(xb::Value(mc.cug / mc.cum * cufaktor, 4), "999.99"));
        row += kLine;
    }
    list.text(row, 5, "Artikelnummer");
    list.text(row, c1, m.satz.text("ARTSCH") + "  ");
    if (!xb::blank(mc.match)) {
        list.text(row, c3, "Match-Code:");
        list.text(row, c4, mc.match + std::string(7, ' '));
    }
    if (!xb::blank(mc.kat)) {
        list.text(row, c5, "Katalog S.");
        list.text(row, c6, mc.kat + "    ");
    }
    row += kLine;
    const double hz = w.hz;
    list.text(row, 5, "Liefererkürzel");
    list.get(row + hz, c1, ui::anchor(m.lieferdf, "lieferdf"), "!!").withValid(show.rule([&m] { return checkSupplier(m); }));
    show.add(list, row, c1 + 6, [&m] { return m.liefname; });
    list.text(row, c3, "Warengruppe");
    // The search works on its own set of fields, filled before and read back after. A blank
    // supplier entry falls back on the article's stored one, and the code returned is padded to
    // the field's three characters. The field is never held.
    list.get(row + hz, c4, ui::anchor(m.wgdf, "wgdf"), "!!!").withValid(show.rule([&m] {
        GroupFields f;
        f.lieferdf = xb::padr(xb::alltrim(m.lieferdf).empty() ? m.satz.text("LIEFERER") : m.lieferdf, 2);
        f.wgdf = m.wgdf;
        f.wgbezdf = m.wgbezdf;
        wgsuche(f);
        m.wgdf = xb::padr(f.wgdf, 3);
        m.wgbezdf = f.wgbezdf;
        return true;
    }));
    show.add(list, row, c4 + 7, [&m] { return xb::left(m.wgbezdf, 23); });
    list.text(row, c5, "Langtextnummer");
    list.get(row + hz, c6, ui::anchor(m.ltnr, "ltnr"));
    row += kLine;
    list.text(row, 5, "Liefereinheit (LE)");
    list.get(row + hz, c1, ui::anchor(m.satz["ME"], "ME"));
    list.text(row, c2, "Menge/LE");
    if (own(m))
        list.get(row + hz, c2 + 15, ui::anchor(m.pedf, "pedf"), "@U 9999").withValid(show.rule([&m] { return suchnpreis(m); }));
    else
        list.text(row, c2 + 15, zahlstr(xb::Value(m.pedf, 2), 2, zahlart::Plain, 2, g<Session>().dz) + "    ");
    list.text(row, c3, "Mont. in min");
    list.get(row + hz, c4, ui::anchor(m.mindf, "mindf", 3), "9999.999").withValid(show.rule([&m] { return minneu(m); }));
    // Both fields use the same place, so an own article has no division field; others have it only
    // when `ispe2` is on and the table has PE2.
    if (own(m)) {
        list.text(row, c5, "Satzart A/L");
        list.get(row + hz, c6, ui::anchor(m.satz["TKZ1"], "TKZ1"), "!").withValid(show.rule([&m] { return tkzpruef(m); }));
    } else if (g<Network>().ispe2 && m.satz.has("PE2")) {
        list.text(row, c5, "Teilung Stückzahl");
        list.get(row + hz, c6, ui::anchor(m.satz["PE2"], "PE2"), "@U 9999.99").withValid(show.rule([&m] { return teilpe2(m); }));
    }
    row += kLine;
    list.text(row, 5, "Rabattgruppe");
    list.get(row + hz, c1, ui::anchor(m.rgdf, "rgdf"), "!!!!!!").withValid(show.rule([&m] { return suchrabatt(m); }));
    list.text(row, c2, "Faktor");
    show.add(list, row, c2 + 10, [&m] { return factor(m.rgsatzdf); });
    if (m.rgstern) list.text(row, c2 + 22, "*");
    list.text(row, c3, "Kalk.gruppe");
    list.get(row + hz, c4, ui::anchor(m.kgdf, "kgdf"), "!!!!!!").withValid(show.rule([&m] { return suchkalk(m); }));
    if (m.kgstern) list.text(row, c4 + 10, "*");
    list.text(row, c5, "Faktor");
    show.add(list, row, c6, [&m] { return factor(m.kgsatzdf); });
    row += kLine;
    show.add(list, row, 5, [&m] { return listCaption(m); });
    // Bound to the buffer itself, which therefore holds the price of the shown unit until
    // `storeArticlePrice` turns it into the stored form.
    list.get(row + hz, c1, ui::anchor(m.satz["LPREIS"], "LPREIS"), "@U 999999.99")
        .withValid(show.rule([&m] { return suchnpreis(m); }));
    show.add(list, row, c2, [&m] { return m.minname; });
    list.text(row, c2 + 15, m.satz.text("WAEHRUNG") + "    ");
    // Not advanced past the list price: the net price continues on the same line from `c3`. That
    // is row 13.5, or 15 when the CU line pushed everything down.
    return row;
}

// The lower block from the net price on. Answers the switches it offers.
Switches lowerBlock(ui::GetList& list, ArticleValues& m, Captions& show, double row) {
    const Workstation& w = g<Workstation>();
    const double hz = w.hz;
    Switches on;
    show.add(list, row, c3, [&m] { return netCaption(m); });
    list.get(row + hz, c4, ui::anchor(m.npreisdf, "npreisdf", 2), "@U 999999.99")
        .withValid(show.rule([&m] { return npreisn(m); }));
    const bool computed = m.npreisneu != m.npreisdf;
    if (computed) list.text(row, c4 + 14, price(m.npreisneu));
    list.text(row, c5, "Sonderpreis");
    list.get(row + hz, c6, ui::anchor(m.satz["SPREIS"], "SPREIS"), "@U 999999.99");
    row += kLine;
    list.text(row, c3, "vom");
    list.text(row, c4, xb::dtoc(m.satz.date("DATUM")) + "   ");
    list.text(row, c5, "vom");
    list.get(row + hz, c6, ui::anchor(m.satz["SPREISDAT"], "SPREISDAT"));
    // Fills the sales values shown below; until this call they are the zeros of `setUp`.
    npreisn(m);
    row += kLine;
    list.text(row, 5, "Text 1");
    list.get(row + hz, c1, ui::anchor(m.satz["ARTTEXT1"], "ARTTEXT1"));
    row += kLine;
    list.text(row, 5, "Text 2");
    list.get(row + hz, c1, ui::anchor(m.satz["ARTTEXT2"], "ARTTEXT2"));
    row += kLine;
    list.text(row, 5, std::string(150, '_') + std::string(6, ' ')).withColours(w.color1, w.color2);
    // Rounded only after `npreisn` has worked with the unrounded price. The field has two
    // decimals, so 12.346 becomes 12.35.
    m.npreisdf = xb::round(m.npreisdf, 2);
    row += kLine;
    list.text(row, 5, "Material-VK");
    show.add(list, row, c1, [&m] { return price(m.nprodukt1); });
    list.text(row, c3, "Montage-VK");
    show.add(list, row, c4, [&m] { return m.minneudf; });
    list.text(row, c5, "Gesamt-VK");
    show.add(list, row, c6, [&m] { return price(m.nprodukt2); });
    // The field needs both the column in the table and the firm's switch. A stock typed here is
    // booked on saving as the difference from the one read.
    on.bestand = m.satz.has("BESTAND") && g<FirmSettings>().xbestand == "J";
    if (on.bestand) {
        list.text(row, c6 + 25, "Bestand");
        list.get(row + hz, c6 + 35, ui::anchor(m.satz["BESTAND"], "BESTAND"), "9999.99");
    }
    if (computed) {
        row += 1;
        const double ofOne = m.npreisneu / priceUnitShown(m);
        list.text(row, c1, price(ofOne * m.kgsatzdf));
        list.text(row, c6, price(ofOne * m.kgsatzdf + m.mindf * m.pmindf));
    }
    const RecordBuffer& s = m.satz;
    m.dtanz = g<FirmSettings>().dt == "J" ? "J" : "N";
    // `dtanz` may stay "J" although no text was found and no question is shown, which is why
    // `afterSave` looks for the text again.
    on.dim = m.dtanz == "J" && findDimensionText(s.text("LIEFERER"), s.text("ARTSCH"));
    m.ltanz = "N";
    if (!xb::blank(m.ltnr) && findLongText(m.lieferer, m.ltnr)) m.ltanz = "J";
    on.lang = m.ltanz == "J";
    const std::string tkz = s.text("TKZ1");
    on.kennzeichen = tkz != "A" && tkz != "L";
    on.bild = m.bildart == "J";
    // Offered, the picture defaults to yes; otherwise the answer keeps its "N" and nothing is read
    // in after the save.
    if (on.bild) m.bildanz = "J";
    // The row moves on only for a question that is shown, so the questions left out leave no gap.
    // The answer goes into the variable passed by reference.
    auto answer = [&](bool shown, const char* prompt, std::string& var, const char* name) {
        if (!shown) return;
        row += kLine;
        list.text(row, 5, prompt);
        list.get(row + hz, c2 + 15, ui::anchor(var, name), "!").withValid(oneOf(var, "JN"));
    };
    answer(on.dim, "Anzeige Dimensionstext", m.dtanz, "dtanz");
    answer(on.lang, "Anzeige Langtext", m.ltanz, "ltanz");
    if (on.kennzeichen) {
        row += kLine;
        list.text(row, 5, "Verarb.kennzeichen (0-6)");
        list.get(row + hz, c2 + 15, ui::anchor(m.satz["TKZ1"], "TKZ1"), "9")
            .withValid([&m] {
                // Read from the buffer again, as the field changes it there. Exactly one character
                // is accepted: "3" or a blank passes, "7" does not. The length test matters
                // because an empty text would be found in any string.
                const std::string tkz = m.satz.text("TKZ1");
                return xb::len(tkz) == 1 && std::string("AL 0123456").find(tkz) != std::string::npos;
            });
    }
    answer(on.bild, "Bild einlesen/anlegen", m.bildanz, "bildanz");
    articleButtons(list, [&m] { print(m); });
    return on;
}

// The texts and the picture after a save, as the switches ask.
void afterSave(ArticleValues& m) {
    const RecordBuffer& s = m.satz;
    if (m.dtanz == "J" && findDimensionText(s.text("LIEFERER"), s.text("ARTSCH"))) dimtanz();
    // Looks the text up by the saved supplier and number, as both may have been changed in the
    // dialog since the question was laid out.
    if (m.ltanz == "J" && !xb::blank(s.text("LTNR")) && findLongText(s.text("LIEFERER"), s.text("LTNR"))) LTANZ();
    // The texts may have left another table selected, and `bilddateia` is handed no article.
    dbf::workspace().select(area::ARTIKEL);
    if (m.bildanz == "J") bilddateia();
}

}  // namespace

bool artierfa(ArticleValues& m) {
    DialogState& ds = g<DialogState>();
    beginArticleDialog("Bearbeitung eines Artikelsatzes");
    setUp(m);
    // A group article leaves before any value is taken over, so nothing of it is written.
    if (xb::rtrim(m.satz.text("GA")) == "J") {
        refuseGroupArticle(m);
        return true;
    }
    Captions show;
    ui::GetList list;
    frameTop(list);
    const double row = upperBlock(list, m, show, 6 + kLine);
    const Switches on = lowerBlock(list, m, show, row);
    ds.titelzeile = "Bearbeitung eines Artikeldatensatzes";
    // Captions hold functions instead of fixed texts, so they are filled only now, when both
    // blocks and the first `npreisn` have set the values.
    show.refresh(list);
    if (!readArticleDialog(list, ds.titelzeile, [&m] { print(m); })) return true;
    // Must precede the save, whose date stamps and key check look at what has changed in the
    // buffer.
    takeValues(m, m.satz);
    // When the save fails, no text, picture or copy follows.
    if (!saveConfirmedDialog(m, on.bild)) return true;
    afterSave(m);
    copyArticle(m, CopyKind::Material);
    return true;
}

}  // namespace veq
