/*
 * Prepares and fills the tables behind an order printout. pbestellOeffnen() has to succeed before
 * the first pbestell(), which then appends one record per call; einLeererSatz() resets a
 * one-record table such as the header. Opening and appending both give the caller its selected
 * area back.
 */
#include "purchasing/pbestell.h"

#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/folders.h"
#include "tables/orderlayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

bool keyWord(const std::string& artsch) {
    const std::string& list = g<DocumentContext>().ausschluss;
    const std::string key = xb::padr(artsch, 15);
    // The list consists of slots of 15 characters, so 45 characters are compared at 0, 15 and 30.
    // Padding the key to the slot width keeps a short key from matching the start of a longer
    // word.
    for (std::size_t at = 0; at + key.size() <= list.size(); at += 15)
        if (list.compare(at, key.size(), key) == 0) return true;
    return false;
}

}  // namespace

void pbestell(const Druckzeile& z, std::string_view ugltext) {
    const KeepSelected keep;
    dbf::WorkArea& a = dbf::workspace().select(area::PRINT_LINES);
    a.appendBlank();
    a.fieldPut("LFD", xb::Value(z.lfd, 0));
    a.fieldPut("MENGE", xb::Value(z.menge, 2));
    a.fieldPut("ME", xb::Value(z.me));
    a.fieldPut("ARTSCH", xb::Value(keyWord(z.artsch) ? std::string(15, ' ') : z.artsch));
    a.fieldPut("ARTTEXT", xb::Value(z.arttext));
    a.fieldPut("ARTTEXT1", xb::Value(z.arttext1));
    a.fieldPut("GF1", xb::Value(!xb::alltrim(z.arttext2).empty() && ugltext != "1"));
    a.fieldPut("ARTTEXT2", xb::Value(z.arttext2));
    a.fieldPut("EPREIS", xb::Value(z.epreis, 2));
    a.fieldPut("PE", xb::Value(z.pe, 0));
    a.fieldPut("GPREIS", xb::Value(z.gpreis, 2));
    a.fieldPut("LINK", xb::Value(std::string("1")));
}

dbf::WorkArea& bestellkopf() { return dbf::workspace().area(area::PRINT_HEADER); }

void einLeererSatz(dbf::WorkArea& a) {
    if (a.recCount() != 1) {
        a.zap();
        a.appendBlank();
        return;
    }
    a.goTop();
    // goTop() can pass over the only record, for instance when it is deleted and hidden; going to
    // it by number lets it be recalled.
    if (a.eof()) a.goTo(1);
    if (a.deleted()) a.recall();
    // Each field is emptied according to its type in the table's own structure; types not named
    // here keep their contents.
    for (const auto& f : a.structure()) {
        switch (f.type) {
            case 'N': a.fieldPut(f.name, xb::Value(0.0, f.dec)); break;
            case 'L': a.fieldPut(f.name, xb::Value(false)); break;
            case 'D': a.fieldPut(f.name, xb::Value(xb::Date())); break;
            case 'C': a.fieldPut(f.name, xb::Value(std::string())); break;
            default: break;
        }
    }
}

bool pbestellOeffnen() {
    const KeepSelected keep;
    if (!openListTable(area::PRINT_LINES, "PBESTELL", &pbestellstruct)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::PRINT_LINES);
    a.zap();
    const std::string index = netpath("pbestell", g<Folders>().alpfad) + ".ntx";
    // The index is detached before its file is deleted, and built anew on the emptied table, so no
    // entries of an earlier printout survive.
    a.clearIndexes();
    os::deleteFile(index);
    a.createIndex(os::native(index), "LINK");
    a.goTop();
    return true;
}

}  // namespace veq
