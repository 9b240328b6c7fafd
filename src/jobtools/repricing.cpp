/*
 * Holds the steps the repricing runs have in common: telling article lines from key words, finding
 * a line's article, writing the gathered values and stamping the job. The article lookup changes
 * the master's order, so a caller that needs the old order keeps an ArticleOrderKept alive around
 * it. writeChanges takes values worked out beforehand and either stores them all or leaves the
 * document as it was. The functions work on the shared work areas, not on tables of their own.
 */
#include "jobtools/repricing.h"

#include <array>
#include <exception>

#include "common/nbox.h"
#include "common/progress.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/vorerf1.h"
#include "jobs/jobvalues.h"
#include "lookup/numsuch.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq::repricing {

namespace {

constexpr std::array<const char*, 18> kNonArticle = {
    "INSGEMEIN",     "ZULAGE",         "DIMTEXT",  "TEXTZEILE", "TITELANFANG", "PROJEKT",
    "KUPFERBASIS",   "TITELENDE",      "RESTZAHLUNG", "SEITENUMBRUCH", "GRUPPENARTIKEL", "NACHTEXT",
    "PROTEXT",       "INSTEXT",        "NACHLASS", "MONTEURSTUNDEN", "LOHN",        "E"};

}  // namespace

std::string nonArticleList() {
    // 18 slots of 15 characters give a string of 270; no word is longer than its slot.
    std::string list;
    for (const char* word : kNonArticle) list += xb::padr(word, 15);
    return list;
}

bool isNonArticle(const std::string& artsch) {
    // Only trailing blanks are dropped, so a key in small letters or with a leading blank counts
    // as an article.
    const std::string key = xb::rtrim(artsch);
    for (const char* word : kNonArticle)
        if (key == word) return true;
    return false;
}

bool isOwnWork(const std::string& artsch) { return xb::rtrim(artsch) == "E"; }

bool seekLineArticle(const std::string& artsch, const std::string& lieferer) {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return false;
    if (!xb::alltrim(lieferer).empty()) {
        art.setOrder(3);
        // The key has fixed columns, 2 for the supplier and 15 for the number; an unpadded part
        // would shift the rest and miss the entry.
        return art.seek(xb::Value(xb::upper(xb::padr(lieferer, 2) + xb::padr(artsch, 15))));
    }
    art.setOrder(1);
    return art.seek(xb::Value(xb::upper(xb::padr(artsch, 15))));
}

ArticleOrderKept::ArticleOrderKept() : order_(dbf::workspace().area(area::ARTIKEL).order()) {}
ArticleOrderKept::~ArticleOrderKept() {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    // The master may have been closed in the meantime; then there is no order to put back.
    if (art.used()) art.setOrder(order_);
}

double jobMinutePrice() { return jobValues(g<FirmSettings>().pmin, true, false).pmindf; }

bool writeChanges(dbf::WorkArea& doc, const std::vector<LineChange>& changes, const std::string& wnr) {
    if (changes.empty()) return true;
    const double total = static_cast<double>(changes.size());
    ProgressBar(0, 0, total);
    // Takes the progress window away on both ways out, after success and after a failure.
    struct Close {
        ~Close() { ProgressBar(2); }
    } close;
    try {
        // One change of the document: a failure or a kill before its end leaves every
        // line as it was.
        const dbf::TableChange change(doc);
        double n = 0;
        for (const LineChange& c : changes) {
            doc.goTo(c.recno);
            for (const auto& [field, value] : c.fields)
                if (doc.hasField(field)) doc.fieldPut(field, value);
            // Redrawn at every 200th line and at the last: 450 lines draw at 200, 400 and 450.
            if (++n == total || static_cast<long>(n) % 200 == 0)
                ProgressBar(1, n, total, "Die Zeilen werden geschrieben");
        }
    } catch (const std::exception& e) {
        // The TableChange has already ended here, since leaving the try block destroys it before
        // the handler runs.
        doc.goTop();
        nbox(g<Messages>().wz, wnr, 3,
             {"Die Zeilen konnten nicht geschrieben werden:", e.what(), "das Dokument bleibt unverändert"});
        return false;
    }
    doc.goTop();
    return true;
}

bool documentOfJob(double nummerdf) {
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    return doc.used() && xb::upper(doc.alias()) == xb::upper(dokumentname(g<DocumentContext>().vor, nummerdf));
}

bool checkJobField(bool& picked) {
    const JobPick pick = numsuch(g<Session>().nummerdf);
    picked = pick.picked();
    return pick.fieldAccepts();
}

void jobChanged(double nummerdf) {
    const KeepSelected keep;
    dbf::WorkArea& vordat = dbf::workspace().select(area::VORDAT);
    if (!vordat.used() || !vordat.hasField("UPDATE")) return;
    const int order = vordat.order();
    vordat.setOrder(1);
    if (recordOfNumber(vordat, kJobNumber, nummerdf)) {
        RecordLock lock;
        // Without the lock no date is written, and the run goes on.
        if (lock.held()) vordat.fieldPut("UPDATE", xb::Value(g<Session>().arbdatum));
    }
    vordat.setOrder(order);
}

}  // namespace veq::repricing
