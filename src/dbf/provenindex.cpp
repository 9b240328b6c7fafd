/*
 * Hands out an index only after its header and knownToMatch have both vouched for it; seeks and
 * steps then run directly on the NtxIndex it owns.
 */
#include "dbf/provenindex.h"

#include "dbf/matchedindexes.h"
#include "dbf/table.h"

namespace dbf {

std::unique_ptr<ProvenIndex> ProvenIndex::of(const Table& table, const std::string& path) {
    std::unique_ptr<NtxIndex> index;
    try {
        index = NtxIndex::open(path, true);
    } catch (const Error&) {
        return nullptr;  // what can't be opened proves nothing: the reader reads the table
    }
    const NtxHeader& h = index->header();
    if (!h.forExpr.empty() || h.descend || !knownToMatch(table.file(), index->file(), table.recCount())) return nullptr;
    return std::unique_ptr<ProvenIndex>(new ProvenIndex(std::move(index)));
}

bool ProvenIndex::from(std::string_view key) {
    if (key.empty()) return index_->first();
    // What seek answers is not used: standing on any entry counts, exact match or not.
    index_->seek(key, true);
    return index_->positioned();
}

}  // namespace dbf
