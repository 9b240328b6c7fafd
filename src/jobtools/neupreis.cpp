/*
 * Recalculates the prices and wages of a job's document from the current article master, discount
 * groups and calculation groups. neupreis() puts the job table on the job's record and opens the
 * group tables, both of which repriceLines relies on. repriceLines writes nothing: it returns the
 * new field values and the keys of lines it found no price data for. The values are written first,
 * then unpricedList shows those keys and prints them on request through a list table. Cancelling
 * at that point therefore leaves the new prices in the document.
 */
#include "jobtools/neupreis.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "editor/preisregeln.h"
#include "lookup/numsuch.h"
#include "masters/groupwrite.h"
#include "masters/masterlist.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/listlayouts.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

using repricing::LineChange;

// The values of the article a line names; all empty when there is none.
struct Article {
    bool found = false;
    bool byMatchCode = false;  // found through the match codes: the line takes its number
    std::string artsch;
    double lpreis = 0, min = 0, pmin = 0;
    std::string kg, rg;
};

// Reads the record the article area stands on, so it may be called only directly after a
// successful seekLineArticle.
Article articleHere() {
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    Article a;
    a.found = true;
    a.artsch = fieldText(art, "ARTSCH");
    a.lpreis = lineNumber(art, "LPREIS");
    a.min = lineNumber(art, "MIN");
    a.pmin = lineNumber(art, "PMIN");
    a.kg = lineText(art, "KG");
    a.rg = lineText(art, "RG");
    return a;
}

// The article of a line: the supplier's or the first of the number, else the one whose
// match code names the key (the line then takes the article's number).
Article lookUp(const std::string& artsch, const std::string& lieferer) {
    if (repricing::seekLineArticle(artsch, lieferer)) return articleHere();
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& match = ws.area(area::ARTIKELB);
    // Without an open match-code table that has a third order there is no second way to search,
    // and the empty Article with `found` false is the answer.
    if (!match.used() || match.orderCount() < 3) return {};
    match.setOrder(3);
    // The result is held in `inMatch` so that order 1 can be set again whether or not the key was
    // found. The field below is read from the record this seek stopped at.
    const bool inMatch = match.seek(xb::Value(xb::upper(xb::padr(artsch, 15))));
    match.setOrder(1);
    if (!inMatch) return {};
    const std::string named = fieldText(match, "ARTSCH");
    // A match code leads to a number but to no supplier, hence the empty second argument. This
    // seek also leaves the article area on the record whose prices repriceLines reads afterwards.
    if (!repricing::seekLineArticle(named, "")) return {};
    Article a = articleHere();
    a.byMatchCode = true;
    return a;
}

// Answers 0 for a table that isn't open, a blank code and an unknown group alike; the callers take
// 0 as "no factor" and move on to the next source.
double groupFactor(int areaNo, const char* keyField, const char* factorField, const std::string& code) {
    dbf::WorkArea& groups = dbf::workspace().area(areaNo);
    if (!groups.used() || xb::alltrim(code).empty()) return 0;
    return seekGroup(groups, keyField, code) ? fieldNumber(groups, factorField) : 0;
}

std::string unpricedEntry(const dbf::WorkArea& doc) {
    return xb::str(lineNumber(doc, "APOS"), 6, 0) + " " + xb::padr(lineText(doc, "ARTSCH"), 15) + " ";
}

// The job's terms, as they stand when the walk begins.
struct Terms {
    double pmin = 0;        // the job's minute price
    double jobFactor = 0;   // the job's uniform factor when it applies, else 0
    bool listIsSales = false;
};

// Read once before the walk, so all lines are priced on the same terms. Without a current job
// record the uniform factor stays 0 and the list price doesn't count as the sales price.
Terms jobTerms() {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    Terms t;
    t.pmin = repricing::jobMinutePrice();
    if (job.used() && !job.eof()) {
        if (lineText(job, "EF") == "J") t.jobFactor = lineNumber(job, "KG");
        t.listIsSales = xb::rtrim(lineText(job, "LPVK")) == "J";
    }
    return t;
}

}  // namespace

