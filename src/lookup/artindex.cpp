#include "lookup/artindex.h"

#include <cerrno>
#include <cmath>
#include <cstring>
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
#include "os/workfile.h"
#include "state/areas.h"
#include "state/articlesearch.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "wordindex/placing.h"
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

// The index files of ARTTEMP in the list folder, in opening order (system form).
std::vector<std::string> arttempIndexes() {
    std::vector<std::string> files;
    for (const IndexDef& ix : findTable("ARTTEMP")->indexes)
        files.push_back(netpath(xb::lower(std::string(ix.file)), g<Folders>().alpfad) + ".ntx");
    return files;
}

// ARTTEMP open exclusive in work area 200 with its five indexes; made afresh from its
// layout, with the indexes, when it is missing, lacks a field of the layout or an index.
bool openArttemp() {
    dbf::WorkArea& temp = dbf::workspace().select(area::ARTTEMP);
    temp.close();
    const std::string path = netpath("ARTTEMP", g<Folders>().alpfad);
    const dbf::Structure layout = *layoutStructure("arttempstruct", g<Network>().artlaenge);
    const std::vector<std::string> files = arttempIndexes();
    bool present = os::isFile(path + ".dbf");
    for (const std::string& f : files) present = present && os::isFile(f);
    if (present) {
        std::vector<std::string> names;
        for (const IndexDef& ix : findTable("ARTTEMP")->indexes) names.push_back(xb::lower(std::string(ix.file)));
        if (!netopen("ARTTEMP", "E", static_cast<int>(names.size()), g<Network>().netdf, g<Folders>().alpfad, names))
            return false;
        bool complete = true;
        for (const auto& f : layout) complete = complete && temp.hasField(f.name);
        if (complete) return true;
        temp.close();
    }
    dbf::Table::create(os::native(path + ".DBF"), layout);
    if (!netopen("ARTTEMP", "E", 0, g<Network>().netdf, g<Folders>().alpfad)) return false;
    const TableDef* def = findTable("ARTTEMP");
    for (std::size_t i = 0; i < files.size(); ++i) temp.createIndex(os::native(files[i]), def->indexes[i].key);
    temp.clearIndexes();
    for (const std::string& f : files) temp.addIndex(os::native(f));
    return true;
}

// The articles of the result read straight from the table: work area 1 does not move
// (no relation follows, no change notice is taken for each hit).
class ArticleRecords {
public:
    explicit ArticleRecords(dbf::WorkArea& artikel) : table_(artikel.table()), buf_(table_.recordLength()) {}
    // False for a record beyond the end or marked deleted.
    bool read(std::uint32_t recno) {
        // The hits come in record order: the reads go ahead through the file.
        return table_.readRecord(recno, buf_.data(), dbf::Table::Read::Sequential) && !dbf::Table::isDeleted(buf_.data());
    }
    int field(const char* name) const { return table_.fieldIndex(name); }
    const dbf::FieldDef& def(int field) const { return table_.fields()[static_cast<std::size_t>(field)].def; }
    std::string_view raw(int field) const { return table_.rawField(buf_.data(), field); }
    void get(int field, xb::Value& v) const { table_.getField(buf_.data(), field, v); }

private:
    dbf::Table& table_;
    std::vector<char> buf_;
};

// A field of the article and its place in ARTTEMP (0-based in both tables); `asStored`
// when both tables define it alike, so that its bytes are copied as they stand.
struct CopiedField {
    int from, to;
    bool asStored = false;
};

// A large result: the table emptied and filled without its indexes, which are then built
// once, sorted, rather than grown key by key.
void writeLarge(dbf::WorkArea& temp, ArticleRecords& source, const std::vector<std::uint32_t>& recnos,
                const std::vector<CopiedField>& fields) {
    temp.clearIndexes();
    temp.zap();
    dbf::Table& target = temp.table();
    std::vector<char> rec(static_cast<std::size_t>(target.recordLength()));
    xb::Value v;
    for (std::uint32_t recno : recnos) {
        if (!source.read(recno)) continue;
        target.blankRecord(rec.data());
        for (const CopiedField& f : fields) {
            if (f.asStored) {
                const std::string_view bytes = source.raw(f.from);
                std::memcpy(rec.data() + target.fields()[static_cast<std::size_t>(f.to)].offset, bytes.data(), bytes.size());
                continue;
            }
            source.get(f.from, v);
            target.putField(rec.data(), f.to, v);
        }
        target.appendRecord(rec.data(), false);
    }
    target.flush();
    const std::vector<std::string> files = arttempIndexes();
    const TableDef* def = findTable("ARTTEMP");
    for (std::size_t i = 0; i < files.size(); ++i) temp.createIndex(os::native(files[i]), def->indexes[i].key);
    temp.clearIndexes();
    for (const std::string& f : files) temp.addIndex(os::native(f));
}

