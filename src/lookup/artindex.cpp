#include "lookup/artindex.h"

#include <cmath>
#include <memory>
#include <mutex>

#include "common/nbox.h"
#include "common/progress.h"
#include "data/netfunkt.h"
#include "data/xfinder.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "xb/expr.h"
#include "xb/text.h"

namespace veq {

namespace {

// The binding, and whether its work area has closed since: a closed area has taken the
// index's instance with it.
struct Binding : dbf::Observer {
    std::unique_ptr<XFinder> finder;
    dbf::WorkArea* area = nullptr;
    bool live = false;
    void notify(dbf::WorkArea&, dbf::Notice what) override {
        if (what == dbf::Notice::Closing) live = false;
    }
    void release() {
        if (area) area->removeObserver(this);
        area = nullptr;
        live = false;
        finder.reset();
    }
    ~Binding() override { release(); }
};

Binding& bound() {
    static Binding binding;
    return binding;
}

double buildTotal = 0;

// The progress of an index build: the bar moves once per hundredth of the records.
void registerProgress() {
    static std::once_flag once;
    std::call_once(once, [] {
        xb::FunctionRegistry::global().add("ARTINDEXSCHRITT", 1, 2, [](const xb::FunctionCall& call) {
            const double n = call.args[0].isNumber() ? call.args[0].number() : 0;
            const double step = buildTotal > 100 ? std::floor(buildTotal / 100) : 1;
            if (std::fmod(n, step) == 0) ProgressBar(1, n, buildTotal, "Der Suchindex wird neu aufgebaut");
            return xb::Value(true);
        });
    });
}

bool build(XFinder& finder, dbf::WorkArea& artikel) {
    registerProgress();
    buildTotal = artikel.recCount();
    ProgressBar(0, 0, buildTotal, "Der Suchindex wird neu aufgebaut");
    finder.setCallback("ARTINDEXSCHRITT(dwRecords)");
    const int result = finder.createindex();
    finder.setCallback("");
    ProgressBar(2);
    if (result != 0) nbox(g<Messages>().wz, "H9016", 3, createindexMessage(result, finder));
    return result == 0;
}

const char* const kCopied[] = {"ARTSCH", "GA",     "LIEFERER", "TKZ1",   "TKZ2",   "ARTTEXT1", "ARTTEXT2",
                               "PKZ",    "PE",     "ME",       "LPREIS", "SPREIS", "NPREIS",   "SPREISDAT",
                               "USTZ",   "RG",     "WG",       "KG",     "MIN",    "DATUM",    "LTNR",
                               "LSATZ",  "WAEHRUNG", "BILD",   "BILDTEXT"};

// ARTTEMP open exclusive in work area 200 and empty, without its indexes; made from its
// layout when it is missing or lacks a field of it.
bool openEmptyArttemp() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& temp = ws.select(area::ARTTEMP);
    temp.close();
    const std::string path = netpath("ARTTEMP", g<Folders>().alpfad);
    const dbf::Structure layout = *layoutStructure("arttempstruct", g<Network>().artlaenge);
    if (os::isFile(path + ".dbf")) {
        if (!netopen("ARTTEMP", "E", 0, g<Network>().netdf, g<Folders>().alpfad)) return false;
        bool complete = true;
        for (const auto& f : layout) complete = complete && temp.hasField(f.name);
        if (complete) {
            temp.zap();
            return true;
        }
        temp.close();
    }
    dbf::Table::create(os::native(path + ".DBF"), layout);
    return netopen("ARTTEMP", "E", 0, g<Network>().netdf, g<Folders>().alpfad);
}

void buildArttempIndexes(dbf::WorkArea& temp) {
    const TableDef* def = findTable("ARTTEMP");
    std::vector<std::string> files;
    for (const IndexDef& ix : def->indexes) {
        files.push_back(netpath(xb::lower(std::string(ix.file)), g<Folders>().alpfad) + ".ntx");
        temp.createIndex(os::native(files.back()), ix.key);
    }
    temp.clearIndexes();
    for (const std::string& f : files) temp.addIndex(os::native(f));
    temp.setOrder(1);
    temp.goTop();
}

}  // namespace

void bindArticleIndex() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& artikel = ws.area(area::ARTIKEL);
    if (!artikel.used()) return;
    const int selected = ws.selected();
    ws.select(area::ARTIKEL);
    Binding& b = bound();
    b.release();
    b.finder = std::make_unique<XFinder>(g<Folders>().veqpfad + "artikel",
                                         std::vector<std::vector<std::string>>{{"ARTSCH", "ARTTEXT1", "ARTTEXT2"}});
    b.area = &artikel;
    artikel.addObserver(&b);
    b.live = true;
    ws.select(selected);
}

XFinder* articleIndex() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& artikel = ws.area(area::ARTIKEL);
    if (!artikel.used()) return nullptr;
    if (!bound().live) bindArticleIndex();
    XFinder& finder = *bound().finder;
    if (!finder.indexOpen()) {
        const int selected = ws.selected();
        ws.select(area::ARTIKEL);
        const bool built = build(finder, artikel);
        ws.select(selected);
        if (!built) return nullptr;
    }
    return &finder;
}

long fillArttemp(const std::vector<std::string>& terms, const std::string& lieferex) {
    dbf::Workspace& ws = dbf::workspace();
    if (!openEmptyArttemp()) return 0;
    dbf::WorkArea& temp = ws.area(area::ARTTEMP);
    dbf::WorkArea& artikel = ws.area(area::ARTIKEL);
    std::string words;
    for (const std::string& t : terms)
        if (!xb::alltrim(t).empty()) words += (words.empty() ? "" : " ") + xb::alltrim(t);

    long hits = 0;
    XFinder* finder = articleIndex();
    if (finder && !words.empty()) {
        const int selected = ws.selected();
        ws.select(area::ARTIKEL);
        if (finder->search({words}) == 0) {
            const bool all = xb::alltrim(lieferex).empty();
            std::vector<int> source;
            for (const char* f : kCopied) source.push_back(artikel.fieldPos(f));
            for (std::uint32_t recno : finder->getResultArray()) {
                if (hits >= kFullTextHitMax) break;
                artikel.goTo(recno);
                if (artikel.eof() || artikel.deleted()) continue;
                if (!all && artikel.fieldGet("LIEFERER").text() != lieferex) continue;
                temp.appendBlank();
                for (std::size_t i = 0; i < source.size(); ++i)
                    if (source[i] > 0 && temp.hasField(kCopied[i])) temp.fieldPut(kCopied[i], artikel.fieldGet(source[i]));
                ++hits;
            }
            temp.commit();
        }
        ws.select(selected);
    }
    buildArttempIndexes(temp);
    ws.select(area::ARTTEMP);
    return hits;
}

}  // namespace veq