// The tests for the kind of line go from special to general: wage line, key-word line, empty line,
// then article. Each of the first three ends with `continue`, so the price calculation below sees
// only lines that name an article.
Repricing repriceLines(dbf::WorkArea& doc) {
    Repricing r;
    const repricing::ArticleOrderKept kept;
    const Terms terms = jobTerms();
    const double kgfiko = g<FirmSettings>().kgfiko;
    const bool lieferex = doc.hasField("LIEFERER");
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        const std::string artsch = lineText(doc, "ARTSCH");
        LineChange c;
        c.recno = static_cast<std::uint32_t>(doc.recno());
        const double lineMin = lineNumber(doc, "MIN");
        if (xb::rtrim(lineText(doc, "GA")) == "L") {
            // A wage line is priced by its wage article's own minute price.
            if (!repricing::seekLineArticle(artsch, "")) continue;
            const Article a = articleHere();
            c.put("PMIN", xb::Value(a.pmin, 4));
            c.put("MIN", xb::Value(a.min, 3));
            c.put("LOHN", xb::Value(xb::round(a.pmin * a.min, 2), 2));
            r.changes.push_back(std::move(c));
            continue;
        }
        if (repricing::isNonArticle(artsch)) {
            // An own-work line gets just a new wage, from its own minutes and the job's minute
            // price; the other key-word lines are left without a change.
            if (repricing::isOwnWork(artsch)) {
                c.put("LOHN", xb::Value(xb::round(lineMin * terms.pmin, 2), 2));
                r.changes.push_back(std::move(c));
            }
            continue;
        }
        if (xb::alltrim(artsch).empty()) continue;  // an empty line names no article
        const Article a = lookUp(artsch, lieferex ? lineText(doc, "LIEFERER") : std::string());
        if (!a.found) {
            // Nothing to price it from: the line stays as it is and is listed.
            r.fehlart.push_back(unpricedEntry(doc));
            continue;
        }
        // The number is replaced only when the match code led to the article; otherwise the line
        // keeps the spelling it has.
        if (a.byMatchCode) c.put("ARTSCH", xb::Value(a.artsch));
        const double kgsatz = groupFactor(area::KG, "KG", "KGSATZ", a.kg);
        const double rgsatz = groupFactor(area::RG, "RG", "RGSATZ", a.rg);
        // The job's uniform factor goes first, then that of the article's calculation group, and
        // the firm's default fills in when the group has none. With no job factor, a group factor
        // of 1.35 is used as it is, and a group factor of 0 gives `kgfiko`.
        const double factor = terms.jobFactor != 0 ? terms.jobFactor : kgsatz == 0 ? kgfiko : kgsatz;
        // The article's price of its unit, its net price or the list price less the
        // discount group's; a line priced per 10, 100 or 1000 keeps that precision where
        // it has the fields for it (a document of an older layout, without them, keeps
        // the cent of one unit).
        const ArticlePrice unit = articlePrice(dbf::workspace().area(area::ARTIKEL), rgsatz);
        // Starts as the net price already on the line, which stays in use when the article has
        // neither a net price nor a list price with a discount group. RGSATZ is the share that
        // remains: a list price of 250 per 100 with 0.6 makes 150 per 100, or 1.50 for one.
        double netOfOne = lineNumber(doc, "NPREIS");
        bool fromArticle = true;
        if (unit.net != 0) netOfOne = UnitPrice{unit.per, unit.net}.ofOne();
        else if (rgsatz != 0 && unit.list != 0) netOfOne = UnitPrice{unit.per, unit.list * rgsatz}.ofOne();
        else fromArticle = false;
        // Reached with a discount group but neither a net nor a list price in the article. The
        // line is listed, yet it is still calculated further from its old net price.
        if (!fromArticle && rgsatz != 0) r.fehlart.push_back(unpricedEntry(doc));
        // The larger unit is kept only if the price came from the article and the document has the
        // PE2 field. The line's old net price is one for a single unit, so it goes with 1.
        const double per = fromArticle && unit.per > 1 && doc.hasField("PE2") ? unit.per : 1;
        // Rounded before the multiplication, so the sales price is worked out with the very factor
        // that is written to KF.
        double kf = xb::round(factor, 4);
        double bpreis = rundePreis(netOfOne * kf, per);
        if (terms.listIsSales) {
            bpreis = UnitPrice{unit.per, unit.list}.ofOne();
            // Here the sales price is fixed and the factor follows from it: list price 2.50 and
            // net price 1.50 give 1.6667. A net price of 0 gives factor 0 rather than a division
            // by zero. Above 5, KF keeps the calculation factor found earlier, although the sales
            // price is the list price.
            const double k = netOfOne == 0 ? 0 : bpreis / netOfOne;
            if (k <= 5 && doc.hasField("KF")) kf = xb::round(k, 4);
        }
        // Minutes already on the line win, and the article's are taken only where the line has 0.
        // minuteLines in the minute update does it the other way round.
        const double minutes = lineMin == 0 ? a.min : lineMin;
        c.put("LPREIS", xb::Value(xb::round(a.lpreis, 2), 2));
        const LinePrices prices = linePrices(per, netOfOne, bpreis);
        c.put("NPREIS", xb::Value(prices.npreis, 2));
        c.put("KF", xb::Value(kf, 4));
        c.put("BPREIS", xb::Value(prices.bpreis, 2));
        // Documents of the older layout lack these fields, so the values per unit are put only
        // where the layout has them.
        if (doc.hasField("PE2")) {
            c.put("PE2", xb::Value(prices.pe2, 2));
            c.put("NPREIS2", xb::Value(prices.npreis2, 4));
            c.put("BPREIS2", xb::Value(prices.bpreis2, 4));
        }
        c.put("MIN", xb::Value(minutes, 3));
        // The minutes are rounded to three places first, as they are in MIN, so the wage can be
        // worked out again from the stored value: 12.5 minutes at 0.80 give 10.00.
        c.put("LOHN", xb::Value(xb::round(xb::round(minutes, 3) * terms.pmin, 2), 2));
        r.changes.push_back(std::move(c));
    }
    return r;
}

