#include "masters/artierfl.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/articledialog.h"
#include "masters/artdruck.h"
#include "masters/articlefields.h"
#include "masters/articlevalues.h"
#include "masters/articlecopy.h"
#include "masters/articleprices.h"
#include "masters/articlesave.h"
#include "masters/bilddatei.h"
#include "state/areas.h"
#include "state/articleentry.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kValueCol = 22, kSecondCol = 65, kSecondValueCol = 80, kThirdCol = 110, kThirdValueCol = 130;


void setUpWage(ArticleValues& m) {
    const RecordBuffer& s = m.satz;
    m.lieferdf = m.lieferer = s.text("LIEFERER");
    m.liefname = supplierName(m.lieferdf);
    m.pedf = s.number("PE");
    m.pmindf = s.has("PMIN") ? s.number("PMIN") : m.pmindfx;
    m.mindf = s.number("MIN");
    minneu(m);
    m.lpreisdf = s.number("LPREIS");
    m.npreisdf = m.npreisneu = s.number("NPREIS");
    // A type changed away from "L" prices the article with its own groups.
    m.rgdf = s.text("RG");
    m.kgdf = s.text("KG");
    m.rgsatzdf = discountFactor(m.rgdf).value_or(1);
    m.kgsatzdf = calculationFactorInForce(m.kgdf);
    m.preisname = "Stundenlohnsatz";
    m.minname = "Min.faktor";
}

// The dialog's values into a record buffer, as the save writes them.
void takeWageValues(const ArticleValues& m, RecordBuffer& s) {
    s.set("MIN", m.mindf);
    s.set("PMIN", m.pmindf);
    s.set("PE", m.pedf);
    if (!xb::alltrim(m.lieferdf).empty()) s.set("LIEFERER", m.lieferdf);
}

void printWage(const ArticleValues& m) {
    RecordBuffer sheet = m.satz;
    takeWageValues(m, sheet);
    artdruck(sheet);
}

}  // namespace

bool artierfL(ArticleValues& m) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    beginArticleDialog("Bearbeitung eines Lohnartikelsatzes");
    setUpWage(m);
    g<ArticleSearch>().ltkzdf = "L";
    const double hz = w.hz;
    Captions show;
    ui::GetList list;
    frameTop(list);
    double row = 6;
    list.text(row, 5, "Artikelnummer");
    list.text(row, kValueCol, m.satz.text("ARTSCH") + "  ");
    row += 1.5;
    list.text(row, 5, "Liefererkürzel");
    list.get(row + hz, kValueCol, ui::anchor(m.lieferdf, "lieferdf"), "!!").withValid(show.rule([&m] { return checkSupplier(m); }));
    show.add(list, row, kValueCol + 6, [&m] { return m.liefname; });
    row += 1.5;
    list.text(row, 5, "Liefereinheit");
    list.get(row + hz, kValueCol, ui::anchor(m.satz["ME"], "ME"));
    list.text(row, kSecondCol, "Menge/E.");
    list.get(row + hz, kSecondValueCol, ui::anchor(m.pedf, "pedf"), "@U 9999").withValid(show.rule([&m] { return suchnpreis(m); }));
    list.text(row, kThirdCol, "Satzart");
    list.get(row + hz, kThirdValueCol, ui::anchor(m.satz["TKZ1"], "TKZ1"), "!").withValid(show.rule([&m] { return tkzpruef(m); }));
    row += 1.5;
    show.add(list, row, 5, [&m] { return m.preisname; });
    list.get(row + hz, kValueCol, ui::anchor(m.satz["LPREIS"], "LPREIS"), "@U 999.99")
        .withValid(show.rule([&m] { return lsuchnpreis(m); }));
    show.add(list, row, kSecondCol, [&m] { return m.minname; });
    list.get(row + hz, kSecondValueCol, ui::anchor(m.pmindf, "pmindf", 4), "9.9999")
        .withValid(show.rule([&m] { return pminpruef1(m); }));
    list.text(row, kThirdCol, "vom");
    list.text(row, kThirdValueCol, xb::dtoc(m.satz.date("DATUM")) + "   ");
    row += 1.5;
    list.text(row, 5, "Text 1");
    list.get(row + hz, kValueCol, ui::anchor(m.satz["ARTTEXT1"], "ARTTEXT1"));
    row += 1.5;
    list.text(row, 5, "Text 2");
    list.get(row + hz, kValueCol, ui::anchor(m.satz["ARTTEXT2"], "ARTTEXT2"));
    row += 1.5;
    list.text(row, 5, std::string(150, '_') + std::string(6, ' ')).withColours(w.color1, w.color2);
    row += 1.5;
    list.text(row, 5, "Montage-VK");
    show.add(list, row, kValueCol, [&m] { return m.minneudf; });
    // A wage article proposes no picture; only an answer the user gave in the field
    // declines the one it has.
    bool answered = false;
    if (m.bildart == "J") {
        m.bildanz = xb::rtrim(m.satz.text("TKZ1")) == "L" ? "N" : "J";
        row += 1.5;
        list.text(row, 5, "Bild einlesen/anlegen");
        list.get(row + hz, kValueCol, ui::anchor(m.bildanz, "bildanz"), "!")
            .withValid([&answered, jn = oneOf(m.bildanz, "JN")] { return answered = jn(); });
    }
    articleButtons(list, [&m] { printWage(m); });
    ds.titelzeile = "Bearbeitung eines Lohnartikeldatensatzes";
    show.refresh(list);
    if (!readArticleDialog(list, ds.titelzeile, [&m] { printWage(m); })) return true;
    takeWageValues(m, m.satz);
    if (!saveConfirmedDialog(m, answered)) return true;
    dbf::workspace().select(area::ARTIKEL);
    if (m.bildanz == "J") bilddateia();
    copyArticle(m, CopyKind::Wage);
    return true;
}

}  // namespace veq
