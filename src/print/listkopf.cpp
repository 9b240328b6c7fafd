/*
 * Prepares the work tables that a job's list printouts read: a lines table emptied and freshly
 * indexed, and a header table with one record. Both helpers get their table through openListTable
 * and report false when it cannot be had. The lines table stays open for the caller to fill, while
 * the header is written, committed and closed here together with the letterhead, which has to be
 * opened first. The key words of non-article lines are built apart from the tables, as fixed-width
 * slots that a caller searches as plain text.
 */
#include "print/listkopf.h"

#include "common/format.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/listlayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::string noArticleWords(bool groupHead, bool ownWork) {
    static constexpr const char* before[] = {"INSGEMEIN", "ZULAGE",      "DIMTEXT",   "TEXTZEILE",   "TITELANFANG",
                                             "PROJEKT",   "KUPFERBASIS", "TITELENDE", "RESTZAHLUNG", "SEITENUMBRUCH"};
    static constexpr const char* after[] = {"NACHTEXT", "PROTEXT", "INSTEXT", "NACHLASS", "MONTEURSTUNDEN", "LOHN"};
    std::string list;
    for (const char* word : before) list += xb::padr(word, 15);
    // The optional words keep the width of 15 as well; a shorter slot would shift the ones behind
    // it.
    if (groupHead) list += xb::padr("GRUPPENARTIKEL", 15);
    for (const char* word : after) list += xb::padr(word, 15);
    if (ownWork) list += xb::padr("E", 15);
    return list;
}

bool emptyListLines(int no, const char* name, dbf::Structure (*layout)()) {
    if (!openListTable(no, name, layout)) return false;
    dbf::WorkArea& a = dbf::workspace().area(no);
    const std::string index = netpath(xb::lower(name), g<Folders>().alpfad) + ".ntx";
    // The old index goes before the table is emptied, so that createIndex builds it anew under the
    // same name.
    if (os::isFile(index)) os::deleteFile(index);
    a.zap();
    a.createIndex(os::native(index), "link", false, false);
    a.goTop();
    return true;
}

bool writeListHeader(const ListHeader& l) {
    if (!letterhead()) return false;
    const bool opened = openListTable(area::PRINT_HEADER, "PSAUFMLI", &psaufmlistruct);
    dbf::WorkArea& h = dbf::workspace().area(area::PRINT_HEADER);
    bool added = false;
    if (opened) {
        h.zap();
        added = addrec();
    }
    if (added) {
        const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        // Without a current customer record the header is still written, with number and name
        // empty.
        const bool customer = k.used() && !k.eof();
        putField(h, "LINK", xb::Value("1"));
        letterheadLines(h);
        putField(h, "FIKOPF1", xb::Value(g<FirmSettings>().firmtext));
        putField(h, "KDNR", xb::Value(customer ? fieldText(k, "PERSNR") : std::string()));
        putField(h, "KDNAME", xb::Value(customer ? fieldText(k, "ADR1") : std::string()));
        putField(h, "VORGANG", xb::Value(wholeNumberRounded(g<Session>().nummerdf)));
        putField(h, "DATUM", xb::Value(l.datum));
        putField(h, "PROJEKT", xb::Value(l.projekt));
        putField(h, "PROJEKT2", xb::Value(l.projekt2));
        if (l.remarks)
            for (std::size_t n = 0; n < 4; ++n) putField(h, "NT" + std::to_string(n + 1), xb::Value((*l.remarks)[n]));
        if (l.measurementNumber) putField(h, "T_AUFTRAG", xb::Value(*l.measurementNumber));
        h.commit();
    }
    // Reached whether or not the header was written, so neither area stays open after a failure.
    zuneu(area::PRINT_HEADER, area::PSFIRMA);
    return added;
}

}  // namespace veq