std::string unpricedCount(std::size_t fehler) {
    if (fehler == 1) return "Bei 1 Artikel waren keine Stammdaten vorhanden";
    return "Bei " + std::to_string(fehler) + " Artikeln waren keine Stammdaten vorhanden";
}

// Packs four keys into each record: nine keys make three records, the last with one key and three
// blank columns. After a failed append the table is still open, and closing it is up to the
// caller.
bool fillUnpricedList(const std::vector<std::string>& fehlart, const std::string& vorgang) {
    if (!openListTable("PNEUPREI", pneupreistruct())) return false;
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    const std::string kopf = letterheadLine();
    const std::string blank(22, ' ');
    for (std::size_t first = 0; first < fehlart.size(); first += 4) {
        if (!out.appendBlank()) return false;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t n = first + k;
            out.fieldPut("SP" + std::to_string(k + 1), xb::Value(n < fehlart.size() ? fehlart[n] : blank));
        }
        out.fieldPut("VORGANG", xb::Value(vorgang));
        out.fieldPut("ARBDATUM", xb::Value(g<Session>().arbdatum));
        out.fieldPut("KOPF", xb::Value(kopf));
        out.fieldPut("BEREICH", xb::Value("Vorgang " + vorgang));
    }
    // Committed before the answer, because the caller goes on to check and print what is in this
    // table.
    out.commit();
    return true;
}

namespace {

// EndsRun makes neupreis() return without its closing message; the prices have been written by
// then.
enum class ListStep { Done, EndsRun };

// The keys without price data: how many, the first 18, and the list printed on request.
ListStep unpricedList(const std::vector<std::string>& fehlart) {
    DialogState& ds = g<DialogState>();
    const std::size_t fehler = fehlart.size();
    // Puts six keys in a row from `from` on and fills up with blanks behind the last one, so an
    // index past the end isn't read.
    auto joined = [&](std::size_t from) {
        std::string line;
        for (std::size_t n = from; n < from + 6; ++n) line += n < fehler ? fehlart[n] : std::string(22, ' ');
        return line;
    };
    std::string antwort = "J";
    ds.titelzeile = "Ausdruck Artikelschlüssel    ";
    ds.wnr = "    ";
    ui::GetList gl;
    frameTop(gl);
    double row = 10;
    gl.text(row, 5, unpricedCount(fehler));
    // At most three rows of six: seven keys take two rows, and with more than 18 the rest appears
    // only in the printed list. A single key gets no row, just the sentence with the count.
    for (std::size_t from = 0; from < 18 && from < fehler; from += 6) {
        if (from == 0 && fehler == 1) break;
        row += 1.5;
        gl.text(row, 5, joined(from));
    }
    row += 1.5;
    gl.text(row, 5, "Soll Liste der Artikelschlüssel ausgedruckt werden J/N  ");
    gl.get(row + g<Workstation>().hz, 62, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
    frameButtons(gl);
    ds.esca = false;
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return ListStep::EndsRun;
    }
    // Declining the printout is a normal end, unlike cancelling the dialog: the run goes on to its
    // closing message.
    if (antwort != "J") return ListStep::Done;
    const DocumentContext& dc = g<DocumentContext>();
    const std::string vorgang = dc.vor + wholeNumberRounded(g<Session>().nummerdf);
    const KeepSelected keep;
    // Closes the list table on the early returns below as well. It is declared after `keep` and so
    // is destroyed before it.
    struct Close {
        ~Close() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } close;
    if (!fillUnpricedList(fehlart, vorgang)) return ListStep::EndsRun;
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Artikelschlüssel";
    po.cbetreff = "Artikelschlüssel";
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe(".T.")) return ListStep::EndsRun;
    // Closed here explicitly because rrdruck is started before the scope ends, and the destructor
    // of `close` would come too late for that.
    dbf::workspace().area(area::PRINT_LINES).close();
    rrdruck("neupreis", "R");
    return ListStep::Done;
}

