// The deletion of product groups with all their articles, the articles' match codes and
// dimension texts; a large deletion ends with the packs of the three article tables.
#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "lookup/wgsuche.h"
#include "masters/groupwrite.h"
#include "masters/masterkit.h"
#include "masters/reorge.h"
#include "masters/wggroups.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr long kPackAbove = 50;

// Every record of `area` in the order `order` from the key `key` on whose ARTSCH and
// LIEFERER are the article's, marked deleted.
void deleteOfArticle(int areaNo, int order, const std::string& key, const std::string& artsch,
                     const std::string& lieferer) {
    dbf::WorkArea& a = dbf::workspace().area(areaNo);
    if (!a.used() || a.orderCount() < order) return;
    a.setOrder(order);
    for (a.seek(xb::Value(key)); !a.eof(); a.skip(1)) {
        if (a.fieldGet("ARTSCH").text() != artsch) break;
        if (a.hasField("LIEFERER") && a.fieldGet("LIEFERER").text() != lieferer) {
            if (order == 4) break;  // supplier first in this order: past the article
            continue;
        }
        a.deleteRecord();
    }
}

bool inGroup(dbf::WorkArea& art, const std::string& key) {
    return !art.eof() && art.fieldGet("LIEFERER").text() + art.fieldGet("WG").text() == key;
}

// Up to kRecordsPerChange articles of the group from the current one on, with their match codes and
// dimension texts, as one change of each table: the run waits for the disk once a
// batch, not for every record. The articles commit last, so that a run broken off leaves
// every article it did not delete (the run is repeated on the group).
long deleteBatch(dbf::WorkArea& art, const std::string& key) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::TableChange articles(art);
    const dbf::TableChange dimensionTexts(ws.area(area::DIMTEXT));
    const dbf::TableChange matchCodes(ws.area(area::ARTIKELB));
    long n = 0;
    for (; n < kRecordsPerChange && inGroup(art, key); ++n) {
        const std::string artsch = art.fieldGet("ARTSCH").text(), lieferer = art.fieldGet("LIEFERER").text();
        deleteOfArticle(area::ARTIKELB, 1, xb::upper(artsch) + lieferer, artsch, lieferer);
        // DIMTEXT by supplier and article number: every line of this article, none of
        // another supplier's article of the same number.
        deleteOfArticle(area::DIMTEXT, 4, lieferer + artsch, artsch, lieferer);
        art.deleteRecord();
        art.skip(1);
    }
    return n;
}

// The articles of the group, their match codes and dimension texts; answers how many
// articles went.
long deleteArticles(const std::string& key) {
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    art.setOrder(4);
    long n = 0;
    for (art.seek(xb::Value(key)); inGroup(art, key);) n += deleteBatch(art, key);
    art.setOrder(1);
    return n;
}

bool lockTables() {
    for (int a : {area::ARTIKEL, area::DIMTEXT, area::ARTIKELB}) {
        dbf::workspace().select(a);
        if (!fillock()) return false;
    }
    return true;
}

void unlockAll() {
    for (int a : {area::WG, area::ARTIKEL, area::DIMTEXT, area::ARTIKELB})
        if (dbf::workspace().area(a).used()) dbf::workspace().area(a).unlock();
}

Step onePass(GroupFields& f, std::string& antwort2, long& lmenge) {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.esca = false;
    ds.wnr = "H0220";
    ds.titelzeile = "Warengruppenlöschung";
    f.wgdfs = std::string(5, ' ');
    {
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Warengruppe mit Liefererkürzel");
        gl.get(10 + w.hz, 58, ui::anchor(f.wgdfs, "wgdfs"), "!!!!!").withValid([&f] {
            wgsuche1(f);
            refreshRunning();
            return true;
        });
        gl.text(11.5, 5, "Sollen Warengruppe und Artikel gelöscht werden J/N");
        gl.get(11.5 + w.hz, 58, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
        frameButtons(gl);
        if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
            ds.esca = true;
            return Step::End;
        }
    }
    const std::string key = xb::padr(f.wgdfs, 5);
    if (antwort2 != "J") {
        tell("H0223", {"die Artikel der Warengruppe " + key + " wurden nicht gelöscht"});
        return Step::Next;
    }
    tell("H0222", {"Bitte etwas Geduld - die Artikel der Warengruppe " + key + " werden gelöscht"});
    struct Unlock {
        ~Unlock() { unlockAll(); }
    } unlock;
    dbf::WorkArea& wg = dbf::workspace().select(area::WG);
    const bool group = seekGroup(wg, "WG", key);
    if (group && !reclock()) return Step::End;
    if (!lockTables()) return Step::End;
    // The articles go first: a run broken off meanwhile can be repeated on the group.
    lmenge += deleteArticles(key);
    dbf::workspace().select(area::WG);
    if (group && seekGroup(wg, "WG", key)) wg.deleteRecord();
    return Step::Next;
}

}  // namespace

void wgdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Löschung von Warengruppen aus der Warengruppendatei und der";
    w.w_rahmtext2 = "Artikel dieser Warengruppe aus der Artikelstammdatei !!!";
    for (int a : {area::DIMTEXT, area::ARTIKELB, area::ARTIKEL, area::WG})
        if (!dbf::workspace().area(a).used()) {
            tell("H0220", {"Die Artikeldateien sind nicht geöffnet - keine Löschung möglich"});
            return;
        }
    const RefusalGivesUp givesUp;
    GroupFields f;
    std::string antwort = "J", antwort2 = "N";
    long lmenge = 0;
    while (antwort == "J") {
        if (onePass(f, antwort2, lmenge) == Step::End) return;
        ds.wnr = "H0224";
        ds.esca = false;
        if (!jnQuestion(antwort, "Noch eine Löschung J/N", 29, 60, "Löschung Warengruppe") || ds.esca) {
            ds.esca = true;
            return;
        }
    }
    if (lmenge <= kPackAbove) return;
    tell("H0225", {"Es wurden " + std::to_string(lmenge) + " Datensätze gelöscht",
                   "Nach der Löschung größerer Datenbestände ist eine Reorganisation",
                   "der Artikeldateien notwendig und wird jetzt durchgeführt", "Bitte etwas Geduld"});
    artreorge();
    dimreorge();
    artbreorge();
}

}  // namespace veq
