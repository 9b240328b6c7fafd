#pragma once
// An index file damaged as an old copy or another program leaves it: the entry of one
// record taken out, or that record's entry put under another record's key. Written
// through the engine's index code, with no table open: a sound file of wrong contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "dbf/ntx.h"
#include "dbf/workspace.h"
#include "support/fieldpass.h"

namespace testsupport {

// The key `index` holds for record `recno`; empty when it holds none.
inline std::string keyOfEntry(dbf::NtxIndex& index, std::uint32_t recno) {
    for (bool on = index.first(); on; on = index.next())
        if (index.recno() == recno) return index.key();
    return {};
}

// The entry of record `recno` taken out of the index file `index`.
inline void dropEntry(const std::string& index, std::uint32_t recno) {
    const std::unique_ptr<dbf::NtxIndex> ix = dbf::NtxIndex::open(index, false, true);
    const std::string key = keyOfEntry(*ix, recno);
    ASSERT_FALSE(key.empty()) << "record " << recno << " has no entry in " << index;
    ASSERT_TRUE(ix->remove(key, recno));
    ix->flush();
}

// Record `recno` held under the key of record `keyOf` instead of its own.
inline void fileEntryUnder(const std::string& index, std::uint32_t recno, std::uint32_t keyOf) {
    const std::unique_ptr<dbf::NtxIndex> ix = dbf::NtxIndex::open(index, false, true);
    const std::string own = keyOfEntry(*ix, recno), other = keyOfEntry(*ix, keyOf);
    ASSERT_FALSE(own.empty() || other.empty()) << "records " << recno << " and " << keyOf << " in " << index;
    ASSERT_TRUE(ix->remove(own, recno));
    ASSERT_TRUE(ix->insert(other, recno));
    ix->flush();
}

// Record `recno` of `table` given `value` in `field` by a writer that opened the table
// without its indexes (another program, a tool): the indexes still hold its old key.
inline void rewriteWithoutIndex(const std::string& table, std::uint32_t recno, const std::string& field,
                                const xb::Value& value) {
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "", dbf::OpenMode::Exclusive)) << table;
    a.goTo(recno);
    a.fieldPut(testsupport::fieldPass(), field, value);
    a.close();
}

}  // namespace testsupport
