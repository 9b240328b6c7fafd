// Jobs taken out of the archive one after another into one working folder: each copy
// made, renamed into place and its archived table removed is an own change the folder's
// cached listing takes, so the listing is not read again for every job.
#include "maintenance/archive_fixture.h"

#include <cstdint>

#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "os/listing.h"
#include "os/path.h"

namespace veq::test {
namespace {

// How often this process read a folder's listing so far (the generation a listing
// answers with counts every listing read, of whatever folder).
std::uint64_t listingReads(const std::string& folder) {
    std::string native = os::native(folder);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    std::uint64_t generation = 0;
    os::namesWithTilde(native, generation);
    return generation;
}

class ManyTakeOuts : public ArchiveTest {};

TEST_F(ManyTakeOuts, TheWorkingFolderIsNotReadAgainForEveryJob) {
    constexpr int kJobs = 60;
    customer("12", "MUSTER", "Muster GmbH");
    std::vector<double> numbers;
    for (int i = 0; i < kJobs; ++i) {
        job(1000 + i, "12", "MUSTER", "V");
        numbers.push_back(1000 + i);
    }
    openMasters();
    ASSERT_EQ(archiveJobs(numbers, ArchivingAnswers{}, av).jobs, kJobs);
    const std::string working = g<Folders>().vorpfad;
    const std::uint64_t first = listingReads(working);
    TakeOutAnswers a;
    a.santwort = "J";
    a.rantwort = "J";
    for (double number : numbers) ASSERT_EQ(srueberJob(number, a, av).jobs, 1) << number;
    for (double number : numbers)
        EXPECT_TRUE(exists(working + "V" + xb::alltrim(xb::str(number, 10, 0)))) << number;
    // A handful while the listing learns how the file system stamps its changes.
    EXPECT_LE(listingReads(working) - first, 5u);
}

}  // namespace
}  // namespace veq::test
