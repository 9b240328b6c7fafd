// Writes through a shared mapping: seen at once through any other descriptor of the
// file, never past what the caller knows of the file's size (those grow the file
// through the descriptor), and counted by the crash tests' write hook as every write is.
#include <gtest/gtest.h>

#include "dbf/filelock.h"
#include "dbf/sharedmap.h"
#include "support/files.h"
#include "support/tempdir.h"
#include "support/scopedhook.h"

namespace {

TEST(SharedMap, WritesShowAtOnceAndNeverPastTheKnownEnd) {
    testsupport::TempDir dir;
    const std::string path = dir.file("PAGES.NTX");
    testsupport::writeFile(path, std::string(3000, '.'));
    dbf::FileHandle writer = dbf::FileHandle::open(path, true);
    dbf::FileHandle reader = dbf::FileHandle::open(path, false);
    dbf::SharedMap map;
    map.map(writer, true, 1 << 20);
    ASSERT_TRUE(map.mapped());

    static int writes;
    writes = 0;
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] { ++writes; });
    map.write(writer, "abcd", 4, 10, 3000, path);
    char seen[4];
    reader.pread(seen, 4, 10, path);
    EXPECT_EQ(std::string(seen, 4), "abcd");
    EXPECT_EQ(map.bytes()[12], 'c');
    // Across the end of the file: through the descriptor, which grows the file.
    map.write(writer, "WXYZ", 4, 2998, 3000, path);
    EXPECT_EQ(writer.size(path), 3002u);
    map.write(writer, "tail", 4, 3002, 3002, path);
    EXPECT_EQ(testsupport::readFile(path).substr(2996), "..WXYZtail");
    char back[4];
    map.read(writer, back, 4, 3002, 3006, path);
    EXPECT_EQ(std::string(back, 4), "tail");
    writeHook.restore();
    EXPECT_EQ(writes, 3);

    // Read-only: writes go through the descriptor.
    dbf::SharedMap looking;
    looking.map(writer, false, 4096);
    looking.write(writer, "RO", 2, 0, 3006, path);
    EXPECT_EQ(testsupport::readFile(path).substr(0, 2), "RO");
}

}  // namespace
