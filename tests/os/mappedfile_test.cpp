// A file read in whole as memory: its bytes; a fifo at its name is no file to read and is
// answered at once as nothing, never waited on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/mappedfile.h"
#include "support/files.h"
#include "support/tempdir.h"

namespace {

TEST(MappedFile, HoldsTheFilesBytesAndNeverWaitsOnAFifo) {
    testsupport::TempDir dir;
    const std::string file = dir.file("ARTIKEL.TXT");
    testsupport::writeFile(file, "A;B\n");
    EXPECT_EQ(os::MappedFile(file).bytes(), "A;B\n");
    const std::string fifo = dir.file("FIFO.TXT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(10);  // still waiting then: ended by the signal
        ::_exit(os::MappedFile(fifo).bytes().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the read waited on the fifo";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
