#include "lookup/suchtext.h"

#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/gleichli.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/network.h"
#include "xb/text.h"

namespace veq {

namespace {

// Key words of lines that are no article; a key equals one when they agree apart from
// trailing blanks.
const char* const kLineWords[] = {"TITELANFANG", "TITELENDE", "INSGEMEIN", "PROJEKT", "GELÖSCHT", "ZULAGE",
                                  "GRUPPENARTIKEL", "A", "KD", ""};

bool lineWord(const std::string& key) {
    for (const char* w : kLineWords)
        if (xb::eq(key, w)) return true;
    return false;
}

// The table in `area`, opened shared from `pfad` with its index files when the area is free.
bool ensureOpen(int area, const char* name, std::initializer_list<const char*> indexes) {
    dbf::WorkArea& a = selectArea(area);
    if (a.used()) return true;
    std::vector<std::string> files(indexes.begin(), indexes.end());
    return netopen(name, "S", static_cast<int>(files.size()), g<Network>().netdf, g<Folders>().pfad, files);
}

}  // namespace

SuchtextResult suchtext(const std::string& sartschdf) {
    dbf::Workspace& ws = dbf::workspace();
    DocumentContext& doc = g<DocumentContext>();
    SuchtextResult r;
    r.suche1 = sartschdf;
    g<DialogState>().esca = false;

    if (xb::eq(sartschdf, "TEXTZEILE")) {
        r.grfound = true;
        dbf::WorkArea& art = ws.area(area::ARTIKEL);
        if (art.used()) art.goTo(art.recCount() + 1);
        return r;
    }
    if (lineWord(sartschdf)) return r;

    dbf::WorkArea& caller = ws.current();
    r.sartsch = caller.used() && caller.hasField("ARTSCH") ? caller.fieldGet("ARTSCH").text() : std::string();
    const int ssuchtext = ws.selected();
    // The supplier chosen in the question stays inside this lookup.
    const std::string welief = doc.welief;

    if (!ensureOpen(area::ARTIKELB, "ARTIKELB", {"artikelb", "artmatch", "shkmatch"})) return r;
    if (!ensureOpen(area::ARTIKEL, "ARTIKEL", {"artikel", "arttext", "artlief", "artwg", "arttext2", "artrg"}))
        return r;

    dbf::WorkArea& art = ws.select(area::ARTIKEL);
    art.setOrder(1);
    const bool found = art.seek(xb::Value(sartschdf));
    doc.ueberartsuch = false;
    if (found) {
        doc.kor = false;
        gleichli();
    }
    ws.select(area::ARTIKEL);
    if (g<DialogState>().esca) {
        doc.welief = welief;
        return r;
    }
    doc.welief = welief;
    if (found) {
        r.grfound = true;
        ws.select(ssuchtext);
        return r;
    }
    if (doc.voreinkor && doc.artschdf == r.sartsch) {
        ws.select(ssuchtext);
        g<DialogState>().esca = false;
        return r;
    }
    dbf::WorkArea& second = ws.area(area::ARTIKELB);
    second.setOrder(3);
    if (second.seek(xb::Value(sartschdf))) {
        g<DialogState>().esca = false;
        r.sartsch = second.fieldGet("ARTSCH").text();
        art.setOrder(1);
        art.seek(xb::Value(r.sartsch));
        ArticleSearch& s = g<ArticleSearch>();
        doc.artschdf = art.fieldGet("ARTSCH").text();
        s.arttext1df = art.fieldGet("ARTTEXT1").text();
        s.arttext2df = art.fieldGet("ARTTEXT2").text();
        r.bpreisdf = fieldNumber(art, "LPREIS");
        r.npreisdf = fieldNumber(art, "NPREIS");
        ws.select(ssuchtext);
        return r;
    }
    ws.select(ssuchtext);
    r.artex = false;
    return r;
}

}  // namespace veq