// A small result: the records of the last result are written over and the ones left
// over marked deleted (the table hides them), since emptying the table rewrites it and
// its five indexes.
void writeSmall(dbf::WorkArea& temp, ArticleRecords& source, const std::vector<std::uint32_t>& recnos,
                const std::vector<CopiedField>& fields) {
    temp.setOrder(0);
    const std::uint32_t kept = temp.recCount();
    xb::Value v;
    std::uint32_t written = 0;
    for (std::uint32_t recno : recnos) {
        if (!source.read(recno)) continue;
        const std::uint32_t target = ++written;
        if (target <= kept) {
            temp.goTo(target);
            if (temp.deleted()) temp.recall();
        } else {
            temp.appendBlank();
        }
        for (const CopiedField& f : fields) {
            source.get(f.from, v);
            temp.fieldPut(f.to + 1, v);
        }
    }
    for (std::uint32_t r = written + 1; r <= kept; ++r) {
        temp.goTo(r);
        if (!temp.deleted()) temp.deleteRecord();
    }
    temp.commit();
}

// Puts the articles of `recnos` into ARTTEMP. A table far larger than the new result is
// rebuilt too, so that the hidden records stay few.
void writeResult(dbf::WorkArea& temp, ArticleRecords& source, const std::vector<std::uint32_t>& recnos) {
    constexpr std::size_t kSmall = 2000;
    const dbf::Structure layout = temp.structure();
    std::vector<CopiedField> fields;
    for (const char* f : kCopied)
        if (source.field(f) >= 0 && temp.fieldPos(f) > 0) {
            const int from = source.field(f), to = temp.fieldPos(f) - 1;
            // A memo field's bytes point into its own table's memo file.
            const bool asStored = source.def(from) == layout[static_cast<std::size_t>(to)] && source.def(from).type != 'M';
            fields.push_back({from, to, asStored});
        }
    const std::uint32_t held = temp.recCount();
    if (recnos.size() > kSmall || (held > kSmall && held > 4 * recnos.size())) writeLarge(temp, source, recnos, fields);
    else writeSmall(temp, source, recnos, fields);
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

long fillArttemp(const std::vector<std::string>& terms, const std::string& lieferex, long cap) {
    dbf::Workspace& ws = dbf::workspace();
    if (!openArttemp()) return 0;
    dbf::WorkArea& temp = ws.area(area::ARTTEMP);
    dbf::WorkArea& artikel = ws.area(area::ARTIKEL);
    std::string words;
    for (const std::string& t : terms)
        if (!xb::alltrim(t).empty()) words += (words.empty() ? "" : " ") + xb::alltrim(t);

    std::vector<std::uint32_t> hits;
    XFinder* finder = articleIndex();
    if (!artikel.used()) {
        temp.zap();
        return 0;
    }
    ArticleRecords source(artikel);
    if (finder && !words.empty()) {
        const int selected = ws.selected();
        ws.select(area::ARTIKEL);
        const std::uint32_t place = static_cast<std::uint32_t>(artikel.recno());
        if (finder->search({words}) == 0) {
            // Supplier codes are plain letters: their stored bytes are their text.
            const bool all = xb::alltrim(lieferex).empty();
            const int lieferer = source.field("LIEFERER");
            // The hits are walked only up to the cut, never fetched whole.
            for (int more = 0; more == 0 && static_cast<long>(hits.size()) < cap; more = finder->nextresult(false)) {
                const auto recno = static_cast<std::uint32_t>(finder->recno());
                if (source.read(recno) && (all || source.raw(lieferer) == lieferex)) hits.push_back(recno);
            }
        }
        artikel.goTo(place);
        ws.select(selected);
    }
    writeResult(temp, source, hits);
    temp.setOrder(1);
    temp.goTop();
    ws.select(area::ARTTEMP);
    return static_cast<long>(hits.size());
}

bool artschreibe() {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& artikel = ws.area(area::ARTIKEL);
    if (!artikel.used()) return false;
    bindArticleIndex();
    const std::string file = g<Folders>().veqpfad + "artikel.WRT";
    // Only the index that stood there before the build goes: another a colleague put at
    // its name meanwhile stays.
    const os::Entry seen = os::lookAt(os::native(file));
    const int selected = ws.selected();
    ws.select(area::ARTIKEL);
    const bool built = build(*bound().finder, artikel);
    ws.select(selected);
    if (built) return true;
    bound().release();
    if (wordindex::removeIndex(os::native(file), seen) == 0)
        nbox(g<Messages>().wz, "H9016", 2,
             {"Der Suchindex " + file + " wurde entfernt,", "die nächste Artikelsuche baut ihn neu auf."});
    else
        nbox(g<Messages>().wz, "H9016", 2,
             {"Der Suchindex " + file + " wurde nicht entfernt:",
              errno == EAGAIN ? "an seinem Namen steht inzwischen ein anderer" : "er lässt sich nicht entfernen"});
    return false;
}

bool volltext() {
    ArticleSearch& s = g<ArticleSearch>();
    const long hits = fillArttemp({s.suche1, s.suche2}, s.lieferex);
    s.volltexttreffer = static_cast<double>(hits);
    if (hits >= kFullTextHitMax)
        nbox(g<Messages>().wz, "H9016", 2,
             {"Es werden die ersten " + std::to_string(kFullTextHitMax) + " Treffer gezeigt,",
              "bitte die Suche genauer fassen."});
    return true;
}

}  // namespace veq
