#include "data/catalogueorders.h"

#include <exception>

#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string sameKeyText(std::string_view k) {
    std::string out;
    for (char c : xb::upper(k))
        if (c != ' ') out += c;
    return out;
}

// Adds the index file as the area's next order when it stands ready for the table:
// present, readable, on the key and in the direction wanted (a count that does not
// match is mended by the engine). False otherwise, the area's orders then undefined.
bool addedReady(dbf::WorkArea& a, const WantedIndex& w) {
    if (!dbf::fileExists(w.path)) return false;
    try {
        a.addIndex(w.path);
    } catch (const std::exception&) {
        return false;
    }
    const dbf::OrderInfo info = a.orderInfo(a.orderCount());
    return sameKeyText(info.keyExpr) == sameKeyText(w.key) && info.descending == w.descending;
}

bool standsReady(dbf::WorkArea& a, const WantedIndex& w) {
    a.clearIndexes();
    return addedReady(a, w);
}

}  // namespace

std::vector<WantedIndex> catalogueIndexes(const TableDef& def, dbf::WorkArea& a, const std::string& file,
                                          const std::string& folder, KeyOptions options, bool matchCodes) {
    options.hasName = a.hasField("NAME");
    options.hasLieferer = a.hasField("LIEFERER");
    const std::string number = numberPart(def, file);
    std::vector<WantedIndex> out;
    for (const IndexDef& ix : def.indexes) {
        if (ix.matchOnly && !matchCodes) continue;
        out.push_back({os::native(netpath(indexFileName(ix, number), folder) + ".ntx"), std::string(indexKey(ix, options)),
                       ix.descending});
    }
    return out;
}

void openWantedIndexes(dbf::WorkArea& a, const std::vector<WantedIndex>& wanted) {
    // Mostly every file stands ready: each is then opened once, as the order it stays.
    a.clearIndexes();
    bool ready = true;
    for (const WantedIndex& w : wanted)
        if (!(ready = addedReady(a, w))) break;
    if (ready) return;
    std::vector<const WantedIndex*> toBuild;
    for (const WantedIndex& w : wanted)
        if (!standsReady(a, w)) toBuild.push_back(&w);
    for (const WantedIndex* w : toBuild) a.createIndex(w->path, w->key, false, w->descending);
    a.clearIndexes();
    for (const WantedIndex& w : wanted) a.addIndex(w.path);
}

}  // namespace veq
