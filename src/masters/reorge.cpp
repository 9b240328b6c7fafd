#include "masters/reorge.h"

#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/nbox.h"
#include "common/progress.h"
#include "data/catalogueorders.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "lookup/arrsuche.h"
#include "lookup/artindex.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/text.h"

namespace veq {

namespace {

bool matchCodes() { return xb::upper(xb::alltrim(g<Network>().match)) == "J"; }

using DuplicateKey = std::function<std::string(dbf::WorkArea&)>;

std::string field(dbf::WorkArea& a, const char* name) { return a.hasField(name) ? a.fieldGet(name).text() : std::string(); }

// The records to keep when the duplicates go: of each group of records equal in `key`,
// the one of the latest DATUM, on equal dates the lowest record number; records marked
// deleted go too. In record order.
std::vector<std::uint32_t> survivors(dbf::WorkArea& a, const DuplicateKey& key) {
    struct Best {
        std::uint32_t recno;
        std::int32_t day;
    };
    std::unordered_map<std::string, Best> best;
    std::vector<std::pair<std::uint32_t, const std::string*>> live;
    a.setOrder(0);
    const bool dated = a.hasField("DATUM");
    for (a.goTop(); !a.eof(); a.skip(1)) {
        if (a.deleted()) continue;
        const auto recno = static_cast<std::uint32_t>(a.recno());
        const std::int32_t day = dated ? a.fieldGet("DATUM").date().dayNumber() : 0;
        auto [it, fresh] = best.try_emplace(key(a), Best{recno, day});
        if (!fresh && day > it->second.day) it->second = {recno, day};
        live.emplace_back(recno, &it->first);
    }
    std::vector<std::uint32_t> keep;
    keep.reserve(best.size());
    for (const auto& [recno, k] : live)
        if (best.at(*k).recno == recno) keep.push_back(recno);
    return keep;
}

void tellNotReorganised(const std::string& what, const std::vector<std::string>& why) {
    g<DialogState>().wnr = "H0225";
    std::vector<std::string> lines{what + " wurde nicht reorganisiert:"};
    lines.insert(lines.end(), why.begin(), why.end());
    nbox(g<Messages>().wz, "H0225", static_cast<int>(lines.size()), lines);
}

ReorgeResult reorge(const char* name, int areaNo, const std::string& what, const ReorgeOptions& o,
                    const DuplicateKey& key = {}) {
    ReorgeResult r;
    r.table = name;
    if (o.progress) _Progress(o.progress);
    const TableDef* def = findTable(name);
    if (!def) return r;
    const std::string folder = folderOf(def->folder);
    const std::string path = dbf::findFile(os::native(netpath(name, folder) + ".dbf"));
    if (!dbf::fileExists(path)) {
        r.missing = true;
        r.failure = "Datei " + os::systemName(path) + " fehlt";
        tellNotReorganised(what, {r.failure});
        return r;
    }
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    a.close();
    try {
        if (!netopenAlone(name, folder, g<Network>().netdf)) {
            a.close();
            r.held = true;
            r.failure = "von einer anderen Anwendung im Netz gesperrt";
            tellNotReorganised(what, {"sie ist von einer anderen Anwendung geöffnet."});
            return r;
        }
        a.clearFilter();
        r.before = a.recCount();
        const std::vector<WantedIndex> wanted = reorgeIndexes(name, a);
        openWantedIndexes(a, wanted);
        if (o.doppel && key) {
            const std::vector<std::uint32_t> keep = survivors(a, key);
            std::uint32_t live = 0;
            for (a.setOrder(0), a.goTop(); !a.eof(); a.skip(1))
                if (!a.deleted()) ++live;
            r.duplicates = static_cast<long>(live - keep.size());
            a.rewriteWith(keep);
        } else {
            a.pack();
        }
        r.after = a.recCount();
        r.indexes = static_cast<int>(wanted.size());
        a.close();
    } catch (const dbf::Error& e) {
        // A damaged table or a failed write (a full disk): the files stay the old ones.
        a.discardChanges();
        a.close();
        r.failure = std::string("nicht reorganisiert (") + e.what() + ")";
        tellNotReorganised(what, {e.what(), "Sie ist unverändert."});
        return r;
    }
    r.done = true;
    return r;
}

// The table shared in its work area with its index files, as the master set opens it.
bool openShared(const char* name, int areaNo) {
    const TableDef* def = findTable(name);
    std::vector<std::string> files;
    for (const IndexDef& ix : def->indexes)
        if (!ix.matchOnly || matchCodes()) files.emplace_back(ix.file);
    dbf::workspace().select(areaNo);
    return netopen(name, "S", static_cast<int>(files.size()), g<Network>().netdf, folderOf(def->folder), files, "H");
}

// Compared as the old runtime's "=" with exact comparison on: trailing blanks do not count.
std::string part(dbf::WorkArea& a, const char* name) { return xb::rtrim(field(a, name)) + '\x1f'; }

}  // namespace

std::vector<WantedIndex> reorgeIndexes(const std::string& name, dbf::WorkArea& a) {
    const TableDef* def = findTable(name);
    if (!def) return {};
    return catalogueIndexes(*def, a, name, folderOf(def->folder), {}, matchCodes());
}

ReorgeResult artreorge(const ReorgeOptions& o) {
    ReorgeResult r = reorge("ARTIKEL", area::ARTIKEL, "Die Artikeldatei", o,
                            [](dbf::WorkArea& a) { return part(a, "ARTSCH") + part(a, "LIEFERER"); });
    if (!r.done || !o.searchFiles) return r;
    // The pack has renumbered the articles: the word index is built anew over them (or
    // removed, so that the next search builds it), and the text file of the multi-term
    // search is written anew where it exists.
    const bool hadText = os::isFile(os::native(g<Folders>().veqpfad + "artikel.txt"));
    if (openShared("ARTIKEL", area::ARTIKEL)) {
        artschreibe();
        if (hadText) writeArtikelText();
    }
    return r;
}

ReorgeResult langreorge(const ReorgeOptions& o) {
    return reorge("LANGTEXT", area::LANGTEXT, "Die Langtextdatei", o, [](dbf::WorkArea& a) {
        return part(a, "LIEFERER") + part(a, "LTNR") + part(a, "ZNR");
    });
}

ReorgeResult artbreorge(const ReorgeOptions& o) {
    return reorge("ARTIKELB", area::ARTIKELB, "Die Artikel-Zusatzdatei", o,
                  [](dbf::WorkArea& a) { return part(a, "ARTSCH"); });
}

ReorgeResult dimreorge(const ReorgeOptions& o) {
    return reorge("DIMTEXT", area::DIMTEXT, "Die Dimensionstextdatei", o, [](dbf::WorkArea& a) {
        return part(a, "LIEFERER") + part(a, "ARTSCH") + part(a, "ZNR");
    });
}

ReorgeResult rgreorge() { return reorge("RG", area::RG, "Die Rabattgruppendatei", {}); }
ReorgeResult kgreorge() { return reorge("KG", area::KG, "Die Kalkulationsgruppendatei", {}); }

}  // namespace veq
