// The re-pricing of a line from the article master without the mask (F7 of the
// article search): the mask's rules where they agree, its own where they differ.
#include "common/maskline.h"
#include "common/workareas.h"
#include "dbf/workspace.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "editor/vormask4.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/session.h"
#include "tables/startvalues.h"
#include "xb/text.h"

namespace veq {

namespace {

// Index 3 is searched by supplier and article, index 1 by article alone. The supplier is padded to
// two characters, so supplier "A" with article "X10" is sought as "A X10"; without the padding the
// article part would start in the wrong column.
bool lookUp(const MaskLine& l, const Wertmaske& m) {
    const DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& art = articleArea();
    const std::string supplier = l.text("LIEFERER");
    const bool bySupplier = m.liefex && !doc.bvt && !xb::eq(supplier, "");
    if (art.used() && art.orderCount() >= (bySupplier ? 3 : 1)) art.setOrder(bySupplier ? 3 : 1);
    return seekIn(area::ARTIKEL, xb::upper(bySupplier ? xb::padr(supplier, 2) + doc.artschdf : doc.artschdf));
}

// Fills the groups, unit prices and discount rate that the later steps read, so it must run right
// after the lookup, while the article master still stands on the article.
void groupsAndDiscount(Wertmaske& m, bool found) {
    if (found) {
        if (xb::eq(articleText("ARTSCH"), "E")) m.rg = m.kg = kOwnGroup;
        else {
            m.rg = articleText("RG");
            m.kg = articleText("KG");
        }
        m.lpreis = articleNumber("LPREIS");
        // The net price of one unit as precise as the article's price unit keeps it.
        const ArticlePrice p = articleUnitPrice();
        m.preisje = p.per;
        // Reduced to one unit: a net price of 250.00 per 100 becomes 2.50.
        m.npreis = p.net / p.per;
        m.pedf1 = repairedPriceUnit();
        // The rate is net over list price, both for the article's price unit: 2.50 times 100 over
        // 500.00 gives 0.5. A list price of 0 would divide by zero, and a net price of 0 would
        // give a rate of 0, so both yield 1.
        m.rgsatz = m.lpreis == 0 || m.npreis == 0 ? 1 : m.npreis * m.pedf1 / m.lpreis;
    } else {
        m.rg = m.kg = "    ";
        m.npreis = 0;
        // Without an article both units are 1, so prices are taken as they stand.
        m.preisje = 1;
        m.pedf1 = 1;
    }
    // A discount group on file overrides the rate derived from the article. Without one the
    // derived rate stays, unless there is no net price to derive it from.
    if (seekIn(area::RG, m.rg)) m.rgsatz = fieldNumber(dbf::workspace().area(area::RG), "RGSATZ");
    else if (m.npreis == 0) m.rgsatz = 1;
    m.rgsatzdf = m.rgsatz;
}

// The factor of the sales price: the job's, the line's, the group's (the firm's for a
// group factor 0 that stayed 0); a factor below 1 is used as it is.
double priceFactor(Wertmaske& m, const MaskLine& l) {
    // Stored in the mask even when a job or line factor wins below. An unknown group counts as 1,
    // so the firm's factor applies just to a group that exists with factor 0.
    m.kgsatz = seekIn(area::KG, m.kg) ? repairedGroupFactor() : 1;
    const DocumentContext& doc = g<DocumentContext>();
    if (doc.kg1df != 0) return doc.kg1df;
    if (lineOr(l, "KF", m.kf) != 0) return lineOr(l, "KF", m.kf);
    return m.kgsatz == 0 ? g<FirmSettings>().kgfiko : m.kgsatz;
}

void minutesAndWage(const Wertmaske& m, MaskLine& l) {
    const DocumentContext& doc = g<DocumentContext>();
    const bool wageArticle = articleIsWage();
    // Unless the firm's switch is "J", ordinary articles lose their minutes and wage; wage
    // articles keep theirs.
    if (!xb::eq(g<FirmSettings>().minschalter, "J") && !wageArticle) {
        l.put("MIN", xb::Value(0.0, 3));
        l.put("LOHN", xb::Value(0.0, 2));
        return;
    }
    l.put("MIN", xb::Value(m.mindf, 3));
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const double jobMinutePrice = job.used() && job.hasField("PMIN") ? fieldNumber(job, "PMIN") : 0;
    // A wage article takes its own minute price and minutes when the job has a minute price and
    // `issorech` is off. Otherwise the line's minutes count: 20 minutes at 0.90 give 18.00.
    const double lohn = jobMinutePrice != 0 && !doc.issorech && wageArticle
                            ? articleNumber("PMIN") * articleNumber("MIN")
                            : lineOr(l, "PMIN", g<FirmSettings>().pmin) * l.number("MIN");
    l.put("LOHN", xb::Value(lohn, 2));
}

}  // namespace

// Runs in a fixed order: currency, article lookup, groups and discount, basic line fields, factor,
// net price, sales price, then minutes and wage. Each step reads what earlier ones left in the
// mask or the line.
bool vormask4a() {
    Wertmaske& m = g<Wertmaske>();
    DocumentContext& doc = g<DocumentContext>();
    dbf::WorkArea& docArea = selectArea(static_cast<int>(doc.vorselect));
    MaskLine l(docArea);
    const MaskLineScope scope(l);

    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    // The job's currency replaces the session's first, so the line gets the job's; a job without
    // that field leaves the session's in force.
    if (job.used() && job.hasField("WAEHRUNG")) g<Session>().waehrungdf = fieldText(job, "WAEHRUNG");
    l.put("WAEHRUNG", xb::Value(g<Session>().waehrungdf));

    const bool found = lookUp(l, m);
    groupsAndDiscount(m, found);
    selectArea(docArea.number());

    l.put("MENGE", xb::Value(m.menge1df, 2));
    l.put("EPOS", xb::Value(m.epos1df));
    if (articleIsWage()) {
        l.put("GA", xb::Value("L"));
        // Provisional, but needed: the choice of sales price below tests this wage, and
        // minutesAndWage sets the final one.
        l.put("LOHN", xb::Value(articleNumber("MIN") * articleNumber("PMIN"), 2));
    } else {
        l.put("GA", xb::Value(m.ga1df));
        l.put("LOHN", xb::Value(lineOr(l, "PMIN", g<FirmSettings>().pmin) * l.number("MIN"), 2));
    }
    if (xb::alltrim(l.text("ARTSCH")).empty()) {
        l.put("ARTSCH", xb::Value("E"));
        // Padded to 15 characters because the key is later compared with the article's field by
        // plain string equality. The lookup has already run with the previous key.
        doc.artschdf = xb::padr("E", 15);
    }
    l.put("TEIL", xb::Value(doc.teildf));
    if (l.number("MENGE") == 0) l.put("MENGE", xb::Value(1.0, 2));

    const double factor = priceFactor(m, l);
    m.artnpreis = found ? m.npreis : 0;
    // An article without a net price gets one from its list price: 500.00 at a rate of 0.6 for a
    // unit of 100 gives 3.00 each.
    if (m.artnpreis == 0 && found) m.artnpreis = articleNumber("LPREIS") * m.rgsatzdf / m.pedf1;
    const double lineNet = l.has("NPREIS") ? lineNetPrice(l).ofOne() : m.npreis;
    // A net price already in the line outranks the article's.
    m.npreisdf = lineNet != 0 ? lineNet : m.artnpreis;
    m.mindf = l.number("MIN");

    // A new price is calculated just for a line with neither sales price nor wage: net 2.50 with
    // factor 1.4 gives 3.50 before rounding. Any other line keeps its stored price. This must
    // precede minutesAndWage, which can set the wage to 0 and so change the choice.
    m.bpreisdf = l.number("BPREIS") == 0 && l.number("LOHN") == 0 ? rundePreis(m.npreisdf * factor, m.preisje)
                                                                   : lineSalePrice(l).ofOne();
    // The list price is the price of the article's price unit.
    if (xb::eq(doc.lpvkdf, "J") && articleText("ARTSCH") == doc.artschdf) {
        const ArticlePrice p = articleUnitPrice();
        // Replaces the price chosen above, again for one unit: a list price of 500.00 per 100
        // becomes 5.00.
        m.bpreisdf = p.list / p.per;
    }

    minutesAndWage(m, l);
    if (doc.dateialt) {
        l.put("BPREIS", xb::Value(m.bpreisdf, 2));
    } else {
        l.put("KF", xb::Value(storedFactor(m.bpreisdf, m.npreisdf), 4));
        // Wage articles are stored per single unit, others with the article's price unit, while
        // the prices passed in are for one unit.
        putLinePrices(l, articleIsWage() ? 1 : m.preisje, m.npreisdf, m.bpreisdf);
    }
    l.flush();
    documentChanged();
    return true;
}

}  // namespace veq
