/*
 * Recalculates minutes, minute prices and wages of one document from the article master and the
 * job's minute price. neumin() asks for the job, makes sure it has a document, and lets
 * minuteLines walk the lines. That walk only collects the new values; repricing::writeChanges then
 * writes them together. The job is marked as changed and kept as the current one only after the
 * writing has succeeded.
 */
#include "jobtools/neumin.h"

#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/numsuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

MinuteUpdate minuteLines(dbf::WorkArea& doc, double pmin) {
    MinuteUpdate u;
    const repricing::ArticleOrderKept kept;
    const bool lieferex = doc.hasField("LIEFERER");
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    // The wage uses the job's minute price `pmin`, not the line's own: 30 minutes at 0.75 give
    // 22.50.
    auto wage = [pmin](double minutes) { return xb::Value(xb::round(minutes * pmin, 2), 2); };
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        const std::string artsch = lineText(doc, "ARTSCH");
        // Own-work lines have to be let through before the non-article test, and they are not
        // looked up in the article master further down.
        const bool ownWork = repricing::isOwnWork(artsch);
        // Key-word lines keep their fields for other uses; an empty line is no article.
        if (!ownWork && (repricing::isNonArticle(artsch) || xb::alltrim(artsch).empty())) continue;
        repricing::LineChange c;
        c.recno = static_cast<std::uint32_t>(doc.recno());
        double minutes = lineNumber(doc, "MIN");
        const double own = lineNumber(doc, "PMIN");
        bool changed = false;
        // A line price of 0 means the line carries none: it stays 0 and isn't counted, though its
        // wage may still be recalculated from `pmin`.
        if (own != 0 && own != pmin) {
            c.put("PMIN", xb::Value(pmin, 4));
            ++u.pminakt;
            changed = true;
        }
        if (!ownWork && repricing::seekLineArticle(artsch, lieferex ? lineText(doc, "LIEFERER") : std::string())) {
            const double articleMin = lineNumber(art, "MIN");
            if (articleMin > 0) {
                // Counted only when the value differs, while MIN is put either way. A line with 10
                // minutes and an article with 12 counts; 12 and 12 doesn't.
                if (minutes != articleMin) ++u.minakt1;
                minutes = articleMin;
                c.put("MIN", xb::Value(minutes, 3));
            }
            // Stands outside the test for minutes: an article found with 0 minutes leaves the
            // line's own minutes alone, but its wage is still worked out anew from them.
            changed = true;
        }
        // A line whose price wasn't replaced and for which no article was found gets no change
        // record, so its wage stays as it was.
        if (!changed) continue;
        c.put("LOHN", wage(minutes));
        u.changes.push_back(std::move(c));
    }
    return u;
}

namespace {

bool minuteJobDialog(bool& checked) {
    DialogState& ds = g<DialogState>();
    DocumentContext& dc = g<DocumentContext>();
    Session& s = g<Session>();
    ds.wnr = dc.wnr0;
    ds.titelzeile = "Einlesen der Minutenvorgaben aus den Artikelstammdaten   ";
    ui::GetList gl;
    frameTop(gl);
    const double hz = g<Workstation>().hz;
    gl.text(10, 5, "Dateiart V/A/R/G/L ");
    gl.get(10 + hz, 30, ui::anchor(dc.vor, "vor"), "!").withValid(oneOf(dc.vor, "VARGL"));
    gl.text(11.5, 5, "Aktueller Vorgang    ");
    // `checked` is set through the field's check alone. It stays false when that check didn't run,
    // and neumin() then has the job picked by numsuch.
    gl.get(11.5 + hz, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] { return repricing::checkJobField(checked); });
    frameButtons(gl);
    ds.esca = false;
    return ReadGui(gl, ds.titelzeile) && !ds.esca;
}

}  // namespace

void neumin() {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Einlesen der Minutenvorgaben aus den Artikelstammdaten in einen Auftrag          ";
    w.w_rahmtext2.clear();
    dc.ausschluss = repricing::nonArticleList();
    s.nummerdf = dc.num ? dc.numdf : 0;
    bool checked = false;
    if (!minuteJobDialog(checked)) {
        ds.esca = true;
        return;
    }
    // The job is checked on OK too: a number confirmed before its check ran, or a job
    // without a document of the kind, leaves nothing to walk.
    if (!checked || !repricing::documentOfJob(s.nummerdf)) {
        if (!numsuch(s.nummerdf).picked() || !repricing::documentOfJob(s.nummerdf)) {
            ds.esca = true;
            return;
        }
    }
    ds.wnr = dc.wnr1;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    if (!recordOfNumber(job, kJobNumber, s.nummerdf)) return;
    const double pmin = repricing::jobMinutePrice();
    const Messages& m = g<Messages>();
    nbox(m.wz, dc.wnr1, 1, {"Bitte etwas Geduld - Vorgang wird bearbeitet "});
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    const MinuteUpdate u = minuteLines(doc, pmin);
    // A refused write returns before the job is marked and before `dc.num` and `dc.numdf` take
    // over the number.
    if (!repricing::writeChanges(doc, u.changes, dc.wnr1)) return;
    if (!u.changes.empty()) repricing::jobChanged(s.nummerdf);
    dc.num = true;
    dc.numdf = s.nummerdf;
    doc.close();
    ds.wnr = dc.wnr3;
    // The first line is blank when no minute price was replaced; the box keeps its two lines.
    const std::string line1 =
        u.pminakt > 0 ? std::to_string(u.pminakt) + " Minutenfaktoren und Löhne geändert    " : std::string();
    nbox(m.wz, dc.wnr3, 2, {line1, std::to_string(u.minakt1) + " Minutenwerte und Löhne geändert    "});
}

}  // namespace veq
