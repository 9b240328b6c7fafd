#include "jobtools/efaktkor.h"

#include <string>

#include "common/dialogkit.h"
#include "common/maskline.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "lookup/numsuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::vector<repricing::LineChange> factorLines(dbf::WorkArea& doc, double kfaktor, double rfaktor) {
    std::vector<repricing::LineChange> changes;
    const repricing::ArticleOrderKept kept;
    const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        const std::string artsch = lineText(doc, "ARTSCH");
        if (doc.deleted()) continue;  // gone with the pack
        if (lineNumber(doc, "BPREIS") == 0 || lineNumber(doc, "MENGE") == 0) continue;
        // A marker line keeps line numbers and percentages in its price fields.
        if (repricing::isNonArticle(artsch)) continue;
        repricing::LineChange c;
        c.recno = static_cast<std::uint32_t>(doc.recno());
        if (repricing::seekLineArticle(artsch, lineText(doc, "LIEFERER"))) {
            // The list price of the article's price unit, so that a line priced per 100
            // keeps its precision.
            const ArticlePrice unit = articlePrice(art, 1);
            const double list = unit.list / unit.per;
            const double net = rfaktor != 0 ? list * rfaktor : lineNetPrice(MaskLine(doc)).ofOne();
            for (auto& [field, v] : linePriceFields(doc, unit.per, net, list)) c.put(field, v);
        }
        if (kfaktor != 0) c.put("KF", xb::Value(kfaktor, 4));
        if (!c.fields.empty()) changes.push_back(std::move(c));
    }
    return changes;
}

namespace {

struct Factors {
    double kfaktor = 0, rfaktor = 0;
};

bool factorDialog(Factors& f, bool& checked) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Hinweis: Bei Änderung dieser Faktoren ist keine sinnvolle Vergleichsanalyse mehr möglich.");
    gl.text(13, 5, "Auftrags-Nummer ");
    gl.get(13 + hz, 40, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] {
        const bool accepted = repricing::checkJobField(checked);
        refreshRunning();
        return accepted;
    });
    gl.text(14.5, 5, "einheitlicher Kalkulationsfaktor ");
    gl.get(14.6 + hz, 40, ui::anchor(f.kfaktor, "kfaktor", 2), "9.99").withValid([&f] {
        return f.kfaktor == 0 || f.kfaktor >= 1;
    });
    gl.text(14.5, 50, "0.00 ändert den Kalkulationsfaktor nicht ");
    gl.text(16, 5, "Rabattfaktor für einh. Nettopreis");
    gl.get(16 + hz, 40, ui::anchor(f.rfaktor, "rfaktor", 2), "9.99").withValid(within(f.rfaktor, 0, 1));
    gl.text(16, 50, "0.00 ändert den Nettopreis nicht ");
    frameButtons(gl);
    ds.esca = false;
    return ReadGui(gl, "Kalkulationsfaktoren und Nettopreise") && !ds.esca;
}

// Lines deleted in the document go for good after the repricing, and its line-number
// index is built anew with it: the pack is a table of its own put in place of the
// repriced one, so a kill between the two leaves the document repriced with its deleted
// lines still marked, and a pack that fails (a full disk) leaves it so and says so.
void pack(dbf::WorkArea& doc) {
    try {
        doc.pack();
    } catch (const dbf::Error& e) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
             {"Das Dokument konnte nicht gepackt werden:", e.what(), "gelöschte Zeilen bleiben als gelöscht stehen"});
    }
}

}  // namespace

void efaktkor() {
    DocumentContext& dc = g<DocumentContext>();
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    Workstation& w = g<Workstation>();
    g<JobContext>().bsp = 45;
    w.w_rahmtext1 = "Änderung der Kalkulationsfaktoren und der Nettopreise";
    w.w_rahmtext2.clear();
    ds.wnr = "H1105";
    dc.wnr7 = "H1107";
    Factors f;
    bool checked = false;
    if (!factorDialog(f, checked)) {
        ds.esca = true;
        if (dc.num) s.nummerdf = dc.numdf;
        return;
    }
    if (!checked || !repricing::documentOfJob(s.nummerdf)) {
        if (!numsuch(s.nummerdf).picked() || !repricing::documentOfJob(s.nummerdf)) {
            ds.esca = true;
            return;
        }
    }
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    const std::vector<repricing::LineChange> changes = factorLines(doc, f.kfaktor, f.rfaktor);
    if (!repricing::writeChanges(doc, changes, ds.wnr)) return;
    if (!changes.empty()) repricing::jobChanged(s.nummerdf);
    pack(doc);
}

}  // namespace veq
