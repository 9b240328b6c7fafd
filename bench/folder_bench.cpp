// Fresh names in one large folder, as a batch action makes documents in a job folder:
// each name is looked for in a case its stat forms miss (so the folder's listing answers),
// the file is made in that case, and the name is looked for again and opened. Beside it
// the same files made and opened by plain open(2) in a folder of their own. Prints, for
// 5,000 and for FILES files (50,000 unless given):
//   folder_names_FILES_ms        the look-ups, creations and opens through the listing
//   folder_plain_open_FILES_ms   the same creations and opens by plain open(2)
//   folder_listing_reads_FILES   how often the folder's listing was read
// and folder_names_per_plain_open (the first over the second at FILES files) and
// folder_names_growth (the time a file took at FILES files over the time at 5,000: 1 where
// the cost is linear in the folder's size).
// Then documents copied into one job folder through the program's own copy
// (os::copyFileUnsynced, each target named as the system names it), for 2,000 and COPIES
// (20,000 unless given as the second argument) documents:
//   folder_copies_COPIES_ms          the copies
//   folder_copy_listing_reads_COPIES how often the job folder's listing was read
// and folder_copies_growth (a copy's time at COPIES over its time at 2,000).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "millis.h"
#include "os/filetools.h"
#include "os/listing.h"

namespace {

namespace fs = std::filesystem;

void closeOrFail(int fd, const std::string& path) {
    if (fd < 0 || ::close(fd) != 0) throw std::runtime_error("can't make or open " + path);
}

std::string mixedCase(int i) { return "Dok" + std::to_string(i) + ".Dbf"; }
std::string systemCase(int i) { return "DOK" + std::to_string(i) + ".DBF"; }

std::uint64_t listingGeneration(const std::string& folder) {
    std::uint64_t generation = 0;
    os::namesWithTilde(folder, generation);
    return generation;
}

struct Run {
    double names_ms = 0;
    double plain_ms = 0;
    std::uint64_t reads = 0;
    std::uint64_t syncs = 0;
};

Run run(const fs::path& base, int files) {
    const std::string listed = (base / ("listed" + std::to_string(files))).string();
    const std::string plain = (base / ("plain" + std::to_string(files))).string();
    fs::create_directories(listed);
    fs::create_directories(plain);
    Run r;
    const std::uint64_t before = listingGeneration(listed);
    r.names_ms = millis([&] {
        for (int i = 0; i < files; ++i) {
            if (!os::nameInFolder(listed, systemCase(i)).empty()) throw std::runtime_error("a fresh name was found");
            const std::string path = listed + "/" + mixedCase(i);
            closeOrFail(os::createEntry(path, O_WRONLY | O_CLOEXEC, 0644), path);
        }
        for (int i = 0; i < files; ++i) {
            const std::string onDisk = os::nameInFolder(listed, systemCase(i));
            if (onDisk != mixedCase(i)) throw std::runtime_error("a made name was not found: " + systemCase(i));
            const std::string path = listed + "/" + onDisk;
            closeOrFail(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path);
        }
    });
    r.syncs = lastStepSyncs();
    r.reads = listingGeneration(listed) - before;
    r.plain_ms = millis([&] {
        for (int i = 0; i < files; ++i) {
            const std::string path = plain + "/" + mixedCase(i);
            closeOrFail(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644), path);
        }
        for (int i = 0; i < files; ++i) {
            const std::string path = plain + "/" + mixedCase(i);
            closeOrFail(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path);
        }
    });
    std::printf("folder_names_%d_ms %.1f ms\n", files, r.names_ms);
    std::printf("folder_names_%d_ms_syncs %llu\n", files, static_cast<unsigned long long>(r.syncs));
    std::printf("folder_plain_open_%d_ms %.1f ms\n", files, r.plain_ms);
    std::printf("folder_listing_reads_%d %llu\n", files, static_cast<unsigned long long>(r.reads));
    fs::remove_all(listed);
    fs::remove_all(plain);
    return r;
}

struct Copies {
    double ms = 0;
    std::uint64_t reads = 0;
};

Copies copies(const fs::path& base, const std::string& document, int count) {
    const std::string job = (base / ("job" + std::to_string(count))).string();
    fs::create_directories(job);
    Copies c;
    const std::uint64_t before = listingGeneration(job);
    c.ms = millis([&] {
        for (int i = 0; i < count; ++i) os::copyFileUnsynced(document, job + "/" + systemCase(i));
    });
    const std::uint64_t syncs = lastStepSyncs();
    c.reads = listingGeneration(job) - before;
    std::printf("folder_copies_%d_ms %.1f ms\n", count, c.ms);
    std::printf("folder_copies_%d_ms_syncs %llu\n", count, static_cast<unsigned long long>(syncs));
    std::printf("folder_copy_listing_reads_%d %llu\n", count, static_cast<unsigned long long>(c.reads));
    fs::remove_all(job);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int copied = argc > 2 ? std::atoi(argv[2]) : 20000;
    const fs::path base = fs::temp_directory_path() / ("veq-folder-bench-" + std::to_string(::getpid()));
    try {
        const Run small = run(base, 5000);
        const Run large = run(base, files);
        std::printf("folder_names_per_plain_open %.2f\n", large.names_ms / large.plain_ms);
        std::printf("folder_names_growth %.2f\n", (large.names_ms / files) / (small.names_ms / 5000));
        const std::string document = (base / "AUFTRAG.DBF").string();
        std::ofstream(document, std::ios::binary) << std::string(4096, 'x');
        const Copies few = copies(base, document, 2000);
        const Copies many = copies(base, document, copied);
        std::printf("folder_copies_growth %.2f\n", (many.ms / copied) / (few.ms / 2000));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folder_bench: %s\n", e.what());
        fs::remove_all(base);
        return 1;
    }
    fs::remove_all(base);
    return 0;
}