bool repriceJobDialog(bool& checked) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    ds.wnr = g<DocumentContext>().wnr0;
    ds.titelzeile = "Preisaktualisierung            ";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Aktueller Auftrag    ");
    // The field is bound to the session's job number, and its check reports through `checked`. If
    // OK comes before the check has run, `checked` is still false and neupreis() turns to numsuch.
    gl.get(10 + g<Workstation>().hz, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] { return repricing::checkJobField(checked); });
    frameButtons(gl);
    ds.esca = false;
    return ReadGui(gl, ds.titelzeile) && !ds.esca;
}

}  // namespace

void neupreis() {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Neuberechnung der Preise des Auftrags mit aktuellen";
    w.w_rahmtext2 = "Listenpreisen, Rabattgruppen und Kalkuationsgruppen der Stammdaten";
    dc.ausschluss = repricing::nonArticleList();
    // The dialog opens with the number of the current job, or with 0 when there is none.
    s.nummerdf = dc.num ? dc.numdf : 0;
    bool checked = false;
    if (!repriceJobDialog(checked)) {
        ds.esca = true;
        return;
    }
    // A number confirmed before its check ran is checked now: the run needs the job's
    // own document.
    if (!checked || !repricing::documentOfJob(s.nummerdf)) {
        if (!numsuch(s.nummerdf).picked() || !repricing::documentOfJob(s.nummerdf)) {
            ds.esca = true;
            return;
        }
    }
    const Messages& m = g<Messages>();
    ds.wnr = dc.wnr1;
    nbox(m.wz, dc.wnr1, 1, {"Bitte etwas Geduld - Auftrag wird bearbeitet "});
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    // The job table has to stay on this record, since jobTerms reads the factor and the list-price
    // setting from wherever it stands.
    if (!recordOfNumber(job, kJobNumber, s.nummerdf)) return;
    dc.lpvkdf = xb::padr(lineText(job, "LPVK"), 1);
    dc.pmin1df = repricing::jobMinutePrice();
    // Needed before the walk: with the group tables closed, groupFactor would answer 0 for every
    // code, and the lines would be priced with the firm's default factor and without group
    // discounts, with no message.
    if (!openGroupTables()) return;
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    const Repricing r = repriceLines(doc);
    // All values are worked out before the first one is written. If the writing is refused, the
    // job isn't marked as changed and doesn't become the current one.
    if (!repricing::writeChanges(doc, r.changes, dc.wnr1)) return;
    if (!r.changes.empty()) repricing::jobChanged(s.nummerdf);
    dc.num = true;
    dc.numdf = s.nummerdf;
    // Without unpriced keys the list step is left out. Otherwise a cancelled dialog or a failed
    // list ends the run here, after the prices are already in the document.
    if (!r.fehlart.empty() && unpricedList(r.fehlart) == ListStep::EndsRun) return;
    ws.select(area::ARTIKEL);
    ds.wnr = dc.wnr1;
    nbox(m.wz, dc.wnr1, 1, {"Aktualisierung beendet    "});
}

}  // namespace veq
